/*
 * Shows farm state and celebrates purchases without changing holders or prices. The two holder
 * displays and the payment ring poll their sources in the late frame and remember what they last
 * showed, so texts are rebuilt only when a number changes. The level-up effect is driven by events
 * instead: they lead to Play, which emits particles, plays the clip and sets an end time that
 * on_frame turns into a scale pulse.
 */
#include "game/farm_feedback.h"

#include <algorithm>
#include <cmath>

#include "economy/buyable.h"
#include "economy/currency.h"
#include "economy/tile.h"
#include "economy/tile_buyer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/fx/particle_system.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/world_label.h"
#include "game/sheep_machine.h"
#include "resources/resource_holder.h"
#include "upgrades/upgrade.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::Buyable;

void HolderCountText::on_late_frame() {
    if (!holder || !label) return;
    const int count = holder->CurrentResources().GetTotalResourceCount();
    const int capacity = holder->MaxCapacity().GetTotalResourceCount();
    const bool shown = count > 0 || !hideWhenEmpty;
    // Visibility is settled before the early return below, so it is kept right even when the
    // numbers have not changed.
    if (label->enabled() != shown) label->set_enabled(shown);
    // Only the two numbers are compared, so a new suffix or showCapacity value appears with the
    // next change of count or capacity. With 3 of 10 and the suffix "wool" the full text is "3/10
    // wool".
    if (count == shownCount_ && capacity == shownCapacity_) return;
    shownCount_ = count;
    shownCapacity_ = capacity;
    std::string text = std::to_string(count);
    if (showCapacity) text += "/" + std::to_string(capacity);
    if (!suffix.empty()) text += " " + suffix;
    label->set_text(std::move(text));
}

void HolderFillBar::on_late_frame() {
    if (!holder || !resource) return;
    const int count = holder->CurrentResources().GetResourceCount(resource);
    const int capacity = holder->MaxCapacity().GetResourceCount(resource);
    // 5 of 20 fills a quarter. The clamp keeps an overfull holder at 1, and a capacity of zero
    // gives an empty bar instead of a division by zero. The amount text below shows the unclamped
    // count.
    if (fill)
        fill->fill_amount =
            capacity > 0 ? std::clamp(static_cast<float>(count) / capacity, 0.0f, 1.0f) : 0.0f;
    if (amountText && count != shown_) {
        shown_ = count;
        amountText->text = std::to_string(count);
    }
}

void PaymentRing::on_start() {
    // Every pad of the scene, also those of tiles not opened yet.
    std::vector<Buyable*> found;
    for (eng::SceneObject* o : eng::World::current().objects())
        if (o) o->get_components<Buyable>(found);
    // The pads are gathered once, so one created later is not followed. They are held as
    // references that the late frame tests before use, since a pad may be destroyed during play.
    for (Buyable* b : found)
        pads_.emplace_back(b);
    if (ringObject) ringObject->set_active(false);
}

void PaymentRing::on_late_frame() {
    Buyable* paying = nullptr;
    // There is a single ring, so the first active pad with a transaction under way, in gathered
    // order, gets it.
    for (const auto& pad : pads_)
        if (pad && pad->transactionCo && pad->scene_object().active_in_hierarchy()) {
            paying = pad.get();
            break;
        }
    if (!ringObject) return;
    if (paying == nullptr) {
        if (ringObject->active_self()) ringObject->set_active(false);
        return;
    }
    const int cost = std::abs(paying->CurrentCost());
    Seen* seen = nullptr;
    for (Seen& s : prices_)
        if (s.pad.get() == paying) seen = &s;
    // The cost falls as payment proceeds, so the highest cost seen for each pad serves as its full
    // price. The entry outlives the transaction: a payment broken off and resumed continues from
    // the same fill.
    if (seen == nullptr) seen = &prices_.emplace_back(Seen{paying, cost});
    seen->price = std::max(seen->price, cost);
    ringObject->transform().set_position(paying->transform().position() + offset);
    if (!ringObject->active_self()) ringObject->set_active(true);
    // A pad first seen at 100 with 25 left to pay gives 1 - 25/100, a ring three quarters full. A
    // full price of zero counts as paid and avoids the division.
    if (ring) ring->fill_amount = seen->price > 0 ? 1.0f - static_cast<float>(cost) / seen->price : 1.0f;
    if (priceText && cost != shownCost_) {
        shownCost_ = cost;
        priceText->text = std::to_string(cost);
    }
}

