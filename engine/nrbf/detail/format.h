#pragma once
// Constants of the MS-NRBF record layout and the failure raised while reading it. Internal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::nrbf::detail {

/// Record type bytes.
enum class record_type : std::uint8_t {
    serialization_header = 0,
    class_with_id = 1,
    system_class_with_members = 2,
    class_with_members = 3,
    system_class_with_members_and_types = 4,
    class_with_members_and_types = 5,
    binary_object_string = 6,
    binary_array = 7,
    member_primitive_typed = 8,
    member_reference = 9,
    object_null = 10,
    message_end = 11,
    binary_library = 12,
    object_null_multiple_256 = 13,
    object_null_multiple = 14,
    array_single_primitive = 15,
    array_single_object = 16,
    array_single_string = 17,
    method_call = 21,
    method_return = 22,
};

/// How a member or array element is typed.
enum class binary_type : std::uint8_t {
    primitive = 0,
    string = 1,
    object = 2,
    system_class = 3,
    class_type = 4,
    object_array = 5,
    string_array = 6,
    primitive_array = 7,
};

/// Primitive value types; 4 is unused by the format, 17 (null) and 18 (string) never occur where a
/// primitive value is read.
enum class primitive_type : std::uint8_t {
    boolean = 1,
    byte = 2,
    character = 3,
    decimal = 5,
    float64 = 6,
    int16 = 7,
    int32 = 8,
    int64 = 9,
    sbyte = 10,
    float32 = 11,
    time_span = 12,
    date_time = 13,
    uint16 = 14,
    uint32 = 15,
    uint64 = 16,
};

/// Shapes of a general array record; the *_offset ones carry lower bounds.
enum class binary_array_type : std::uint8_t {
    single = 0,
    jagged = 1,
    rectangular = 2,
    single_offset = 3,
    jagged_offset = 4,
    rectangular_offset = 5,
};

/// A readable name for a record type byte, or "unknown" for a byte the format does not define.
std::string_view record_name(std::uint8_t type);

/// Raised inside the reader when the input is refused; caught at the public entry points.
struct format_failure {
    std::size_t offset;
    std::string message;
};

}  // namespace eng::nrbf::detail
