/*
 * Watches a running farm and gathers a report of it: totals, a timeline, periodic samples, and
 * snapshots of the start and end. Creation notes the vibration counts so far and listens for level
 * starts; the rest is hooked up once a farm exists, either then or from a later frame. After that,
 * game events update the report through the handlers, while the late frame hook looks for new
 * resource holders and takes samples. Finish() must run while the world still stands, since it
 * reads the closing state from it, and destruction takes the handlers off again.
 */
#include "app/run_recorder.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "characters/consumer_spawner.h"
#include "economy/building_upgrade_buyer.h"
#include "economy/buyable.h"
#include "economy/buyable_upgrade.h"
#include "levels/level_counter.h"
#include "levels/level_events.h"
#include "economy/currency.h"
#include "economy/tile.h"
#include "economy/tile_buyer.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recorder.h"
#include "engine/spline/spline_follower.h"
#include "game/audio_manager.h"
#include "game/sheep.h"
#include "game/sheep_machine.h"
#include "game/shearing_group.h"
#include "game/wool_color_manager.h"
#include "game/spline_queue.h"
#include "game/woldkeep.h"
#include "resources/converter.h"
#include "resources/converter_variation.h"
#include "resources/resource_holder.h"
#include "tutorial/tutorial.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrader_screen.h"

