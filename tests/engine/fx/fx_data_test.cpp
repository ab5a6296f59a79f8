// Effects authored in data files: what loads, and the one line a broken one gets.
#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/testing/harness.h"

namespace {

// Puts the component at objects[0].components[0] of a one-object scene. The expected error paths
// below are built on that position, so changing this layout means changing their prefix too.
std::string scene_with(const std::string& component) {
    return R"({"scene": "Fx", "objects": [{"name": "Effect", "components": [)" + component + "]}]}";
}

// Loads one scene that sets many options away from simple values, then reads them back from the
// built components to show that each JSON key reaches its member.
TEST(FxData, SettingsLoadAsAuthored) {
    eng::testing::Harness h;
    eng::AssetDatabase db(h.world());
    // load_texts takes pairs of file name and content, so no files on disk are needed.
    db.load_texts({{"fx.json", R"({"scene": "Fx", "objects": [
        {"name": "Coins", "components": [{"type": "Engine.Fx.ParticleSystem", "fields": {
            "main": {"duration": 2, "looping": false, "startLifetime": [0.5, 1], "startSpeed": 4,
                     "maxParticles": 30, "simulationSpace": "world", "seed": 9, "stopAction": "disable"},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0.5, "count": [10, 20], "cycles": 2, "interval": 0.25}]},
            "shape": {"shape": "sphere", "radius": 0.3},
            "colourOverLife": [{"time": 0, "colour": [1, 0.8, 0.2, 1]}, {"time": 1, "colour": [1, 0.8, 0.2, 0]}],
            "sizeOverLife": [{"time": 0, "size": 1}, {"time": 1, "size": 0}],
            "renderer": {"sprite": "disc", "blend": "additive"}}}]},
        {"name": "Arrow", "components": [{"type": "Engine.Fx.LineRenderer", "fields": {
            "positions": [[0, 0, 0], [0, 0, 3], [2, 0, 3]], "useWorldSpace": false,
            "style": {"startWidth": 0.4, "endWidth": 0.3, "endCap": "arrow", "corner": "sharp",
                      "pattern": "chevrons", "scrollSpeed": 1.5}}}]}]})"}});
    // The objects looked up below come from this call. Bad settings are caught earlier, during
    // load_texts, which is why the test for broken effects never builds its scene.
    db.build_scene("Fx");
    const auto& ps = *h.world().find_by_name("Coins")->get_component<eng::fx::ParticleSystem>();
    // A two-element array becomes a range from minimum to maximum, while a single number, like
    // startSpeed 4, becomes a range holding just that value.
    EXPECT_EQ(ps.main.start_lifetime, eng::fx::Range(0.5f, 1.0f));
    EXPECT_EQ(ps.main.start_speed, eng::fx::Range(4.0f));
    EXPECT_EQ(ps.main.max_particles, 30);
    EXPECT_EQ(ps.main.simulation_space, eng::fx::SimulationSpace::world);
    EXPECT_EQ(ps.main.stop_action, eng::fx::StopAction::disable);
    // An assert rather than an expect, because the lines below index the first burst and must not
    // run on an empty list.
    ASSERT_EQ(ps.emission.bursts.size(), 1u);
    EXPECT_EQ(ps.emission.bursts[0].count, eng::fx::Range(10.0f, 20.0f));
    EXPECT_EQ(ps.emission.bursts[0].cycles, 2);
    EXPECT_EQ(ps.colour_over_life.keys.size(), 2u);
    EXPECT_EQ(ps.renderer.sprite, eng::fx::ParticleSprite::disc);
    // No one called play: the system started by itself when the scene was built, and no time has
    // passed that could end its cycle of 2 seconds.
    EXPECT_TRUE(ps.is_playing());

    const auto& line = *h.world().find_by_name("Arrow")->get_component<eng::fx::LineRenderer>();
    EXPECT_EQ(line.position_count(), 3u);
    EXPECT_FALSE(line.use_world_space);
    EXPECT_EQ(line.style.end_cap, eng::fx::LineCap::arrow);
    EXPECT_EQ(line.style.pattern, eng::fx::LinePattern::chevrons);
    // Three points and an enabled component on an active object are enough for the line to show.
    EXPECT_TRUE(line.is_visible());
}

struct Broken {
    const char* component;
    const char* path;     // below the component's fields
    const char* problem;  // a fragment of the message
};

TEST(FxData, ABrokenEffectIsOneLineNamingTheFileAndTheField) {
    // Each component breaks one setting. 1000000000 still fits a 32-bit int, so the particle limit
    // refuses it and not an overflow. Ramp faults are reported at the ramp's own field, with the
    // key counted from 0 in the message ("key 1" is the second key), whereas a fault in a burst
    // has the index in its path. The dash length case also selects the dashes pattern.
    const Broken cases[] = {
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"main": {"startLifetime": -1}}})", ".main.startLifetime",
         "lifetime -1 must be above 0"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"main": {"startLifetime": [2, 1]}}})", ".main.startLifetime",
         "min 2 is above max 1"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"main": {"maxParticles": -5}}})", ".main.maxParticles",
         "maximum count -5"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"main": {"maxParticles": 1000000000}}})", ".main.maxParticles",
         "above the limit"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"colourOverLife": []}})", ".colourOverLife", "empty colour ramp"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"main": {"randomColour": []}}})", ".main.randomColour",
         "empty"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"sizeOverLife": [{"time": 0.8, "size": 1}, {"time": 0.2, "size": 0}]}})",
         ".sizeOverLife", "key 1: time 0.2 is before"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"colourOverLife": [{"time": 1.5, "colour": [1, 1, 1, 1]}]}})",
         ".colourOverLife", "outside 0..1"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"emission": {"bursts": [{"time": 0, "count": -3}]}}})",
         ".emission.bursts[0].count", "burst count -3"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"shape": {"angle": 200}}})", ".shape.angle", "0..180"},
        {R"({"type": "Engine.Fx.ParticleSystem", "fields": {"main": {"duration": 0}}})", ".main.duration", "above 0"},
        {R"({"type": "Engine.Fx.LineRenderer", "fields": {"style": {"startWidth": -0.1}}})", ".style.startWidth",
         "width -0.1"},
        {R"({"type": "Engine.Fx.LineRenderer", "fields": {"style": {"pattern": "dashes", "dashLength": 0}}})",
         ".style.dashLength", "dash length"},
    };
    for (const Broken& c : cases) {
        // A new world and database for each case keep one refused load from affecting the next.
        eng::testing::Harness h;
        eng::AssetDatabase db(h.world());
        try {
            db.load_texts({{"broken.json", scene_with(c.component)}});
            // Reached only if the broken text loaded without an exception.
            ADD_FAILURE() << "loaded: " << c.component;
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.file(), "broken.json");
            // The table holds just the part below "fields"; the prefix matches the place where
            // scene_with puts the component.
            EXPECT_EQ(e.path(), std::string("$.objects[0].components[0].fields") + c.path) << c.component;
            // Searches for a fragment, so the wording around it may change without breaking the
            // test.
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
            // Checks the complete message, not just the problem part, for being a single line.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
    }
}

}  // namespace
