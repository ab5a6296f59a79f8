/*
 * Runs a converter in a small scene built from JSON texts and watches it on the game clock. A Rig
 * holds the few values a test wants to vary, Files turns them into assets and a scene, and Build
 * loads these and hooks counters to the start and end events. Tests then switch the converter on,
 * run to chosen moments and read both holders. The checked times lie a little before and after
 * each expected change, which leaves room for the length of a frame.
 */
#include "resources/converter.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/temp_folder.h"
#include "engine/testing/harness.h"
#include "resources/conversion.h"
#include "resources/converter_variation.h"
#include "resources/resource_holder.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::Conversion;
using Tarnwick::ForgewellFramework::Converter;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourceOven;

// Defaults describe a machine that turns one wool into one energy in 4 s, with an empty output
// that has room for 10. Tests override single fields with designated initialisers, which must
// follow the order of declaration.
struct Rig {
    bool needsWool = true;
    float duration = 4;
    float multiplier = 1;
    int outputCapacity = 10;
    int outputAtStart = 0;
};

std::string Pack(const char* kind, int n) {
    return std::string(R"({"content": [{"resource": {"$asset": ")") + kind + R"("}, "quantity": )" + std::to_string(n) + "}]}";
}

// Numbers are spliced in as text, so a duration of 4 becomes 4.000000, which is still a valid JSON
// number. The machine's upgrade carries the recipe, the speed and the input capacity, while the
// output capacity hangs on the separate tank. The converter has autoStart off, so a test decides
// when it begins.
std::vector<std::pair<std::string, std::string>> Files(const Rig& s) {
    // An empty input list lets a conversion begin without wool, for tests that care about timing
    // or output alone.
    const std::string input = s.needsWool ? Pack("white", 1) : R"({"content": []})";
    return {
        {"white.json", R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})"},
        {"energy.json", R"({"id": "energy", "type": "Tarnwick.Bank.Currency", "name": "Energy"})"},
        {"table.json", R"({"id": "table", "type": "Tarnwick.Utils.SingletonSOTable", "name": "Table",
            "fields": {"singletonSOs": [{"$asset": "save"}]}})"},
        {"save.json", R"({"id": "save", "type": "Tarnwick.SaveSystem.JsonBinarySaveSystem", "name": "Save",
            "fields": {"isPersistent": true}})"},
        {"recipe.json", R"({"id": "recipe", "type": "Tarnwick.ForgewellFramework.Conversion", "name": "Recipe",
            "fields": {"Input": )" + input + R"(, "Output": )" + Pack("energy", 1) + R"(, "Duration": )" +
                            std::to_string(s.duration) + "}}"},
        {"machine.json", R"({"id": "machine", "type": "Tarnwick.Upgrades.Upgrade", "name": "Machine",
            "fields": {"attributes": [{"$asset": "menu"}, {"$asset": "speed"}, {"$asset": "in-cap"}]}})"},
        {"menu.json", R"({"id": "menu", "type": "Tarnwick.Upgrades.ConversionMenuAttribute", "name": "Conversion",
            "fields": {"upgrade": {"$asset": "machine"}, "hasStaticValues": true,
                       "staticAttributeValues": [{"conversions": [{"$asset": "recipe"}]}]}})"},
        {"speed.json", R"({"id": "speed", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Multiplier",
            "fields": {"upgrade": {"$asset": "machine"}, "hasStaticValues": true, "staticAttributeValues": [)" +
                           std::to_string(s.multiplier) + "]}}"},
        {"in-cap.json", R"({"id": "in-cap", "type": "Tarnwick.Upgrades.ResourcePackAttribute", "name": "Capacity",
            "fields": {"upgrade": {"$asset": "machine"}, "hasStaticValues": true, "staticAttributeValues": [)" +
                            Pack("white", 5) + "]}}"},
        {"tank.json", R"({"id": "tank", "type": "Tarnwick.Upgrades.Upgrade", "name": "Tank",
            "fields": {"attributes": [{"$asset": "out-cap"}]}})"},
        {"out-cap.json", R"({"id": "out-cap", "type": "Tarnwick.Upgrades.ResourcePackAttribute", "name": "Capacity",
            "fields": {"upgrade": {"$asset": "tank"}, "hasStaticValues": true, "staticAttributeValues": [)" +
                             Pack("energy", s.outputCapacity) + "]}}"},
        {"variation.json", R"({"id": "variation", "type": "Tarnwick.ForgewellFramework.ConverterVariation",
            "name": "Treadmill", "fields": {
              "Conversions": {"upgrade": {"$asset": "machine"}},
              "ConversionSpeedMultiplier": {"upgrade": {"$asset": "machine"}},
              "InputCapacity": {"upgrade": {"$asset": "machine"}},
              "OutputCapacity": {"upgrade": {"$asset": "tank"}}}})"},
        {"farm.json", R"({"scene": "Farm", "objects": [
            {"name": "Loader", "components": [{"type": "Tarnwick.Utils.SingletonSOLoader",
               "fields": {"singletonSOTable": {"$asset": "table"}}}]},
            {"id": "in", "name": "In", "components": [{"type": "Tarnwick.ForgewellFramework.ResourceHolder"}]},
            {"id": "out", "name": "Out", "components": [{"type": "Tarnwick.ForgewellFramework.ResourceHolder",
               "fields": {"currentResources": )" + Pack("energy", s.outputAtStart) + R"(}}]},
            {"name": "Machine", "components": [{"type": "Tarnwick.ForgewellFramework.Converter", "fields": {
               "type": {"$asset": "variation"}, "autoStart": false,
               "inputResourceHolder": {"$ref": "in", "component": "Tarnwick.ForgewellFramework.ResourceHolder"},
               "outputResourceHolder": {"$ref": "out", "component": "Tarnwick.ForgewellFramework.ResourceHolder"}}}]}]})"},
    };
}

