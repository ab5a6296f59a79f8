/*
 * Leads sheep through shearing. The trigger queues a sheep in `nextSheep`, `on_frame` pairs it
 * with a free shearer, and a tween brings it there; the shearer's events then deliver the wool and
 * send the sheep out, ending in `LetGo`. `inHand_` covers the sheep from entry to `LetGo`. A
 * shearer moves between `availableShearers` and `busyShearers_`, and its events are listened to
 * only while it is busy. Callbacks hold weak references and test them, because sheep, shearer or
 * group may be destroyed on the way.
 */
#include "game/shearing_group.h"

#include <algorithm>
#include <cctype>

#include <glm/geometric.hpp>

#include "economy/currency.h"
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/bound_event_codec.h"
#include "engine/data/field_codec.h"
#include "engine/data/fields.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/tween/tween.h"
#include "foundation/generic_coroutines.h"
#include "foundation/object_pool_old.h"
#include "foundation/tarn_extensions.h"
#include "game/shearer.h"
#include "game/sheep.h"
#include "game/sheep_states.h"
#include "game/sheep_manager.h"
#include "game/wool_color_manager.h"
#include "resources/resource_holder.h"
#include "resources/stack.h"
#include "resources/trigger_event_sender.h"
#include "game/ref_list.h"
#include "upgrades/upgrade.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::ResourceHolder;
using ForgewellFramework::TriggerEventSender;

namespace {

void SetActiveOf(ResourceHolder* holder, bool active) {
    if (holder != nullptr) holder->scene_object().set_active(active);
}

}  // namespace

// Set-up.

void ShearingGroup::on_create() {
    WoolColorManager::OnColorUnlocked.add(this, &ShearingGroup::OnColorUnlocked);
    if (TriggerEventSender* trigger = sheepTrigger.get()) {
        trigger->OnEnter.add(this, &ShearingGroup::OnSheepEnterTrigger);
        // Kept apart from the authored reference so that `on_destroy` detaches from the very
        // object that was subscribed to.
        subscribedTrigger_ = trigger;
    } else {
        eng::log::error("[ShearingGroup] '" + name() + "': no sheepTrigger set; no sheep can enter.");
    }
    if (Upgrades::Upgrade* u = upgrade.get()) {
        u->OnUpdateLevel.add(this, &ShearingGroup::OnUpgradeLevel);
        subscribedUpgrade_ = u;
    } else {
        eng::log::error("[ShearingGroup] '" + name() + "': no upgrade set; only the first shearer works.");
    }
    if (!sheepExitPosition)
        eng::log::error("[ShearingGroup] '" + name() + "': no sheepExitPosition set; shorn sheep leave from where they stand.");
}

void ShearingGroup::on_start() {
    // On start, shearers authored as active have not joined the available list yet; passing true
    // lets them in.
    SetShearersActive(true);
    // Only black and purple are ever hidden; the white holder is left as authored.
    if (!WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Black)) SetActiveOf(blackWoolHolder.get(), false);
    if (!WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Purple)) SetActiveOf(purpleWoolHolder.get(), false);
}

void ShearingGroup::on_destroy() {
    WoolColorManager::OnColorUnlocked.remove(this, &ShearingGroup::OnColorUnlocked);
    if (TriggerEventSender* trigger = subscribedTrigger_.get())
        trigger->OnEnter.remove(this, &ShearingGroup::OnSheepEnterTrigger);
    if (Upgrades::Upgrade* u = subscribedUpgrade_.get()) u->OnUpdateLevel.remove(this, &ShearingGroup::OnUpgradeLevel);
    // Only busy shearers carry this group's handlers, so the available ones need no clean-up. The
    // wool handler may already be gone, as `OnWoolCreated` removes it on its first call.
    for (const eng::Ref<Shearer>& s : busyShearers_) {
        if (Shearer* shearer = s.get()) {
            shearer->OnWoolCreated.remove(this, &ShearingGroup::OnWoolCreated);
            shearer->OnShearingEnded.remove(this, &ShearingGroup::OnShearingEnded);
        }
    }
    subscribedTrigger_.reset();
    subscribedUpgrade_.reset();
    busyShearers_.clear();
}

