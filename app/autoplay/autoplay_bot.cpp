/*
 * Plays the farm through the touch joystick. On a frame, on_frame first taps through a waiting
 * tap-to-play screen, then lets Decide pick a task once the decision interval has passed, and
 * finally turns that task into steering and, at the station, taps. Decide refreshes view_, and the
 * frames between two decisions go on using that snapshot. Begin sets task_, target_ and goal_
 * together, and the casts in Continue and TargetVolume rely on the target's type matching the
 * task.
 */
#include "app/autoplay/autoplay_bot.h"

#include <string>

#include "app/autoplay/farm_rules.h"
#include "app/autoplay/herding.h"
#include "app/start_tapper.h"
#include "economy/coin_spawner.h"
#include "engine/core/world.h"
#include "engine/input/devices.h"
#include "engine/input/screen.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "game/sheep.h"
#include "game/player_control_changer.h"
#include "game/sheep_machine.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "resources/trigger_event_sender.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrader_screen.h"

namespace app::autoplay {
namespace {

using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourceTrader;
using Tarnwick::Woldkeep::CoinSpawner;
using Tarnwick::Woldkeep::Sheep;
using Tarnwick::Woldkeep::SheepMachine;

// The deadlines kept here (nextTap_, nextDecision_, taskEnd_, shunnedUntil_) are absolute times on
// this clock, so compare them with this value and no other.
double Now() { return eng::time::time(); }

}  // namespace

std::string_view AutoplayBot::TaskName(Task task) {
    switch (task) {
        case Task::Herd: return "herd";
        case Task::Charge: return "charge";
        case Task::Collect: return "collect";
        case Task::Serve: return "serve";
        case Task::Pay: return "pay";
        case Task::Coins: return "coins";
        case Task::Upgrade: return "upgrade";
        case Task::Guide: return "guide";
        case Task::Dog: return "dog";
        case Task::Watch: return "watch";
        case Task::None: break;
    }
    return "none";
}

// The order matters: the start screen returns before any decision is made, and a decision comes
// before steering so that a new task is acted on in the same frame.
void AutoplayBot::on_frame() {
    // The start screens first, as a player: a tap while the tap-to-play screen waits for one.
    if (TapToPlayWaiting()) {
        steering_.Release();
        // The touch is released on each waiting frame, but taps are spaced half a second apart.
        // nextTap_ is shared with the station's buttons, so the spacing also holds between the
        // two.
        if (Now() >= nextTap_) {
            steering_.Tap(eng::input::screen().size() * 0.5f);
            nextTap_ = Now() + 0.5;
        }
        return;
    }
    if (Now() >= nextDecision_) {
        nextDecision_ = Now() + decisionInterval;
        Decide();
    }
    // view_ may have no herder after a refresh; letting go of the joystick keeps an earlier
    // direction from being held.
    if (!view_.herder) {
        steering_.Release();
        return;
    }
    // GuideDog and Watch are called again on each of these frames instead of going through
    // SteerForTask. When the one in charge returns false the touch is lifted, and Decide clears
    // the task once both decline.
    if (task_ == Task::Dog || task_ == Task::Watch) {
        if (!(task_ == Task::Dog ? GuideDog() : Watch())) steering_.Release();
        return;
    }
    const glm::vec2 wanted = SteerForTask();
    steering_.Steer(watch_.Adjust(view_.HerderPosition(), wanted));
    TapStationButton();
}

// A touch still held here would have no later frame of the bot to lift it.
void AutoplayBot::on_disable() { steering_.Release(); }

// Settles the task in a fixed order: tutorial takeovers, the running task, a new start by urgency,
// herding. The first step that accepts ends the decision.
void AutoplayBot::Decide() {
    view_.Refresh(eng::World::current());
    if (!view_.herder) {
        task_ = Task::None;
        return;
    }
    if (GuideDog() || Watch()) return;
    // Cleared before the timeout test, so a finished dog walk or camera scene is not taken for a
    // task that ran out of time and its target is not shunned.
    if (task_ == Task::Dog || task_ == Task::Watch) task_ = Task::None;
    const bool timedOut = task_ != Task::None && Now() >= taskEnd_;
    // Given up at t=50, the target is what Shunned() returns until t reaches 70.
    if (timedOut) {
        shunned_ = target_;
        shunnedUntil_ = Now() + 20.0;
    }
    // Herd is left out, so more urgent work can interrupt it at any decision. The other tasks keep
    // running until Continue ends them or their time is up.
    if (!timedOut && task_ != Task::None && task_ != Task::Herd && Continue()) return;
    const Task previous = task_;
    if (StartGuide() || StartCharge() || StartServe() || StartCoins() || StartCollect() || StartPay()) return;
    // Reached when nothing more urgent began: the same sheep is kept while it is still herdable,
    // rather than choosing a new one.
    if (previous == Task::Herd && !timedOut && Continue()) {
        task_ = Task::Herd;
        return;
    }
    if (!StartHerd()) task_ = Task::None;
}

bool AutoplayBot::Begin(Task task, eng::Component* target, glm::vec3 goal, float seconds) {
    if (target == nullptr) return false;
    // The clock restarts for a new task or target. Begun at t=100 with 30 seconds, a task ends at
    // 130, and a repeated call at 110 refreshes the goal but leaves 130 in place.
    if (task != task_ || target != target_.get()) {
        taskStart_ = Now();
        taskEnd_ = Now() + seconds;
        // PadCost gives 0 for targets that are not pads; the value is read back by the Pay case of
        // Continue.
        taskCost_ = PadCost(target);
        const glm::vec3 at = view_.HerderPosition();
        if (eng::log::enabled(eng::log::Level::info))
            eng::log::info("[Autoplay] " + std::string(TaskName(task)) + " " + target->name() + " at t=" +
                           std::to_string(Now()) + " from (" + std::to_string(at.x) + ", " + std::to_string(at.z) +
                           ")");
    }
    task_ = task;
    target_ = target;
    goal_ = goal;
    return true;
}

const eng::Component* AutoplayBot::Shunned() const { return Now() < shunnedUntil_ ? shunned_.get() : nullptr; }

// Ends the task when its target is gone or inactive, then asks a question that depends on the
// task. Returning false changes nothing itself; Decide goes on to look for other work.
bool AutoplayBot::Continue() {
    eng::Component* target = target_.get();
    if (target == nullptr || !target->scene_object().active_in_hierarchy()) return false;
    ResourceHolder* mine = view_.HerderHolder();
    switch (task_) {
        case Task::Charge: {
            auto* m = static_cast<SheepMachine*>(target);
            // Running while the queue feeds the machine keeps it pulling the sheep in.
            if (SheepAreWaiting(*m) || SheepOnTheWay(view_, *m)) return true;
            const int cap = EnergyCapacity(*m);
            // With a known capacity the run lasts until the energy reaches it or topUpSeconds (20
            // by default) have passed. With capacity 0 there is no full mark to test, so the run
            // ends after 6 seconds.
            return Now() - taskStart_ < (cap > 0 ? topUpSeconds : 6.0) && (cap <= 0 || m->EnergyCount() < cap);
        }
        case Task::Serve: {
            auto* t = static_cast<ResourceTrader*>(target);
            return mine && t->GetTradeIsAgreedDeliver(t->VendorHolder(), mine);
        }
        case Task::Collect: {
            auto* t = static_cast<ResourceTrader*>(target);
            return mine && t->GetTradeIsAgreedCollect(t->VendorHolder(), mine);
        }
        case Task::Pay: {
            // A price that went up is the next level's: the one paid for is bought.
            const int cost = PadCost(target);
            // If the price was 50 at the start, 50 or less goes on, while 80 or 0 ends the task.
            // An empty purse ends it too.
            return cost > 0 && cost <= taskCost_ && view_.CoinBalance() > 0;
        }
        case Task::Upgrade: {
            const auto offers = WantedOffers(view_);
            return !offers.empty() && offers.front().cost <= view_.CoinBalance();
        }
        case Task::Coins: {
            auto* pile = static_cast<CoinSpawner*>(target);
            // Coins still hopping count as well, so the bot does not leave between the stack
            // emptying and the last coin landing.
            return pile->hasCoinsOnStack || pile->HoppingCoins() > 0;
        }
        case Task::Herd: {
            auto* sheep = static_cast<Sheep*>(target);
            return Herdable(*sheep) && PenToFill(view_, sheep->transform().position()) != nullptr;
        }
        case Task::Guide: {
            glm::vec3 tip{0.0f};
            eng::Collider* volume = TargetVolume();
            if (ArrowTip(tip) == nullptr || volume == nullptr || !StandsIn(*volume, tip)) return false;
            // At a counter with nothing left to deliver, the wool is fetched first.
            auto* counter = dynamic_cast<ResourceTrader*>(target);
            ResourceHolder* vendor = counter ? counter->VendorHolder() : nullptr;
            if (vendor == nullptr) return true;
            // A vendor that wants nothing is a place to collect from, so the bot stays while it
            // holds something; otherwise it stays while the herder has something to deliver.
            return vendor->wantedResourcesToReceive.empty() ? HeldCount(*vendor) > 0 : (mine && HeldCount(*mine) > 0);
        }
        case Task::Dog:
        case Task::Watch:
        case Task::None: break;
    }
    return false;
}

eng::Collider* AutoplayBot::TargetVolume() const {
    eng::Component* target = target_.get();
    switch (task_) {
        case Task::Charge: return VolumeOf(static_cast<SheepMachine*>(target)->playerTrigger.get());
        case Task::Serve:
        case Task::Collect: return VolumeOf(static_cast<ResourceTrader*>(target)->trigger.get());
        case Task::Coins: return VolumeOf(static_cast<CoinSpawner*>(target)->trigger.get());
        case Task::Pay: return PadVolume(target);
        case Task::Upgrade: return VolumeOf(static_cast<Tarnwick::Woldkeep::Upgrader*>(target)->trigger.get());
        // The arrow may point at different kinds of object, so the volume is remembered instead of
        // being derived from the target's type.
        case Task::Guide: return guideVolume_.get();
        case Task::Dog:
        case Task::Watch:
        case Task::Herd:
        case Task::None: break;
    }
    return nullptr;
}

glm::vec2 AutoplayBot::SteerForTask() {
    eng::Component* target = target_.get();
    if (target == nullptr || task_ == Task::None) return {0, 0};
    const glm::vec3 here = view_.HerderPosition();
    if (task_ == Task::Herd) {
        auto* sheep = static_cast<Sheep*>(target);
        // The pen is chosen anew on each call, so the direction can change as queues grow or
        // shrink.
        eng::Collider* pen = PenToFill(view_, sheep->transform().position());
        return pen ? HerdDirection(*sheep, here, *pen, walker_) : glm::vec2{0, 0};
    }
    // Walk into the volume and stand there while the trade, payment or charge runs.
    eng::Collider* volume = TargetVolume();
    // Steering stops as soon as the herder is inside, which can be well before the centre it was
    // heading for.
    if (volume == nullptr || StandsIn(*volume, here)) return {0, 0};
    return walker_.Toward(here, volume->bounds().center, 0.05f);
}

void AutoplayBot::TapStationButton() {
    auto* screen = view_.stationScreen.get();
    eng::SceneObject* root = screen ? screen->screenObj.get() : nullptr;
    eng::Collider* volume = TargetVolume();
    const bool up = task_ == Task::Upgrade && root != nullptr && root->active_in_hierarchy() && volume != nullptr &&
                    StandsIn(*volume, view_.HerderPosition());
    if (!up) {
        // Resetting to -1 marks the screen as not seen, so stepping out of the volume and back
        // starts the reading pause again.
        screenSeen_ = -1;
        return;
    }
    if (screenSeen_ < 0) screenSeen_ = Now();
    // A moment to read the screen, and one tap at a time.
    if (Now() - screenSeen_ < 0.3 || Now() < nextTap_) return;
    const int balance = view_.CoinBalance();
    for (const FarmView::Offer& offer : WantedOffers(view_)) {
        // An offer that is too dear or disabled is passed over, and the next in order is tried.
        if (offer.cost > balance || !offer.button->interactable) continue;
        // A row on the other tab: show that tab first.
        eng::ui::Button* target = offer.button;
        // Tapping the tab uses up this call's single tap; the buy button follows in a later call,
        // once its row is active.
        if (!target->scene_object().active_in_hierarchy()) target = OtherTab(*screen);
        if (target == nullptr) continue;
        steering_.Tap(ScreenCentre(*target));
        nextTap_ = Now() + 0.5;
        return;
    }
}

eng::ui::Button* AutoplayBot::OtherTab(const Tarnwick::Woldkeep::UpgraderScreen& screen) {
    // The shearer tab is tried first; unset, hidden and last clicked tabs are skipped.
    for (eng::ui::Button* tab : {screen.shearerTabButton.get(), screen.customerTabButton.get()})
        if (tab != nullptr && tab != screen.lastClickedTab.get() && tab->scene_object().active_in_hierarchy()) return tab;
    return nullptr;
}

}  // namespace app::autoplay
