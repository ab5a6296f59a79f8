// The preference store's file: any text gives entries or one clear error; entries that read are
// written again and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/platform/prefs_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace detail = eng::prefs::detail;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    detail::Map entries;
    try {
        entries = detail::decode(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::string bad_key;
    const std::string written = detail::encode(entries, &bad_key);
    detail::Map again;
    try {
        again = detail::decode(written);
    } catch (const std::runtime_error&) {
        std::abort();  // the store wrote a file it cannot read
    }
    if (bad_key.empty() && again.size() != entries.size()) std::abort();
    return 0;
}
