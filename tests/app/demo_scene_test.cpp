// The demo scene's button goes through an event channel: one listener counts the click, another
// moves the mood state machine on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/log.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

namespace {

std::string LabelOf(eng::World& world, const std::string& objectName) {
    std::vector<eng::ui::TextLabel*> labels;
    world.find_all(labels);
    for (auto* l : labels)
        if (l->scene_object().name() == objectName) return l->text;
    return "<missing>";
}

TEST(DemoScene, TheButtonRaisesAChannelThatCountsTheClickAndChangesTheMood) {
    eng::log::set_min_level(eng::log::Level::info);  // an earlier batch run may have raised it
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    db.load_folder(WK_CONTENT_DIR);
    db.build_scene("Demo");
    h.step(2);
    EXPECT_EQ(LabelOf(h.world(), "Mood"), "Mood: calm");
    std::vector<eng::ui::Button*> buttons;
    h.world().find_all(buttons);
    ASSERT_EQ(buttons.size(), 1u);
    buttons[0]->click();
    h.step(1);
    EXPECT_EQ(LabelOf(h.world(), "Label"), "Clicked 1x");
    EXPECT_EQ(LabelOf(h.world(), "Mood"), "Mood: busy");
    EXPECT_TRUE(h.log().contains("[Mood] now busy", eng::log::Level::info));
    buttons[0]->click();
    buttons[0]->click();
    h.step(1);
    EXPECT_EQ(LabelOf(h.world(), "Label"), "Clicked 3x");
    EXPECT_EQ(LabelOf(h.world(), "Mood"), "Mood: calm");
}

}  // namespace
