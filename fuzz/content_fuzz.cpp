// The content loader: any data file, next to a small project.json and the game's types, loads or
// is refused with one DataError; a scene that loads is also built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_error.h"
#include "engine/platform/static_registry.h"

namespace {
const char* const kProject =
    R"({"layers": {"8": "Player", "9": "Sheep", "10": "NPC", "11": "Ground"}, "scenes": []})";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        eng::World world;
        eng::AssetDatabase assets(world);
        try {
            assets.load_texts({{"project.json", kProject}, {"fuzz.json", text}});
        } catch (const eng::DataError&) {
        }
    }
    eng::static_registry::reset_all();
    return 0;
}
