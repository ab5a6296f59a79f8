#include "app/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "economy/building_upgrade_buyer.h"
#include "economy/buyable.h"
#include "economy/coin_spawner.h"
#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline_path.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "game/sheep.h"
#include "game/sheep_machine.h"
#include "game/sheep_manager.h"
#include "game/sheep_states.h"
#include "game/spline_queue.h"
#include "game/woldkeep.h"
#include "resources/converter.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "resources/trigger_event_sender.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrader_screen.h"

namespace app::autoplay {
namespace {

using Tarnwick::ForgewellFramework::BuildingUpgradeBuyer;
using Tarnwick::ForgewellFramework::Buyable;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourceTrader;
using Tarnwick::Woldkeep::Sheep;
using Tarnwick::Woldkeep::SheepMachine;
using Tarnwick::Woldkeep::SheepManager;

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }
float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(Flat(a - b)); }
glm::vec2 Unit(glm::vec2 v, glm::vec2 fallback = {0, 1}) {
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : fallback;
}
glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
double Now() { return eng::time::time(); }

// A sheep the bot can herd: on the field, neither queued nor moved by something else.
bool Herdable(const Sheep& s) {
    return s.scene_object().active_in_hierarchy() && !s.IsQueueState() && s.currentState != nullptr &&
           s.currentState != s.navMeshFreeState.get();
}

float AwarenessRadius(const Sheep& s) {
    if (auto* sender = s.woldkeepTrigger.get())
        if (auto* sphere = dynamic_cast<eng::SphereCollider*>(sender->myCollider.get())) {
            const glm::vec3 scale = sphere->transform().lossy_scale();
            return sphere->radius * std::max({std::abs(scale.x), std::abs(scale.z), 0.01f});
        }
    return 3.0f;
}

// The pen's volume, where sheep join the queue.
eng::Collider* PenVolume() {
    SheepManager* manager = SheepManager::Instance();
    return manager ? VolumeOf(manager->sheepQueueTrigger.get()) : nullptr;
}

// Sheep stand in the machine's intake and wait for energy.
bool SheepAreWaiting(const SheepMachine& m) { return !m.nextSheep.empty(); }

// The queue the pen feeds now, if its spline ends in the machine's intake.
const Tarnwick::Woldkeep::SplineQueue* QueueInto(const SheepMachine& m) {
    SheepManager* manager = SheepManager::Instance();
    const Tarnwick::Woldkeep::SplineQueue* queue = manager ? manager->queue.get() : nullptr;
    const eng::SplinePath* path = queue ? queue->spline.get() : nullptr;
    const eng::Collider* intake = VolumeOf(m.sheepTrigger.get());
    if (path == nullptr || intake == nullptr || path->length() <= 0.0f) return nullptr;
    const eng::Bounds box = intake->bounds();
    const glm::vec3 end = path->position_at(path->length());
    return std::abs(end.x - box.center.x) <= box.extents.x && std::abs(end.z - box.center.z) <= box.extents.z
               ? queue
               : nullptr;
}

// Sheep in the queue that leads into the machine: they will stand at its intake soon.
bool SheepOnTheWay(const SheepMachine& m) {
    const Tarnwick::Woldkeep::SplineQueue* queue = QueueInto(m);
    return queue != nullptr && !queue->allUnits.empty();
}

// The machine's wool plate is nearly bare: its converter has room for what running would make.
bool PlateWantsWool(const SheepMachine& m) {
    const auto* converter = m.woolConverter.get();
    const ResourceHolder* plate = converter ? converter->outputResourceHolder.get() : nullptr;
    return plate != nullptr && plate->scene_object().active_in_hierarchy() && HeldCount(*plate) < 3 &&
           RoomLeft(*plate) > 0;
}

int EnergyCapacity(const SheepMachine& m) {
    ResourceHolder* holder = m.energyHolder.get();
    return holder ? holder->maxCapacity.GetResourceCount(m.energyCurrency) : 0;
}

int PadCost(eng::Component* pad) {
    if (auto* b = dynamic_cast<Buyable*>(pad)) return b->CurrentCost();
    if (auto* b = dynamic_cast<BuildingUpgradeBuyer*>(pad)) return b->HasMoreUpgrades() ? b->currencyCost() : 0;
    return 0;
}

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
        case Task::None: break;
    }
    return "none";
}

