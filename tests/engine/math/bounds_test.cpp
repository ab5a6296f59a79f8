/*
 * Checks a 3D box that grows to hold points and other boxes, and a 2D rectangle. The two treat
 * their edges differently: the box includes all its faces, while the rectangle leaves out its far
 * edges so that tiles side by side never both claim a point.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

#include "engine/math/rect.h"

namespace {

using eng::Bounds;
using eng::Rect;

TEST(Bounds, EncapsulateGrowsJustEnough) {
    // The second argument is the half size, so this box runs from -1 to 1 on each axis.
    Bounds b{glm::vec3(0.0f), glm::vec3(1.0f)};
    b.encapsulate(glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.min(), glm::vec3(-1.0f));
    EXPECT_EQ(b.max(), glm::vec3(3.0f, 1.0f, 1.0f));
    EXPECT_EQ(b.center, glm::vec3(1.0f, 0.0f, 0.0f));
    // The corners are swapped on x and z, and from_min_max sorts them. Only min x and max z then
    // lie outside the box and move it.
    b.encapsulate(Bounds::from_min_max(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(-2.0f, 0.0f, 4.0f)));
    EXPECT_EQ(b.min(), glm::vec3(-2.0f, -1.0f, -1.0f));
    EXPECT_EQ(b.max(), glm::vec3(3.0f, 1.0f, 5.0f));
}

TEST(Bounds, FacesCountAsInside) {
    Bounds a = Bounds::from_min_max(glm::vec3(0.0f), glm::vec3(1.0f));
    EXPECT_TRUE(a.contains(glm::vec3(1.0f, 0.5f, 0.0f)));
    EXPECT_FALSE(a.contains(glm::vec3(1.001f, 0.5f, 0.5f)));
    // These boxes share just the plane x = 1, which counts as touching.
    EXPECT_TRUE(a.intersects(Bounds::from_min_max(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(2.0f))));
    EXPECT_FALSE(
        a.intersects(Bounds::from_min_max(glm::vec3(0.0f, 1.5f, 0.0f), glm::vec3(1.0f, 2.0f, 1.0f))));
}

TEST(Rect, IsHalfOpenSoNeighboursShareNoPoint) {
    Rect left{0.0f, 0.0f, 10.0f, 5.0f};
    Rect right{10.0f, 0.0f, 10.0f, 5.0f};
    EXPECT_TRUE(left.contains(glm::vec2(0.0f, 0.0f)));
    EXPECT_FALSE(left.contains(glm::vec2(10.0f, 2.0f)));
    EXPECT_TRUE(right.contains(glm::vec2(10.0f, 2.0f)));
    EXPECT_FALSE(left.overlaps(right));
    EXPECT_TRUE(left.overlaps(Rect{9.0f, 4.0f, 5.0f, 5.0f}));
    EXPECT_EQ(Rect::from_min_max(glm::vec2(4.0f, 1.0f), glm::vec2(2.0f, 3.0f)),
              (Rect{2.0f, 1.0f, 2.0f, 2.0f}));
}

}  // namespace
