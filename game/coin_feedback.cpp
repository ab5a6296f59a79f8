/*
 * Links coin piles to the coin animations on the UI. A credit carries the index of its entry in
 * subscribed_, where the pile's haul is summed, while streak_ sums credits over all piles. Credits
 * feed the pop-up and the flying coin, arrivals show the streak on the badge, and emptying a pile
 * spends its haul on a burst.
 */
#include "game/coin_feedback.h"

#include "economy/coin_collected_on_ui.h"
#include "economy/coin_spawner.h"
#include "economy/currency_ui_2d_explosion.h"
#include "economy/currency_ui_flying_coins.h"
#include "economy/currency_ui_text_punch.h"
#include "engine/data/fields.h"

namespace Tarnwick::Woldkeep {

using namespace ForgewellFramework::CoinUI;

void CoinFeedback::on_create() {
    subscribed_.reserve(piles.size());
    for (const auto& pile : piles) {
        if (!pile) continue;
        // The index counts subscribed entries, not authored ones, because empty slots are skipped:
        // for A, none, B the pile B gets index 1. Exactly one entry must be pushed per
        // subscription to keep the two in step.
        const std::size_t index = subscribed_.size();
        const eng::Connection c =
            pile->OnCoinCredited.add([this, index](int value, glm::vec3 arrival) { Credited(index, value, arrival); });
        subscribed_.push_back({pile, c.id, 0});
    }
    CurrencyUIFlyingCoins::OnCoinArrived.add(this, &CoinFeedback::Arrived);
    CoinSpawner::OnAllCoinsGrabbed.add(this, &CoinFeedback::Emptied);
}

void CoinFeedback::on_destroy() {
    // The handlers are lambdas, so they are removed by the stored connection id. A pile that is
    // already gone needs no removal.
    for (Pile& p : subscribed_)
        if (p.pile) p.pile->OnCoinCredited.remove(eng::Connection{p.connection});
    subscribed_.clear();
    CurrencyUIFlyingCoins::OnCoinArrived.remove(this, &CoinFeedback::Arrived);
    CoinSpawner::OnAllCoinsGrabbed.remove(this, &CoinFeedback::Emptied);
}

void CoinFeedback::Credited(std::size_t index, int value, glm::vec3 arrival) {
    Pile& p = subscribed_[index];
    p.haul += value;
    last_ = index;
    // A new run of collecting starts once the badge has gone and no earlier coin is still flying.
    const CurrencyUIFlyingCoins* stream = CurrencyUIFlyingCoins::Instance();
    // Tested before this credit's own coin is launched below, which would otherwise count as in
    // flight. Credits of 1, 1 and 1 in one run give 3; a credit of 2 after the run has ended
    // starts again at 2.
    if ((!badge || !badge->Showing()) && (stream == nullptr || stream->CoinsInFlight() == 0)) streak_ = 0;
    streak_ += value;
    const glm::vec3 over = p.pile->transform().position() + glm::vec3(0, popHeight, 0);
    CurrencyUITextPunch::PlayAnimationWorld(value, "coin", &over);
    CurrencyUIFlyingCoins::PlayAnimationWorld(value, &arrival);
}

// The badge shows the whole streak, including coins credited but still flying.
void CoinFeedback::Arrived() {
    if (badge && streak_ > 0) badge->ShowWithAnimation(streak_);
}

// A pile raises its last credit just before the static "all grabbed": the pile credited last is
// the one emptied.
void CoinFeedback::Emptied() {
    // Covers the case of no subscribed piles, where last_ is still 0 and has no entry.
    if (last_ >= subscribed_.size()) return;
    Pile& p = subscribed_[last_];
    if (p.haul > 0 && p.pile) CurrencyUI2DExplosion::PlayAnimationWorld(p.haul, p.pile->transform().position());
    p.haul = 0;
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::CoinFeedback;
WK_COMPONENT(CoinFeedback, "Tarnwick.Woldkeep.CoinFeedback") {
    f.field("piles", &CoinFeedback::piles);
    f.field("popHeight", &CoinFeedback::popHeight);
    f.field("badge", &CoinFeedback::badge);
}
