/*
 * Parses a whole stream in one forward pass into flat tables of objects, values, classes and
 * libraries. The header comes first, then a loop takes library and object records until the end
 * record. Objects written inline inside others are read by mutual recursion between `read_object`
 * and `read_value`, with a depth count passed down. Values gather on a shared scratch stack, so
 * that each object's values end up side by side in the value table even when other objects were
 * read between them. References by id are stored unresolved, while library ids are checked once
 * the whole stream has been read.
 */
#include "engine/nrbf/detail/object_graph.h"

#include <fmt/format.h>

#include <utility>

#include "engine/nrbf/detail/byte_reader.h"
#include "engine/nrbf/detail/primitive_reader.h"

namespace eng::nrbf::detail {
namespace {

// Inline objects may nest; past this depth the stream is refused rather than recursed into.
constexpr int max_depth = 64;
// Also keeps the rank small enough for the 8-bit field it is stored in.
constexpr std::int32_t max_rank = 32;

// These are the records that carry an object id of their own and that `read_object` has a case
// for. References, nulls and typed primitives are values but not objects, so they are left out.
bool is_object_record(std::uint8_t t) {
    return (t >= 1 && t <= 7) || (t >= 15 && t <= 17);
}

// Holds the state of one parse. `read` moves the graph out at the end, so an instance serves for a
// single call.
class graph_reader {
  public:
    explicit graph_reader(std::span<const std::uint8_t> bytes) : in_(bytes), g_(bytes) {
        // Typical streams spend 12 to 20 bytes per object; growing past this is rare.
        g_.objects.reserve(bytes.size() / 14);
        g_.values.reserve(bytes.size() / 14);
    }

    // Top-level records start at depth 0. The type byte is consumed here, so the readers below
    // receive it as `t` along with `at`, the offset it was read from.
    object_graph read() {
        read_header();
        for (;;) {
            const std::size_t at = in_.offset();
            const std::uint8_t t = in_.u8("a record type");
            if (t == std::uint8_t(record_type::message_end)) break;
            if (t == std::uint8_t(record_type::binary_library)) {
                read_library(at);
            } else if (is_object_record(t)) {
                read_object(t, at, 0);
            } else {
                fail_record(t, at, "at the top level");
            }
        }
        if (!in_.at_end()) {
            byte_reader::fail(in_.offset(), fmt::format("{} bytes follow the end record", in_.remaining()));
        }
        // This has to wait until the end because a class may name a library whose record comes
        // later. Uses are kept in stream order, so the first undefined one is reported.
        for (const auto& [id, at] : library_uses_) {
            if (!g_.libraries.contains(id))
                byte_reader::fail(at, fmt::format("library id {} is not defined", id));
        }
        return std::move(g_);
    }

  private:
    // Picks the most specific message: a byte with no name, a method record, or a known record in
    // the wrong place, described by `where`.
    [[noreturn]] void fail_record(std::uint8_t t, std::size_t at, std::string_view where) {
        if (record_name(t) == "unknown") byte_reader::fail(at, fmt::format("unknown record type {}", t));
        if (t == std::uint8_t(record_type::method_call) || t == std::uint8_t(record_type::method_return))
            byte_reader::fail(at, fmt::format("{} records are not supported", record_name(t)));
        byte_reader::fail(at, fmt::format("a {} record is not allowed {}", record_name(t), where));
    }

    // The root id is stored without a check, since no object has been read yet. The header id is
    // read just to move past it.
    void read_header() {
        const std::uint8_t t = in_.u8("the header record");
        if (t != 0) {
            byte_reader::fail(0, fmt::format("the stream starts with record type {} ({}), not a header", t,
                                             record_name(t)));
        }
        g_.header_offset = 0;
        g_.root_id = in_.i32("the header's root id");
        in_.i32("the header's header id");
        const std::size_t version_at = in_.offset();
        const std::int32_t major = in_.i32("the header's major version");
        const std::int32_t minor = in_.i32("the header's minor version");
        if (major != 1 || minor != 0)
            byte_reader::fail(version_at, fmt::format("format version {}.{}, expected 1.0", major, minor));
    }

