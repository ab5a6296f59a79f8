#include "engine/spline/spline_follower.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/spline/spline_path.h"
#include "engine/testing/harness.h"

namespace {

// A path 10 units long along +X, authored in its object's space (the object stands at z = 2),
// and a unit that follows it at 4 units per second from the start.
const char* kScene = R"({"scene": "Queue", "objects": [
  {"id": "path", "name": "Path", "position": [0, 0, 2],
   "components": [{"type": "SplinePath", "fields": {"points": [[0, 0, 0], [4, 0, 0], [10, 0, 0]],
                                                     "localSpace": true, "kind": "polyline"}}]},
  {"id": "unit", "name": "Unit", "components": [{"type": "SplineFollower", "fields": {
     "spline": {"$ref": "path"}, "speed": 4, "playing": true, "faceAlongPath": true}}]}]})";

struct Followers : ::testing::Test {
    eng::testing::Harness h{0.1};
    eng::AssetDatabase db{h.world()};
    eng::SplineFollower* unit = nullptr;
    eng::SplinePath* path = nullptr;
    int ends = 0;

    void SetUp() override {
        db.load_texts({{"queue.json", kScene}});
        db.build_scene("Queue");
        unit = h.world().find_by_name("Unit")->get_component<eng::SplineFollower>();
        path = h.world().find_by_name("Path")->get_component<eng::SplinePath>();
        unit->end_reached().add([this](eng::SplineFollower& f) {
            EXPECT_EQ(&f, unit);
            ++ends;
        });
    }
    glm::vec3 unit_position() const { return unit->transform().position(); }
};

TEST_F(Followers, ReachesTheEndClampsThereAndRaisesTheEventOnce) {
    ASSERT_FLOAT_EQ(path->length(), 10.0f);
    h.step(10);  // 1 s
    EXPECT_NEAR(unit->position(), 4.0f, 1e-4f);
    EXPECT_NEAR(unit_position().x, 4.0f, 1e-4f);
    EXPECT_EQ(unit_position().z, 2.0f);
    EXPECT_NEAR(glm::dot(unit->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_EQ(ends, 0);

    h.step(30);  // 3 s more: arrives at 2.5 s and stays
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(unit->is_playing());
    EXPECT_EQ(unit->position(), 10.0f);
    EXPECT_EQ(unit_position(), glm::vec3(10, 0, 2));

    unit->set_position(8.0f);  // leaving the end re-arms the event
    h.step(10);
    EXPECT_EQ(ends, 2);
    unit->end_reached().clear();
    unit->set_position(9.0f);
    h.step(10);
    EXPECT_EQ(ends, 2);
}

TEST_F(Followers, PausedFollowerHoldsItsObjectOnItsSplineAndAClearedOneLetsGo) {
    h.step(5);
    unit->pause();
    const float held = unit->position();
    h.step(10);
    EXPECT_EQ(unit->position(), held);

    // Another path: the paused unit appears on it at once, at the same distance.
    auto& other = h.world().create_object("Other").add_component<eng::SplinePath>();
    other.set_points({{0, 5, 0}, {0, 5, 10}});
    unit->set_spline(&other);
    h.step();
    EXPECT_NEAR(glm::distance(unit_position(), glm::vec3(0, 5, held)), 0.0f, 1e-4f);

    unit->clear_spline();
    EXPECT_FALSE(unit->has_spline());
    unit->transform().set_position({7, 7, 7});
    unit->play();
    h.step(5);
    EXPECT_EQ(unit_position(), glm::vec3(7, 7, 7));

    unit->set_spline(path);
    h.world().destroy(path->scene_object());
    h.step(3);  // the destroyed path counts as no spline
    EXPECT_FALSE(unit->has_spline());
    EXPECT_EQ(ends, 0);
}

}  // namespace
