/*
 * Tests a queue that moves units along a spline to fixed slots, slot 0 being at the far end. Units
 * are first added as candidates, then admitted one at a time once the previous unit has moved on
 * by the spacing, up to the number of slots. The front unit leaves the spline at its end yet keeps
 * its slot until it has moved far enough away, and the others then advance. A transfer hands
 * candidates, admitted units and a departed front unit to another queue. The helpers build
 * straight paths, so positions along them are plain distances.
 */
#include "game/spline_queue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "herding_scene.h"

namespace herding_test {
namespace {

using Tarnwick::Woldkeep::SplineQueue;

struct SplineQueueTest : HerdingScene, ::testing::Test {
    SplineQueue& Queue(const std::string& name, glm::vec3 from, glm::vec3 to, float spacing) {
        eng::SplinePath& path = Line(name + " Path", from, to);
        eng::SceneObject& o = h.world().create_object(name);
        o.set_active(false);
        auto& q = o.add_component<SplineQueue>();
        q.spline = &path;
        q.distanceBetweenUnits = spacing;
        q.moveSpeed = 5.0f;
        // The position of the last unit is checked at intervals, so a short one keeps admissions
        // close to the moment the spacing is reached.
        q.cooldownForCheckingLastPosition = 0.05f;
        o.set_active(true);
        return q;
    }
    eng::SplineFollower& Unit(const std::string& name) {
        return Point(name, {0, 0, -5}).add_component<eng::SplineFollower>();
    }
    std::vector<eng::SplineFollower*> Units(int n) {
        std::vector<eng::SplineFollower*> units;
        for (int i = 0; i < n; ++i) units.push_back(&Unit("Unit" + std::to_string(i)));
        return units;
    }
    // Returns raw pointers in queue order, so one comparison covers both who is admitted and in
    // which order.
    static std::vector<eng::SplineFollower*> Admitted(const SplineQueue& q) {
        std::vector<eng::SplineFollower*> out;
        for (const auto& r : q.unitsInQueue) out.push_back(r.get());
        return out;
    }
};

TEST_F(SplineQueueTest, Initialize_SpreadsSlotsEvenlyFromTheEnd) {
    struct Case {
        float spacing;
        std::vector<float> slots;
    };
    // The slot count is length / spacing rounded down, and the gap is length / count. On 10 units,
    // spacing 3 gives 3 slots 3.33 apart and spacing 4 gives 2 slots 5 apart. The gap is thus
    // never below the spacing, and the start of the path holds no slot.
    const Case cases[] = {{3, {10, 6.6667f, 3.3333f}}, {2.5f, {10, 7.5f, 5, 2.5f}}, {4, {10, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        SplineQueue& q = Queue("Q" + std::to_string(c.spacing), {0, 0, 0}, {10, 0, 0}, c.spacing);
        // Called directly, so the slots can be read without waiting for the delayed start-up that
        // the next test covers.
        q.Initialize();
        ASSERT_EQ(q.capacity, static_cast<int>(c.slots.size()));
        for (std::size_t i = 0; i < c.slots.size(); ++i) EXPECT_NEAR(q.positions[i], c.slots[i], 1e-3f);
    }
}

TEST_F(SplineQueueTest, Initialize_RunsOnItsOwn0point05SecondsAfterTheFirstFrame) {
    SplineQueue& q = Queue("Q", {0, 0, 0}, {10, 0, 0}, 3);
    h.step();
    EXPECT_FALSE(q.initialized);
    h.run_seconds(0.08);
    EXPECT_TRUE(q.initialized);
    EXPECT_EQ(q.capacity, 3);
}

TEST_F(SplineQueueTest, AdmitsOneAtATimeWithSpacingAndHoldsUnitsAtTheirSlots) {
    SplineQueue& q = Queue("Q", {0, 0, 0}, {10, 0, 0}, 3);
    auto units = Units(5);
    // Five units for three slots: the last two must remain candidates.
    for (auto* u : units) q.AddUnit(&u->scene_object());
    std::vector<eng::SplineFollower*> reachedEnd;
    q.OnUnitReachedEnd.add([&](eng::SplineFollower* u) { reachedEnd.push_back(u); });

    h.step();
    ASSERT_EQ(q.unitsInQueue.size(), 1u) << "the first is admitted at once";
    std::size_t admitted = 1;
    for (int i = 0; i < 300; ++i) {
        // Read before the step, because after an admission back() is the newcomer rather than the
        // unit that had to make room.
        const float lastPosition = q.unitsInQueue.back()->position();
        h.step();
        if (q.unitsInQueue.size() > admitted) {
            EXPECT_GT(lastPosition, 3.0f) << "admitted before the last one had moved on";
            admitted = q.unitsInQueue.size();
        }
    }
    EXPECT_EQ(Admitted(q), (std::vector<eng::SplineFollower*>{units[0], units[1], units[2]})) << "never beyond capacity";
    EXPECT_EQ(reachedEnd, std::vector<eng::SplineFollower*>{units[0]});
    EXPECT_FALSE(units[0]->has_spline()) << "the front one left the spline at its end";
    EXPECT_NEAR(units[1]->position(), 6.6667f, 0.11f);
    EXPECT_NEAR(units[2]->position(), 3.3333f, 0.11f);
    EXPECT_FALSE(units[1]->is_playing());
    EXPECT_FALSE(q.IsAdmitted(units[3]));
}

TEST_F(SplineQueueTest, DepartedFrontUnitFreesItsSlotOnlyOnce2UnitsAway) {
    SplineQueue& q = Queue("Q", {0, 0, 0}, {10, 0, 0}, 3);
    auto units = Units(4);
    for (auto* u : units) q.AddUnit(u);
    // The front unit needs 2 s for 10 units at speed 5, and the others follow about 0.6 s apart,
    // so after 6 s everyone admitted has settled.
    h.run_seconds(6);
    ASSERT_TRUE(q.IsDeparted(units[0]));
    // Distances are measured from where the unit left the spline, so 1.95 and 2.05 fall just
    // either side of the limit of 2.
    const glm::vec3 departure = units[0]->transform().position();

    units[0]->transform().set_position(departure + glm::vec3(1.95f, 0, 0));
    h.run_seconds(0.5);
    EXPECT_EQ(Admitted(q), (std::vector<eng::SplineFollower*>{units[0], units[1], units[2]}));
    EXPECT_NEAR(units[1]->position(), 6.6667f, 0.11f) << "the others keep their slots";

    units[0]->transform().set_position(departure + glm::vec3(2.05f, 0, 0));
    h.run_seconds(0.1);
    EXPECT_FALSE(q.IsAdmitted(units[0]));
    // Time for everyone to move up: units[1] goes from 6.67 to 10 and leaves the spline, units[2]
    // from 3.33 to 6.67, and units[3] is admitted into the freed place.
    h.run_seconds(3);
    EXPECT_EQ(Admitted(q), (std::vector<eng::SplineFollower*>{units[1], units[2], units[3]}))
        << "the next front left the end in turn and holds slot 0";
    // Having left the spline does not end membership; a departed unit still counts as admitted and
    // occupies slot 0.
    EXPECT_TRUE(q.IsDeparted(units[1]));
    EXPECT_NEAR(units[2]->position(), 6.6667f, 0.11f);
}

TEST_F(SplineQueueTest, UnitsAndCandidates_AddRemoveAndErrors) {
    SplineQueue& q = Queue("Q", {0, 0, 0}, {10, 0, 0}, 3);
    eng::SceneObject& rock = Point("Rock", {0, 0, 0});
    // The rock has no spline follower, so it is refused with an error and not stored.
    q.AddUnit(&rock);
    EXPECT_TRUE(h.log().contains("[Spline Queue] Object added to queue is does not have a SplineController.",
                                 eng::log::Level::error));
    EXPECT_TRUE(q.allUnits.empty());

    auto units = Units(2);
    q.AddUnit(units[0]);
    q.AddUnit(units[0]);
    q.AddUnit(units[1]);
    EXPECT_EQ(q.allUnits.size(), 2u) << "no duplicates";
    // One step admits units[0] alone; units[1] has to wait for the spacing and is still a
    // candidate, which sets up both outcomes of the removal.
    h.step();
    EXPECT_FALSE(q.RemoveUnitIfNotInQueue(&units[0]->scene_object())) << "admitted: kept";
    EXPECT_TRUE(q.RemoveUnitIfNotInQueue(&units[1]->scene_object())) << "a candidate is forgotten";
    EXPECT_EQ(q.allUnits.size(), 1u);

    h.world().destroy(units[0]->scene_object());
    h.step(2);
    EXPECT_TRUE(q.unitsInQueue.empty()) << "a destroyed unit is dropped";
}

TEST_F(SplineQueueTest, TransferTo_PutsUnitsOnTheNewSlotsInOrderAndKeepsTheDepartedOneWaiting) {
    SplineQueue& a = Queue("A", {0, 0, 0}, {10, 0, 0}, 3);
    SplineQueue& b = Queue("B", {0, 0, 5}, {20, 0, 5}, 3);
    auto units = Units(4);
    for (auto* u : units) a.AddUnit(u);
    h.run_seconds(6);
    ASSERT_TRUE(a.IsDeparted(units[0]));
    // The transfer puts units straight onto the target's slots, so these must exist beforehand. On
    // a 20-unit path with spacing 3 there are 6, the first three at 20, 16.67 and 13.33.
    b.Initialize();

    a.TransferTo(&b);
    EXPECT_TRUE(a.allUnits.empty());
    EXPECT_TRUE(a.unitsInQueue.empty());
    // All four move across, though units[3] was never admitted and stays a candidate in the new
    // queue.
    EXPECT_EQ(b.allUnits.size(), 4u);
    ASSERT_EQ(Admitted(b), (std::vector<eng::SplineFollower*>{units[0], units[1], units[2]}));
    EXPECT_FALSE(units[0]->has_spline()) << "a unit that left the spline is not put back on one";
    EXPECT_TRUE(b.IsDeparted(units[0]));
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(units[i]->spline(), b.spline.get());
        EXPECT_FALSE(units[i]->is_playing());
        EXPECT_FLOAT_EQ(units[i]->position(), b.positions[i]);
    }
    // The transfer sets positions along the spline at once; the scene transforms are compared
    // after a frame.
    h.step();
    EXPECT_LT(glm::distance(units[1]->transform().position(), b.spline->position_at(b.positions[1])), 0.11f);

    // Far more than 2 units from its departure point at the end of A, which B must have taken over
    // to be able to free the slot.
    units[0]->transform().set_position({40, 0, 0});
    h.run_seconds(0.1);
    EXPECT_FALSE(b.IsAdmitted(units[0])) << "the new queue frees the slot once it is away";
}

}  // namespace
}  // namespace herding_test