namespace app {
namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourcePack;

// The timeline's names of the firsts, in the order of RunRecorder::FirstOf.
constexpr const char* kFirstNames[] = {"first_sheep_queued",    "first_sheep_sheared", "first_wool_white",
                                       "first_wool_black",      "first_wool_purple",   "first_customer_served",
                                       "first_coins_earned",    "first_tile_bought",   "first_upgrade_bought"};
// A first added without a name stops the build. The order of the names is not checked, so keep it
// in step with the enum by hand.
static_assert(std::size(kFirstNames) == RunRecorder::kFirstCount);

std::string Lower(std::string s) {
    // The unsigned char matters: tolower is undefined for negative values, which a plain char can
    // hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

double Now() { return eng::time::time(); }

}  // namespace

void RunRecorder::on_create() {
    const eng::haptics::Recorder& haptics = eng::haptics::recorder();
    // The haptics recorder may already have counted before this component existed. Its totals are
    // kept as a base and subtracted later: with 12 at the start and 20 at a sample, the run sent
    // 8.
    hapticsTotalBase_ = haptics.total();
    for (int k = 0; k < eng::haptics::kind_count; ++k)
        hapticsKindBase_[static_cast<std::size_t>(k)] = haptics.count(static_cast<eng::haptics::Kind>(k));
    for (int p = 0; p < eng::haptics::preset_count; ++p)
        hapticsPresetBase_[static_cast<std::size_t>(p)] = haptics.count(static_cast<eng::haptics::Preset>(p));
    // Hooked up here and not in Subscribe(), so level starts count even before the farm is loaded.
    Tarnwick::Levels::LevelEvents::OnStartLevel.add(this, &RunRecorder::HandleLevelStarted);
    if (FarmLoaded()) Subscribe();
}

bool RunRecorder::FarmLoaded() { return eng::World::current().find_first<Tarnwick::Woldkeep::Woldkeep>() != nullptr; }

void RunRecorder::HandleLevelStarted() {
    ++report_.levels_started;
    // The number is shown counting from one: Number() 0 becomes "level 1".
    report_.timeline.push_back({Now(), "level_started", "level " + std::to_string(Tarnwick::Levels::LevelCounter::Number() + 1)});
}

void RunRecorder::Subscribe() {
    // on_late_frame() checks this flag, so the handlers are not added a second time.
    subscribed_ = true;
    // Makes a sample due at once, on the next late frame.
    nextSample_ = Now();
    using namespace Tarnwick;
    Woldkeep::SplineQueue::OnAnyUnitEntered.add(this, &RunRecorder::HandleUnitEntered);
    Woldkeep::SheepMachine::OnAnyMachineUpgraded.add(this, &RunRecorder::HandleMachineUpgraded);
    // Shearers and machines raise separate events; both lead to the same count of shorn sheep.
    Woldkeep::ShearingGroup::OnSheepEnteredShearingArea.add(this, &RunRecorder::HandleSheepShorn);
    Woldkeep::SheepMachine::OnSheepEnteredMachine.add(this, &RunRecorder::HandleSheepShorn);
    Woldkeep::WoolColorManager::OnColorUnlocked.add(this, &RunRecorder::HandleColourUnlocked);
    ForgewellFramework::TileBuyer::OnAnyTileBought.add(this, &RunRecorder::HandleTileBought);
    ForgewellFramework::ConsumerSpawner::OnConsumerFull.add(this, &RunRecorder::HandleCustomerServed);
    Woldkeep::AudioManager::OnAnySoundPlayed.add(this, &RunRecorder::HandleSound);

    // The wool colours: the kinds a herder's wool calls make.
    std::vector<Woldkeep::Woldkeep*> herders;
    eng::World::current().find_all(herders);
    // The first herder that has a given wool currency supplies it, so the three may come from
    // different herders. The slots are white, black and purple, the order HandleWoolAdded() relies
    // on.
    for (Woldkeep::Woldkeep* w : herders) {
        if (!woolKinds_[0]) woolKinds_[0] = w->woolCurrency;
        if (!woolKinds_[1]) woolKinds_[1] = w->blackWoolCurrency;
        if (!woolKinds_[2]) woolKinds_[2] = w->purpleWoolCurrency;
    }

    // The coins: what the pads are paid in, or what customers pay.
    std::vector<ForgewellFramework::Buyable*> pads;
    eng::World::current().find_all(pads);
    // The first currency found wins, here and in the searches below: tile and upgrade pads, then
    // building pads, then customer spawners.
    for (auto* pad : pads)
        if (!coins_ && pad->currency) coins_ = pad->currency;
    std::vector<ForgewellFramework::BuildingUpgradeBuyer*> buildingPads;
    eng::World::current().find_all(buildingPads);
    for (auto* pad : buildingPads)
        if (!coins_ && pad->currency) coins_ = pad->currency;
    std::vector<ForgewellFramework::ConsumerSpawner*> spawners;
    eng::World::current().find_all(spawners);
    for (auto* spawner : spawners)
        if (!coins_ && spawner->coinCurrency) coins_ = spawner->coinCurrency;

    eng::AssetDatabase* assets = eng::AssetDatabase::current_or_null();
    // Last resort when nothing in the scene names a currency: the first one with "coin" anywhere
    // in its name, whatever the case, so "GoldCoins" would match.
    if (!coins_ && assets) {
        std::vector<Currency*> kinds;
        assets->all_of_type(kinds);
        for (Currency* c : kinds)
            if (!coins_ && Lower(c->name()).find("coin") != std::string::npos) coins_ = c;
    }
    // The tutorials: each step completed, and the end.
    if (assets) {
        std::vector<Tutorials::Tutorial*> tutorials;
        assets->all_of_type(tutorials);
        for (Tutorials::Tutorial* t : tutorials) {
            // Kept so that on_destroy() can take the handler off again.
            tutorials_.emplace_back(t);
            t->OnTutorialAdvanced.add(this, &RunRecorder::HandleTutorialAdvanced);
        }
    }
    if (Currency* c = coins_.get()) {
        // A lambda cannot be removed by object and method, so its connection is stored for
        // on_destroy().
        coinsConnection_ = c->OnUpdateCurrency.add([this](int oldValue, int newValue) { HandleCoins(oldValue, newValue); });
        // HandleCoins() hears changes only, so the opening balance has to be read here.
        report_.coins_balance = c->CurrentValue();
    }

    if (assets) {
        std::vector<Upgrades::Upgrade*> all;
        assets->all_of_type(all);
        for (Upgrades::Upgrade* u : all) {
            eng::Ref<Upgrades::Upgrade> ref(u);
            const eng::Connection c = u->OnUpdateLevel.add([this, ref](int oldLevel, int newLevel) {
                // A level that stays or falls, as after a reset, is no purchase.
                if (newLevel <= oldLevel || !ref) return;
                // Counts levels, not events: going from 2 to 4 adds 2 here but makes one timeline
                // entry.
                report_.CountUpgrade(ref->name(), newLevel - oldLevel);
                const std::string detail = ref->name() + " level " + std::to_string(newLevel);
                report_.timeline.push_back({Now(), "upgrade_bought", detail});
                if (First(kFirstUpgrade)) Milestone(kFirstUpgrade, detail);
            });
            upgrades_.push_back({ref, c});
        }
    }
    WatchHolders();
    // Comes last because the snapshot reads coins_ and upgrades_, which are filled above.
    report_.start = TakeSnapshot();
}

RunReport::Snapshot RunRecorder::TakeSnapshot() const {
    RunReport::Snapshot s;
    // Without a known coin currency the snapshot keeps its default coin value.
    if (Currency* c = coins_.get()) s.coins = c->CurrentValue();
    // Tiles of every object, also those not shown yet.
    std::vector<Tarnwick::ForgewellFramework::Tile*> tiles;
    for (eng::SceneObject* o : eng::World::current().objects())
        if (o) o->get_components(tiles);
    for (auto* t : tiles)
        if (t->CurrentState() == Tarnwick::ForgewellFramework::TileState::Built) ++s.tiles_built;
    const std::vector<Tarnwick::Upgrades::Upgrade*> sold = SoldUpgrades();
    // upgrades_ holds every upgrade asset; those that nothing in the scene sells are left out of
    // the levels.
    for (const WatchedUpgrade& w : upgrades_)
        if (Tarnwick::Upgrades::Upgrade* u = w.upgrade.get())
            if (std::find(sold.begin(), sold.end(), u) != sold.end()) s.levels.emplace_back(u->name(), u->Level());
    std::vector<Tarnwick::ForgewellFramework::Buyable*> pads;
    for (eng::SceneObject* o : eng::World::current().objects())
        if (o) o->get_components(pads);
    for (auto* pad : pads) {
        // A pad not shown yet has not asked its price: reading it would fix the price at 0.
        if (!pad->scene_object().active_in_hierarchy()) continue;
        // Tile pads and other pads are told apart here because a tile has a built state to check,
        // while an upgrade pad starts over with a new price.
        auto* tilePad = dynamic_cast<Tarnwick::ForgewellFramework::TileBuyer*>(pad);
        if (!tilePad) {
            // The price stands in for progress on a pad. The gap between full and remaining price
            // is what has been paid so far: a full cost of 100 with 40 still asked means 60 paid
            // in. For a tile pad that sum counts until its tile is built.
            s.levels.emplace_back(pad->name() + " price", pad->CurrentCost());
            // An upgrade pad asks its level's full price (`defaultCost`) until it is sold out.
            if (pad->defaultCost > pad->CurrentCost())
                s.paid_into_pads += pad->defaultCost - pad->CurrentCost();
        }
        else if (auto* t = tilePad->tile.get(); t && t->CurrentState() != Tarnwick::ForgewellFramework::TileState::Built)
            s.paid_into_pads += pad->defaultCost - pad->CurrentCost();
    }
    // A machine's speed level is its own, stored with the machine.
    std::vector<Tarnwick::Woldkeep::SheepMachine*> machines;
    for (eng::SceneObject* o : eng::World::current().objects())
        if (o) o->get_components(machines);
    // A machine is skipped when any link is absent: its converter, the converter's data or the
    // speed upgrade.
    for (auto* m : machines)
        if (auto* converter = m->woolConverter.get())
            if (auto* variation = converter->Data())
                if (auto* asset = variation->ConversionSpeedMultiplier.Upgrade())
                    s.owner_levels.push_back(
                        {m->name(), asset->name(), variation->ConversionSpeedMultiplier.GetCurrentLevel(m)});
    return s;
}

// Gathers the upgrades offered by upgrade screens and by upgrade pads. One sold in both places
// appears twice, which does not matter to TakeSnapshot(), as it only asks whether an upgrade is in
// the list.
std::vector<Tarnwick::Upgrades::Upgrade*> RunRecorder::SoldUpgrades() const {
    std::vector<Tarnwick::Upgrades::Upgrade*> sold;
    std::vector<Tarnwick::Woldkeep::UpgraderScreen*> screens;
    std::vector<Tarnwick::ForgewellFramework::BuyableUpgrade*> pads;
    for (eng::SceneObject* o : eng::World::current().objects()) {
        if (o == nullptr) continue;
        o->get_components(screens);
        o->get_components(pads);
    }
    for (auto* screen : screens)
        for (auto* u : {screen->shearerUpgrade.get(), screen->queueUpgrade.get(), screen->customerFrequencyUpgrade.get(),
                        screen->salesPriceUpgrade.get()})
            if (u) sold.push_back(u);
    for (auto* pad : pads)
        if (auto* u = pad->upgrade.Upgrade()) sold.push_back(u);
    return sold;
}

namespace {
// Puts the generation in the upper 32 bits and the index in the lower: generation 2, index 5 gives
// 0x200000005. A slot used again under a new generation therefore gets a different key.
std::uint64_t Packed(eng::Handle h) { return (std::uint64_t{h.generation} << 32) | h.index; }
}  // namespace

// Runs again and again during a farm, so it has to leave holders it already knows alone, add the
// new ones and drop those that are gone.
void RunRecorder::WatchHolders() {
    eng::World& world = eng::World::current();
    // The plates machines put their wool on.
    const std::vector<Tarnwick::Woldkeep::SheepMachine*>& machines = world.enabled_components<Tarnwick::Woldkeep::SheepMachine>();
    // The world keeps the list of holders current: no walk over every object per scan.
    for (ResourceHolder* h : world.enabled_components<ResourceHolder>()) {
        // A second handler on the same holder would count its wool twice.
        if (watched_.contains(Packed(h->handle()))) continue;
        // A fleece growing back on a sheep is no wool produced: it is shorn again later.
        if (h->get_component<Tarnwick::Woldkeep::Sheep>()) continue;
        // Worked out once, when the holder is first seen, and copied into the handler. It tells
        // machine wool from wool that came about in another way.
        const bool plate = std::any_of(machines.begin(), machines.end(), [h](auto* m) {
            const auto* converter = m->woolConverter.get();
            return converter != nullptr && converter->outputResourceHolder.get() == h;
        });
        // Additions with their visuals are what converters and wool calls make; trades move units
        // between holders without them, so nothing is counted twice.
        const eng::Connection c =
            h->OnResourcesAdded.add([this, plate](ResourcePack added) { HandleWoolAdded(added, plate); });
        holders_.push_back({h, c});
        // watched_ and holders_ must change together: the set answers quickly whether a holder is
        // known, and the list keeps the connection for removal.
        watched_.insert(Packed(h->handle()));
    }
    // Drops entries whose holder no longer exists, with their keys. No handler needs removing,
    // since the event went with its holder.
    std::erase_if(holders_, [this](const WatchedHolder& w) {
        if (w.holder) return false;
        watched_.erase(Packed(w.holder.handle()));
        return true;
    });
}

void RunRecorder::on_late_frame() {
    // A run may start at the splash: the farm is read once it is there.
    if (!subscribed_) {
        if (!FarmLoaded()) return;
        Subscribe();
    }
    const double now = Now();
    if (now >= nextHolderScan_) {
        // Scans at most once per 2 s of game time; a holder that appears in between is picked up
        // by the next scan.
        nextHolderScan_ = now + 2.0;
        WatchHolders();
    }
    // On a fixed grid of game time, so a sample falls on every game minute.
    if (now >= nextSample_) {
        while (nextSample_ <= now) nextSample_ += samplePeriod;
        // A long frame that passes several grid points still gives one sample. With a period of 60
        // and the next sample due at 60, a frame at 130 moves the due time to 180 and samples
        // once.
        Sample();
    }
}

void RunRecorder::Sample() {
    // The fields below are brought up to date first, because the sample is made from the report as
    // it stands at the end.
    if (Currency* c = coins_.get()) report_.coins_balance = c->CurrentValue();
    std::size_t objects = 0;
    // The world's list can hold null entries, which are not counted as objects.
    for (const eng::SceneObject* o : eng::World::current().objects())
        if (o) ++objects;
    report_.objects = static_cast<long long>(objects);
    report_.vibrations_sent = static_cast<long long>(eng::haptics::recorder().total() - hapticsTotalBase_);
    report_.samples.push_back({Now(), report_});
}

void RunRecorder::HandleSound(const char* kind) {
    ++report_.sounds_played;
    // A kind heard before has its count raised in place; a new one is appended, so the list stays
    // in the order the kinds were first heard.
    for (auto& [name, n] : report_.sounds_by_kind)
        if (name == kind) {
            ++n;
            return;
        }
    report_.sounds_by_kind.emplace_back(kind, 1);
}

void RunRecorder::Finish() {
    // Brings the totals up to the last moment, which may lie between two regular samples.
    Sample();
    static constexpr const char* kinds[] = {"preset", "transient", "vibration"};
    static constexpr const char* presets[] = {"selection",     "success",      "warning",      "failure",
                                              "light_impact",  "medium_impact", "heavy_impact", "rigid_impact",
                                              "soft_impact",   "none"};
    // The names are looked up by enum value, so a kind or preset added to the engine must be named
    // here before this builds.
    static_assert(std::size(kinds) == eng::haptics::kind_count && std::size(presets) == eng::haptics::preset_count);
    const eng::haptics::Recorder& haptics = eng::haptics::recorder();
    // Starts the list afresh, so that calling Finish() again does not repeat entries.
    report_.vibrations_by_kind.clear();
    // Subtracts the base taken at creation and leaves out kinds this run did not use. Presets
    // follow in the same list.
    for (int k = 0; k < eng::haptics::kind_count; ++k)
        if (auto n = haptics.count(static_cast<eng::haptics::Kind>(k)) - hapticsKindBase_[static_cast<std::size_t>(k)])
            report_.vibrations_by_kind.emplace_back(kinds[k], static_cast<long long>(n));
    for (int p = 0; p < eng::haptics::preset_count; ++p)
        if (auto n = haptics.count(static_cast<eng::haptics::Preset>(p)) - hapticsPresetBase_[static_cast<std::size_t>(p)])
            report_.vibrations_by_kind.emplace_back(presets[p], static_cast<long long>(n));
    // Taken the same way as the start snapshot, so the two can be compared field by field.
    report_.end = TakeSnapshot();
}

// The static events, the currency and the upgrades can outlive this component. A handler left on
// one of them would be called on a destroyed object.
void RunRecorder::on_destroy() {
    using namespace Tarnwick;
    Levels::LevelEvents::OnStartLevel.remove(this, &RunRecorder::HandleLevelStarted);
    Woldkeep::SplineQueue::OnAnyUnitEntered.remove(this, &RunRecorder::HandleUnitEntered);
    Woldkeep::SheepMachine::OnAnyMachineUpgraded.remove(this, &RunRecorder::HandleMachineUpgraded);
    Woldkeep::ShearingGroup::OnSheepEnteredShearingArea.remove(this, &RunRecorder::HandleSheepShorn);
    Woldkeep::SheepMachine::OnSheepEnteredMachine.remove(this, &RunRecorder::HandleSheepShorn);
    Woldkeep::WoolColorManager::OnColorUnlocked.remove(this, &RunRecorder::HandleColourUnlocked);
    ForgewellFramework::TileBuyer::OnAnyTileBought.remove(this, &RunRecorder::HandleTileBought);
    ForgewellFramework::ConsumerSpawner::OnConsumerFull.remove(this, &RunRecorder::HandleCustomerServed);
    Woldkeep::AudioManager::OnAnySoundPlayed.remove(this, &RunRecorder::HandleSound);
    if (Currency* c = coins_.get()) c->OnUpdateCurrency.remove(coinsConnection_);
    for (const eng::Ref<Tutorials::Tutorial>& t : tutorials_)
        if (t) t->OnTutorialAdvanced.remove(this, &RunRecorder::HandleTutorialAdvanced);
    tutorials_.clear();
    // References are tested first, since an asset or holder may have gone before the recorder.
    for (WatchedUpgrade& w : upgrades_)
        if (Upgrades::Upgrade* u = w.upgrade.get()) u->OnUpdateLevel.remove(w.connection);
    for (WatchedHolder& w : holders_)
        if (ResourceHolder* h = w.holder.get()) h->OnResourcesAdded.remove(w.connection);
    upgrades_.clear();
    holders_.clear();
}

// Asks and marks in one step: true the first time for a given milestone and false from then on.
// Callers must write the milestone when it returns true, as there is no second chance.
bool RunRecorder::First(FirstOf which) {
    if (reached_[which]) return false;
    reached_[which] = true;
    return true;
}

void RunRecorder::Milestone(FirstOf which, const std::string& detail) {
    report_.timeline.push_back({Now(), kFirstNames[which], detail});
}

void RunRecorder::HandleTutorialAdvanced(Tarnwick::Tutorials::Tutorial* tutorial) {
    if (tutorial == nullptr) return;
    // The tutorial has already moved on when this is raised, so the step just completed is the one
    // before the index. With 5 steps, index 3 means Steps()[2] is done, and index 5 means the last
    // one is done and the tutorial with it.
    const int index = tutorial->Index();
    const int count = static_cast<int>(tutorial->Steps().size());
    // An advance past the end (possible once done) completes no step of this run.
    if (index < 1 || index > count) return;
    const Tarnwick::Tutorials::Step* done = tutorial->Steps()[static_cast<std::size_t>(index - 1)].get();
    report_.tutorial.push_back({done != nullptr ? done->name() : std::string(), Now()});
    if (index == count) report_.timeline.push_back({Now(), "tutorial_done", tutorial->name()});
}

void RunRecorder::HandleUnitEntered(eng::SplineFollower* unit) {
    // Spline queues can carry other units too; only those with a sheep component count.
    if (unit == nullptr || !unit->get_component<Tarnwick::Woldkeep::Sheep>()) return;
    ++report_.sheep_queued;
    if (First(kFirstQueued)) Milestone(kFirstQueued, unit->name());
}

void RunRecorder::HandleSheepShorn(Tarnwick::Woldkeep::Sheep* sheep) {
    // A sheep with wool on it handed to a shearer or pulled into a shearing machine; each raises
    // its event once per sheep it takes. One with a bare fleece is let go unshorn and not counted.
    const ResourceHolder* fleece = sheep ? sheep->scene_object().get_component<ResourceHolder>() : nullptr;
    // A sheep without a holder component still counts as shorn; only a holder that is present and
    // empty rules it out. This relies on the event coming while the wool is still on the sheep.
    if (sheep == nullptr || (fleece != nullptr && fleece->CurrentResources().IsEmpty())) return;
    ++report_.sheep_sheared;
    if (First(kFirstSheared)) Milestone(kFirstSheared, sheep->name());
}

void RunRecorder::HandleColourUnlocked(Tarnwick::Woldkeep::SheepTag colour) {
    const auto i = static_cast<std::size_t>(colour);
    // A colour beyond the report's names is written as its number, so the lookup stays within the
    // array.
    report_.timeline.push_back(
        {Now(), "colour_unlocked", i < RunReport::colours.size() ? RunReport::colours[i] : std::to_string(i)});
}

void RunRecorder::HandleCustomerServed(eng::SceneObject* customer) {
    ++report_.customers_served;
    if (First(kFirstCustomer)) Milestone(kFirstCustomer, customer ? customer->name() : std::string("a customer"));
}

void RunRecorder::HandleTileBought(Tarnwick::ForgewellFramework::Tile* tile) {
    ++report_.tiles_bought;
    const std::string detail = tile ? tile->name() : std::string("a tile");
    // The first tile gives two timeline entries: this one, written for every tile, and the
    // milestone below.
    report_.timeline.push_back({Now(), "tile_bought", detail});
    if (First(kFirstTile)) Milestone(kFirstTile, detail);
}

// The event carries a level but no machine, so the upgrade's name is looked up among the machines
// in the scene. The last one with a speed upgrade gives the name, and the fallback is used when
// there is none. The same name must be used throughout, as the report counts by it.
void RunRecorder::HandleMachineUpgraded(int level) {
    std::string kind = "MachineSpeed";
    std::vector<Tarnwick::Woldkeep::SheepMachine*> machines;
    eng::World::current().find_all(machines);
    for (auto* m : machines)
        if (auto* converter = m->woolConverter.get())
            if (auto* variation = converter->Data())
                if (auto* asset = variation->ConversionSpeedMultiplier.Upgrade()) kind = asset->name();
    report_.CountUpgrade(kind, 1);
    const std::string detail = "shearing machine speed level " + std::to_string(level);
    report_.timeline.push_back({Now(), "upgrade_bought", detail});
    if (First(kFirstUpgrade)) Milestone(kFirstUpgrade, detail);
}

void RunRecorder::HandleCoins(int oldValue, int newValue) {
    // Splits changes by direction: 100 to 130 earns 30, then 130 to 80 spends 50 and leaves a
    // balance of 80. An unchanged value adds 0 to the spending.
    if (newValue > oldValue) {
        report_.coins_earned += newValue - oldValue;
        if (First(kFirstCoins)) Milestone(kFirstCoins, std::to_string(newValue - oldValue) + " coins");
    } else {
        report_.coins_spent += oldValue - newValue;
    }
    report_.coins_balance = newValue;
}

void RunRecorder::HandleWoolAdded(const ResourcePack& added, bool byMachine) {
    // One index runs through three lists: woolKinds_, the report's colours and the milestones from
    // kFirstWhite on. Their order must agree; index 2 is purple in each.
    for (int i = 0; i < 3; ++i) {
        const auto& kind = woolKinds_[static_cast<std::size_t>(i)];
        if (!kind) continue;
        const int n = added.GetResourceCount(kind);
        // A pack may hold none of this kind, and such a pack must not set off the colour's
        // milestone.
        if (n <= 0) continue;
        report_.wool_produced[static_cast<std::size_t>(i)] += n;
        // Machine wool is a part of the wool produced above, not an amount to add to it.
        if (byMachine) report_.machine_wool += n;
        const auto which = static_cast<FirstOf>(kFirstWhite + i);
        if (First(which)) Milestone(which, std::to_string(n) + " " + RunReport::colours[static_cast<std::size_t>(i)]);
    }
}

}  // namespace app
