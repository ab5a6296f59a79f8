/*
 * Reads length-prefixed strings, words the error for a read that runs past the end, and names
 * record type bytes for messages. The string read moves the cursor over the length and then the
 * text and returns a view, so the input must outlive the result. Failures leave by exception.
 */
#include "engine/nrbf/detail/byte_reader.h"

#include <fmt/format.h>

namespace eng::nrbf::detail {

// Each length byte gives seven bits, lowest group first, and a set top bit means another byte
// follows: AC 02 reads as 0x2C + (2 << 7) = 300.
std::string_view byte_reader::text(std::string_view what) {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        if (at_end()) fail(start, fmt::format("unexpected end of data in the length of {}", what));
        const std::uint8_t b = bytes_[pos_++];
        // The fifth byte supplies bits 28 to 30, so 0x07 is its largest value. The test also
        // refuses a set continuation bit here, which ends the loop after five bytes at most.
        if (i == 4 && b > 0x07) fail(start, fmt::format("the length of {} does not fit in 31 bits", what));
        length |= std::uint32_t{b & 0x7Fu} << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    if (length > remaining()) {
        fail(start,
             fmt::format("the length of {} is {} bytes but only {} bytes follow", what, length, remaining()));
    }
    std::string_view view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return view;
}

// `need` calls this before the cursor moves, so `pos_` is still the start of the failed read.
void byte_reader::fail_short(std::size_t count, std::string_view what) const {
    fail(pos_,
         fmt::format("unexpected end of data in {} ({} bytes needed, {} left)", what, count, remaining()));
}

// `graph_reader::fail_record` compares the result with "unknown", so that text must stay in step
// with it.
std::string_view record_name(std::uint8_t type) {
    switch (static_cast<record_type>(type)) {
        case record_type::serialization_header:
            return "SerializationHeader";
        case record_type::class_with_id:
            return "ClassWithId";
        case record_type::system_class_with_members:
            return "SystemClassWithMembers";
        case record_type::class_with_members:
            return "ClassWithMembers";
        case record_type::system_class_with_members_and_types:
            return "SystemClassWithMembersAndTypes";
        case record_type::class_with_members_and_types:
            return "ClassWithMembersAndTypes";
        case record_type::binary_object_string:
            return "BinaryObjectString";
        case record_type::binary_array:
            return "BinaryArray";
        case record_type::member_primitive_typed:
            return "MemberPrimitiveTyped";
        case record_type::member_reference:
            return "MemberReference";
        case record_type::object_null:
            return "ObjectNull";
        case record_type::message_end:
            return "MessageEnd";
        case record_type::binary_library:
            return "BinaryLibrary";
        case record_type::object_null_multiple_256:
            return "ObjectNullMultiple256";
        case record_type::object_null_multiple:
            return "ObjectNullMultiple";
        case record_type::array_single_primitive:
            return "ArraySinglePrimitive";
        case record_type::array_single_object:
            return "ArraySingleObject";
        case record_type::array_single_string:
            return "ArraySingleString";
        case record_type::method_call:
            return "MethodCall";
        case record_type::method_return:
            return "MethodReturn";
    }
    return "unknown";
}

}  // namespace eng::nrbf::detail
