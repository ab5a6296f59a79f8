#include "game/coin_feedback.h"

#include "economy/coin_spawner.h"
#include "economy/currency_ui_2d_explosion.h"
#include "economy/currency_ui_text_punch.h"
#include "engine/data/fields.h"

namespace Tarnwick::Woldkeep {

void CoinFeedback::on_create() {
    for (const auto& pile : piles) {
        if (!pile) continue;
        CoinSpawner* p = pile.get();
        const eng::Connection c =
            p->OnCoinCredited.add([this, p](int value, glm::vec3 arrival) { Credited(p, value, arrival); });
        subscribed_.emplace_back(pile, c.id);
    }
}

void CoinFeedback::on_destroy() {
    for (auto& [pile, id] : subscribed_)
        if (pile) pile->OnCoinCredited.remove(eng::Connection{id});
    subscribed_.clear();
}

void CoinFeedback::Credited(CoinSpawner* pile, int value, glm::vec3 arrival) {
    using namespace ForgewellFramework::CoinUI;
    const glm::vec3 over = pile->transform().position() + glm::vec3(0, popHeight, 0);
    CurrencyUITextPunch::PlayAnimationWorld(value, "coin", &over);
    CurrencyUI2DExplosion::PlayAnimationWorld(value, arrival);
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::CoinFeedback;
WK_COMPONENT(CoinFeedback, "Tarnwick.Woldkeep.CoinFeedback") {
    f.field("piles", &CoinFeedback::piles);
    f.field("popHeight", &CoinFeedback::popHeight);
}
