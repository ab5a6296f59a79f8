// The player's steering path: one frame of the touch-drag joystick (device latch, action
// evaluation, the touch-move callback) while a finger drags, and one `CharacterMovement::Move`
// (speed read through the per-owner upgrade level, body velocity and facing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/alloc_counter.h"
#include "characters/character_control.h"
#include "characters/character_movement.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/devices.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "input/joystick_input_manager_new_input_system.h"

namespace {

// The scene text below refers to this document by its id, bench-strategy. The touch-actions asset
// it names is not among the inline texts, so LoadGameInput has to run as well.
const char* kStrategy = R"({"id": "bench-strategy", "type": "Tarnwick.Inputs.JoystickMovementInputStrategy",
  "name": "BenchJoystick", "fields": {"inputActionAsset": {"$asset": "touch-actions"}, "actionMapName": "Touch",
  "touchContactActionName": "TouchContact", "touchPositionActionName": "TouchPosition",
  "touchDeltaActionName": "TouchDelta", "inputDeadzone": 0.01, "doDriftCenter": true,
  "driftSmoothing": "SmoothStep"}})";

// The game's action document, found beside the sources.
void LoadGameInput(eng::AssetDatabase& db) {
    // Goes up twice from this source file, first to bench and then to the folder above it, and
    // from there into content/input. The path is the one the compiler was given, so the sources
    // must still be there at run time, and a relative path depends on the working directory.
    db.load_folder((std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "input").string());
}

void BM_JoystickDragFrame(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    eng::AssetDatabase db{world};
    LoadGameInput(db);
    db.load_texts({{"strategy.json", kStrategy},
                   {"scene.json", R"({"scene": "Input", "objects": [{"name": "Joystick", "components": [
                      {"type": "Tarnwick.Inputs.JoystickInputManagerNewInputSystem", "fields": {
                       "dontDestroyOnLoad": false, "joystickMovementInputStrategy": {"$asset": "bench-strategy"}}}]}]})"}});
    db.build_scene("Input");
    auto& touch = eng::input::touchscreen();
    // The finger goes down, and one full input frame passes, before timing starts, so the loop
    // measures dragging and not the start of a touch.
    touch.begin_touch(1, {540, 960});
    eng::input::begin_frame();
    eng::input::InputSystem::update();
    float t = 0;
    const std::uint64_t before = bench::allocations();
    for (auto _ : state) {
        t += 0.05f;
        // Moves the finger round a circle of radius 200 about the point where it went down. At
        // 0.05 radians a frame that is about 10 units each time, so every frame has a real
        // movement to handle; a full turn takes about 126 frames.
        touch.move_touch(1, {540 + 200 * std::cos(t), 960 + 200 * std::sin(t)});
        // The order matters: the devices latch the new position first, then update evaluates the
        // actions from it.
        eng::input::begin_frame();
        eng::input::InputSystem::update();
        benchmark::DoNotOptimize(Tarnwick::Inputs::JoystickInputManagerNewInputSystem::Joystick()->NormalizedDeltaVector2());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations()));
    // The touchscreen is not part of this world, so the finger is lifted and the devices are reset
    // to keep this drag from reaching a later benchmark.
    touch.end_touch(1, {540, 960});
    eng::input::reset_devices();
}
BENCHMARK(BM_JoystickDragFrame);

void BM_CharacterMovementMove(benchmark::State& state) {
    eng::log::set_print(false);
    // Points the persistent data at a temporary folder before the world and the assets exist, so
    // the run stays apart from a player's own saved data. The folder is not emptied, so files from
    // an earlier run remain.
    const std::string folder = (std::filesystem::temp_directory_path() / "wk-joystick-bench").string();
    std::filesystem::create_directories(folder);
    eng::set_persistent_data_path(folder);
    eng::World world;
    eng::AssetDatabase db{world};
    // The upgrade and its attribute refer to each other by id, so both go in with the same call.
    db.load_texts({
        {"speed.json", R"({"id": "speed", "type": "Tarnwick.Upgrades.Upgrade", "name": "BenchSpeed",
           "fields": {"attributes": [{"$asset": "speed-value"}]}})"},
        {"speed-value.json", R"({"id": "speed-value", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Value",
           "fields": {"upgrade": {"$asset": "speed"}, "hasStaticValues": true, "staticAttributeValues": [4, 6, 9]}})"},
        {"brain.json", R"({"id": "brain", "type": "Tarnwick.ForgewellFramework.PlayerBrain", "name": "PlayerBrain"})"},
        {"variation.json", R"({"id": "variation", "type": "Tarnwick.ForgewellFramework.PlayerVariation",
           "name": "PlayerVariation", "fields": {"brain": {"$asset": "brain"},
           "movementSpeedUpgrade": {"upgrade": {"$asset": "speed"}}}})"},
        {"scene.json", R"({"scene": "Farm", "objects": [{"name": "Herder", "components": [
           {"type": "Body", "fields": {"use_gravity": false, "freeze_y": true}},
           {"type": "Tarnwick.ForgewellFramework.CharacterControl", "fields": {"variation": {"$asset": "variation"}}}]}]})"},
    });
    db.build_scene("Farm");
    // The scene lists only a Body and a CharacterControl, so the movement component has to come
    // into being along with the control. The loop uses the pointer without a check.
    auto* movement = world.find_first<Tarnwick::ForgewellFramework::CharacterMovement>();
    float t = 0;
    const std::uint64_t before = bench::allocations();
    for (auto _ : state) {
        t += 0.05f;
        // The input has length 1 and turns by 0.05 radians per call, so speed stays at full input
        // while velocity and facing change each time.
        movement->Move({std::cos(t), std::sin(t)});
    }
    state.counters["allocs/move"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations()));
    // Reading the body's velocity after the loop keeps the result of the moves in use.
    benchmark::DoNotOptimize(movement->rb->velocity());
}
BENCHMARK(BM_CharacterMovementMove);

}  // namespace
