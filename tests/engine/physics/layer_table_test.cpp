// Layer names, the symmetric collision matrix and masks.
#include <gtest/gtest.h>

#include "engine/physics/layer_table.h"
#include "engine/platform/log.h"

namespace {

using eng::physics::LayerTable;

TEST(LayerTable, NamesMatrixAndMasks) {
    eng::log::Capture capture;
    LayerTable layers;
    layers.set_name(6, "Critters");
    layers.set_name(9, "Player");
    EXPECT_EQ(layers.index_of("Default"), 0);
    EXPECT_EQ(layers.index_of("Critters"), 6);
    EXPECT_EQ(layers.index_of("Ghost"), -1);
    EXPECT_EQ(layers.index_of(""), -1);  // unnamed layers are never found

    EXPECT_TRUE(layers.collides(6, 9));
    const auto version = layers.version();
    // The pair is set as (9, 6) but read back as (6, 9), so storing one direction alone would fail
    // here.
    layers.set_collides(9, 6, false);
    EXPECT_FALSE(layers.collides(6, 9));  // both directions
    EXPECT_TRUE(layers.collides(6, 6));
    // Layer 6 keeps its other 31 bits, its own included, which also shows that a new table lets
    // layers collide until told otherwise.
    EXPECT_EQ(layers.collision_mask(6), ~LayerTable::bit(9));
    EXPECT_GT(layers.version(), version);

    EXPECT_EQ(layers.mask_of({"Critters", "Player"}), LayerTable::bit(6) | LayerTable::bit(9));
    // 38 - 32 = 6, so the test looks at bit 6.
    EXPECT_TRUE(LayerTable::contains(LayerTable::bit(6), 38));  // layer numbers wrap at 32

    // The setter does not wrap: 40 is refused with an error instead of changing layer 8, and
    // asking about it gives false.
    layers.set_collides(40, 1, false);
    EXPECT_TRUE(capture.contains("layers are 0 to 31", eng::log::Level::error));
    EXPECT_FALSE(layers.collides(40, 1));
    layers.mask_of({"Ghost"});
    EXPECT_TRUE(capture.contains("no layer is named \"Ghost\"", eng::log::Level::warning));
}

}  // namespace