void AutoplayBot::on_frame() {
    if (Now() >= nextDecision_) {
        nextDecision_ = Now() + decisionInterval;
        Decide();
    }
    if (!view_.herder) {
        steering_.Release();
        return;
    }
    steering_.Steer(Unstick(SteerForTask()));
    TapStationButton();
}

void AutoplayBot::TapStationButton() {
    auto* screen = view_.stationScreen.get();
    eng::SceneObject* root = screen ? screen->screenObj.get() : nullptr;
    eng::Collider* volume = TargetVolume();
    const bool up = task_ == Task::Upgrade && root != nullptr && root->active_in_hierarchy() && volume != nullptr &&
                    StandsIn(*volume, view_.HerderPosition());
    if (!up) {
        screenSeen_ = -1;
        return;
    }
    if (screenSeen_ < 0) screenSeen_ = Now();
    // A moment to read the screen, and one tap at a time.
    if (Now() - screenSeen_ < 0.3 || Now() < nextTap_) return;
    const int balance = view_.CoinBalance();
    for (const FarmView::Offer& offer : WantedOffers()) {
        if (offer.cost > balance || !offer.button->interactable) continue;
        steering_.Tap(ScreenCentre(*offer.button));
        nextTap_ = Now() + 0.5;
        return;
    }
}

void AutoplayBot::on_disable() { steering_.Release(); }

void AutoplayBot::Decide() {
    view_.Refresh(eng::World::current());
    if (!view_.herder) {
        task_ = Task::None;
        return;
    }
    const bool timedOut = task_ != Task::None && Now() >= taskEnd_;
    if (timedOut) {
        shunned_ = target_;
        shunnedUntil_ = Now() + 20.0;
    }
    if (!timedOut && task_ != Task::None && task_ != Task::Herd && Continue()) return;
    const Task previous = task_;
    if (StartCharge() || StartServe() || StartCoins() || StartCollect() || StartPay()) return;
    if (previous == Task::Herd && !timedOut && Continue()) {
        task_ = Task::Herd;
        return;
    }
    if (!StartHerd()) task_ = Task::None;
}

void AutoplayBot::Begin(Task task, eng::Component* target, glm::vec3 goal, float seconds) {
    if (task != task_ || target != target_.get()) {
        taskStart_ = Now();
        taskEnd_ = Now() + seconds;
        const glm::vec3 at = view_.HerderPosition();
        eng::log::info("[Autoplay] " + std::string(TaskName(task)) + " " + (target ? target->name() : "") + " at t=" +
                       std::to_string(Now()) + " from (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")");
    }
    task_ = task;
    target_ = target;
    goal_ = goal;
}

