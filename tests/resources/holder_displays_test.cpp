/*
 * Checks three components that follow other objects: a fill display driven by a holder, a carried
 * stack that sways, and a holder of a walking target. Each test builds its objects in code rather
 * than from a scene file. Where setup must be complete before a component wakes, the object is
 * kept inactive until its fields are set. The fill must react at once to a change in the holder,
 * while the sway and the clearing of the target are seen after stepped frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/math/animation_curve.h"
#include "engine/render/shape_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "resources/holder_resources_to_fill.h"
#include "resources/resource_holder.h"
#include "resources/stack.h"
#include "resources/stack_visual.h"
#include "resources/target_holder.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourcePack;
using Tarnwick::ForgewellFramework::TargetHolder;
using Tarnwick::Utils::Stack;
using Tarnwick::Woldkeep::HolderResourcesToFill;
using Tarnwick::Woldkeep::StackVisual;

struct Displays : ::testing::Test {
    eng::testing::Harness h{0.02};
    eng::AssetDatabase db{h.world()};
    Currency* white = nullptr;

    void SetUp() override {
        db.load_texts({{"white.json", R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})"}});
        white = db.get<Currency>("white");
        ASSERT_NE(white, nullptr);
    }
    // Each call makes a new object, so a case starts with an empty holder and no listeners left
    // from the one before.
    ResourceHolder& Holder(int capacity) {
        auto& holder = h.world().create_object("Holder").add_component<ResourceHolder>();
        holder.SetMaxCapacity(ResourcePack::Of(white, capacity));
        return holder;
    }
};

TEST_F(Displays, FillShowsHeldOverCapacityOnImageScaleAxisOrBlendShape) {
    struct Case {
        HolderResourcesToFill::FillType type;
        bool invert;
        int capacity;
        float expected;  // after 1 of `capacity` is held
    };
    // One of four held is 0.25, inverted 0.75. The transform case multiplies the fraction by the
    // authored y scale of 2, and blend shape weights run from 0 to 100, so 0.75 becomes 75.
    const std::vector<Case> cases = {
        {HolderResourcesToFill::FillType::Image, false, 4, 0.25f},
        {HolderResourcesToFill::FillType::Image, true, 4, 0.75f},
        {HolderResourcesToFill::FillType::Image, false, 0, 0.0f},  // no capacity: empty, not NaN
        {HolderResourcesToFill::FillType::Transform, false, 4, 0.25f * 2.0f},
        {HolderResourcesToFill::FillType::BlendShape, true, 4, 75.0f},
    };
    for (const Case& c : cases) {
        ResourceHolder& holder = Holder(c.capacity);
        auto& image = h.world().create_object("Bar").add_component<eng::ui::Image>();
        eng::SceneObject& scaled = h.world().create_object("Scaled");
        // Three different values show that the chosen axis alone is scaled, and from its authored
        // size rather than from 1.
        scaled.transform().set_local_scale({3, 2, 5});
        auto& mesh = h.world().create_object("Mesh").add_component<eng::render::ShapeRenderer>();
        eng::SceneObject& o = h.world().create_object("Fill");
        // The component is added and filled in while its object is inactive, so it first becomes
        // active with its holder, currency and target in place.
        o.set_active(false);
        auto& fill = o.add_component<HolderResourcesToFill>();
        fill.holder = &holder;
        fill.currency = white;
        fill.invert = c.invert;
        fill.fillType = c.type;
        fill.fillImage = &image;
        fill.fillTransform = &scaled;
        fill.fillTransformAxis = HolderResourcesToFill::Axis::Y;
        fill.skinnedMesh = &mesh;
        fill.blendShapeIndex = 2;
        o.set_active(true);
        // No frame is stepped between this and the checks: the display has to follow the holder's
        // change event, not a later update.
        holder.AddResource(white, false);
        const std::string where = "type " + std::to_string(static_cast<int>(c.type)) + " invert " + std::to_string(c.invert);
        switch (c.type) {
            case HolderResourcesToFill::FillType::Image: EXPECT_FLOAT_EQ(image.fill_amount, c.expected) << where; break;
            case HolderResourcesToFill::FillType::Transform:
                EXPECT_EQ(scaled.transform().local_scale(), glm::vec3(3, c.expected, 5)) << where;
                break;
            case HolderResourcesToFill::FillType::BlendShape:
                EXPECT_FLOAT_EQ(mesh.blend_shape_weight(2), c.expected) << where;
                break;
        }
    }
}

TEST_F(Displays, ACarriedStackLagsBehindItsCarrierAndSettlesBack) {
    eng::SceneObject& carrier = h.world().create_object("Carrier");
    // Both components get their settings before the carrier wakes, as in the fill test.
    carrier.set_active(false);
    auto& stack = carrier.add_component<Stack>();
    // One unit of spacing puts the three objects at heights 0, 1 and 2, which is where the 2.0 at
    // the end comes from.
    stack.objDistance = {1, 1, 1};
    auto& sway = carrier.add_component<StackVisual>();
    sway.smoothTime = 0.1f;
    sway.curve = eng::AnimationCurve::constant(0, 1, 1);
    carrier.set_active(true);
    for (int i = 0; i < 3; ++i) stack.Add(h.world().create_object("Wool"), true);
    h.step(2);
    // The carrier moves in five steps of 0.2, one per frame, because the lag comes from movement
    // between frames.
    for (int i = 0; i < 5; ++i) {
        carrier.transform().set_position(carrier.transform().position() + glm::vec3(0.2f, 0, 0));
        h.step(1);
    }
    // Moving +x: higher objects trail further behind (−x); the bottom one never moves.
    EXPECT_EQ(stack.Get(0)->transform().local_position(), glm::vec3(0));
    const float x1 = stack.Get(1)->transform().local_position().x;
    const float x2 = stack.Get(2)->transform().local_position().x;
    EXPECT_LT(x1, 0.0f);
    EXPECT_LT(x2, x1);
    // Two seconds are twenty times the smoothing time of 0.1, enough for the lag to die away to
    // within a thousandth.
    h.run_seconds(2);
    EXPECT_NEAR(stack.Get(2)->transform().local_position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(stack.Get(2)->transform().local_position().y, 2.0f, 1e-3f);
}

TEST_F(Displays, ATargetIsReachedHorizontallyWithinHalfAUnitAndThenCleared) {
    auto& holder = h.world().create_object("Walker").add_component<TargetHolder>();
    EXPECT_TRUE(holder.ReachedTarget());  // no target
    eng::SceneObject& target = h.world().create_object("Target");
    // Horizontally 0.6 is outside the limit of 0.5, although the target is also 10 units up. Moved
    // to 0.4 it counts as reached at the same height.
    target.transform().set_position({0.6f, 10, 0});  // height does not count
    holder.SetTarget(&target);
    EXPECT_FALSE(holder.ReachedTarget());
    // A frame that passes while the target is out of reach must leave it set.
    h.step(1);
    EXPECT_EQ(holder.Target(), &target);
    target.transform().set_position({0.4f, 10, 0});
    EXPECT_TRUE(holder.ReachedTarget());
    h.step(1);
    EXPECT_EQ(holder.Target(), nullptr);
}

}  // namespace
