/*
 * Writes a pad's price into the label of the renderer on the same object. It looks at the price on
 * start and on every frame, but rebuilds the text only when the price differs from `shown_`.
 */
#include "game/locked_sell_point_caption.h"

#include "economy/buyable.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"

namespace Tarnwick::Woldkeep {

// A pad that has not been created yet (its tile is not on offer) has nothing paid into it.
int LockedSellPointCaption::Price() const {
    ForgewellFramework::Buyable* buyable = pad.get();
    if (!buyable) return 0;
    return buyable->currentCost ? buyable->currentCost->Value() : buyable->defaultCost;
}

std::string LockedSellPointCaption::Caption() const {
    std::string text = format;
    const std::string price = std::to_string(Price());
    // The search resumes behind the inserted price, so each placeholder is replaced once. With a
    // price of 50, "locked: {0} coins" becomes "locked: 50 coins".
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + price.size()))
        text.replace(at, 3, price);
    return text;
}

void LockedSellPointCaption::Refresh() {
    if (!pad) {
        // The value -2 marks a missing pad as already reported, so the error is logged once rather
        // than every frame.
        if (shown_ != -2)
            eng::log::error("[LockedSellPointCaption] " + scene_object().name() +
                            " has no pad: it cannot say what opens it.");
        shown_ = -2;
        return;
    }
    const int price = Price();
    if (price == shown_) return;
    shown_ = price;
    if (auto* shape = scene_object().get_component<eng::render::Renderer>()) shape->label = Caption();
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::LockedSellPointCaption;
WK_COMPONENT(LockedSellPointCaption, "Tarnwick.Woldkeep.LockedSellPointCaption") {
    f.field("pad", &LockedSellPointCaption::pad);
    f.field("format", &LockedSellPointCaption::format);
}
