// `--set`: a run of the default farm with one value of its content overridden.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/options.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

struct Outcome {
    int code;
    std::string err;
    json report;
};

Outcome PlayWith(const std::vector<std::string>& overrides) {
    test_support::TempFolder dir;
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.minutes = 1.0;
    o.data_dir = dir.path();
    o.report = dir.file("report.json");
    o.overrides = overrides;
    // A farm past its tutorial, whose counter has customers from the first minute.
    std::ofstream(dir.file("prefs.json"))
        << R"({"version": 1, "int": {"Tarnwick.Tutorials.IsDone": 9}, "float": {}, "string": {}})";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome r{app::run(o), "", {}};
    testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    if (r.code == 0) {
        std::ifstream in(o.report);
        std::stringstream text;
        text << in.rdbuf();
        r.report = json::parse(text.str());
    }
    return r;
}

TEST(ContentOverride, TheRunPlaysWithTheOverriddenValueAndTheReportRecordsIt) {
    // Customers pay the sales price: 100 coins a customer instead of 3 (a minute of the default
    // farm earns about a dozen coins).
    const std::string price = "farm/upgrades/sales_price_value.json:fields.staticAttributeValues[0]=100";
    const Outcome r = PlayWith({price});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_GE(r.report["customers_served"].get<int>(), 1);
    EXPECT_GE(r.report["coins_earned"].get<long long>(), 100);
    EXPECT_EQ(r.report["overrides"], json::parse(R"([{"file": "farm/upgrades/sales_price_value.json",
        "path": "fields.staticAttributeValues[0]", "value": 100}])"));
    // The samples carry every counter, so a minute's value can be read off them.
    const json& last = r.report["samples"].back();
    EXPECT_EQ(last["coins_earned"], r.report["coins_earned"]);
    EXPECT_EQ(last["wool_produced"], r.report["wool_produced"]);
}

TEST(ContentOverride, AnOverrideThatDoesNotApplyIsOneLineAndExitCodeTwo) {
    for (const char* bad : {"farm/upgrades/queue.json:fields.cost[0]=20", "farm/nope.json:fields.x=1",
                            "farm/upgrades/queue.json:fields.maxLevel=high", "farm/upgrades/queue.json"}) {
        const Outcome r = PlayWith({bad});
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_EQ(r.err.rfind(std::string("woldkeep: --set ") + bad + ": ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
