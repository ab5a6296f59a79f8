/*
 * Tests lines on two levels. LineRenderer, a component in a test world, keeps the points, decides
 * visibility and scrolls its pattern with game time; build_line_mesh turns points and a style into
 * triangles without needing a world. The mesh tests measure area and extent instead of comparing
 * vertex lists, so they hold for different ways of cutting the same shape into triangles.
 */
#include "engine/fx/line_renderer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/fx/line_mesh.h"
#include "engine/testing/harness.h"

namespace {

using eng::fx::LineCap;
using eng::fx::LineCorner;
using eng::fx::LineMesh;
using eng::fx::LineRenderer;
using eng::fx::LineStyle;

// The default facing is value-initialised; the flat ribbon test shows that it lays the width out
// horizontally for a line on the ground.
LineMesh build(std::vector<glm::vec3> points, const LineStyle& style, eng::fx::LineFacing facing = {}) {
    LineMesh mesh;
    eng::fx::build_line_mesh(points, style, facing, mesh);
    return mesh;
}

LineStyle width(float w) {
    LineStyle s;
    s.start_width = s.end_width = w;
    return s;
}

// Adds up the triangle areas. Overlapping triangles count twice and gaps are missing from the sum,
// so a match with the ideal area speaks against both.
float area(const LineMesh& mesh) {
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        total += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return total;
}

// How far the mesh reaches from `p` in `direction`, counting only vertices within `near` of `p`.
float reach(const LineMesh& mesh, glm::vec3 p, glm::vec3 direction, float near = 1.0f) {
    // Starting from 0 means the result is never negative, even if no vertex lies in that
    // direction.
    float far = 0.0f;
    for (const auto& v : mesh.vertices)
        if (glm::distance(v.position, p) < near) far = std::max(far, glm::dot(v.position - p, direction));
    return far;
}

TEST(LineRenderers, PointsCountVisibilityAndWorldSpace) {
    eng::testing::Harness h;
    auto& obj = h.world().create_object("Arrow");
    obj.transform().set_position({10, 0, 0});
    auto& line = obj.add_component<LineRenderer>();
    EXPECT_FALSE(line.is_visible());

    line.set_positions(std::vector<glm::vec3>{{0, 0.1f, 0}, {0, 0.1f, 3}});
    // Growing the list keeps the existing points and fills the new one with zeros.
    line.set_position_count(3);
    EXPECT_EQ(line.get_position(2), glm::vec3(0));
    line.set_position(2, {4, 0.1f, 3});
    EXPECT_EQ(line.position_count(), 3u);
    EXPECT_EQ(line.get_position(1), glm::vec3(0, 0.1f, 3));
    EXPECT_TRUE(line.is_visible());
    // 3 along z and then 4 along x.
    EXPECT_FLOAT_EQ(line.world_length(), 7.0f);

    // An index past the end changes nothing, reads back as zero and is logged as an error instead
    // of throwing.
    line.set_position(7, {1, 1, 1});
    EXPECT_EQ(line.get_position(9), glm::vec3(0));
    EXPECT_TRUE(h.log().contains("no point 9", eng::log::Level::error));
    EXPECT_TRUE(h.log().contains("cannot set point 7", eng::log::Level::error));

    std::vector<glm::vec3> world;
    line.world_points(world);
    // The object stands at x = 10, yet its position is ignored while the points are in world
    // space.
    EXPECT_EQ(world.front(), glm::vec3(0, 0.1f, 0));
    line.use_world_space = false;  // now the points hang off the object
    line.world_points(world);
    EXPECT_EQ(world.front(), glm::vec3(10, 0.1f, 0));
    EXPECT_EQ(world.back(), glm::vec3(14, 0.1f, 3));

    line.set_position_count(1);
    EXPECT_FALSE(line.is_visible());
    // Two points make the line drawable again, so the next check can fail only because of the
    // disabled component.
    line.set_position_count(2);
    line.set_enabled(false);
    EXPECT_FALSE(line.is_visible());
    line.set_enabled(true);
    obj.set_active(false);
    EXPECT_FALSE(line.is_visible());
}

TEST(LineRenderers, PatternScrollsWithGameTime) {
    eng::testing::Harness h{0.1};
    auto& line = h.world().create_object("Dashes").add_component<LineRenderer>();
    line.style.pattern = eng::fx::LinePattern::dashes;
    line.style.dash_length = 0.5f;
    line.style.gap_length = 0.5f;
    line.style.scroll_speed = 2.0f;
    // Ten steps of 0.1 s at speed 2 give an offset of 2. It is not wrapped, although dash and gap
    // repeat after 1.
    h.step(10);
    EXPECT_NEAR(line.pattern_offset(), 2.0f, 1e-4f);
    line.set_enabled(false);
    // A disabled line stops scrolling and keeps its offset.
    h.step(10);
    EXPECT_NEAR(line.pattern_offset(), 2.0f, 1e-4f);
}

TEST(LineMeshes, AStraightRibbonLiesFlatWithinItsWidth) {
    const LineMesh mesh = build({{0, 0.1f, 0}, {0, 0.1f, 5}}, width(0.4f));
    // Two triangles, three indices each.
    ASSERT_EQ(mesh.indices.size(), 6u);
    for (const auto& v : mesh.vertices) {
        EXPECT_NEAR(std::fabs(v.position.x), 0.2f, 1e-6f);
        EXPECT_EQ(v.position.y, 0.1f);
        EXPECT_NEAR(std::fabs(v.across), 0.2f, 1e-6f);
    }
    EXPECT_NEAR(area(mesh), 2.0f, 1e-5f);

    // Facing the eye: the width lies across the view instead.
    eng::fx::LineFacing facing{eng::fx::LineAlignment::view, {0, 1, 0}, {10, 0.1f, 2.5f}};
    for (const auto& v : build({{0, 0.1f, 0}, {0, 0.1f, 5}}, width(0.4f), facing).vertices)
        EXPECT_NEAR(std::fabs(v.position.y - 0.1f), 0.2f, 1e-5f);
}

TEST(LineMeshes, CornersAreMitredBevelledOrRoundedWithoutOverlap) {
    // Two legs of length 4 with a right-angled corner at (0, 0, 4).
    const std::vector<glm::vec3> elbow = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
    LineStyle style = width(1.0f);
    struct Case {
        LineCorner corner;
        float outwards;  // reach beyond the corner point, along the outside bisector
        float area;
    };
    const float quarter_disc = 0.25f * 3.14159265f * 0.25f;
    // The legs are 1 wide and cover 8 - 0.25, because they share a 0.5 by 0.5 square inside the
    // corner. Outside it a sharp corner adds a full square of 0.25, a bevel half of that, and a
    // round one a quarter disc of radius 0.5.
    const Case cases[] = {
        {LineCorner::sharp, 0.5f * std::sqrt(2.0f), 8.0f},
        {LineCorner::bevel, 0.25f * std::sqrt(2.0f), 8.0f - 0.125f},
        {LineCorner::round, 0.5f, 8.0f - 0.25f + quarter_disc},
    };
    for (const Case& c : cases) {
        style.corner = c.corner;
        const LineMesh mesh = build(elbow, style);
        const glm::vec3 outside = glm::normalize(glm::vec3(-1, 0, 1));  // a right turn: outside on the left
        EXPECT_NEAR(reach(mesh, {0, 0, 4}, outside), c.outwards, 1e-4f) << int(c.corner);
        // The inner side looks the same for all three styles.
        EXPECT_NEAR(reach(mesh, {0, 0, 4}, -outside), 0.5f * std::sqrt(2.0f), 1e-4f) << int(c.corner);
        EXPECT_NEAR(area(mesh), c.area, 0.01f) << int(c.corner);
    }
    // A sharp corner past the mitre limit is bevelled.
    style.corner = LineCorner::sharp;
    // A right angle needs a mitre ratio of about 1.41, which is above 1.2.
    style.mitre_limit = 1.2f;
    EXPECT_NEAR(area(build(elbow, style)), 8.0f - 0.125f, 1e-4f);
}

TEST(LineMeshes, CapsAndArrowheads) {
    LineStyle style = width(0.5f);
    style.end_cap = LineCap::arrow;
    // Arrow sizes are multiples of the line width: 2 * 0.5 makes a head 1 long, so the body ends
    // at z = 4, and 3 * 0.5 makes it 1.5 wide, 0.75 to each side.
    style.arrow_length = 2.0f;
    style.arrow_width = 3.0f;
    const LineMesh arrow = build({{0, 0, 0}, {0, 0, 5}}, style);
    float body_end = 0.0f, widest = 0.0f;
    bool tip = false;
    for (const auto& v : arrow.vertices) {
        // In this mesh a positive solid marks the vertices of the arrowhead; those of the body
        // have none.
        if (v.solid > 0.0f) {
            widest = std::max(widest, std::fabs(v.position.x));
            tip = tip || glm::distance(v.position, glm::vec3(0, 0, 5)) < 1e-6f;
        } else {
            body_end = std::max(body_end, v.position.z);
        }
    }
    EXPECT_TRUE(tip);
    EXPECT_NEAR(widest, 0.75f, 1e-5f);
    EXPECT_NEAR(body_end, 4.0f, 1e-5f);
    EXPECT_NEAR(area(arrow), 0.5f * 4.0f + 0.5f * 1.5f * 1.0f, 1e-4f);

    style.end_cap = LineCap::square;
    // A square cap extends the line by half its width, 0.25, at the end only.
    EXPECT_NEAR(area(build({{0, 0, 0}, {0, 0, 5}}, style)), 0.5f * 5.25f, 1e-5f);
    style.end_cap = LineCap::round;
    style.start_cap = LineCap::round;
    // Two half discs of radius 0.25 make one whole disc. The tolerance is wider because triangles
    // can only approximate the arc.
    EXPECT_NEAR(area(build({{0, 0, 0}, {0, 0, 5}}, style)), 2.5f + 3.14159265f * 0.0625f, 0.005f);
}

TEST(LineMeshes, DegenerateLinesStayFinite) {
    LineStyle style = width(0.3f);
    style.corner = LineCorner::round;
    style.start_cap = style.end_cap = LineCap::arrow;
    // A line without any length yields an empty mesh, whether it has one point or two equal ones.
    EXPECT_TRUE(build({{1, 0, 1}}, style).vertices.empty());
    EXPECT_TRUE(build({{1, 0, 1}, {1, 0, 1}}, style).vertices.empty());
    // Duplicates, a full reversal, a point straight up from a flat line, and a line shorter than
    // its two arrowheads.
    const std::vector<std::vector<glm::vec3>> lines = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {2, 0, 2}},
        {{0, 0, 0}, {0, 0, 3}, {0, 0, 0}},
        {{0, 0, 0}, {0, 3, 0}, {2, 3, 0}},
        {{0, 0, 0}, {0, 0, 0.2f}},
    };
    for (const auto& points : lines) {
        const LineMesh mesh = build(points, style);
        EXPECT_FALSE(mesh.indices.empty());
        for (const auto& v : mesh.vertices)
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
        // Indices past the vertex list would read outside it when drawn.
        for (auto i : mesh.indices) EXPECT_LT(i, mesh.vertices.size());
    }
}

}  // namespace
