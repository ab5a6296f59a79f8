/*
 * Rasterises the built-in sprites into RGBA buffers and checks them by sampling pixels, so no
 * window is needed. One test holds the whole built-in list to common rules, a second probes known
 * points of single shapes, and the third checks how an image resolves a sprite name to an id, with
 * -1 for an unknown one.
 */
#include "engine/ui/sprites.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"

namespace {

using eng::ui::find_sprite;

// Samples at fractions of the square, u from the left and v from the bottom. Rows are stored top
// first, so v is flipped; at size 64, v = 0 gives row 64, which the clamp brings back to the last
// row, 63.
glm::u8vec4 at(const std::vector<std::uint8_t>& px, int size, float u, float v) {
    const int x = std::min(size - 1, int(u * size)), y = std::min(size - 1, int((1.0f - v) * size));
    const std::size_t i = (std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

TEST(Sprites, EveryBuiltInSpriteDrawsWithinItsSquareAtAnySize) {
    const char* wanted[] = {"coin", "wool", "arrow", "lock", "hand", "circle", "ring", "panel", "star"};
    for (const char* name : wanted) EXPECT_GE(find_sprite(name), 0) << name;
    // Names are matched with their case.
    EXPECT_EQ(find_sprite("Coin"), -1);
    std::vector<std::uint8_t> px;
    for (const auto& s : eng::ui::builtin_sprites()) {
        for (int size : {12, 64}) {
            eng::ui::rasterise_sprite(find_sprite(s.name), size, size, px);
            ASSERT_EQ(px.size(), std::size_t(size * size * 4));
            int covered = 0;
            bool premultiplied = true;
            for (std::size_t i = 0; i < px.size(); i += 4) {
                covered += px[i + 3] > 0;
                // With premultiplied alpha no colour channel may exceed the pixel's alpha.
                premultiplied = premultiplied && px[i] <= px[i + 3] && px[i + 1] <= px[i + 3] && px[i + 2] <= px[i + 3];
            }
            // More than a tenth of the square must be touched: over 14 pixels at size 12, over 409
            // at 64.
            EXPECT_GT(covered, size * size / 10) << s.name << " at " << size;
            EXPECT_TRUE(premultiplied) << s.name;
            if (!s.sliced) {
                EXPECT_EQ(at(px, size, 0.0f, 0.0f).w, 0) << s.name << ": a corner stays clear";
            }
        }
    }
}

TEST(Sprites, ShapesAreWhereTheyShouldBe) {
    std::vector<std::uint8_t> px;
    const int n = 64;
    eng::ui::rasterise_sprite(find_sprite("ring"), n, n, px);
    EXPECT_EQ(at(px, n, 0.5f, 0.5f).w, 0) << "a ring is open in the middle";
    EXPECT_EQ(at(px, n, 0.5f, 0.93f).w, 255) << "and solid on its band";
    eng::ui::rasterise_sprite(find_sprite("circle"), n, n, px);
    EXPECT_EQ(at(px, n, 0.5f, 0.5f), glm::u8vec4(255)) << "white, to take the image's colour";
    eng::ui::rasterise_sprite(find_sprite("coin"), n, n, px);
    const glm::u8vec4 gold = at(px, n, 0.3f, 0.5f);
    // The sum is computed as int, so adding 100 to a byte cannot wrap round.
    EXPECT_GT(gold.x, gold.z + 100) << "a coin is golden";
    eng::ui::rasterise_sprite(find_sprite("arrow"), n, n, px);
    EXPECT_EQ(at(px, n, 0.5f, 0.85f).w, 255) << "the arrow's head points up";
    EXPECT_EQ(at(px, n, 0.15f, 0.2f).w, 0) << "beside its shaft is clear";
    eng::ui::rasterise_sprite(find_sprite("panel"), 20, 20, px);
    EXPECT_EQ(at(px, 20, 0.5f, 0.5f).w, 255);
    EXPECT_EQ(at(px, 20, 0.0f, 0.0f).w, 0) << "rounded corners";
    EXPECT_EQ(at(px, 20, 0.5f, 0.06f).w, 255) << "straight edges reach the side";
}

TEST(Sprites, AnUnknownSpriteNameIsOneWarningAndAPlainImage) {
    eng::testing::Harness h;
    auto& image = h.world().create_object("Badge").add_component<eng::ui::Image>();
    image.sprite = "coin";
    EXPECT_EQ(image.sprite_id(), find_sprite("coin"));
    // The override wins over the sprite name while it is set, even though it names nothing known.
    image.override_sprite = "golden-coin";
    EXPECT_EQ(image.sprite_id(), -1);
    // Asking again must give the same answer without adding a second warning to the count below.
    EXPECT_EQ(image.sprite_id(), -1);
    EXPECT_EQ(h.log().count(eng::log::Level::warning), 1u);
    EXPECT_TRUE(h.log().contains("Badge", eng::log::Level::warning));
    EXPECT_TRUE(h.log().contains("'golden-coin'", eng::log::Level::warning));
}

}  // namespace
