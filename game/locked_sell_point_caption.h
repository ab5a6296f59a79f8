#pragma once
/// The caption over a locked sell point: names what opens it and what that costs, read from the
/// pad that opens it, so a player knows where to go. `format`'s "{0}" becomes the pad's price
/// (the remaining price once paying has begun); the caption follows the price while it changes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::ForgewellFramework {
class Buyable;
}

namespace Tarnwick::Woldkeep {

class LockedSellPointCaption : public eng::Component {
  public:
    // Authored.
    /// The pad whose purchase opens this sell point.
    eng::Ref<ForgewellFramework::Buyable> pad;
    /// The caption; "{0}" is replaced by the pad's price.
    std::string format = "locked: {0} coins";

    void on_start() override { Refresh(); }
    void on_frame() override { Refresh(); }

    /// The pad's price: what remains to pay once the pad exists, else its authored cost.
    int Price() const;
    /// `format` with the price in place of "{0}".
    std::string Caption() const;

  private:
    void Refresh();
    int shown_ = -1;
};

}  // namespace Tarnwick::Woldkeep
