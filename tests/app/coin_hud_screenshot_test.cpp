// The coin counter as a player sees it in the window: after two minutes of bot play from a new
// farm, the picture's counter shows the balance that the preference store holds at that frame.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay/autoplay_bot.h"
#include "economy/currency_hud.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/input_step.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/static_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/window/error.h"
#include "engine/window/scene_view.h"
#include "engine/window/screenshot.h"
#include "support/temp_folder.h"

namespace {

using Tarnwick::ForgewellFramework::CoinUI::CurrencyHUD;

// What the picture shows, checked where it was rendered; an empty text when all holds.
std::string RenderAndCheck() {
    std::string problems;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) problems += what + "\n";
    };
    test_support::TempFolder folder;
    eng::static_registry::reset_all();
    eng::set_persistent_data_path(folder.path());
    eng::random::seed(1);
    const std::filesystem::path png = std::filesystem::path(folder.path()) / "farm.png";
    eng::World world;
    eng::AssetDatabase assets(world);
    world.system<eng::input::InputStep>();
    assets.load_folder(WK_CONTENT_DIR);
    assets.install_scene_loader();
    assets.build_scene("Farm");
    world.create_object("Autoplay").add_component<app::autoplay::AutoplayBot>();
    std::unique_ptr<eng::window::SceneView> view;
    try {
        view = std::make_unique<eng::window::SceneView>(
            world, eng::window::SceneViewSettings{.window = {.title = "t",
                                                             .width = 640,
                                                             .height = 400,
                                                             .mode = eng::window::WindowMode::offscreen},
                                                  .sound = false});
    } catch (const eng::window::Error& e) {
        return std::string("skip: no offscreen GL context: ") + e.what();
    }
    CurrencyHUD* hud = world.find_first<CurrencyHUD>();
    if (hud == nullptr) return "the farm has no coin counter";
    view->frame(1.0 / 30.0);
    check(hud->currencyText->text == "0",
          "a new farm shows 0 from the first frame, not " + hud->currencyText->text);
    for (int i = 1; i < 3600; ++i)
        view->frame(1.0 / 30.0);
    eng::window::save_screenshot(view->window(), png);

    const int stored = eng::prefs::get_int("Bank_Coins", 0);
    check(hud->scene_object().active_in_hierarchy(), "the counter is hidden");
    check(
        hud->currencyText->text == std::to_string(stored),
        "the counter shows " + hud->currencyText->text + " while the store holds " + std::to_string(stored));
    check(hud->ShownValue() == stored, "the counter's value differs from the store's");

    // The counter is in the picture: the coin icon's centre is drawn in gold at the top.
    auto* icon = hud->image->scene_object().get_component<eng::ui::RectTransform>();
    const auto corners = icon->world_corners();
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    check(centre.y > 400 * 0.85f, "the counter is not at the top of the screen");
    const eng::window::Image shot = eng::window::read_png(png);
    const glm::u8vec4 gold = shot.pixel_at_screen(centre);
    check(gold.x > 150 && gold.y > 100 && gold.z < 110, "the icon's centre is not coin-coloured");
    world.shutdown();  // every object goes while the window still exists, as in the game
    view.reset();
    eng::prefs::flush();
    eng::prefs::wait_until_written();
    return problems;
}

// The picture is made in a child process: the offscreen GL driver keeps a few bytes to the end of
// the process (the game's own screenshot does the same), which the leak checker would blame on
// the test.
TEST(CoinHudScreenshot, AfterTwoMinutesOfBotPlayTheCounterShowsTheStoredBalance) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string problems = RenderAndCheck();
            std::fputs(problems.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(problems.empty() || problems.rfind("skip:", 0) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
