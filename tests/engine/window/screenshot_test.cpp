/*
 * Checks the path from a drawn frame to a PNG file and back. The Png tests work on hand-made
 * images, first a round trip and then files and images that must be refused with an Error. The
 * Screenshot test draws the shared scene with an overlay on top, captures it before and after
 * present(), saves it and compares the file that was read back byte for byte.
 */
#include "engine/window/screenshot.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/window/error.h"
#include "engine/window/overlay.h"
#include "engine/window/renderer.h"
#include "offscreen_window.h"
#include "test_scene.h"

namespace {

namespace fs = std::filesystem;
using eng::window::Image;

fs::path temp_file(const char* name) { return fs::path(testing::TempDir()) / name; }

TEST(Png, WrittenImageReadsBackWithItsSizeAndPixels) {
    Image image;
    image.width = 7;
    image.height = 5;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Rows are appended top first, four bytes a pixel. Each channel follows its own
            // formula and stays within a byte: red ends at 216, green at 240, blue falls to 231
            // and alpha runs from 40 to 46. Swapped channels, swapped axes or a lost alpha would
            // all show up.
            image.rgba.insert(image.rgba.end(), {std::uint8_t(x * 36), std::uint8_t(y * 60),
                                                 std::uint8_t(255 - x * y), std::uint8_t(40 + x)});
        }
    }
    const fs::path path = temp_file("window_png_round_trip.png");
    write_png(image, path);
    const Image back = eng::window::read_png(path);
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_EQ(back.pixel(6, 0), glm::u8vec4(216, 0, 255, 46));
    EXPECT_EQ(back.pixel(7, 0), glm::u8vec4(0)) << "outside the picture";
}

TEST(Png, BadFilesAreRefusedNamingThePath) {
    const fs::path corrupt = temp_file("window_png_corrupt.png");
    // Begins with the genuine PNG signature, so the content after it is what has to be refused.
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // it is read.
    std::ofstream(corrupt, std::ios::binary) << "\x89PNG\r\n\x1a\n this is no picture";
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {{corrupt, ""}, {temp_file("window_png_missing.png"), "no such file"}};
    for (const auto& c : cases) {
        try {
            eng::window::read_png(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const eng::window::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.path.string()), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // A 2 × 2 image needs 16 bytes and this one has 3. The next case is a valid image whose target
    // folder does not exist.
    EXPECT_THROW(write_png(Image{.width = 2, .height = 2, .rgba = {1, 2, 3}}, temp_file("x.png")),
                 eng::window::Error);
    EXPECT_THROW(write_png(Image{.width = 1, .height = 1, .rgba = {1, 2, 3, 4}},
                           temp_file("no_such_folder") / "x.png"),
                 eng::window::Error);
}

TEST(Screenshot, CapturedFrameSurvivesPresentAndRoundTripsThroughPng) {
    const auto window = wk_test::open_offscreen_window();
    ASSERT_NE(window, nullptr);
    eng::window::Renderer renderer(*window);
    eng::window::Overlay overlay(*window);
    wk_test::draw_scene(renderer);
    // A marker strip along the bottom edge shows which way the rows run.
    overlay.begin_frame();
    overlay.fill_rect({{0.0f, 0.0f}, {320.0f, 6.0f}}, {1.0f, 0.0f, 1.0f, 1.0f});
    overlay.world_text(renderer.camera(), {0.0f, 1.5f, 0.0f}, "sphere", glm::vec4(1.0f), 24.0f);
    overlay.end_frame();
    const Image before = capture_frame(*window);
    // OpenGL leaves the back buffer undefined after a swap, so an equal second capture shows that
    // the frame is still held elsewhere or preserved.
    window->present();
    const Image after = capture_frame(*window);
    ASSERT_EQ(after.width, window->drawable_size().x);
    ASSERT_EQ(after.height, window->drawable_size().y);
    EXPECT_EQ(after.rgba, before.rgba);
    // Image rows run from the top while the overlay measures from the bottom, so the strip at y 0
    // to 6 has to appear in the last row and not in row 0.
    EXPECT_EQ(after.pixel(100, after.height - 1), glm::u8vec4(255, 0, 255, 255));
    EXPECT_NE(after.pixel(100, 0), glm::u8vec4(255, 0, 255, 255));

    const fs::path path = temp_file("window_test_scene.png");
    save_screenshot(*window, path);
    const Image back = eng::window::read_png(path);
    EXPECT_EQ(back.width, after.width);
    EXPECT_EQ(back.height, after.height);
    EXPECT_EQ(back.rgba, after.rgba);
}

}  // namespace
