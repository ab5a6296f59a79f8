/*
 * Checks splines measured by distance, and the cursor that travels along them. Positions and
 * tangents are asked for by arc length, so the tests use shapes whose lengths are known: a
 * straight line and a quarter circle. Distances outside the spline are clamped to its ends. The
 * cursor adds speed times time to its distance, and its advance call returns true only on arriving
 * at the far end.
 */
#include "engine/spline/spline.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/spline/spline_cursor.h"

namespace {

using eng::Spline;
using eng::SplineCursor;
using eng::SplineKind;

TEST(Spline, StraightLineLengthEqualsItsLength) {
    // Unevenly spaced collinear points, a repeated point included.
    std::vector<glm::vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {4, 0, 0}, {10, 0, 0}};
    for (SplineKind kind : {SplineKind::polyline, SplineKind::catmull_rom}) {
        Spline line(points, kind);
        SCOPED_TRACE(eng::spline_kind_name(kind));
        EXPECT_NEAR(line.length(), 10.0f, 1e-4f);
        // With points this uneven, a lookup by point index would miss these x values; one by
        // distance returns x equal to d.
        for (float d : {0.0f, 0.5f, 2.5f, 7.0f, 10.0f}) {
            glm::vec3 p = line.position_at(d);
            EXPECT_NEAR(p.x, d, 1e-3f);
            EXPECT_EQ(p.y, 0.0f);
            glm::vec3 t = line.tangent_at(d);
            EXPECT_NEAR(t.x, 1.0f, 1e-6f);
            EXPECT_EQ(t.y, 0.0f);
            EXPECT_EQ(t.z, 0.0f);
        }
        EXPECT_EQ(line.position_at(-3.0f), points.front());
        EXPECT_EQ(line.position_at(99.0f), points.back());
    }
}

TEST(Spline, CatmullRomPassesThroughPointsAndMeasuresTheCurve) {
    // Points on a quarter circle of radius 10: the curve's length is close to the arc's.
    std::vector<glm::vec3> points;
    // Seven points, 15 degrees apart, on an arc of length 10 * pi / 2 = 15.708.
    for (int i = 0; i <= 6; ++i) {
        float a = 1.5707963f * static_cast<float>(i) / 6.0f;
        points.emplace_back(10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
    }
    Spline curve(points, SplineKind::catmull_rom);
    EXPECT_NEAR(curve.length(), 15.708f, 0.02f);
    glm::vec3 start_tangent = curve.tangent_at(0.0f);
    // The circle's tangent here is exactly +Z; the curve knows only the points, hence the wide
    // tolerance.
    EXPECT_NEAR(start_tangent.z, 1.0f, 0.02f);
    EXPECT_EQ(curve.position_at(curve.length()), points.back());

    Spline polyline(points, SplineKind::polyline);
    // Straight chords cut inside the arc.
    EXPECT_LT(polyline.length(), curve.length());
    // The length of one chord, 2 * r * sin(7.5 degrees), about 2.61, so this distance falls on the
    // second point.
    glm::vec3 corner = polyline.position_at(2.0f * 10.0f * std::sin(1.5707963f / 12.0f));
    EXPECT_NEAR(corner.x, points[1].x, 1e-4f);
    EXPECT_NEAR(corner.z, points[1].z, 1e-4f);
}

TEST(Spline, FewerThanTwoPointsIsAPointOfLengthZero) {
    Spline empty;
    EXPECT_EQ(empty.length(), 0.0f);
    EXPECT_EQ(empty.position_at(1.0f), glm::vec3(0.0f));
    Spline dot({glm::vec3(1, 2, 3), glm::vec3(1, 2, 3)});
    EXPECT_EQ(dot.length(), 0.0f);
    EXPECT_EQ(dot.position_at(5.0f), glm::vec3(1, 2, 3));
    // No direction exists, so the tangent is a zero vector and not the NaN that normalising would
    // give.
    EXPECT_EQ(dot.tangent_at(0.0f), glm::vec3(0.0f));
    std::vector<glm::vec3> bad{{0, 0, 0}, {NAN, 0, 0}};
    ASSERT_EQ(eng::validate_spline_points(bad).size(), 1u);
    // Points are numbered from 0 in the message.
    EXPECT_EQ(eng::validate_spline_points(bad)[0], "point 1: a coordinate is not a finite number");
}

TEST(SplineCursor, ReachesTheEndAndReportsItOncePerArrival) {
    Spline line({glm::vec3(0, 0, 0), glm::vec3(0, 0, 3)}, SplineKind::polyline);
    SplineCursor cursor(&line);
    cursor.set_speed(2.0f);
    EXPECT_FALSE(cursor.advance(1.0f));  // paused
    EXPECT_EQ(cursor.position(), 0.0f);

    cursor.play();
    int reports = 0;
    // Each call covers 2 * 0.5 = 1 unit, so the third arrives at 3 and the other seven must stay
    // silent.
    for (int i = 0; i < 10; ++i)
        reports += cursor.advance(0.5f) ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(cursor.position(), 3.0f);
    EXPECT_TRUE(cursor.at_end());
    EXPECT_EQ(cursor.world_position(), glm::vec3(0, 0, 3));

    // Placed back, it arrives (and reports) again.
    cursor.set_position(2.5f);
    // 2.5 + 2 overshoots to 4.5 and is held at 3, which counts as an arrival.
    EXPECT_TRUE(cursor.advance(1.0f));
    EXPECT_FALSE(cursor.advance(1.0f));
    // Backwards it stops at the start without a report.
    cursor.set_speed(-4.0f);
    // 3 - 8 would be -5; the cursor stops at 0.
    EXPECT_FALSE(cursor.advance(2.0f));
    EXPECT_EQ(cursor.position(), 0.0f);
}

}  // namespace
