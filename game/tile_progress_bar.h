#pragma once
/// The farm's progress bar: one icon for the starting farm and one per floor tile, the bought ones
/// completed and the next one current; buying a tile animates the bar on to the next icon.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::ForgewellFramework {
class Tile;
namespace ProgressBar {
class BarController;
}
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Woldkeep {

class TileProgressBar : public eng::Component {
  public:
    eng::Ref<ForgewellFramework::ProgressBar::BarController> bar;

    /// Tiles bought so far, as the bar shows them.
    int Bought() const { return bought_; }

    void on_create() override;
    void on_frame() override;
    void on_destroy() override;

  private:
    void TileBought(ForgewellFramework::Tile* tile);
    bool setUp_ = false;
    int bought_ = 0;
};

}  // namespace Tarnwick::Woldkeep
