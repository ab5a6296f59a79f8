#pragma once
// Writes MS-NRBF records by hand for tests: each call appends one field or one small record, so a
// fixture reads like the record list it stands for.
#include <cstdint>
#include <string_view>
#include <vector>

namespace nrbf_test {

class stream_builder {
  public:
    stream_builder& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    stream_builder& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<std::uint8_t>(u >> shift));
        return *this;
    }
    /// A length-prefixed string (7-bit length groups, then the bytes).
    stream_builder& text(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        for (; n >= 0x80; n >>= 7)
            bytes_.push_back(static_cast<std::uint8_t>(n | 0x80));
        bytes_.push_back(static_cast<std::uint8_t>(n));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }

    stream_builder& header(std::int32_t root_id = 1) { return u8(0).i32(root_id).i32(-1).i32(1).i32(0); }
    stream_builder& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).text(name); }
    stream_builder& string(std::int32_t id, std::string_view s) { return u8(6).i32(id).text(s); }
    stream_builder& ref(std::int32_t id) { return u8(9).i32(id); }
    stream_builder& null() { return u8(10); }
    stream_builder& end() { return u8(11); }

    /// The root class record with its one member `Pairs` typed as a class array of library `lib`.
    stream_builder& root_class(std::int32_t id, std::int32_t lib,
                               std::string_view name = "Tarnwick.Utils.SerializableStrDict") {
        return u8(5)
            .i32(id)
            .text(name)
            .i32(1)
            .text("Pairs")
            .u8(4)
            .text("Tarnwick.Utils.StrKeyValuePair[]")
            .i32(lib)
            .i32(lib);
    }
    /// A pair class record with typed string members `Key`, `Value` (values follow).
    stream_builder& pair_class(std::int32_t id, std::int32_t lib,
                               std::string_view name = "Tarnwick.Utils.StrKeyValuePair") {
        return u8(5).i32(id).text(name).i32(2).text("Key").text("Value").u8(1).u8(1).i32(lib);
    }
    /// A pair using the metadata of an earlier pair class record (values follow).
    stream_builder& pair_with_id(std::int32_t id, std::int32_t metadata_id) {
        return u8(1).i32(id).i32(metadata_id);
    }
    /// A general single-dimension array of pair objects (elements follow).
    stream_builder& pair_array(std::int32_t id, std::int32_t length, std::int32_t lib) {
        return u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).text("Tarnwick.Utils.StrKeyValuePair").i32(lib);
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

inline constexpr std::string_view library_name =
    "Tarnwick.Utils, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace nrbf_test