struct ConverterTest : ::testing::Test {
    // Declared first and so destroyed last: the folder outlives the world and the database, whose
    // persistent data path points into it.
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    Converter* converter = nullptr;
    ResourceHolder* in = nullptr;
    ResourceHolder* out = nullptr;
    Currency* white = nullptr;
    Currency* energy = nullptr;
    int started = 0, ended = 0;

    // The data path is set before the assets load, because a persistent save system is among them.
    // The ASSERT needs a function returning void, so the results go into fields.
    void Build(const Rig& s) {
        eng::set_persistent_data_path(dir.path());
        db.load_texts(Files(s));
        db.build_scene("Farm");
        converter = h.world().find_first<Converter>();
        in = h.world().find_by_name("In")->get_component<ResourceHolder>();
        out = h.world().find_by_name("Out")->get_component<ResourceHolder>();
        white = db.get<Currency>("white");
        energy = db.get<Currency>("energy");
        ASSERT_TRUE(converter && in && out && white && energy);
        converter->OnConversionStarted.add([this] { ++started; });
        converter->OnConversionEnded.add([this] { ++ended; });
    }
    // Pending preference writes finish here, while the folder and the world still exist.
    void TearDown() override { eng::prefs::wait_until_written(); }
    int Energy() const { return out->CurrentResources().GetResourceCount(energy); }
    int Wool() const { return in->CurrentResources().GetResourceCount(white); }
    // Runs until the game clock reads `t` seconds.
    void RunTo(double t) { h.run_seconds(t - eng::time::time()); }
};

TEST_F(ConverterTest, CreationAppliesTheLevelsCapacitiesToACopyOfTheVariation) {
    Build({});
    // The converter works on its own copy, so applying the level's values leaves the shared
    // variation asset alone.
    EXPECT_NE(converter->Data(), converter->type.get());
    EXPECT_TRUE(converter->Data()->is_copy());
    EXPECT_EQ(converter->ovens.size(), 1u);
    EXPECT_EQ(in->MaxCapacity().GetResourceCount(white), 5);
    EXPECT_EQ(out->MaxCapacity().GetResourceCount(energy), 10);
    EXPECT_FALSE(converter->IsActive());  // autoStart off
}

TEST_F(ConverterTest, AFullOutputDoesNotStart) {
    // Two of two are held, so there is no room for the one energy a conversion would yield.
    Build({.needsWool = false, .outputCapacity = 2, .outputAtStart = 2});
    converter->SetActive(true);
    RunTo(5);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Energy(), 2);
}

