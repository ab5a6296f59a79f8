// The demo scene's button goes through an event channel: one listener counts the click, another
// moves the mood state machine on. The crate stack's collider is fitted to its crates, and the
// courier's stops count up.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "tests/support/temp_folder.h"
#include "tutorial/tutorial_pointing_arrow.h"
#include "upgrades/upgrade_behaviour.h"

namespace {

std::string LabelOf(eng::World& world, const std::string& objectName) {
    std::vector<eng::ui::TextLabel*> labels;
    world.find_all(labels);
    for (auto* l : labels)
        if (l->scene_object().name() == objectName) return l->text;
    return "<missing>";
}

eng::ui::Button* ButtonNamed(eng::World& world, const std::string& objectName) {
    std::vector<eng::ui::Button*> buttons;
    world.find_all(buttons);
    for (auto* b : buttons)
        if (b->scene_object().name() == objectName) return b;
    return nullptr;
}

TEST(DemoScene, TheButtonRaisesAChannelThatCountsTheClickAndChangesTheMood) {
    eng::log::set_min_level(eng::log::Level::info);  // an earlier batch run may have raised it
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    db.load_folder(WK_CONTENT_DIR);
    db.build_scene("Demo");
    h.step(2);
    EXPECT_EQ(LabelOf(h.world(), "Mood"), "Mood: calm");
    eng::ui::Button* button = ButtonNamed(h.world(), "Button");
    ASSERT_NE(button, nullptr);
    button->click();
    h.step(1);
    EXPECT_EQ(LabelOf(h.world(), "Label"), "Clicked 1x");
    EXPECT_EQ(LabelOf(h.world(), "Mood"), "Mood: busy");
    EXPECT_TRUE(h.log().contains("[Mood] now busy", eng::log::Level::info));
    button->click();
    button->click();
    h.step(1);
    EXPECT_EQ(LabelOf(h.world(), "Label"), "Clicked 3x");
    EXPECT_EQ(LabelOf(h.world(), "Mood"), "Mood: calm");
}

TEST(DemoScene, TheStacksColliderFitsItsCratesAndTheCourierCountsEveryStop) {
    eng::log::set_min_level(eng::log::Level::info);
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    db.load_folder(WK_CONTENT_DIR);
    db.build_scene("Demo");
    h.step(2);
    eng::SceneObject* stack = h.world().find_by_name("Fitted Stack");
    ASSERT_NE(stack, nullptr);
    auto* box = stack->get_component<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const glm::vec3 centre = stack->transform().position() + box->center;
    std::vector<eng::render::Renderer*> crates;
    stack->get_components_in_children(crates);
    ASSERT_EQ(crates.size(), 3u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (auto* c : crates) {
        lo = glm::min(lo, c->world_bounds().min());
        hi = glm::max(hi, c->world_bounds().max());
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(centre[axis] - box->size[axis] / 2, lo[axis], 1e-4f) << axis;
        EXPECT_NEAR(centre[axis] + box->size[axis] / 2, hi[axis], 1e-4f) << axis;
    }
    auto* glass = h.world().find_by_name("Fitted Collider")->get_component<eng::render::Renderer>();
    EXPECT_EQ(glass->size, box->size);
    EXPECT_TRUE(h.log().contains("[Extensions] collider fitted to 'Fitted Stack'", eng::log::Level::info));

    // Each stop takes 0.9 s of hop, 0.3 s of squash and 0.6 s of rest, and adds 1250.
    h.run_seconds(8.0f);
    EXPECT_EQ(LabelOf(h.world(), "Count"), "5000");
    auto* courier = h.world().find_by_name("Courier")->get_component<eng::render::Renderer>();
    EXPECT_EQ(courier->label, "courier: 5,000");
    h.run_seconds(10.0f);
    EXPECT_EQ(courier->label, "courier: 12.5k");
}

// The silo keeps its own level (an upgrade behaviour, stored per object): its button raises it,
// the silo grows and says its level, and past the last level it starts again from 0.
TEST(DemoScene, TheSiloButtonRaisesTheSilosOwnLevelAndTheSiloGrows) {
    eng::log::set_min_level(eng::log::Level::info);
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    db.load_folder(WK_CONTENT_DIR);
    db.build_scene("Demo");
    eng::SceneObject* silo = h.world().find_by_name("Silo");
    ASSERT_NE(silo, nullptr);
    auto* level = silo->get_component<Tarnwick::Upgrades::UpgradeBehaviour>();
    ASSERT_NE(level, nullptr);
    eng::prefs::delete_key(level->PrefKey());
    h.step(2);
    auto* look = silo->get_component<eng::render::Renderer>();
    eng::ui::Button* raise = ButtonNamed(h.world(), "Silo Button");
    ASSERT_NE(raise, nullptr);

    raise->click();
    h.step(1);
    const float tallAtOne = look->world_bounds().max().y;
    EXPECT_EQ(look->label, "silo level 1 of 3");
    EXPECT_EQ(LabelOf(h.world(), "Silo Button Label"), "Raise silo (1)");
    EXPECT_EQ(eng::prefs::get_int("Tarnwick.Upgrader. NAME=Silo SCENE ID=0 SPECIFIC=1", -1), 1);
    raise->click();
    raise->click();
    h.step(1);
    EXPECT_EQ(look->label, "silo level 3 of 3");
    EXPECT_GT(look->world_bounds().max().y, tallAtOne + 1.0f);
    EXPECT_NEAR(look->world_bounds().min().y, 0.0f, 1e-3f);  // it grows up from the ground
    raise->click();  // level 4 is the maximum: the silo starts again
    h.step(1);
    EXPECT_EQ(look->label, "silo level 0 of 3");
    EXPECT_EQ(level->Level(), 0);
    eng::prefs::delete_key(level->PrefKey());
}

// The demo's tutorial: three timed steps, each with its caption, and an arrow that turns to each
// step's target; once all three are done the captions give way to "done".
TEST(DemoScene, TheTutorialsTimedStepsMoveTheArrowAndTheCaptionsToTheEnd) {
    eng::testing::Harness h;
    test_support::TempFolder folder;  // a finished tutorial stays finished: start from no preferences
    eng::set_persistent_data_path(folder.path());
    eng::prefs::delete_all();
    eng::AssetDatabase db{h.world()};
    db.load_folder(WK_CONTENT_DIR);
    db.build_scene("Demo");
    h.step(2);
    eng::World& w = h.world();
    auto active = [&](const char* name) {
        eng::SceneObject* o = w.find_by_name(name);
        return o != nullptr && o->active_in_hierarchy();
    };
    auto* arrow = w.find_by_name("Tutorial Arrow")->get_component<Tarnwick::Tutorials::TutorialPointingArrow>();
    ASSERT_NE(arrow, nullptr);
    auto targetIs = [&](const char* name) { return arrow->target.get() == w.find_by_name(name); };
    EXPECT_TRUE(active("DemoTutorialTower Caption"));
    EXPECT_FALSE(active("DemoTutorialCrates Caption"));
    EXPECT_TRUE(targetIs("DemoTutorialTower Target"));
    h.run_seconds(4.5f);
    EXPECT_FALSE(active("DemoTutorialTower Caption"));
    EXPECT_TRUE(active("DemoTutorialCrates Caption"));
    EXPECT_TRUE(targetIs("DemoTutorialCrates Target"));
    EXPECT_FALSE(active("Done Label"));
    h.run_seconds(8.0f);
    EXPECT_FALSE(active("DemoTutorialCourier Caption"));
    EXPECT_TRUE(active("Done Label"));
}

}  // namespace
