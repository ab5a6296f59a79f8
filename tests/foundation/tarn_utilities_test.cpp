/*
 * Checks helpers for numbers, strings, lists, vectors, colliders and timed routines. Most tests
 * call plain functions directly, while the collider and routine tests build objects in a harness
 * world, and the routine test also advances its clock. Random helpers are judged by properties
 * that hold for each draw, such as size, membership and bounds, because the drawn values
 * themselves are not fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/platform/culture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/text_label.h"
#include "foundation/tarn_extensions.h"
#include "foundation/tarn_routine_extensions.h"

namespace {

TEST(TarnNumberExtensions, KiloFormatPicksItsFormatByRange) {
    struct Case {
        int value;
        const char* text;
    };
    // The divisor and the number of decimals follow the magnitude: 9999 stays whole, 12340 / 1000
    // shows two decimals, 123456 / 1000 rounds to one, and 1500000 / 1000000 moves on to M. Each
    // value fits a float exactly, so both overloads must give the same text.
    for (const Case& c :
         {Case{9999, "9,999"}, Case{12340, "12.34k"}, Case{123456, "123.5k"}, Case{1500000, "1.5M"},
          Case{250000000, "250.0M"}, Case{-5000, "-5,000"}, Case{0, "0"}}) {
        EXPECT_EQ(TarnNumberExtensions::KiloFormat(c.value), c.text) << c.value;
        EXPECT_EQ(TarnNumberExtensions::KiloFormat(static_cast<float>(c.value)), c.text) << c.value;
    }
}

TEST(TarnStringExtensions, ContainsExtIsASetTestAndHasCharacterIgnoresOnlySpaces) {
    // Order does not matter, only whether each character occurs; an empty second string is
    // therefore contained.
    EXPECT_TRUE(TarnStringExtensions::ContainsExt("abc", "cab"));
    EXPECT_FALSE(TarnStringExtensions::ContainsExt("abc", "abd"));
    EXPECT_TRUE(TarnStringExtensions::ContainsExt("abc", ""));
    EXPECT_FALSE(TarnStringExtensions::HasCharacter("   "));
    EXPECT_FALSE(TarnStringExtensions::HasCharacter(""));
    EXPECT_TRUE(TarnStringExtensions::HasCharacter("\t"));
}

TEST(TarnIListExtensions, SanitizeShuffleAndRandomPicksKeepTheElements) {
    int a = 1, b = 2;
    std::vector<int*> list{&a, nullptr, &b, nullptr};
    TarnIListExtensions::Sanitize(list);
    EXPECT_EQ(list, (std::vector<int*>{&a, &b}));
    std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> shuffled = numbers;
    TarnIListExtensions::Shuffle(shuffled);
    // Sorting a copy and comparing it with the input shows that the shuffle neither lost nor
    // duplicated an element, whatever order it produced.
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, numbers);
    EXPECT_EQ(TarnIListExtensions::GetRandom(numbers, 1).size(), 1u);
    EXPECT_EQ(TarnIListExtensions::GetRandom(numbers, 3).size(), 3u);
    // The count is capped by the list: asking for 20 of 8 elements gives 8.
    EXPECT_EQ(TarnIListExtensions::GetRandom(numbers, 20).size(), 8u);
    EXPECT_EQ(TarnIListExtensions::GetLast(numbers), 8);
    // Layer 35 matches a mask with just bit 3 set because layers wrap at 32, and 35 - 32 = 3.
    EXPECT_TRUE(TarnLayerMaskExtensions::Contains(1u << 3, 35));
    EXPECT_TRUE(TarnLayerMaskExtensions::DoesNotContain(1u << 3, 4));
}

TEST(TarnVectorExtensions, RootsRangesAndRandomPointsStayInside) {
    // For x² - 3x + 2 the discriminant is 9 - 8 = 1, so the roots are (3 + 1) / 2 = 2 and (3 - 1)
    // / 2 = 1, larger one first. For x² + 1 it is -4, and the result is NaN instead of an error.
    const glm::vec2 roots = TarnVector2Extensions::QuadraticFormula({1, -3, 2});
    EXPECT_FLOAT_EQ(roots.x, 2);
    EXPECT_FLOAT_EQ(roots.y, 1);
    EXPECT_TRUE(std::isnan(TarnVector2Extensions::QuadraticFormula({1, 0, 1}).x));
    EXPECT_EQ(TarnVector2Extensions::MinXY({3, -1}), -1);
    EXPECT_EQ(TarnVector3Extensions::Clamp({5, -5, 0.5f}, glm::vec3(0), glm::vec3(1)), glm::vec3(1, 0, 0.5f));
    const eng::Bounds box{{1, 2, 3}, {0.5f, 1, 2}};
    for (int i = 0; i < 50; ++i) {
        // With the flag set the height is not random: it stays at the box centre, y = 2.
        const glm::vec3 p = TarnBoundsExtensions::RandomPointInBounds(box, true);
        EXPECT_TRUE(box.contains(p));
        EXPECT_EQ(p.y, 2);
        // The upper end is excluded here, so {2, 4} can give 2 or 3.
        const int n = TarnVector2IntExtensions::RandomFloatMinMax({2, 4}, false);
        EXPECT_TRUE(n == 2 || n == 3) << n;
    }
}

TEST(TarnColliderExtensions, CollidersFitTheUnionOfTheShapesBelowThem) {
    eng::testing::Harness h;
    auto& root = h.world().create_object("Root");
    root.transform().set_position({10, 0, 0});
    auto& box = root.add_component<eng::BoxCollider>();
    auto& a = h.world().create_object("A", &root.transform());
    // Positions are in world space although A is a child, while the collider's centre is relative
    // to the root at x = 10, hence 10.5 - 10 = 0.5 below.
    a.transform().set_position({9, 0.5f, 0});
    a.add_component<eng::render::ShapeRenderer>();  // unit box: [8.5, 9.5] × [0, 1] × [-0.5, 0.5]
    auto& b = h.world().create_object("B", &root.transform());
    b.transform().set_position({12, 0.5f, 0});
    b.add_component<eng::render::ShapeRenderer>();
    TarnColliderExtensions::AutosizeColliderOnlyMeshes(box);
    EXPECT_NEAR(box.center.x, 0.5f, 1e-5f);  // union [8.5, 12.5] around 10.5
    EXPECT_NEAR(box.size.x, 4.0f, 1e-5f);
    EXPECT_NEAR(box.size.y, 1.0f, 1e-5f);

    // A catalogue mesh counts as much as a shape.
    auto& c = h.world().create_object("C", &root.transform());
    c.transform().set_position({10, 0, 4});
    auto& crate = c.add_component<eng::render::MeshRenderer>();
    crate.set_mesh("crate");
    // The expected depth is read from the mesh itself, so the test does not depend on the crate's
    // exact size.
    const eng::Bounds drawn = crate.world_bounds();
    ASSERT_GT(drawn.extents.z, 0.1f);
    TarnColliderExtensions::AutosizeColliderOnlyMeshes(box);
    EXPECT_NEAR(box.size.z, drawn.center.z + drawn.extents.z + 0.5f,
                1e-4f);  // from -0.5 to the crate's far side
    EXPECT_NEAR(box.size.x, 4.0f, 1e-5f);

    auto& sphere = b.add_component<eng::SphereCollider>();
    // The radius is the largest half extent, 3 out of (1, 3, 2). With no bounds at all the
    // collider keeps its old radius.
    TarnColliderExtensions::AutosizeColliderToBounds(sphere, {eng::Bounds{{12, 0, 0}, {1, 3, 2}}});
    EXPECT_EQ(sphere.radius, 3);
    const float before = sphere.radius;
    TarnColliderExtensions::AutosizeColliderToBounds(sphere, {});
    EXPECT_EQ(sphere.radius, before);
}

TEST(TarnRoutineExtensions, SmoothMovesEndOnTheTargetAndTheLiteWaitTakesTheAbsoluteTime) {
    eng::testing::Harness h;
    auto& o = h.world().create_object("Mover");
    // This component serves as the host that runs the routines below.
    auto& host = o.add_component<eng::render::ShapeRenderer>();
    host.start_routine(TarnTransformExtensions::SmoothMovement(o.transform(), {4, 0, 0}, 1.0f));
    h.run_seconds(0.5);
    EXPECT_NEAR(o.transform().position().x, 2.0f, 0.3f);
    // 0.5 + 0.6 s passes the one-second duration, and the position must then equal the target
    // exactly, without a tolerance.
    h.run_seconds(0.6);
    EXPECT_EQ(o.transform().position(), glm::vec3(4, 0, 0));

    bool waited = false;
    // The coroutine reaches waited and o through the closure, so wait has to stay alive until the
    // routine ends; a temporary lambda would leave it with dangling captures.
    auto wait = [&]() -> eng::Routine {
        // The sign is dropped: -2 waits two seconds, so it is still pending after 1.9 s and done
        // after 2.1 s.
        co_await TarnSceneObjectExtensions::WaitForSecondsLite(o, -2);
        waited = true;
    };
    host.start_routine(wait());
    h.run_seconds(1.9);
    EXPECT_FALSE(waited);
    h.run_seconds(0.2);
    EXPECT_TRUE(waited);

    auto& label = o.add_component<eng::ui::TextLabel>();
    host.start_routine(TarnTextLabelExtensions::AnimateValueChange(label, 0, 100, 1.0f));
    h.run_seconds(0.5);
    // Halfway from 0 to 100 the text should read about 50; the wide range allows for frame timing.
    const int mid = std::stoi(label.text);
    EXPECT_GT(mid, 30);
    EXPECT_LT(mid, 70);
    h.run_seconds(0.6);
    EXPECT_EQ(label.text, "100");
}

}  // namespace
