/*
 * Checks how a CameraBrain picks the live virtual camera and moves the real one. The fixture owns
 * a main camera with a brain, and tests add virtual cameras, change priorities or activity, and
 * step the world; the brain reacts during the step, not when a field changes. Its two callbacks
 * append to one event list, so the order of switches and finished blends can be compared as text.
 * The frame that detects a switch shows the blend at zero progress, which puts its end one step
 * later than a plain count suggests.
 */
#include "engine/camera/camera_brain.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/harness.h"

namespace {

using eng::camera::Blend;
using eng::camera::CameraBrain;
using eng::camera::VirtualCamera;
using eng::tween::EaseKind;

// Compares each axis on its own. A NaN fails, because its comparison is false.
testing::AssertionResult near(glm::vec3 got, glm::vec3 want, float tolerance = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tolerance)))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") expected (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

/// A main camera with a brain, and cameras placed along +X: "A" at x = 0, "B" at x = 10, ...
class Brain : public testing::Test {
protected:
    Brain() {
        auto& cam = h.world().create_object("Main Camera");
        cam.set_tag(eng::render::Camera::main_tag);
        camera = &cam.add_component<eng::render::Camera>();
        brain = &cam.add_component<CameraBrain>();
        // One linear second makes the expected views easy to work out: each 0.1 s step covers a
        // tenth of the way.
        brain->default_blend = Blend{1.0f, EaseKind::linear};
        brain->on_live_camera_changed.add([this](VirtualCamera* in, VirtualCamera* out) {
            events.push_back("changed " + name(in) + " <- " + name(out));
        });
        brain->on_blend_finished.add([this](VirtualCamera* c) { events.push_back("finished " + name(c)); });
    }
    static std::string name(VirtualCamera* c) { return c ? c->scene_object().name() : "none"; }

    // Priority is assigned after the component exists, which is early enough because the brain
    // chooses at the next step.
    VirtualCamera& add(const std::string& name, float x, int priority, float fov = 60.0f) {
        auto& o = h.world().create_object(name);
        o.transform().set_position({x, 5, 0});
        auto& v = o.add_component<VirtualCamera>();
        v.priority = priority;
        v.field_of_view = fov;
        return v;
    }
    glm::vec3 at() const { return camera->transform().position(); }

    eng::testing::Harness h{0.1};
    eng::render::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    std::vector<std::string> events;
};

TEST_F(Brain, CutsToTheFirstCameraAndBlendsToEachLaterOneEndingOnIt) {
    auto& a = add("A", 0, 10, 40);
    // A cut reports "changed" and "finished" in the same frame.
    h.step();
    EXPECT_EQ(brain->live_camera(), &a);
    EXPECT_TRUE(near(at(), {0, 5, 0})) << "the first camera is cut to";
    EXPECT_FLOAT_EQ(camera->field_of_view, 40);
    EXPECT_EQ(events, (std::vector<std::string>{"changed A <- none", "finished A"}));

    auto& b = add("B", 10, 20, 80);  // higher priority takes over, over one second
    events.clear();
    h.step();
    EXPECT_EQ(brain->live_camera(), &b);
    EXPECT_TRUE(brain->is_blending());
    EXPECT_EQ(events, (std::vector<std::string>{"changed B <- A"}));
    EXPECT_TRUE(near(at(), {0, 5, 0})) << "the frame of the switch still shows A";
    h.step(5);  // 0.5 s into the blend
    EXPECT_TRUE(near(at(), {5, 5, 0}));
    // Halfway from 40 to 80 degrees; the field of view follows the same blend as the position.
    EXPECT_NEAR(camera->field_of_view, 60, 1e-3f);
    h.step(4);
    EXPECT_TRUE(brain->is_blending()) << "0.9 s of 1";
    h.step();
    EXPECT_FALSE(brain->is_blending());
    EXPECT_TRUE(near(at(), {10, 5, 0}));
    EXPECT_FLOAT_EQ(camera->field_of_view, 80);
    EXPECT_EQ(events, (std::vector<std::string>{"changed B <- A", "finished B"}));
    h.step(3);
    EXPECT_EQ(events.size(), 2u) << "nothing more once at rest";
}

