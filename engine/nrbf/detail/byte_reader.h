#pragma once
// A bounds-checked little-endian cursor over the input. Every read either succeeds inside the
// input or throws `format_failure` naming what was being read and where. Internal.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/nrbf/detail/format.h"

namespace eng::nrbf::detail {

class byte_reader {
  public:
    explicit byte_reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool at_end() const { return pos_ == bytes_.size(); }

    std::uint8_t u8(std::string_view what) {
        need(1, what);
        return bytes_[pos_++];
    }

    std::int32_t i32(std::string_view what) {
        need(4, what);
        const std::uint32_t v = std::uint32_t{bytes_[pos_]} | std::uint32_t{bytes_[pos_ + 1]} << 8 |
                                std::uint32_t{bytes_[pos_ + 2]} << 16 | std::uint32_t{bytes_[pos_ + 3]} << 24;
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }

    /// A length-prefixed string: a 7-bit-encoded byte count (at most five bytes, at most 2^31 - 1)
    /// followed by that many bytes. The view points into the input.
    std::string_view text(std::string_view what);

    void skip(std::size_t count, std::string_view what) {
        need(count, what);
        pos_ += count;
    }

    [[noreturn]] static void fail(std::size_t at, std::string message) {
        throw format_failure{at, std::move(message)};
    }

  private:
    void need(std::size_t count, std::string_view what) const {
        if (count > remaining()) fail_short(count, what);
    }
    [[noreturn]] void fail_short(std::size_t count, std::string_view what) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace eng::nrbf::detail