    // A second definition of an id is refused even if it repeats the same name.
    void read_library(std::size_t at) {
        const std::int32_t id = in_.i32("a library id");
        const std::string_view name = in_.text("a library name");
        if (!g_.libraries.emplace(id, name).second)
            byte_reader::fail(at, fmt::format("library id {} is defined twice", id));
    }

    // Appends the object and returns its index. Callers do this before reading members or
    // elements, so a container gets a lower index than the objects inside it, and an inner object
    // that reuses the container's id is caught as a duplicate.
    std::uint32_t add_object(object o) {
        if (o.id == 0) byte_reader::fail(o.offset, "object id 0 is not allowed");
        const auto index = static_cast<std::uint32_t>(g_.objects.size());
        const std::uint32_t earlier = g_.index_of.insert(o.id, index);
        if (earlier != no_index) {
            byte_reader::fail(o.offset, fmt::format("object id {} is defined twice (first at byte {})", o.id,
                                                    g_.objects[earlier].offset));
        }
        g_.objects.push_back(std::move(o));
        return index;
    }

    /// Moves the values collected on the scratch stack since `base` into the object's range.
    void commit_values(std::uint32_t index, std::size_t base) {
        // Inner objects commit before the outer one does. If an outer object has members A, B and
        // C, and B is an inline object with two values, then B's pair is moved to values 0 and 1
        // and the stack shrinks back to A. The outer object later commits A, the reference to B,
        // and C as values 2 to 4.
        object& o = g_.objects[index];
        o.values_begin = static_cast<std::uint32_t>(g_.values.size());
        o.values_count = static_cast<std::uint32_t>(scratch_.size() - base);
        g_.values.insert(g_.values.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(base),
                         scratch_.end());
        scratch_.resize(base);
    }

    /// The type of a member or array element, with its additional information.
    void read_type_info(binary_type type, primitive_type* primitive) {
        // Consumes exactly the extra bytes that belong to the type; reading too few or too many
        // would shift everything after them. `*primitive` is written for the two primitive types
        // alone, so callers set a default first. String, object, object array and string array
        // have no extra information.
        switch (type) {
            case binary_type::primitive:
            case binary_type::primitive_array:
                *primitive = read_primitive_type(in_, "a primitive type");
                break;
            case binary_type::system_class:
                in_.text("a system class name");
                break;
            case binary_type::class_type: {
                in_.text("a class type name");
                const std::size_t at = in_.offset();
                library_uses_.emplace_back(in_.i32("a class type's library id"), at);
                break;
            }
            default:
                break;
        }
    }

    // The range check comes before the cast, so later switches see declared enumerators only.
    binary_type read_binary_type() {
        const std::size_t at = in_.offset();
        const std::uint8_t b = in_.u8("a binary type");
        if (b > 7) byte_reader::fail(at, fmt::format("binary type {} is unknown", b));
        return static_cast<binary_type>(b);
    }

    // `min_bytes_each` is the least space one item can take, which stops a small stream from
    // forcing a huge reservation. With 2 bytes each, a count of 10 needs 20 bytes after the count
    // itself. Pass 0 where items have no such minimum.
    std::int32_t read_count(std::string_view what, std::size_t min_bytes_each) {
        const std::size_t at = in_.offset();
        const std::int32_t n = in_.i32(what);
        if (n < 0) byte_reader::fail(at, fmt::format("{} is negative ({})", what, n));
        // The product is formed in 64 bits, so a count near 2^31 cannot wrap around and pass.
        if (min_bytes_each > 0 && static_cast<std::uint64_t>(n) * min_bytes_each > in_.remaining())
            byte_reader::fail(
                at, fmt::format("{} is {}, more than the {} bytes left can hold", what, n, in_.remaining()));
        return n;
    }

