/*
 * Counts the built tiles once, on the first frame, to set up the bar, then moves it one step for
 * each purchase. `bought_` is both the count and the index of the current icon.
 */
#include "game/tile_progress_bar.h"

#include <vector>

#include "economy/tile.h"
#include "economy/tile_buyer.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "levels/bar_controller.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::Tile;
using ForgewellFramework::TileBuyer;
using ForgewellFramework::TileState;

void TileProgressBar::on_create() {
    TileBuyer::OnAnyTileBought.add(this, &TileProgressBar::TileBought);
}

void TileProgressBar::on_destroy() {
    TileBuyer::OnAnyTileBought.remove(this, &TileProgressBar::TileBought);
}

void TileProgressBar::on_frame() {
    // Once, after the tiles have restored their saved state.
    if (setUp_) return;
    setUp_ = true;
    std::vector<Tile*> tiles;
    for (eng::SceneObject* o : eng::World::current().objects())
        if (o) o->get_components(tiles);
    bought_ = 0;
    for (Tile* t : tiles)
        if (t->CurrentState() == TileState::Built) ++bought_;
    // With 5 tiles of which 2 are built, this is Setup(6, 2, 2).
    if (auto* b = bar.get()) b->Setup(static_cast<int>(tiles.size()) + 1, bought_, bought_);
}

void TileProgressBar::TileBought(Tile*) {
    auto* b = bar.get();
    // Purchases before the set-up are left to the count in on_frame. With 6 levels `bought_` stops
    // at 5, the last index.
    if (!setUp_ || b == nullptr || bought_ + 1 >= b->levelsAmount) return;
    b->AnimateNextLevel(bought_, bought_);
    ++bought_;
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::TileProgressBar, "Tarnwick.Woldkeep.TileProgressBar") {
    f.field("bar", &Tarnwick::Woldkeep::TileProgressBar::bar);
}
