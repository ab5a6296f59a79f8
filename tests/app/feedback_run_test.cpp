// Sound and vibration in a long bot run: the report counts them by kind, and every one-shot and
// tap that the farm's events trigger is heard or felt at least once in twenty minutes.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/options.h"
#include "support/temp_folder.h"

#include <fstream>
#include <sstream>

namespace {

TEST(FeedbackRun, TwentyMinutesOfBotPlaySoundEveryOneShotAndFeelEveryTap) {
    test_support::TempFolder dir;
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.minutes = 20;
    o.seed = 1;
    o.data_dir = dir.path();
    o.report = dir.path() + "/report.json";
    testing::internal::CaptureStdout();
    const int code = app::run(o);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    std::ifstream in(o.report);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json r = nlohmann::json::parse(text.str());

    const nlohmann::json& sounds = r.at("sounds_by_kind");
    // The dog barks only while the player steers it; the bot never does.
    for (const char* kind : {"woolGrab", "woolClient", "costumerArrival", "coin", "shearing", "buttonClick",
                             "upgrade", "sheepBaah", "footsteps"})
        EXPECT_GT(sounds.value(kind, 0), 0) << kind;
    long long total = 0;
    for (const auto& [kind, n] : sounds.items())
        total += n.get<long long>();
    EXPECT_EQ(r.at("sounds_played").get<long long>(), total);

    const nlohmann::json& taps = r.at("vibrations_by_kind");
    for (const char* kind : {"light_impact", "heavy_impact", "soft_impact"})
        EXPECT_GT(taps.value(kind, 0), 0) << kind;
    EXPECT_EQ(r.at("vibrations_sent").get<long long>(),
              taps.value("preset", 0) + taps.value("transient", 0) + taps.value("vibration", 0));
}

}  // namespace