    /// Reads the object record of type `t` starting at `at`; returns its index.
    std::uint32_t read_object(std::uint8_t t, std::size_t at, int depth) {
        if (depth > max_depth)
            byte_reader::fail(at, fmt::format("objects are nested more than {} deep", max_depth));
        switch (static_cast<record_type>(t)) {
            case record_type::binary_object_string: {
                object o{.kind = object_kind::string, .record = t, .offset = std::uint32_t(at)};
                o.id = in_.i32("a string's object id");
                const std::string_view text = in_.text("a string");
                // The cursor is now just past the text, so stepping back by its size gives the
                // start. For a three-byte string in a record at byte 17, the id takes 18 to 21,
                // the length 22, the text 23 to 25, and 26 - 3 = 23.
                o.text_begin = static_cast<std::uint32_t>(in_.offset() - text.size());
                o.text_size = static_cast<std::uint32_t>(text.size());
                return add_object(std::move(o));
            }
            case record_type::class_with_id: {
                object o{.kind = object_kind::instance, .record = t, .offset = std::uint32_t(at)};
                o.id = in_.i32("an object id");
                const std::size_t meta_at = in_.offset();
                const std::int32_t meta = in_.i32("a metadata id");
                // `read_class` alone fills `metadata_`, so the id must be that of a full class
                // record, not of another ClassWithId object.
                const auto it = metadata_.find(meta);
                if (it == metadata_.end()) {
                    byte_reader::fail(
                        meta_at, fmt::format("object {} uses metadata id {}, which no earlier class record "
                                             "defines",
                                             o.id, meta));
                }
                o.class_index = it->second;
                const std::uint32_t index = add_object(std::move(o));
                read_members(index, depth);
                return index;
            }
            case record_type::system_class_with_members:
            case record_type::class_with_members:
            case record_type::system_class_with_members_and_types:
            case record_type::class_with_members_and_types:
                return read_class(t, at, depth);
            case record_type::binary_array:
                return read_binary_array(t, at, depth);
            case record_type::array_single_primitive:
            case record_type::array_single_object:
            case record_type::array_single_string: {
                object o{.kind = object_kind::array, .record = t, .offset = std::uint32_t(at)};
                o.id = in_.i32("an array's object id");
                // The minimum is 0 because one null-run record can stand for many elements, so a
                // short stream may rightly declare a long array.
                o.length = read_count("an array length", 0);
                const bool primitive = t == std::uint8_t(record_type::array_single_primitive);
                primitive_type p = primitive_type::boolean;
                if (primitive) {
                    o.kind = object_kind::primitive_array;
                    p = read_primitive_type(in_, "an array's primitive type");
                }
                // Copied out because `o` is moved from on the next line.
                const std::int64_t length = o.length;
                const std::uint32_t index = add_object(std::move(o));
                // Primitive elements are packed without record bytes and are stepped over, not
                // stored as values. Object and string arrays share the other path, which takes one
                // value record at a time.
                if (primitive) {
                    skip_primitives(in_, p, length);
                } else {
                    read_elements(index, depth);
                }
                return index;
            }
            default:
                break;
        }
        // Both callers filter with `is_object_record`, and each type it accepts has a case above,
        // so this line just closes the function without a return value.
        fail_record(t, at, "here");
    }

    // The parts come in a fixed order: names, then all type bytes, then the extra information for
    // all types, then the library id for non-system classes, then the member values.
    std::uint32_t read_class(std::uint8_t t, std::size_t at, int depth) {
        const bool system = t == std::uint8_t(record_type::system_class_with_members) ||
                            t == std::uint8_t(record_type::system_class_with_members_and_types);
        const bool typed = t == std::uint8_t(record_type::system_class_with_members_and_types) ||
                           t == std::uint8_t(record_type::class_with_members_and_types);
        object o{.kind = object_kind::instance, .record = t, .offset = std::uint32_t(at)};
        o.id = in_.i32("an object id");
        class_info info;
        info.system = system;
        info.name = in_.text("a class name");
        // A member needs at least one byte for the length of its name, plus a type byte in the
        // typed records.
        const std::int32_t count = read_count("a member count", typed ? 2 : 1);
        info.member_names.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            info.member_names.push_back(in_.text("a member name"));
        if (typed) {
            info.member_types.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i)
                info.member_types.push_back(read_binary_type());
            info.member_primitives.resize(static_cast<std::size_t>(count), primitive_type::boolean);
            for (std::int32_t i = 0; i < count; ++i)
                read_type_info(info.member_types[std::size_t(i)], &info.member_primitives[std::size_t(i)]);
        }
        if (!system) {
            const std::size_t lib_at = in_.offset();
            info.library_id = in_.i32("a class's library id");
            library_uses_.emplace_back(info.library_id, lib_at);
        }
        o.class_index = static_cast<std::uint32_t>(g_.classes.size());
        g_.classes.push_back(std::move(info));
        const std::uint32_t index = add_object(std::move(o));
        // Registered before the members are read, so that an inline member can already be a
        // ClassWithId record of this same class, as in a chain of nodes. `add_object` has refused
        // repeated ids by now, so the insertion cannot collide.
        metadata_.emplace(g_.objects[index].id, g_.objects[index].class_index);
        read_members(index, depth);
        return index;
    }