void ShearingGroup::OnColorUnlocked(SheepTag tag) {
    if (tag == SheepTag::Purple) SetActiveOf(purpleWoolHolder.get(), true);
    if (tag == SheepTag::Black) SetActiveOf(blackWoolHolder.get(), true);
}

// Shearers at work.

void ShearingGroup::SetShearersActive(bool isOnStart) {
    const int level = upgrade ? upgrade->Level() : 0;
    for (std::size_t i = 0; i < shearers.size(); ++i) {
        Shearer* shearer = shearers[i].get();
        if (shearer == nullptr) continue;
        // Level 0 employs the shearer at index 0, level 2 those at indices 0 to 2. Without an
        // upgrade the level counts as 0.
        const bool working = static_cast<int>(i) <= level;
        eng::SceneObject& obj = shearer->scene_object();
        // A shearer already at work is available or busy; only a newly hired one joins.
        if (working && !Contains(availableShearers, shearer) && (isOnStart || !obj.active_self()))
            availableShearers.emplace_back(shearer);
        // One sent home takes no further sheep.
        if (!working) EraseAll(availableShearers, shearer);
        // Must come after the tests above: they read `active_self()` as it was before this change
        // to tell a newly hired shearer from one already at work.
        obj.set_active(working);
    }
}

void ShearingGroup::OnUpgradeLevel(int /*oldLevel*/, int newLevel) {
    // The level is read from the upgrade itself and `newLevel` is only logged, so the upgrade must
    // already hold its new level when it raises this event.
    SetShearersActive(false);
    eng::log::info("Shearers upgraded. Level " + std::to_string(newLevel));
}

// Intake and assignment.

bool ShearingGroup::InHand(const Sheep& sheep) const { return Contains(inHand_, &sheep); }

void ShearingGroup::OnSheepEnterTrigger(eng::Collider& other) {
    Sheep* sheep = other.get_component<Sheep>();
    // A sheep already in the group's hands (waiting, shorn or leaving) is not taken twice.
    if (sheep == nullptr || InHand(*sheep)) return;
    // `LetGo` ends this state with `ExitNavMeshFreeState` when the group is done with the sheep;
    // until then the group's tweens move it.
    sheep->ChangeState(sheep->navMeshFreeState.get());
    nextSheep.emplace_back(sheep);
    inHand_.emplace_back(sheep);
}

void ShearingGroup::on_frame() {
    // The front entries are dereferenced below without a test, so dead handles must be out of the
    // lists first.
    TarnIListExtensions::Sanitize(nextSheep);
    TarnIListExtensions::Sanitize(inHand_);
    TarnIListExtensions::Sanitize(availableShearers);
    // Runs before the test for free shearers, so one released here can take a sheep in the same
    // frame.
    ReleaseShearersOfLostSheep();
    if (availableShearers.empty() || nextSheep.empty()) return;
    // Sheep are served in order of arrival, one per frame. The sheep leaves the queue here, while
    // the shearer leaves its list in `StartShearing`, and only if there is something to shear.
    Sheep* sheep = nextSheep.front().get();
    nextSheep.erase(nextSheep.begin());
    StartShearing(*sheep, *availableShearers.front());
}

