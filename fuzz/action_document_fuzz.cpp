// The input-action document: any text gives a document or one InputActionError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/input_action_asset.h"
#include "engine/input/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)eng::input::InputActionAsset::from_json(text, "fuzz.json");
    } catch (const eng::input::InputActionError&) {
    }
    return 0;
}
