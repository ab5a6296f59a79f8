/*
 * Moves a byte reader past primitive values without decoding them, looking only at what is needed
 * to find where each value ends. A type byte is first turned into a primitive_type, and that type
 * then drives the skipping: fixed-size types advance by a known width, while characters and
 * decimals carry their own length and are walked one by one. A refused byte or count is reported
 * with its offset.
 */
#include "engine/nrbf/detail/primitive_reader.h"

#include <fmt/format.h>

namespace eng::nrbf::detail {
namespace {

/// Byte size of a fixed-size primitive, or 0 for the variable-size ones (char, decimal).
std::size_t fixed_size(primitive_type p) {
    switch (p) {
        case primitive_type::boolean:
        case primitive_type::byte:
        case primitive_type::sbyte:
            return 1;
        case primitive_type::int16:
        case primitive_type::uint16:
            return 2;
        case primitive_type::int32:
        case primitive_type::uint32:
        case primitive_type::float32:
            return 4;
        case primitive_type::float64:
        case primitive_type::int64:
        case primitive_type::uint64:
        case primitive_type::time_span:
        case primitive_type::date_time:
            return 8;
        case primitive_type::character:
        case primitive_type::decimal:
            return 0;
    }
    return 0;
}

}  // namespace

primitive_type read_primitive_type(byte_reader& in, std::string_view what) {
    // Taken before the read, so that a refusal points at the type byte itself and not at the byte
    // after it.
    const std::size_t at = in.offset();
    const std::uint8_t p = in.u8(what);
    if (p == 0 || p == 4 || p > 16)
        byte_reader::fail(at, fmt::format("{} is {}, not a primitive type", what, p));
    return static_cast<primitive_type>(p);
}

void skip_primitive(byte_reader& in, primitive_type p) {
    if (const std::size_t n = fixed_size(p)) {
        in.skip(n, "a primitive value");
        return;
    }
    if (p == primitive_type::decimal) {
        in.text("a decimal value");
        return;
    }
    // A character: one UTF-8 sequence, its length given by the lead byte.
    const std::size_t at = in.offset();
    const std::uint8_t lead = in.u8("a character value");
    std::size_t continuation = 0;
    // A lead byte of 0xE2 means two more bytes, three in all. ASCII matches no branch and leaves
    // the count at zero; 0x80 to 0xC1 and 0xF5 upwards end in the refusal.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
    } else if (lead >= 0x80) {
        byte_reader::fail(at, fmt::format("byte {:#04x} does not start a character", lead));
    }
    in.skip(continuation, "a character value");
}

void skip_primitives(byte_reader& in, primitive_type p, std::int64_t count) {
    if (const std::size_t n = fixed_size(p)) {
        // Five int32 values need 20 bytes. A count of -1 turns into a huge unsigned number here
        // and is refused by the same comparison.
        const auto need = static_cast<std::uint64_t>(count) * n;
        if (need > in.remaining()) {
            byte_reader::fail(in.offset(),
                              fmt::format("a primitive array of {} elements needs {} bytes, {} left", count,
                                          need, in.remaining()));
        }
        in.skip(static_cast<std::size_t>(need), "primitive array elements");
        return;
    }
    for (std::int64_t i = 0; i < count; ++i)
        skip_primitive(in, p);
}

}  // namespace eng::nrbf::detail