TEST_F(ConverterTest, WaitsForItsInputAndStartsAfterTheDelay) {
    Build({});
    converter->SetActive(true);
    EXPECT_EQ(started, 1);  // counts as converting while it waits for wool
    RunTo(1);
    // Wool arrives at 1 s and is still there at 1.4 but taken by 1.6, a delay of about half a
    // second. The 4 s of conversion count from then, so the energy appears between 5.4 and 5.7.
    in->AddResource(white, false);
    RunTo(1.4);
    EXPECT_EQ(Wool(), 1);
    RunTo(1.6);
    EXPECT_EQ(Wool(), 0);
    // The wait and the conversion that follows share one start event.
    EXPECT_EQ(started, 1);
    RunTo(5.4);
    EXPECT_EQ(Energy(), 0);
    RunTo(5.7);
    EXPECT_EQ(Energy(), 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(ConverterTest, SwitchedOffMidwayTheConversionEndsWithoutOutput) {
    Build({.needsWool = false, .duration = 2});
    converter->SetActive(true);
    RunTo(1);
    // Switching off at 1 s does not cut the 2 s conversion short: it still raises its end event by
    // 2.2, but delivers nothing.
    converter->SetActive(false);
    RunTo(2.2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Energy(), 0);
}

TEST_F(ConverterTest, AMultiplierShortensTheWaitAndTheOvenGoesOnAtItsPace) {
    // 4 s at a multiplier of 2 take 2 s, so energy is due at about 2, 4 and 6 s.
    Build({.needsWool = false, .duration = 4, .multiplier = 2});
    converter->SetActive(true);
    RunTo(1.9);
    EXPECT_EQ(Energy(), 0);
    RunTo(2.2);
    EXPECT_EQ(Energy(), 1);
    // The sped-up conversion is over: the restart is the tracked oven's own, not a second one.
    EXPECT_FALSE(h.log().contains("[ResourceOven] Oven is already doing a conversion. Skipped."));
    // By 2.2 s the same oven is already busy with the second conversion.
    EXPECT_FALSE(converter->ovens[0]->IsFinished());
    converter->ResourcesChanged(nullptr);  // a holder change meanwhile starts nothing in parallel
    RunTo(4.3);
    // A parallel run started by the holder change would have pushed the count above 2.
    EXPECT_EQ(Energy(), 2);
    RunTo(6.3);
    EXPECT_EQ(Energy(), 3);
}

TEST_F(ConverterTest, AStartHalfWayThroughAConversionGoesToAFreshOvenWithAWarning) {
    Build({.needsWool = false, .duration = 4});
    converter->SetActive(true);
    RunTo(1.0);
    converter->ovens[0]->StartConversion([] {});
    EXPECT_TRUE(h.log().contains("[ResourceOven] Oven is already doing a conversion. Skipped.", eng::log::Level::warning));
}

TEST_F(ConverterTest, ProgressRisesFromConstruction) {
    Build({});
    RunTo(1);
    // Progress counts from the oven's creation at 1 s, without any call to StartConversion. One
    // second later it is 1 of 4, or 0.25, and the tolerance covers a frame.
    ResourceOven oven(converter, db.get<Conversion>("recipe"));
    EXPECT_EQ(oven.Progress(), 0.0f);
    RunTo(2);
    EXPECT_NEAR(oven.Progress(), 0.25f, 0.02f);
    // The missing component is reported by the constructor, the missing conversion when a start is
    // tried. Both are logged as errors and the calls return normally.
    ResourceOven lost(nullptr, nullptr);
    EXPECT_TRUE(h.log().contains("[ResourceOven] The associated component cannot be null.", eng::log::Level::error));
    lost.StartConversion([] {});
    EXPECT_TRUE(h.log().contains("[ResourceOven] Conversion is not set.", eng::log::Level::error));
}

TEST_F(ConverterTest, ADeactivatedConverterPicksUpAgainWhenItComesBack) {
    Build({.needsWool = false, .duration = 2});
    converter->SetActive(true);
    RunTo(1);
    converter->scene_object().set_active(false);  // its routines stop with the object
    RunTo(3);
    converter->scene_object().set_active(true);
    // From the return at 3 s there is time for one whole 2 s conversion before 5.2, but not for
    // two.
    RunTo(5.2);
    EXPECT_EQ(Energy(), 1);
}

}  // namespace
