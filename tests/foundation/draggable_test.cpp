// Dragged panels (mouse and finger, UI and plain objects), the scroll view that ignores drags,
// and the shortcut keys.
#include "foundation/draggable.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/touchscreen.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_fixture.h"
#include "foundation/shortcuts_trigger.h"

namespace {

using eng::input::MouseButton;
using Tarnwick::Utils::Draggable;

// A 200 × 100 panel at (100, 100) inside a parent at (50, 50), on a canvas drawn at twice the
// pixels (so one canvas unit is two screen pixels).
struct Dragging : uitest::Overlay {
    Draggable* dragger = nullptr;
    eng::ui::RectTransform* rect = nullptr;

    void SetUp() override {
        uitest::Overlay::SetUp();
        canvas->get_component<eng::ui::Canvas>()->scale_factor = 2.0f;
        auto& parent = ui_object("Parent", nullptr, {25, 25}, {300, 250});
        // In canvas units the panel's corner lies at 25 + 25 = 50, which is 100 screen pixels at
        // scale 2, and its 100 by 50 size covers 200 by 100 pixels.
        auto& p = panel("Panel", &parent, {25, 25}, {100, 50});
        rect = p.get_component<eng::ui::RectTransform>();
        dragger = &p.add_component<Draggable>();
        h.step();
    }
    // This is in screen pixels while anchored_position is in canvas units, so the same move shows
    // up twice as large here.
    glm::vec2 Corner() { return glm::vec2(rect->world_corners()[0]); }
    // Moves the pointer and then runs a frame, since an active drag follows the pointer during the
    // step.
    void Mouse(glm::vec2 at) {
        eng::input::mouse().move_to(at);
        h.step();
    }
};

TEST_F(Dragging, TheMouseCarriesAUIPanelByItsAnchoredPositionUntilTheButtonIsReleased) {
    ASSERT_EQ(Corner(), glm::vec2(100, 100));
    // The panel is grabbed (30, 20) away from its corner, and the drag keeps that distance: a
    // pointer at (230, 170) puts the corner at (200, 150), and one at (180, 140) puts it at (150,
    // 120).
    eng::input::mouse().move_to({130, 120});
    eng::input::mouse().press(MouseButton::left);
    h.step();
    // Drag only starts the carrying, once the press has been seen by a step; the steps after it
    // move the panel.
    dragger->Drag();
    EXPECT_TRUE(dragger->dragIsActive);
    Mouse({230, 170});
    EXPECT_EQ(Corner(), glm::vec2(200, 150));
    // The corner moved by (100, 50) pixels, which is (50, 25) canvas units on top of the starting
    // (25, 25).
    EXPECT_EQ(rect->anchored_position, glm::vec2(75, 50)) << "half the pixels on a canvas scaled by 2";
    Mouse({180, 140});
    EXPECT_EQ(Corner(), glm::vec2(150, 120));
    eng::input::mouse().release(MouseButton::left);
    h.step(2);  // the mouse's mirrored touch ends a frame later
    EXPECT_FALSE(dragger->dragIsActive);
    Mouse({400, 400});
    EXPECT_EQ(Corner(), glm::vec2(150, 120)) << "stays where it was let go";
}

TEST_F(Dragging, AFingerLeadsOverTheMouseAndAPlainObjectMovesByItsPosition) {
    auto& plain = h.world().create_object("Plain");
    plain.transform().set_position({10, 20, 3});
    auto& d = plain.add_component<Draggable>();
    // The mouse is left far from the finger, so an offset taken from it would be plainly
    // different.
    eng::input::mouse().move_to({500, 500});
    eng::input::touchscreen().begin_touch(7, {40, 50});
    h.step();
    d.Drag();
    // The offset is the object's position less the finger's: (10, 20) - (40, 50) = (-30, -30). The
    // object's z of 3 is kept, as the finger has none.
    EXPECT_EQ(d.dragOffset, glm::vec3(-30, -30, 3));
    eng::input::touchscreen().move_touch(7, {140, 60});
    h.step();
    // The finger at (140, 60) plus the offset gives (110, 30).
    EXPECT_EQ(plain.transform().position(), glm::vec3(110, 30, 3));
    eng::input::touchscreen().end_touch(7, {140, 60});
    h.step();
    h.step();
    EXPECT_FALSE(d.dragIsActive) << "no finger and no mouse button";
}

TEST_F(Dragging, ANoDragScrollViewIgnoresDragsButScrollsByTheWheel) {
    auto& view = panel("View", nullptr, {200, 120}, {150, 150});
    view.add_component<eng::ui::RectMask>();
    auto& list = ui_object("List", &view, {0, 0}, {150, 0});
    auto* content = list.get_component<eng::ui::RectTransform>();
    // Anchor and pivot at the top left let the list hang down from the view's top edge, so an
    // anchored y of 0 means not scrolled.
    content->anchor_min = content->anchor_max = content->pivot = {0, 1};
    // The list starts with no height and takes it from its rows. Six rows of 50 are taller than
    // the view's 150, so there is something to scroll.
    list.add_component<eng::ui::VerticalLayoutGroup>().fit_content = true;
    for (int i = 0; i < 6; ++i)
        panel("Row", &list, {0, 0}, {150, 50});
    auto& scroll = view.add_component<Tarnwick::Utils::NoDragScrollRect>();
    scroll.content = content;
    scroll.movement_type = eng::ui::MovementType::clamped;
    h.step();
    // The canvas draws at twice the pixels: the view covers (400, 240) .. (700, 540).
    drag({500, 300}, {500, 450});
    // The drag ran 150 pixels up inside the view, which would have moved a list that takes drags.
    EXPECT_FLOAT_EQ(content->anchored_position.y, 0.0f);
    events().pointer_scroll(1, {500, 300}, {0, -1});
    h.step();
    // One wheel step of -1 moves the content by one scroll_sensitivity, and y grows as the list
    // moves on towards its end.
    EXPECT_FLOAT_EQ(content->anchored_position.y, scroll.scroll_sensitivity);
}

struct Shortcuts : ::testing::Test {
    eng::testing::Harness h;
};

TEST_F(Shortcuts, EachKeyFiresItsEventInListOrderAndAnUnknownKeyIsReported) {
    auto& o = h.world().create_object("Keys");
    auto& trigger = o.add_component<Tarnwick::ForgewellFramework::ShortcutsTrigger>();
    std::vector<std::string> fired;
    trigger.shorcutEvents.resize(3);
    trigger.shorcutEvents[0].keyshorcut = "9";
    trigger.shorcutEvents[1].keyshorcut = "9";
    // This text names no key, so the entry is reported by its index and its listener must not run.
    trigger.shorcutEvents[2].keyshorcut = "ctrl";
    trigger.shorcutEvents[0].desiredEvent.add_listener([&] { fired.push_back("first"); });
    trigger.shorcutEvents[1].desiredEvent.add_listener([&] { fired.push_back("second"); });
    trigger.shorcutEvents[2].desiredEvent.add_listener([&] { fired.push_back("never"); });
    // Called by hand once the entries are filled in. The error is logged during this call, before
    // a frame has run.
    trigger.on_create();
    EXPECT_TRUE(h.log().contains("ShortcutsTrigger on 'Keys': shorcutEvents[2]: unknown key \"ctrl\"",
                                 eng::log::Level::error));
    EXPECT_EQ(trigger.shorcutEvents[0].keyshorcut, "9");
    eng::input::keyboard().press(eng::input::Key::digit9);
    h.step(3);  // held: fires once, on the frame it went down
    // Two entries may share a key: both fire for the one press, in list order.
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Tarnwick::ForgewellFramework::ShorcutEvent().keyshorcut, "1");
}

}  // namespace
