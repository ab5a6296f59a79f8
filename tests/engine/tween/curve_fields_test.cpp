// Curves authored in data files.
#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/math/animation_curve.h"
#include "engine/testing/harness.h"

namespace ctest {
class Tuning : public eng::DataAsset {
public:
    eng::AnimationCurve rate;
};
}  // namespace ctest

// Registers the type under the name the JSON uses and maps the key "rate" to the member.
WK_ASSET(ctest::Tuning, "CurveTest.Tuning") { f.field("rate", &ctest::Tuning::rate); }

namespace {

// Wraps the JSON of a curve in a complete asset with id "t", so each test writes out just the part
// it is about.
std::string tuning(const std::string& rate) {
    return R"({"id": "t", "type": "CurveTest.Tuning", "name": "T", "fields": {"rate": )" + rate + "}}";
}

// The harness is declared before the database because the database is built on its world and must
// be destroyed first.
struct Curves : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
};

TEST_F(Curves, CurveAuthoredInJsonEvaluatesAsAuthored) {
    db.load_texts({{"t.json", tuning(R"({"keys": [
        {"time": 0, "value": 2, "inTangent": 0, "outTangent": 0},
        {"time": 1, "value": 10, "inTangent": 8, "outTangent": 8},
        {"time": 2, "value": 10}],
      "preWrapMode": "loop", "postWrapMode": "ping_pong"})")}});
    const eng::AnimationCurve& c = db.get<ctest::Tuning>("t")->rate;
    // The third key was written without tangents, so they are expected to read as 0.
    const eng::AnimationCurve expected{{eng::Keyframe{0, 2, 0, 0}, eng::Keyframe{1, 10, 8, 8}, eng::Keyframe{2, 10, 0, 0}},
                                       eng::WrapMode::loop, eng::WrapMode::ping_pong};
    EXPECT_EQ(c, expected);
    EXPECT_EQ(c.evaluate(0.0f), 2.0f);
    EXPECT_EQ(c.evaluate(1.0f), 10.0f);
    // Hermite with a flat start and slope 8 at t = 1: h00·2 + h01·10 + h11·8 at s = ½.
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.5f * 2 + 0.5f * 10 - 0.125f * 8);
    EXPECT_FLOAT_EQ(c.evaluate(2.5f), c.evaluate(1.5f));   // mirrored after the end
    EXPECT_FLOAT_EQ(c.evaluate(-0.5f), c.evaluate(1.5f));  // repeated before the start
}

TEST_F(Curves, BrokenCurvesAreRefusedWithThePath) {
    struct Case {
        const char* rate;
        const char* path;
        const char* problem;
    };
    // The expected path shows how precise the report is: an order error names the key array, while
    // an unknown field or value names the exact member.
    const Case cases[] = {
        {R"({"keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]})", "$.fields.rate.keys",
         "key 1: time 0.5 is before the time 1 of key 0"},
        {R"({"keys": [{"time": 0, "vaule": 1}]})", "$.fields.rate.keys[0].vaule", "unknown field 'vaule'"},
        {R"({"postWrapMode": "bounce"})", "$.fields.rate.postWrapMode", "unknown value 'bounce'"},
    };
    for (const Case& c : cases) {
        // Adds the curve's JSON to failure messages, since the cases share these checks.
        SCOPED_TRACE(c.rate);
        try {
            db.load_texts({{"t.json", tuning(c.rate)}});
            // Reached when the load does not throw; without it an accepted curve would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.file(), "t.json");
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
    }
}

}  // namespace
