#pragma once
// A screen overlay canvas of 800 × 600 pixels built in code, and pointer input through the UI
// event system, for the tests of the UI pieces.
#include <gtest/gtest.h>

#include "engine/input/devices.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

struct Overlay : ::testing::Test {
    eng::testing::Harness h;
    eng::SceneObject* canvas = nullptr;

    void SetUp() override {
        eng::input::screen().set_size(800, 600);
        canvas = &h.world().create_object("Canvas");
        canvas->add_component<eng::ui::RectTransform>();
        canvas->add_component<eng::ui::Canvas>();
    }
    /// A UI object whose rectangle has its bottom-left corner at `pos` in its parent (pixels here).
    eng::SceneObject& ui_object(const char* name, eng::SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
        auto& o = h.world().create_object(name, parent ? &parent->transform() : &canvas->transform());
        auto& rt = o.add_component<eng::ui::RectTransform>();
        rt.anchor_min = rt.anchor_max = rt.pivot = glm::vec2(0.0f);
        rt.anchored_position = pos;
        rt.size_delta = size;
        return o;
    }
    /// The same with an image that catches the pointer.
    eng::SceneObject& panel(const char* name, eng::SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
        auto& o = ui_object(name, parent, pos, size);
        o.add_component<eng::ui::Image>();
        return o;
    }
    eng::ui::EventSystem& events() { return eng::ui::EventSystem::current(); }
    /// A press, moves and a release, each dispatched in a frame of its own.
    void drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        events().pointer_down(1, from);
        h.step();
        for (int i = 1; i <= steps; ++i) {
            events().pointer_move(1, from + (to - from) * (float(i) / float(steps)));
            h.step();
        }
        events().pointer_up(1, to);
        h.step();
    }
    void click(glm::vec2 at) {
        events().pointer_down(1, at);
        events().pointer_up(1, at);
        h.step();
    }
};

}  // namespace uitest