bool AutoplayBot::Continue() {
    eng::Component* target = target_.get();
    if (target == nullptr || !target->scene_object().active_in_hierarchy()) return false;
    ResourceHolder* mine = view_.HerderHolder();
    switch (task_) {
        case Task::Charge: {
            auto* m = static_cast<SheepMachine*>(target);
            // Running while the queue feeds the machine keeps it pulling the sheep in.
            if (SheepAreWaiting(*m) || SheepOnTheWay(*m)) return true;
            const int cap = EnergyCapacity(*m);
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
        case Task::Pay: return PadCost(target) > 0 && view_.CoinBalance() > 0;
        case Task::Upgrade: {
            const auto offers = WantedOffers();
            return !offers.empty() && offers.front().cost <= view_.CoinBalance();
        }
        case Task::Coins: {
            auto* pile = static_cast<Tarnwick::Woldkeep::CoinSpawner*>(target);
            return pile->hasCoinsOnStack || pile->HoppingCoins() > 0;
        }
        case Task::Herd: return Herdable(*static_cast<Sheep*>(target)) && PenVolume() != nullptr;
        case Task::None: break;
    }
    return false;
}

bool AutoplayBot::StartCharge() {
    for (SheepMachine* m : view_.machines) {
        eng::Collider* treadmill = VolumeOf(m->playerTrigger.get());
        if (treadmill == nullptr || (m == shunned_.get() && Now() < shunnedUntil_)) continue;
        if (m->EnergyCount() > 0) continue;
        // Sheep waiting at the intake cannot wait; wool for the plate only now and then, as the
        // field's sheep are the better use of the herder's time.
        const bool forWool = !SheepAreWaiting(*m) && PlateWantsWool(*m) && Now() >= nextWoolCharge_;
        if (!SheepAreWaiting(*m) && !forWool) continue;
        if (forWool) nextWoolCharge_ = Now() + woolChargeInterval;
        Begin(Task::Charge, m, treadmill->bounds().center, 45.0f);
        return true;
    }
    return false;
}

bool AutoplayBot::StartServe() {
    ResourceHolder* mine = view_.HerderHolder();
    if (mine == nullptr || HeldCount(*mine) == 0) return false;
    const glm::vec3 here = view_.HerderPosition();
    ResourceTrader* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (ResourceTrader* t : view_.traders) {
        ResourceHolder* vendor = t->VendorHolder();
        eng::Collider* volume = VolumeOf(t->trigger.get());
        if (!vendor || vendor == mine || !volume || (t == shunned_.get() && Now() < shunnedUntil_)) continue;
        if (!t->GetTradeIsAgreedDeliver(vendor, mine)) continue;
        const float d = FlatDistance(here, volume->bounds().center);
        if (d < bestDistance) bestDistance = d, best = t;
    }
    if (best == nullptr) return false;
    Begin(Task::Serve, best, VolumeOf(best->trigger.get())->bounds().center, 20.0f);
    return true;
}

bool AutoplayBot::StartCollect() {
    ResourceHolder* mine = view_.HerderHolder();
    if (mine == nullptr) return false;
    const int room = RoomLeft(*mine);
    if (room == 0) return false;
    const glm::vec3 here = view_.HerderPosition();
    ResourceTrader* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (ResourceTrader* t : view_.traders) {
        ResourceHolder* vendor = t->VendorHolder();
        eng::Collider* volume = VolumeOf(t->trigger.get());
        if (!vendor || vendor == mine || !volume || (t == shunned_.get() && Now() < shunnedUntil_)) continue;
        if (!t->GetTradeIsAgreedCollect(vendor, mine)) continue;
        // Worth the walk: a handful of units, or all there is room for, or a full pile.
        const int held = HeldCount(*vendor);
        if (held < std::min(room, 3) && RoomLeft(*vendor) > 0) continue;
        const float d = FlatDistance(here, volume->bounds().center);
        if (d < bestDistance) bestDistance = d, best = t;
    }
    if (best == nullptr) return false;
    Begin(Task::Collect, best, VolumeOf(best->trigger.get())->bounds().center, 20.0f);
    return true;
}

bool AutoplayBot::StartCoins() {
    const glm::vec3 here = view_.HerderPosition();
    Tarnwick::Woldkeep::CoinSpawner* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto* pile : view_.coinPiles) {
        eng::Collider* volume = VolumeOf(pile->trigger.get());
        if (volume == nullptr || !pile->hasCoinsOnStack || (pile == shunned_.get() && Now() < shunnedUntil_)) continue;
        const float d = FlatDistance(here, volume->bounds().center);
        if (d < bestDistance) bestDistance = d, best = pile;
    }
    if (best == nullptr) return false;
    Begin(Task::Coins, best, VolumeOf(best->trigger.get())->bounds().center, 20.0f);
    return true;
}

bool AutoplayBot::StartPay() {
    const int balance = view_.CoinBalance();
    if (balance <= 0) return false;
    eng::Component* best = nullptr;
    glm::vec3 bestGoal{0.0f};
    int bestCost = std::numeric_limits<int>::max();
    const auto offers = WantedOffers();
    const int ceiling = PadCeiling();
    auto consider = [&](eng::Component* pad, const Tarnwick::ForgewellFramework::TriggerEventSender* trigger,
                        const Tarnwick::Bank::Currency* currency) {
        eng::Collider* volume = VolumeOf(trigger);
        if (volume == nullptr || currency != view_.coins.get() || (pad == shunned_.get() && Now() < shunnedUntil_))
            return;
        const int cost = PadCost(pad);
        if (cost <= 0 || cost > balance || cost >= bestCost || cost >= ceiling) return;
        best = pad, bestCost = cost, bestGoal = volume->bounds().center;
    };
    for (Buyable* pad : view_.pads) consider(pad, pad->trigger.get(), pad->currency.get());
    for (BuildingUpgradeBuyer* pad : view_.buildingPads) consider(pad, pad->trigger.get(), pad->currency.get());
    bool upgrade = false;
    if (auto* station = view_.station.get())
        if (eng::Collider* volume = VolumeOf(station->trigger.get());
            volume != nullptr && !(station == shunned_.get() && Now() < shunnedUntil_)) {
            if (!offers.empty() && offers.front().cost > 0 && offers.front().cost <= balance &&
                offers.front().cost < bestCost) {
                best = station, bestCost = offers.front().cost, bestGoal = volume->bounds().center;
                upgrade = true;
            }
        }
    if (best == nullptr) return false;
    Begin(upgrade ? Task::Upgrade : Task::Pay, best, bestGoal, 45.0f);
    return true;
}

