/*
 * Registers the tile kind asset and its single text field for loading.
 */
#include "economy/tile_bought_type.h"

#include "engine/data/fields.h"

WK_ASSET(Tarnwick::ForgewellFramework::TileBoughtType, "Tarnwick.ForgewellFramework.TileBoughtType") {
    f.field("BoughtType", &Tarnwick::ForgewellFramework::TileBoughtType::BoughtType);
}