void LevelUpEffect::on_create() {
    Upgrades::Upgrade::OnAnyUpdateLevel.add(this, &LevelUpEffect::LevelChanged);
    ForgewellFramework::TileBuyer::OnAnyTileBought.add(this, &LevelUpEffect::TileBought);
    SheepMachine::OnAnyMachineUpgraded.add(this, &LevelUpEffect::MachineUpgraded);
}

void LevelUpEffect::on_destroy() {
    Upgrades::Upgrade::OnAnyUpdateLevel.remove(this, &LevelUpEffect::LevelChanged);
    ForgewellFramework::TileBuyer::OnAnyTileBought.remove(this, &LevelUpEffect::TileBought);
    SheepMachine::OnAnyMachineUpgraded.remove(this, &LevelUpEffect::MachineUpgraded);
}

// A rise from 2 to 3 at ten seconds plays the effect; a rise from 0 to 3 at 0.2 seconds, as when
// levels are read back, does not.
void LevelUpEffect::LevelChanged(int oldLevel, int newLevel) {
    // Levels are announced on every write, also when they are read back at start: only a rise
    // during play is a purchase.
    if (newLevel > oldLevel && eng::time::time() > 0.5f) Play();
}

void LevelUpEffect::Play() {
    const int frame = static_cast<int>(eng::time::frame_count());
    if (frame == playedFrame_) return;  // one purchase can raise several events
    playedFrame_ = frame;
    ++played_;
    // The parts are independent: without particles or a target the sound still plays, and the play
    // is counted either way.
    if (target && particles) {
        particles->transform().set_position(target->transform().position() + glm::vec3(0, 1.0f, 0));
        particles->emit(burst);
    }
    if (source && clip) source->play_one_shot(*clip);
    punchUntil_ = eng::time::time() + punchTime;
}

void LevelUpEffect::on_frame() {
    if (!target) return;
    // The rest scale is taken once, before this method first writes a scale. Each pulse is
    // computed from it, so pulses that overlap cannot add up to lasting growth.
    if (!restKnown_) {
        restScale_ = target->transform().local_scale();
        restKnown_ = true;
    }
    const float now = eng::time::time();
    // Frames in the 0.1 seconds after the pulse still run with a factor of 1, which puts the rest
    // scale back. Later frames leave the object's scale alone.
    if (now >= punchUntil_ + 0.1f) return;
    float scale = 1;
    // The elapsed share of the pulse runs through half a sine wave: with a punchScale of 0.2 the
    // factor climbs from 1 to 1.2 at half time and returns to 1. The test of punchTime prevents a
    // division by zero.
    if (now < punchUntil_ && punchTime > 0)
        scale = 1 + punchScale * std::sin((1 - (punchUntil_ - now) / punchTime) * 3.14159265f);
    target->transform().set_local_scale(restScale_ * scale);
}

}  // namespace Tarnwick::Woldkeep

using namespace Tarnwick::Woldkeep;
WK_COMPONENT(HolderCountText, "Tarnwick.Woldkeep.HolderCountText") {
    f.field("holder", &HolderCountText::holder);
    f.field("label", &HolderCountText::label);
    f.field("showCapacity", &HolderCountText::showCapacity);
    f.field("suffix", &HolderCountText::suffix);
    f.field("hideWhenEmpty", &HolderCountText::hideWhenEmpty);
}
WK_COMPONENT(HolderFillBar, "Tarnwick.Woldkeep.HolderFillBar") {
    f.field("holder", &HolderFillBar::holder);
    f.field("resource", &HolderFillBar::resource);
    f.field("fill", &HolderFillBar::fill);
    f.field("amountText", &HolderFillBar::amountText);
}
// The gathered pads and their full prices are not registered, as they are built up at run time.
WK_COMPONENT(PaymentRing, "Tarnwick.Woldkeep.PaymentRing") {
    f.field("ringObject", &PaymentRing::ringObject);
    f.field("ring", &PaymentRing::ring);
    f.field("priceText", &PaymentRing::priceText);
    f.field("offset", &PaymentRing::offset);
}
WK_COMPONENT(LevelUpEffect, "Tarnwick.Woldkeep.LevelUpEffect") {
    f.field("particles", &LevelUpEffect::particles);
    f.field("source", &LevelUpEffect::source);
    f.field("clip", &LevelUpEffect::clip);
    f.field("target", &LevelUpEffect::target);
    f.field("punchScale", &LevelUpEffect::punchScale);
    f.field("punchTime", &LevelUpEffect::punchTime);
    f.field("burst", &LevelUpEffect::burst);
}
