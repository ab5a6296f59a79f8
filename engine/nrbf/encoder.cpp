/*
 * Serialises a table of string pairs in two passes over the same template. The first pass only
 * adds up sizes and notes whether any text is ill-formed; the output is then resized once, and the
 * second pass writes through a bare pointer with no bounds checks. This holds only while both
 * passes see the same arguments and both writers measure and repair text alike, so a change to one
 * writer's methods needs the matching change in the other.
 */
#include "engine/nrbf/encoder.h"

#include <cstring>
#include <string>

#include "engine/nrbf/detail/format.h"
#include "engine/nrbf/detail/utf8.h"

namespace eng::nrbf {
namespace {

using detail::binary_type;
using detail::record_type;

// Ids are handed out in blocks: these fixed ones, then one per pair, then two per pair for its
// strings. With three pairs, the pairs get 4 to 6 and the strings 7 to 12.
constexpr std::int32_t root_id = 1;
constexpr std::int32_t library_id = 2;
constexpr std::int32_t array_id = 3;
constexpr std::int32_t first_pair_id = 4;

/// Bytes of the 7-bit length prefix of a string of `n` bytes.
std::size_t prefix_size(std::size_t n) {
    // A length of 300 needs two bytes: one shift by seven leaves 2, which fits the last group.
    // Zero still takes one byte.
    std::size_t bytes = 1;
    for (; n >= 0x80; n >>= 7)
        ++bytes;
    return bytes;
}

/// First pass: counts the stream's bytes and notes whether any text needs repair.
class size_counter {
  public:
    void u8(std::uint8_t) { ++size_; }
    void i32(std::int32_t) { size_ += 4; }
    void text(std::string_view s) {
        if (detail::is_valid_utf8(s)) {
            size_ += prefix_size(s.size()) + s.size();
        } else {
            all_valid_ = false;
            // Repair can change the length, since each U+FFFD takes three bytes, so the clean copy
            // is what gets measured.
            std::string clean;
            detail::append_sanitized_utf8(clean, s);
            size_ += prefix_size(clean.size()) + clean.size();
        }
    }
    std::size_t size() const { return size_; }
    bool all_valid() const { return all_valid_; }

  private:
    std::size_t size_ = 0;
    bool all_valid_ = true;
};

/// Second pass: writes into storage sized by the first.
class byte_writer {
  public:
    byte_writer(std::uint8_t* out, bool check_utf8) : p_(out), check_utf8_(check_utf8) {}

    void u8(std::uint8_t v) { *p_++ = v; }
    void i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        p_[0] = static_cast<std::uint8_t>(u);
        p_[1] = static_cast<std::uint8_t>(u >> 8);
        p_[2] = static_cast<std::uint8_t>(u >> 16);
        p_[3] = static_cast<std::uint8_t>(u >> 24);
        p_ += 4;
    }
    void text(std::string_view s) {
        // The flag is false when the first pass found all text well-formed, which spares a second
        // validation of every string.
        if (check_utf8_ && !detail::is_valid_utf8(s)) {
            std::string clean;
            detail::append_sanitized_utf8(clean, s);
            raw_text(clean);
        } else {
            raw_text(s);
        }
    }

  private:
    /// The byte count in 7-bit groups, low group first, then the bytes.
    void raw_text(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // A set top bit says that another group follows: 300 is written as 0xAC 0x02.
        for (; n >= 0x80; n >>= 7)
            *p_++ = static_cast<std::uint8_t>(n | 0x80);
        *p_++ = static_cast<std::uint8_t>(n);
        if (!s.empty()) std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }

    std::uint8_t* p_;
    bool check_utf8_;
};

/// The whole record sequence, written through `w` (a size_counter or a byte_writer).
template <class Writer>
void write_stream(Writer& w, std::span<const string_pair> head, std::span<const string_pair> tail,
                  const graph_names& names, std::string_view array_type) {
    const auto n = static_cast<std::int32_t>(head.size() + tail.size());
    // Joins both spans by index without copying: with three pairs in head, index 3 is tail[0].
    auto pair_at = [&](std::size_t i) -> const string_pair& { return i < head.size() ? head[i] : tail[i - head.size()]; };
    auto record = [&](record_type t) { w.u8(static_cast<std::uint8_t>(t)); };
    auto type = [&](binary_type t) { w.u8(static_cast<std::uint8_t>(t)); };

    record(record_type::serialization_header);
    w.i32(root_id);
    w.i32(-1);  // header id
    w.i32(1);   // major version
    w.i32(0);   // minor version

    record(record_type::binary_library);
    w.i32(library_id);
    w.text(names.library);

    record(record_type::class_with_members_and_types);
    w.i32(root_id);
    w.text(names.root_class);
    w.i32(1);
    w.text("Pairs");
    type(binary_type::class_type);
    w.text(array_type);
    w.i32(library_id);
    w.i32(library_id);  // the root class's own library

    // The root's single member value points ahead to the array, which is the next record.
    record(record_type::member_reference);
    w.i32(array_id);

    record(record_type::binary_array);
    w.i32(array_id);
    w.u8(0);   // single-dimensional, zero-based
    w.i32(1);  // rank
    w.i32(n);
    type(binary_type::class_type);
    w.text(names.element_class);
    w.i32(library_id);
    // The array holds only references; the pair objects follow in the same order with the same
    // ids. An empty table has neither, and its element class is then named but never defined.
    for (std::int32_t i = 0; i < n; ++i) {
        record(record_type::member_reference);
        w.i32(first_pair_id + i);
    }

    std::int32_t next_string_id = first_pair_id + n;
    auto string_record = [&](std::string_view s) {
        record(record_type::binary_object_string);
        w.i32(next_string_id++);
        w.text(s);
    };
    for (std::int32_t i = 0; i < n; ++i) {
        if (i == 0) {
            record(record_type::class_with_members_and_types);
            w.i32(first_pair_id);
            w.text(names.element_class);
            w.i32(2);
            w.text("Key");
            w.text("Value");
            type(binary_type::string);
            type(binary_type::string);
            w.i32(library_id);
        } else {
            // Takes its member names and types from the first pair's record, so that record has to
            // come before this one.
            record(record_type::class_with_id);
            w.i32(first_pair_id + i);
            w.i32(first_pair_id);  // metadata of the first pair
        }
        string_record(pair_at(std::size_t(i)).first);
        string_record(pair_at(std::size_t(i)).second);
    }

    record(record_type::message_end);
}

}  // namespace

void encode_string_pairs_into(std::vector<std::uint8_t>& out, std::span<const string_pair> pairs,
                              std::span<const string_pair> more, const graph_names& names) {
    // Kept per thread, like the caller's output: encoding the same table again allocates nothing.
    thread_local std::string array_type;
    // Assigning reuses the string's capacity, and both passes get a view of this one string.
    array_type.assign(names.element_class).append("[]");
    size_counter counter;
    write_stream(counter, pairs, more, names, array_type);
    // Has to happen before out.data() is taken, as growing may move the storage.
    out.resize(counter.size());
    byte_writer writer(out.data(), !counter.all_valid());
    write_stream(writer, pairs, more, names, array_type);
}

std::vector<std::uint8_t> encode_string_pairs(std::span<const string_pair> pairs, std::span<const string_pair> more,
                                               const graph_names& names) {
    std::vector<std::uint8_t> out;
    encode_string_pairs_into(out, pairs, more, names);
    return out;
}

std::vector<std::uint8_t> encode_string_pairs(const string_pairs& pairs, const graph_names& names) {
    return encode_string_pairs(pairs, {}, names);
}

}  // namespace eng::nrbf
