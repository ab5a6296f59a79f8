#pragma once
// UTF-8 checks shared by the writers and readers: text leaves this module as valid UTF-8. Internal.
#include <string>
#include <string_view>

namespace eng::nrbf::detail {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool is_valid_utf8(std::string_view text);

/// Appends `text` to `out`, each maximal ill-formed subsequence replaced by U+FFFD.
void append_sanitized_utf8(std::string& out, std::string_view text);

}  // namespace eng::nrbf::detail
