/*
 * Formats a decode error as text; an offset of 0 is still printed.
 */
#include "engine/nrbf/decode_result.h"

#include <fmt/format.h>

namespace eng::nrbf {

std::string decode_error::to_string() const {
    return offset ? fmt::format("{} (at byte {})", message, *offset) : message;
}

}  // namespace eng::nrbf
