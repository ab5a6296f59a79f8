// The engine demo's camera tour, played headless: the brain hands the view from camera to camera,
// every change taps a haptic (recorded) and sends analytics events into the data folder's file.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/options.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoServices, TheCameraTourSwitchesCamerasTapsAndRecordsAnalytics) {
    const fs::path data = fs::path(testing::TempDir()) / "demo_services_data";
    fs::remove_all(data);
    app::Options o;
    o.scene = "Demo";
    o.headless = true;
    o.frames = 30 * 11;  // the tour shows each of its three cameras for four seconds
    o.data_dir = data.string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = app::run(o);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;

    std::ifstream in(data / "demo-analytics.jsonl");
    ASSERT_TRUE(in) << "no analytics file in the data folder";
    std::vector<std::string> changes, settled;
    std::string first, last;
    nlohmann::json last_settled;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string event = j.at("event");
        if (first.empty()) first = event;
        last = event;
        if (event == "demo_camera_changed") changes.push_back(j["params"]["to"]);
        if (event == "demo_camera_settled") {
            settled.push_back(j["params"]["camera"]);
            last_settled = j["params"];
        }
    }
    EXPECT_EQ(first, "session_start");
    EXPECT_EQ(last, "session_end") << "the session ends with the scene";
    EXPECT_EQ(changes, (std::vector<std::string>{"Walker Camera", "Tower Camera", "Moon Camera"}));
    EXPECT_EQ(settled, changes) << "each blend ended on the camera it went to";
    // The run resets the engine's services when it ends: the last settled event carries what the
    // haptics recorder held then (one preset per change, one transient per finished blend).
    EXPECT_EQ(last_settled.value("presetsRecorded", -1), 3);
    EXPECT_EQ(last_settled.value("transientsRecorded", -1), 3);
}

}  // namespace
