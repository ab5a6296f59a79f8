/*
 * Checks that a follow rig lagging behind a target that jumps about keeps the direction it took on
 * its first frame.
 */
#include "engine/render/follow_camera.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"

namespace {

TEST(FollowCamera, EasesAfterTheTargetWithoutEverTurning) {
    eng::testing::Harness h{0.1};
    auto& walker = h.world().create_object("Walker");
    auto& rig = h.world().create_object("Rig").add_component<eng::render::FollowCamera>();
    rig.target = eng::Ref<eng::SceneObject>(&walker);
    rig.smooth_time = 0.5f;
    h.step();
    const glm::vec3 facing = rig.transform().forward();
    // The expected direction is built from the two offsets alone, so no target position can turn
    // it.
    EXPECT_LT(glm::distance(facing, glm::normalize(rig.look_offset - rig.offset)), 1e-5f);
    for (glm::vec3 p : {glm::vec3(4, 0, 0), glm::vec3(4, 0, 7), glm::vec3(-6, 0, 1)}) {
        walker.transform().set_position(p);
        h.step();
        EXPECT_LT(glm::distance(rig.transform().forward(), facing), 1e-5f) << "the view keeps its direction";
        EXPECT_GT(glm::distance(rig.transform().position(), p + rig.offset), 0.1f) << "while the rig lags";
    }
    // Sixty steps of 0.1 s are twelve smoothing times, which shrink a gap of about 6 units to
    // roughly 0.00004.
    h.step(60);
    EXPECT_LT(glm::distance(rig.transform().position(), glm::vec3(-6, 0, 1) + rig.offset), 1e-3f);
}

}  // namespace