    void read_members(std::uint32_t index, int depth) {
        const std::size_t base = scratch_.size();
        const std::uint32_t class_index = g_.objects[index].class_index;
        const std::size_t count = g_.classes[class_index].member_names.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Fetched again on each pass because `read_value` may read another class and grow
            // `g_.classes`, which would leave an older reference dangling.
            const class_info& info = g_.classes[class_index];
            // A member typed as primitive is stored as bare bytes with no record type in front, so
            // its value offset points at the data. Records without type information leave
            // `member_types` empty, and all their members are read as value records.
            if (!info.member_types.empty() && info.member_types[i] == binary_type::primitive) {
                const std::size_t at = in_.offset();
                skip_primitive(in_, info.member_primitives[i]);
                scratch_.push_back(value{.kind = value_kind::primitive, .offset = std::uint32_t(at)});
            } else {
                // Passing 0 marks this as a class member, where a null run is refused.
                scratch_.push_back(read_value(depth, 0));
            }
        }
        commit_values(index, base);
    }

    // Handles arrays of any shape and rank by flattening them to one total element count. Lower
    // bounds are read and dropped.
    std::uint32_t read_binary_array(std::uint8_t t, std::size_t at, int depth) {
        object o{.kind = object_kind::array, .record = t, .offset = std::uint32_t(at)};
        o.id = in_.i32("an array's object id");
        const std::size_t shape_at = in_.offset();
        const std::uint8_t shape = in_.u8("an array shape");
        if (shape > 5) byte_reader::fail(shape_at, fmt::format("array shape {} is unknown", shape));
        const std::size_t rank_at = in_.offset();
        const std::int32_t rank = in_.i32("an array rank");
        if (rank < 1 || rank > max_rank)
            byte_reader::fail(rank_at, fmt::format("array rank {} is outside 1…{}", rank, max_rank));
        o.rank = static_cast<std::uint8_t>(rank);
        std::int64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            // Both factors are at most 2^31 - 1, so the product fits in 64 bits before it is
            // tested. Lengths 3 and 4 give 12; 65536 and 32768 give 2^31 and are refused.
            total *= read_count("an array length", 0);
            if (total > std::numeric_limits<std::int32_t>::max())
                byte_reader::fail(rank_at, "the array has more than 2^31 - 1 elements");
        }
        const auto kind = static_cast<binary_array_type>(shape);
        if (kind == binary_array_type::single_offset || kind == binary_array_type::jagged_offset ||
            kind == binary_array_type::rectangular_offset) {
            for (std::int32_t i = 0; i < rank; ++i)
                in_.i32("an array lower bound");
        }
        o.length = static_cast<std::int32_t>(total);
        const binary_type element = read_binary_type();
        primitive_type primitive = primitive_type::boolean;
        read_type_info(element, &primitive);
        if (element == binary_type::primitive) o.kind = object_kind::primitive_array;
        const std::uint32_t index = add_object(std::move(o));
        // Only plain primitives are packed. An array whose elements are themselves primitive
        // arrays also has a primitive type in its header, but each element is a record and goes
        // through `read_elements`.
        if (element == binary_type::primitive) {
            skip_primitives(in_, primitive, total);
        } else {
            read_elements(index, depth);
        }
        return index;
    }

    // A null run is kept as one value, so an object can have fewer values than its length. With
    // length 5, a reference, a run of 3 nulls and a reference fill the array with three values.
    void read_elements(std::uint32_t index, int depth) {
        const std::size_t base = scratch_.size();
        const std::int64_t length = g_.objects[index].length;
        std::int64_t filled = 0;
        while (filled < length) {
            // Passing the number of elements left lets `read_value` refuse a longer run, so
            // `filled` ends exactly at `length`.
            const value v = read_value(depth, length - filled);
            filled += v.kind == value_kind::null ? v.null_count : 1;
            scratch_.push_back(v);
        }
        commit_values(index, base);
    }

    /// One member or element value. `nulls_left` > 0 inside arrays, where null runs may occur.
    value read_value(int depth, std::int64_t nulls_left) {
        for (;;) {
            const std::size_t at = in_.offset();
            const std::uint8_t t = in_.u8("a value record");
            value v{.offset = std::uint32_t(at)};
            switch (static_cast<record_type>(t)) {
                case record_type::binary_library:
                    read_library(at);
                    // A library record may stand in front of a value. It is stored and the loop
                    // reads the next record, with a fresh `at`.
                    continue;
                case record_type::member_reference:
                    v.kind = value_kind::reference;
                    v.id = in_.i32("a referenced object id");
                    if (v.id <= 0)
                        byte_reader::fail(
                            at, fmt::format("a reference to object id {}, which is not positive", v.id));
                    return v;
                case record_type::object_null:
                    // A single null keeps the defaults `v` was built with.
                    return v;
                case record_type::object_null_multiple_256:
                case record_type::object_null_multiple: {
                    if (nulls_left == 0) fail_record(t, at, "among class members");
                    const std::int64_t n = t == std::uint8_t(record_type::object_null_multiple_256)
                                               ? std::int64_t{in_.u8("a null count")}
                                               : std::int64_t{in_.i32("a null count")};
                    // A run of zero would add nothing to `filled`, so it is refused along with
                    // runs past the end of the array.
                    if (n < 1 || n > nulls_left) {
                        byte_reader::fail(
                            at,
                            fmt::format("a run of {} nulls where {} array elements are left", n, nulls_left));
                    }
                    v.null_count = static_cast<std::uint32_t>(n);
                    return v;
                }
                case record_type::member_primitive_typed:
                    // Unlike an untagged primitive member, the offset here points at the record
                    // type byte, with the primitive type and the data after it.
                    v.kind = value_kind::primitive;
                    skip_primitive(in_, read_primitive_type(in_, "a primitive value's type"));
                    return v;
                default:
                    break;
            }
            if (!is_object_record(t)) fail_record(t, at, "where a value is expected");
            // An inline object is recorded as a reference too, but with its index already known. A
            // reference record carries just the id, as its target may come later.
            v.kind = value_kind::reference;
            v.index = read_object(t, at, depth + 1);
            v.id = g_.objects[v.index].id;
            return v;
        }
    }

    byte_reader in_;
    object_graph g_;
    // Shared by all nesting levels. Each reader notes the size on entry as its base and cuts the
    // stack back to it when it commits.
    std::vector<value> scratch_;
    std::unordered_map<std::int32_t, std::uint32_t> metadata_;  // class record id → class index
    // Library id and the offset where it was used, for the check at the end of `read`.
    std::vector<std::pair<std::int32_t, std::size_t>> library_uses_;
};

}  // namespace

// Throws `format_failure` on bad input. The graph holds string text as positions in `bytes`, so
// the caller needs the same bytes to read it.
object_graph read_object_graph(std::span<const std::uint8_t> bytes) {
    // Offsets are kept in 32 bits.
    if (bytes.size() >= std::numeric_limits<std::uint32_t>::max())
        byte_reader::fail(0, "the stream is 4 GiB or larger");
    return graph_reader(bytes).read();
}

}  // namespace eng::nrbf::detail