// A sheep destroyed in the shearer's hands would keep the shearer busy for good.
void ShearingGroup::ReleaseShearersOfLostSheep() {
    // Goes backwards because both branches remove the current entry, which shifts the ones after
    // it but not those still to be visited.
    for (std::size_t i = busyShearers_.size(); i-- > 0;) {
        Shearer* shearer = busyShearers_[i].get();
        if (shearer == nullptr) {
            busyShearers_.erase(busyShearers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!shearer->SheepBeingSheared) {
            ReleaseShearer(*shearer);
        }
    }
}

void ShearingGroup::ReleaseShearer(Shearer& shearer) {
    // Removes both handlers whichever of the events has fired, since a lost sheep can free the
    // shearer at any stage. A handler left behind would be added a second time at the next
    // assignment.
    shearer.OnWoolCreated.remove(this, &ShearingGroup::OnWoolCreated);
    shearer.OnShearingEnded.remove(this, &ShearingGroup::OnShearingEnded);
    shearer.SheepBeingSheared.reset();
    EraseAll(busyShearers_, &shearer);
    // A shearer sent home during its work stays off the list; `SetShearersActive` adds it again
    // when it is rehired.
    if (!Contains(availableShearers, &shearer) && shearer.scene_object().active_self())
        availableShearers.emplace_back(&shearer);
}

void ShearingGroup::StartShearing(Sheep& sheep, Shearer& shearer) {
    OnSheepEnteredShearingArea.raise(&sheep);
    const ResourceHolder* fleece = sheep.scene_object().get_component<ResourceHolder>();
    if (fleece == nullptr)
        eng::log::warning("[ShearingGroup] sheep '" + sheep.name() + "' has no fleece (ResourceHolder); it is shorn as if full.");
    // A sheep with an empty fleece goes straight to the exit. Passing no shearer leaves this one
    // on the available list for the next sheep, whereas a sheep without any fleece component
    // carries on and is shorn.
    if (fleece != nullptr && fleece->CurrentResources().IsEmpty()) {
        EndShearing(&sheep, nullptr);
        return;
    }
    EraseAll(availableShearers, &shearer);
    // A busy shearer must have a live sheep: `ReleaseShearersOfLostSheep` frees any that has none
    // on the next frame.
    shearer.SheepBeingSheared = &sheep;
    busyShearers_.emplace_back(&shearer);
    shearer.OnShearingEnded.add(this, &ShearingGroup::OnShearingEnded);
    shearer.OnWoolCreated.add(this, &ShearingGroup::OnWoolCreated);

    // Without a shearing position the goal is where the sheep stands. The tween then covers no
    // distance but still leads on to `OnSheepReachedShearer`.
    const glm::vec3 goal = shearer.ShearingPosition ? shearer.ShearingPosition->transform().position()
                                                    : sheep.transform().position();
    const float distance = glm::distance(goal, sheep.transform().position());
    // Gives every sheep the same speed: a distance of 6 at speed 3 takes 2 seconds. A speed of
    // zero or less gives a duration of 0 instead of a division by zero.
    const float duration = moveToShearerSpeed > 0 ? distance / moveToShearerSpeed : 0.0f;
    eng::tween::move(sheep.scene_object(), goal, duration)
        .on_complete([self = eng::Ref<ShearingGroup>(this), s = eng::Ref<Sheep>(&sheep), sh = eng::Ref<Shearer>(&shearer)] {
            if (ShearingGroup* group = self.get()) group->OnSheepReachedShearer(s, sh);
        });
}

void ShearingGroup::OnSheepReachedShearer(eng::Ref<Sheep> sheep, eng::Ref<Shearer> shearer) {
    // If the sheep is gone, nothing is started here; the next `on_frame` finds the shearer without
    // a sheep and releases it.
    if (!sheep || !shearer) return;
    // Stored on the shearer because `OnWoolCreated` receives only the shearer, and the sheep may
    // no longer exist by then.
    shearer->TypeOfWoolBeingCreated = sheep->SheepTag();
    if (eng::anim::Animator* a = shearer->Animator.get()) a->set_trigger(TriggerOf(sheep->SheepTag()));
    // After the pause the sheep is put at the hidden spot, if one is set; `EndShearing` brings it
    // back to the shearing position. `OnShearerBeganWorking` is raised even without a hidden spot,
    // but not if the sheep is gone.
    start_routine(Utils::GenericCoroutines::DoAfterRealTimeCoroutine(0.05f, [this, sheep] {
        Sheep* s = sheep.get();
        if (s == nullptr) return;
        if (const eng::SceneObject* hidden = sheepHiddenPosition.get())
            s->transform().set_position(hidden->transform().position());
        OnShearerBeganWorking.raise();
    }));
}

std::string ShearingGroup::TriggerOf(SheepTag tag) {
    std::string name;
    // A value labelled "Black" gives "blacksheep", and a value 7 without a label would give
    // "7sheep". The animator's trigger names must match this form, so renaming a label of the enum
    // changes the trigger that is set.
    for (const auto& [label, value] : eng::enum_names<SheepTag>())
        if (value == static_cast<int>(tag)) name = label;
    if (name.empty()) name = std::to_string(static_cast<int>(tag));
    // The `unsigned char` parameter is needed because `std::tolower` is undefined for negative
    // values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name + "sheep";
}

// Wool.

ShearingGroup::WoolSlot ShearingGroup::SlotOf(SheepTag tag) const {
    // Gathers what belongs to one colour. A new colour needs its own case; a tag without one gets
    // an empty slot, which `OnWoolCreated` reports before dropping the wool.
    switch (tag) {
        case SheepTag::White: return {whiteWoolCurrency.get(), whiteWoolHolder.get(), whiteWoolStack.get(), "WoolPrefab"};
        case SheepTag::Black: return {blackWoolCurrency.get(), blackWoolHolder.get(), blackWoolStack.get(), "WoolBlackPrefab"};
        case SheepTag::Purple:
            return {purpleWoolCurrency.get(), purpleWoolHolder.get(), purpleWoolStack.get(), "WoolPurplePrefab"};
    }
    return {};
}

void ShearingGroup::OnWoolCreated(Shearer* shearer) {
    if (shearer == nullptr) return;
    // Only the first wool event of a shearing counts.
    shearer->OnWoolCreated.remove(this, &ShearingGroup::OnWoolCreated);
    const SheepTag tag = shearer->TypeOfWoolBeingCreated;
    const WoolSlot slot = SlotOf(tag);
    // The holder and currency are required, while a missing stack only costs the flight, as
    // handled below.
    if (slot.holder == nullptr || slot.currency == nullptr) {
        eng::log::error("[ShearingGroup] '" + name() + "': no wool holder or currency for " + TriggerOf(tag) +
                        "; the wool of this shearing is not kept.");
        return;
    }
    eng::Ref<Bank::Currency> currency(slot.currency);
    eng::Ref<ResourceHolder> holder(slot.holder);
    const glm::vec3 from = shearer->WoolPosition ? shearer->WoolPosition->transform().position()
                                                 : shearer->transform().position();
    eng::SceneObject* wool = slot.stack ? ObjectPool_Old::GetObject(slot.poolName, from) : nullptr;
    if (wool == nullptr) {
        // Without its flight the unit still reaches the holder.
        if (slot.stack == nullptr)
            eng::log::warning("[ShearingGroup] '" + name() + "': no stack for " + TriggerOf(tag) + "; the wool is added without its flight.");
        // With no stack, or no object from the pool, the unit is added at once instead of on
        // landing.
        holder->AddResource(currency, true);
        return;
    }
    eng::tween::Tween jump = eng::tween::jump(*wool, slot.stack->NextPosition(), 5.0f, 0.5f);
    // A curve without keys leaves the tween's own easing in place.
    if (!jumpCurve.keys.empty()) jump.set_ease(jumpCurve);
    // The unit is counted when the wool lands, not when it is created. The callback does not use
    // the group, so landing still credits the holder after the group is destroyed. The wool object
    // is switched off rather than destroyed, since it came from a pool.
    jump.on_complete([w = eng::Ref<eng::SceneObject>(wool), holder, currency] {
        if (eng::SceneObject* o = w.get()) o->set_active(false);
        if (ResourceHolder* h = holder.get()) h->AddResource(currency, true);
    });
}

// Releasing the sheep.

void ShearingGroup::OnShearingEnded(Shearer* shearer) {
    if (shearer == nullptr) return;
    // Detached first, so a repeated end event from the animation cannot send the same sheep out
    // twice.
    shearer->OnShearingEnded.remove(this, &ShearingGroup::OnShearingEnded);
    EndShearing(shearer->SheepBeingSheared.get(), shearer);
}

void ShearingGroup::EndShearing(Sheep* sheep, Shearer* shearer) {
    // With no sheep there is nothing to lead out, but the shearer must still be freed.
    if (sheep == nullptr) {
        if (shearer != nullptr) ReleaseShearer(*shearer);
        return;
    }
    // Brings the sheep back from the hidden spot, so that its walk out starts beside the shearer.
    // It is skipped for a sheep with an empty fleece, which was never hidden.
    if (shearer != nullptr && shearer->ShearingPosition)
        sheep->transform().set_position(shearer->ShearingPosition->transform().position());
    const glm::vec3 exit = sheepExitPosition ? sheepExitPosition->transform().position() : sheep->transform().position();
    eng::Ref<Sheep> s(sheep);
    eng::Ref<Shearer> sh(shearer);
    // Tweens belong to the sheep: the group may be gone when they end.
    eng::Ref<ShearingGroup> self(this);
    // The shearer stays busy until this first leg ends, so the next sheep is not assigned to it
    // while the last one is still walking to the exit.
    MoveAndRotateTo(sheep->scene_object(), exit, moveToShearerSpeed, eng::tween::EaseKind::linear, [self, s, sh] {
        ShearingGroup* group = self.get();
        if (group == nullptr) return;
        group->onSheepLeave.invoke();
        // Comes before the test of the sheep, so the shearer is freed even if the sheep no longer
        // exists.
        if (Shearer* released = sh.get()) group->ReleaseShearer(*released);
        if (!s) return;
        // The second leg is optional. With or without it the path ends in `LetGo`, the only place
        // that takes a living sheep out of `inHand_`.
        if (const eng::SceneObject* away = group->sheepAwayPosition.get()) {
            group->MoveAndRotateTo(s->scene_object(), away->transform().position(), group->moveToShearerSpeed,
                                   eng::tween::EaseKind::linear, [self, s] {
                                       if (ShearingGroup* g = self.get()) g->LetGo(s);
                                   });
        } else {
            group->LetGo(s);
        }
    });
}

void ShearingGroup::LetGo(eng::Ref<Sheep> sheep) {
    Sheep* s = sheep.get();
    if (s == nullptr) return;
    // From here on the trigger may take the sheep again, so its next visit is treated as a new
    // one.
    EraseAll(inHand_, s);
    s->ExitNavMeshFreeState();
    SheepManager::MoveSheepToTheCenterOfTheField(s);
}

void ShearingGroup::MoveAndRotateTo(eng::SceneObject& obj, const glm::vec3& target, float speed,
                                    eng::tween::EaseKind ease, std::function<void()> then) {
    const glm::vec3 delta = target - obj.transform().position();
    const float distance = glm::length(delta);
    // A distance near zero has no direction to look along, so the sheep keeps its rotation.
    if (distance > 1e-5f) eng::tween::rotate(obj, eng::mathf::look_rotation(delta), rotationTime);
    // Shifts the end point at random on the ground plane, leaving the height alone, so that sheep
    // sent to the same target do not all stop on one spot.
    const glm::vec2 spread = eng::random::inside_unit_circle();
    // Uses the distance to the unshifted target: 10 units at speed 2 take 5 seconds, even if the
    // shift makes the real path a little longer or shorter.
    const float duration = speed > 0 ? distance / speed : 0.0f;
    eng::tween::move(obj, target + glm::vec3(spread.x, 0.0f, spread.y), duration).set_ease(ease).on_complete(std::move(then));
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::ShearingGroup;
WK_COMPONENT(ShearingGroup, "Tarnwick.Woldkeep.ShearingGroup") {
    f.field("moveToShearerSpeed", &ShearingGroup::moveToShearerSpeed);
    f.field("rotationTime", &ShearingGroup::rotationTime);
    f.field("jumpCurve", &ShearingGroup::jumpCurve);
    f.field("shearers", &ShearingGroup::shearers);
    f.field("upgrade", &ShearingGroup::upgrade);
    f.field("sheepHiddenPosition", &ShearingGroup::sheepHiddenPosition);
    f.field("sheepExitPosition", &ShearingGroup::sheepExitPosition);
    f.field("sheepAwayPosition", &ShearingGroup::sheepAwayPosition);
    f.field("sheepTrigger", &ShearingGroup::sheepTrigger);
    // Each colour has a currency, a holder and a stack, which `SlotOf` reads together; a currency
    // from another colour would be credited to this colour's holder.
    f.field("whiteWoolCurrency", &ShearingGroup::whiteWoolCurrency);
    f.field("whiteWoolHolder", &ShearingGroup::whiteWoolHolder);
    f.field("whiteWoolStack", &ShearingGroup::whiteWoolStack);
    f.field("blackWoolCurrency", &ShearingGroup::blackWoolCurrency);
    f.field("blackWoolHolder", &ShearingGroup::blackWoolHolder);
    f.field("blackWoolStack", &ShearingGroup::blackWoolStack);
    f.field("purpleWoolCurrency", &ShearingGroup::purpleWoolCurrency);
    f.field("purpleWoolHolder", &ShearingGroup::purpleWoolHolder);
    f.field("purpleWoolStack", &ShearingGroup::purpleWoolStack);
    f.field("onSheepLeave", &ShearingGroup::onSheepLeave);
}