bool AutoplayBot::StartHerd() {
    eng::Collider* pen = PenVolume();
    if (pen == nullptr) return false;
    const glm::vec3 penCentre = pen->bounds().center;
    const glm::vec3 here = view_.HerderPosition();
    Sheep* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Sheep* s : view_.sheep) {
        if (!Herdable(*s) || (s == shunned_.get() && Now() < shunnedUntil_)) continue;
        // Near the herder and near the pen: the quickest sheep to bring in.
        const glm::vec3 at = s->transform().position();
        const float score = FlatDistance(here, at) + 1.5f * FlatDistance(at, penCentre);
        if (score < bestScore) bestScore = score, best = s;
    }
    if (best == nullptr) return false;
    Begin(Task::Herd, best, penCentre, 40.0f);
    return true;
}

Tarnwick::Upgrades::Upgrade* AutoplayBot::LongerQueueFirst() const {
    SheepManager* manager = SheepManager::Instance();
    if (manager == nullptr) return nullptr;
    for (const SheepMachine* m : view_.machines)
        if (QueueInto(*m) != nullptr) return manager->queueUpgrade.get();
    return nullptr;
}

int AutoplayBot::PadCeiling() const {
    Tarnwick::Upgrades::Upgrade* queue = LongerQueueFirst();
    for (const FarmView::Offer& offer : view_.StationOffers())
        if (offer.upgrade == queue) return offer.cost;
    return std::numeric_limits<int>::max();
}

std::vector<FarmView::Offer> AutoplayBot::WantedOffers() const {
    std::vector<FarmView::Offer> offers = view_.StationOffers();
    Tarnwick::Upgrades::Upgrade* queue = LongerQueueFirst();
    const auto longer = std::find_if(offers.begin(), offers.end(), [&](const FarmView::Offer& o) { return o.upgrade == queue; });
    if (longer == offers.end()) return offers;
    // Only what is cheaper may come before it; the rest waits until it is bought.
    const FarmView::Offer first = *longer;
    std::erase_if(offers, [&](const FarmView::Offer& o) { return o.cost >= first.cost; });
    offers.push_back(first);
    return offers;
}

glm::vec2 AutoplayBot::SteerForTask() {
    eng::Component* target = target_.get();
    if (target == nullptr) return {0, 0};
    switch (task_) {
        case Task::Herd: return HerdSteer();
        case Task::Charge:
        case Task::Serve:
        case Task::Collect:
        case Task::Coins:
        case Task::Upgrade:
        case Task::Pay: {
            // Walk into the volume and stand there while the trade, payment or charge runs.
            eng::Collider* volume = TargetVolume();
            if (volume == nullptr) return {0, 0};
            const glm::vec3 here = view_.HerderPosition();
            if (StandsIn(*volume, here)) return {0, 0};
            return WalkTo(volume->bounds().center, 0.05f);
        }
        case Task::None: break;
    }
    return {0, 0};
}

eng::Collider* AutoplayBot::TargetVolume() const {
    eng::Component* target = target_.get();
    switch (task_) {
        case Task::Charge: return VolumeOf(static_cast<SheepMachine*>(target)->playerTrigger.get());
        case Task::Serve:
        case Task::Collect: return VolumeOf(static_cast<ResourceTrader*>(target)->trigger.get());
        case Task::Coins: return VolumeOf(static_cast<Tarnwick::Woldkeep::CoinSpawner*>(target)->trigger.get());
        case Task::Pay:
            if (auto* b = dynamic_cast<Buyable*>(target)) return VolumeOf(b->trigger.get());
            if (auto* u = dynamic_cast<BuildingUpgradeBuyer*>(target)) return VolumeOf(u->trigger.get());
            return nullptr;
        case Task::Upgrade: return VolumeOf(static_cast<Tarnwick::Woldkeep::Upgrader*>(target)->trigger.get());
        case Task::Herd:
        case Task::None: break;
    }
    return nullptr;
}

