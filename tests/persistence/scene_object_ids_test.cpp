/*
 * Pins down how a scene object's path and its text id are built from names and position. The id is
 * a number followed by the first and the last character of the path, so the cases cover both the
 * arithmetic and the way the number is printed.
 */
#include "persistence/scene_object_ids.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"

namespace {

using TarnSceneObjectExtensions::GetPath;
using TarnSceneObjectExtensions::GetUniqueID;

struct Ids : ::testing::Test {
    eng::testing::Harness h;
    eng::SceneObject& Object(const char* name, glm::vec3 at = glm::vec3(0), eng::SceneObject* parent = nullptr) {
        auto& o = h.world().create_object(name, parent ? &parent->transform() : nullptr);
        o.transform().set_position(at);
        return o;
    }
};

TEST_F(Ids, PathJoinsTheNamesFromTheRootDown) {
    auto& farm = Object("Farm");
    auto& row = Object("Row", {}, &farm);
    auto& pad = Object("Pad", {}, &row);
    EXPECT_EQ(GetPath(pad), "Farm/Row/Pad");
    EXPECT_EQ(GetPath(farm), "Farm");
}

TEST_F(Ids, UniqueIdIsThePathSumPlusWeightedPositionInSinglePrecision) {
    struct Case {
        const char* name;
        glm::vec3 at;
        const char* expected;
    };
    // The path's code units are summed and the weighted position is added: "A" is 65, and x =
    // 0.123 gives 12.3, so 77.3.
    const Case cases[] = {
        {"A", {0, 0, 0}, "65AA"},                        // one character at the origin
        {"\xC3\xA9", {0, 0, 0}, "233\xC3\xA9\xC3\xA9"},  // a code unit above ASCII
        {"A", {0.123f, 0, 0}, "77.3AA"},
        {"A", {0, 0, 1000}, "1.000006E+07AA"},           // exponent form from 10^7
        {"A", {0.1f, 0.2f, 0.3f}, "3275AA"},             // 10 + 200 + 3000, then + 65
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(GetUniqueID(Object(c.name, c.at)), c.expected);
    }
}

TEST_F(Ids, UniqueIdOfAChildUsesItsWholePathAndWorldPosition) {
    auto& root = Object("Root", {1, 0, 0});
    // Under a root at x = 1 the pad's local x is 0.5. The expected number needs the world value
    // 1.5, as 0.5 would give -19206.
    auto& pad = Object("Pad", {1.5f, 0, -2}, &root);
    // "Root/Pad" sums to 744; 1.5 × 100 + 0 × 1000 + (−2) × 10000 = −19850.
    EXPECT_EQ(GetUniqueID(pad), "-19106Rd");
    pad.transform().set_position({1.5f, 0, -1});
    EXPECT_EQ(GetUniqueID(pad), "-9106Rd");
}

}  // namespace