TEST_F(Brain, PriorityTiesGoToTheLastActivatedAndSwitchingBackBlendsBack) {
    auto& a = add("A", 0, 10);
    auto& b = add("B", 10, 10);
    h.step();
    EXPECT_EQ(brain->live_camera(), &b) << "equal priority: the one activated last";
    // Turning the object off and on without a step between is enough to renew its activation
    // order.
    a.scene_object().set_active(false);
    a.scene_object().set_active(true);  // reactivated: now the latest
    h.step();
    EXPECT_EQ(brain->live_camera(), &a);
    a.priority = 5;  // lowering it hands back to B
    h.step();
    EXPECT_EQ(brain->live_camera(), &b);
    b.scene_object().set_active(false);  // the shown camera's object goes away
    // A has the lower priority but is the one camera left. 20 steps are 2 s, more than the 1 s
    // blend needs to come to rest.
    h.step(20);
    EXPECT_EQ(brain->live_camera(), &a);
    EXPECT_TRUE(near(at(), {0, 5, 0}));
    EXPECT_EQ(events.back(), "finished A");
}

TEST_F(Brain, ASwitchDuringABlendStartsFromTheViewOfThatMomentAndEndsOnTheNewest) {
    add("A", 0, 10);
    h.step();
    add("B", 10, 20);
    h.step(5);  // halfway to B
    // The first of the five steps was the switch itself, so the blend stands at 0.4 and x is about
    // 4. The blend to C must start there, not at A or B.
    const glm::vec3 before = at();
    auto& c = add("C", -10, 30);
    h.step();
    EXPECT_EQ(brain->live_camera(), &c);
    EXPECT_TRUE(near(at(), before)) << "no jump at the switch";
    h.step(10);
    EXPECT_TRUE(near(at(), {-10, 5, 0}));
    EXPECT_EQ(events.back(), "finished C");
    EXPECT_EQ(std::count(events.begin(), events.end(), "finished B"), 0) << "the interrupted blend never finished";
}

TEST_F(Brain, CustomBlendsMatchByPairAndAZeroTimeCuts) {
    auto& a = add("A", 0, 10);
    auto& b = add("B", 10, 5);
    // Entries read from, to, blend. This one makes any switch to B a cut; the next applies just
    // from B to A, so coming from no camera at all falls back to the default.
    brain->custom_blends.push_back({eng::Ref<VirtualCamera>(), eng::Ref<VirtualCamera>(&b), Blend{0.0f, EaseKind::linear}});
    brain->custom_blends.push_back({eng::Ref<VirtualCamera>(&b), eng::Ref<VirtualCamera>(&a), Blend{2.0f, EaseKind::linear}});
    EXPECT_FLOAT_EQ(brain->blend_between(&a, &b).time, 0.0f) << "unset 'from' matches any";
    EXPECT_FLOAT_EQ(brain->blend_between(&b, &a).time, 2.0f);
    EXPECT_FLOAT_EQ(brain->blend_between(nullptr, &a).time, 1.0f) << "no match: the default";
    h.step();
    b.priority = 20;
    events.clear();
    h.step();
    EXPECT_TRUE(near(at(), {10, 5, 0})) << "cut in one frame";
    EXPECT_EQ(events, (std::vector<std::string>{"changed B <- A", "finished B"}));
    b.priority = 0;
    // One step for the switch and ten of 0.1 s make 1 s of the 2 s blend, hence 0.5.
    h.step(11);
    EXPECT_TRUE(brain->is_blending()) << "the two-second blend back";
    EXPECT_NEAR(brain->blend_progress(), 0.5f, 1e-4f);
}

TEST_F(Brain, WithNoLiveCameraTheRealCameraStaysWhereItIs) {
    auto& a = add("A", 3, 10);
    h.step();
    a.set_enabled(false);
    h.step();
    EXPECT_EQ(brain->live_camera(), nullptr);
    EXPECT_EQ(events.back(), "changed none <- A");
    // A position set by hand survives the steps because the brain does not write to the camera
    // while nothing is live.
    camera->transform().set_position({1, 2, 3});
    h.step(3);
    EXPECT_TRUE(near(at(), {1, 2, 3}));
}

TEST_F(Brain, ABrainWithoutACameraOfItsOwnMovesTheMainCamera) {
    auto& elsewhere = h.world().create_object("Brain Holder");
    auto& other = elsewhere.add_component<CameraBrain>();
    // With the fixture's own brain off, the movement can come from the second brain alone. Its
    // object has no camera, so it takes the one tagged as main.
    brain->set_enabled(false);
    add("A", 7, 10);
    h.step();
    EXPECT_EQ(other.output_camera(), camera);
    EXPECT_TRUE(near(at(), {7, 5, 0}));
}

}  // namespace