glm::vec2 AutoplayBot::HerdSteer() {
    auto* sheep = static_cast<Sheep*>(target_.get());
    eng::Collider* pen = PenVolume();
    if (pen == nullptr) return {0, 0};
    const glm::vec3 s = sheep->transform().position();
    const glm::vec3 h = view_.HerderPosition();
    const glm::vec2 away = Unit(Flat(s - pen->bounds().center));
    const float r = AwarenessRadius(*sheep);
    const glm::vec2 rel = Flat(h - s);
    const float d = glm::length(rel);
    const glm::vec2 fromSheep = Unit(rel, away);
    // Too close on the pen's side: circle round the sheep, out of its reach, to its far side.
    if (d < r + 0.8f && glm::dot(fromSheep, away) < 0.6f) {
        const float turn = (fromSheep.x * away.y - fromSheep.y * away.x) > 0 ? -0.8f : 0.8f;
        const glm::vec2 point = Flat(s) + Rotate(fromSheep, turn) * (r + 1.0f);
        return Unit(point - Flat(h));
    }
    const glm::vec3 behind = s + glm::vec3(away.x, 0, away.y) * (0.6f * r);
    if (FlatDistance(h, behind) > 1.2f) return WalkTo(behind, 0.3f);
    // Behind it: press on towards the pen, steering back onto the line through the sheep.
    return Unit(Unit(Flat(s) - Flat(h)) * 0.6f - away * 0.4f) * 0.85f;
}

glm::vec2 AutoplayBot::WalkTo(glm::vec3 goal, float arrive) {
    const glm::vec3 h = view_.HerderPosition();
    const float remaining = FlatDistance(h, goal);
    if (remaining <= arrive) return {0, 0};
    glm::vec3 aim = goal;
    auto* nav = eng::World::current().find_system<eng::nav::NavigationSystem>();
    const eng::nav::NavWorld* navWorld = nav ? nav->nav_world() : nullptr;
    if (navWorld != nullptr && navWorld->mesh().built()) {
        if (FlatDistance(goal, pathGoal_) > 1.0f || Now() - pathTime_ > 1.0) {
            pathGoal_ = goal;
            pathTime_ = Now();
            cornerCount_ = 0;
            nextCorner_ = 1;
            const eng::nav::NavMesh& mesh = navWorld->mesh();
            const auto from = mesh.nearest_point(h), to = mesh.nearest_point(goal);
            // Only where the mesh covers both ends: elsewhere it says nothing of the herder's way.
            if (from && to && FlatDistance(*from, h) < 1.5f && FlatDistance(*to, goal) < 1.5f) {
                const eng::nav::PathResult path = mesh.find_path(h, goal, std::span<glm::vec3>(corners_));
                if (path.found) cornerCount_ = static_cast<int>(path.count);
            }
        }
        while (nextCorner_ < cornerCount_ && FlatDistance(h, corners_[nextCorner_]) < 0.4f) ++nextCorner_;
        if (nextCorner_ < cornerCount_) aim = corners_[nextCorner_];
    }
    const float speed = std::clamp(remaining / 1.0f, 0.35f, 1.0f);
    return Unit(Flat(aim - h)) * speed;
}

glm::vec2 AutoplayBot::Unstick(glm::vec2 wanted) {
    const glm::vec3 h = view_.HerderPosition();
    if (glm::length(wanted) < TouchSteering::stop_length) {
        watchPosition_ = h;
        watchTime_ = Now();
        return wanted;
    }
    if (Now() - watchTime_ >= 1.5) {
        if (FlatDistance(h, watchPosition_) < 0.25f && Now() >= sidestepUntil_) {
            sidestepUntil_ = Now() + 0.8;
            sidestepSign_ = -sidestepSign_;
        }
        watchPosition_ = h;
        watchTime_ = Now();
    }
    if (Now() < sidestepUntil_) {
        const glm::vec2 along = Unit(wanted);
        return Unit(glm::vec2(-along.y, along.x) * sidestepSign_ + along * 0.2f);
    }
    return wanted;
}

}  // namespace app::autoplay
