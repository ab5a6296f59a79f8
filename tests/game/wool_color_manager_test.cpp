/*
 * Covers how a sheep's colour gets unlocked and what the save keeps of it. When the first sheep of
 * a new colour starts, a static event announces the tag, the matching sell point swaps its locked
 * look for its unlocked one, and a flag is saved. The fixture boots a run with one manager and two
 * sell points and collects the announced tags in `unlocked`. Quitting and starting a second run
 * inside one test separates what is restored from the save from what happens live.
 */
#include "game/wool_color_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "game/sell_point.h"
#include "game/sheep.h"
#include "persistence/save.h"
#include "persistence/save_fixture.h"

namespace {

using Tarnwick::SaveSystem::Save;
using Tarnwick::Woldkeep::SellPoint;
using Tarnwick::Woldkeep::Sheep;
using Tarnwick::Woldkeep::SheepTag;
using Tarnwick::Woldkeep::WoolColorManager;

struct WoolColorTest : save_test::SaveTest {
    std::vector<SheepTag> unlocked;
    SellPoint* blackPoint = nullptr;
    SellPoint* purplePoint = nullptr;

    // The base tear-down goes first, so preference writes still pending after it are finished
    // before the next test begins.
    void TearDown() override {
        SaveTest::TearDown();
        eng::prefs::wait_until_written();
    }

    // A run with the colour manager and a black and a purple sell point whose looks are both
    // authored active.
    void StartRun() {
        Boot();
        eng::World& w = run->h.world();
        w.create_object("Wool Colours").add_component<WoolColorManager>();
        blackPoint = &SellPointOf("Black Sell Point", SheepTag::Black);
        purplePoint = &SellPointOf("Purple Sell Point", SheepTag::Purple);
        unlocked.clear();
        WoolColorManager::OnColorUnlocked.add([this](SheepTag tag) { unlocked.push_back(tag); });
    }
    SellPoint& SellPointOf(const std::string& name, SheepTag tag) {
        eng::World& w = run->h.world();
        eng::SceneObject& o = w.create_object(name);
        // Inactive until the tag and both look objects are assigned, so the point never becomes
        // active with null pointers or the wrong colour.
        o.set_active(false);
        auto& point = o.add_component<SellPoint>();
        point.sheepTag = tag;
        point.lockedObject = &w.create_object(name + " Locked", &o.transform());
        point.unlockedObject = &w.create_object(name + " Unlocked", &o.transform());
        o.set_active(true);
        return point;
    }
    void StartSheep(SheepTag tag) {
        eng::SceneObject& o = run->h.world().create_object("Sheep");
        o.set_active(false);
        o.add_component<Sheep>().sheepTag = tag;
        o.set_active(true);
        run->h.step(1);
    }
    static bool Locked(const SellPoint& p) { return p.lockedObject->active_self() && !p.unlockedObject->active_self(); }
    // Both looks on is the state the objects are created in, so it means the sell point has
    // switched neither of them.
    static bool AsAuthored(const SellPoint& p) { return p.lockedObject->active_self() && p.unlockedObject->active_self(); }
};

TEST_F(WoolColorTest, TheFirstBlackSheepUnlocksBlackOnceAndTheSaveRemembersIt) {
    StartRun();
    run->h.step(1);
    EXPECT_TRUE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::White));
    EXPECT_FALSE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Black));
    EXPECT_FALSE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Purple));
    EXPECT_TRUE(Locked(*blackPoint));
    EXPECT_TRUE(Locked(*purplePoint));

    // The flag is stored after the announcement.
    bool storedDuringEvent = true;
    WoolColorManager::OnColorUnlocked.add(
        [&](SheepTag) { storedDuringEvent = WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Black); });
    StartSheep(SheepTag::White);
    EXPECT_TRUE(unlocked.empty());
    StartSheep(SheepTag::Black);
    EXPECT_EQ(unlocked, std::vector<SheepTag>{SheepTag::Black});
    EXPECT_FALSE(storedDuringEvent);
    EXPECT_EQ(Save::GetInt("BlackColorUnlocked"), 1);
    EXPECT_EQ(Save::GetInt("PurpleColorUnlocked"), 0);
    EXPECT_FALSE(blackPoint->lockedObject->active_self());
    EXPECT_TRUE(blackPoint->unlockedObject->active_self());
    EXPECT_TRUE(Locked(*purplePoint));
    // A second sheep of an unlocked colour leaves the list at its single entry.
    StartSheep(SheepTag::Black);
    EXPECT_EQ(unlocked.size(), 1u);
    Quit();

    // The second run finds the flag saved by the first, so a black sheep announces nothing and the
    // black point keeps its authored looks instead of being locked.
    StartRun();
    StartSheep(SheepTag::Black);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_TRUE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Black));
    EXPECT_TRUE(AsAuthored(*blackPoint));
    EXPECT_TRUE(Locked(*purplePoint));
    StartSheep(SheepTag::Purple);
    // The exact one-entry match also shows that the first run's handler is no longer subscribed,
    // since it would push Purple a second time.
    EXPECT_EQ(unlocked, std::vector<SheepTag>{SheepTag::Purple});
    EXPECT_EQ(Save::GetInt("PurpleColorUnlocked"), 1);
    EXPECT_TRUE(purplePoint->unlockedObject->active_self());
}

TEST_F(WoolColorTest, WithoutAManagerOnlyWhiteIsUnlockedAndNothingIsAnnounced) {
    Boot();
    unlocked.clear();
    WoolColorManager::OnColorUnlocked.add([this](SheepTag tag) { unlocked.push_back(tag); });
    // With no manager in the world, registering raises no event and writes no key.
    WoolColorManager::RegisterColorOfSheep(SheepTag::Black);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_TRUE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::White));
    EXPECT_FALSE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Black));
    EXPECT_FALSE(Save::HasKey("BlackColorUnlocked"));
}

}  // namespace
