/*
 * Moves units along a spline into a line of waiting places and lets the front one go at the end.
 * Each frame drops destroyed units, tries at most one candidate for admission, then plays or
 * pauses each admitted unit according to its index in `unitsInQueue`. A unit that reaches the end
 * is detached but stays in that list, so those behind keep their places until a routine sees it
 * far enough away and forgets it. Erasing it lowers the index of the units behind, and that alone
 * makes them advance.
 */
#include "game/spline_queue.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/data/fields.h"
#include "engine/math/mathf.h"
#include "engine/platform/log.h"
#include "engine/render/shape_renderer.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "foundation/generic_coroutines.h"

namespace Tarnwick::Woldkeep {

using eng::SplineFollower;
using Utils::GenericCoroutines;

namespace {

template <class List>
auto find_unit(List& list, const SplineFollower* unit) {
    return std::find_if(list.begin(), list.end(), [unit](const auto& r) { return r.get() == unit; });
}

template <class List>
void erase_unit(List& list, const SplineFollower* unit) {
    if (auto it = find_unit(list, unit); it != list.end()) list.erase(it);
}

}  // namespace

eng::render::ShapeRenderer* SplineQueue::Bounds() const { return boundsToDetectSheep.get(); }

void SplineQueue::on_start() {
    start_routine(GenericCoroutines::DoAfterTimeCoroutine(0.05f, [this] { Initialize(); }));
}

void SplineQueue::on_disable() { stop_all_routines(); }

// Slots divide the whole length evenly, so their spacing is at least `distanceBetweenUnits`. A
// length of 10 with 1.5 between units gives floor(6.67) = 6 slots about 1.67 apart: slot 0 at 10,
// slot 5 at about 1.67. A length of about 0 leaves `initialized` false, so a later call can still
// compute them.
void SplineQueue::Initialize() {
    eng::SplinePath* path = spline.get();
    if (initialized || path == nullptr) return;
    const float length = path->length();
    if (eng::mathf::approximately(length, 0.0f)) return;
    initialized = true;
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(distanceBetweenUnits > 0)) {
        eng::log::error("[Spline Queue] '" + name() + "': distanceBetweenUnits must be positive; the queue has no slots.");
        capacity = 0;
    } else {
        capacity = static_cast<int>(std::floor(length / distanceBetweenUnits));
    }
    positions.assign(static_cast<std::size_t>(std::max(capacity, 0)), 0.0f);
    for (int i = 0; i < capacity; ++i)
        positions[static_cast<std::size_t>(i)] = length / static_cast<float>(capacity) * static_cast<float>(capacity - i);
}

void SplineQueue::on_frame() {
    // Comes first because the code below dereferences the entries of `unitsInQueue` without a null
    // check.
    DropDestroyedUnits();
    if (allUnits.empty()) return;

    const std::size_t admitted = unitsInQueue.size();
    bool admit = admitted == 0;
    if (!admit && static_cast<int>(admitted) < capacity) {
        const SplineFollower* last = unitsInQueue.back().get();
        // The newest unit must have cleared the entrance before another is placed at 0. One that
        // has already left the spline has no position there to wait for.
        admit = !last->has_spline() || last->position() > distanceBetweenUnits;
    }
    if (admit) {
        // Candidates are tried in turn: the one tried goes to the back of the list.
        eng::Ref<SplineFollower> unit = allUnits.front();
        allUnits.erase(allUnits.begin());
        allUnits.push_back(unit);
        // Does nothing for a unit already admitted, so such a turn just uses up a frame. With A
        // and B admitted and D added behind them, A and B are passed over and D gets the third
        // try.
        PositionInQueue(unit.get(), 0.0f);
    }

    for (std::size_t i = 0; i < unitsInQueue.size(); ++i) {
        SplineFollower* unit = unitsInQueue[i].get();
        if (!unit->has_spline()) continue;  // departed: no longer on the spline
        // The slot follows from the index, so a departed unit ahead still counts. A unit without a
        // slot, as before Initialize has run, is held at the start of the spline.
        const float hold = i < positions.size() ? positions[i] : 0.0f;
        if (unit->position() >= hold)
            unit->pause();
        else
            unit->play();
    }
}

void SplineQueue::AddUnit(eng::SceneObject* transform) {
    SplineFollower* unit = transform ? transform->get_component<SplineFollower>() : nullptr;
    if (unit == nullptr) {
        eng::log::error("[Spline Queue] Object added to queue is does not have a SplineController. (" +
                        (transform ? transform->name() : std::string("null")) + ")");
        return;
    }
    AddUnit(unit);
}

void SplineQueue::AddUnit(SplineFollower* unit) {
    if (unit == nullptr || find_unit(allUnits, unit) != allUnits.end()) return;
    allUnits.emplace_back(unit);
    unit->end_reached().add(this, &SplineQueue::HandleUnitReachedEnd);
}

void SplineQueue::RemoveUnit(SplineFollower* unit) {
    auto it = find_unit(allUnits, unit);
    // The null check matters even after a match, since a null `unit` compares equal to a reference
    // whose object is gone.
    if (unit == nullptr || it == allUnits.end()) return;
    // `unitsInQueue` is left alone: an admitted unit keeps its place there, which TransferTo
    // relies on.
    allUnits.erase(it);
    unit->end_reached().clear();
}

bool SplineQueue::RemoveUnitIfNotInQueue(eng::SceneObject* transform) {
    SplineFollower* unit = transform ? transform->get_component<SplineFollower>() : nullptr;
    if (unit == nullptr || find_unit(allUnits, unit) == allUnits.end() || IsAdmitted(unit)) return false;
    RemoveUnit(unit);
    return true;
}

void SplineQueue::RemoveUnitBindToSpline(eng::SceneObject* transform) {
    if (transform != nullptr) RemoveUnitBindToSpline(transform->get_component<SplineFollower>());
}

void SplineQueue::RemoveUnitBindToSpline(SplineFollower* unit) {
    if (unit == nullptr) return;
    unit->pause();
    // Having no spline is what on_frame takes as departed. The unit stays in both lists, and so
    // keeps its slot, until Forget.
    unit->clear_spline();
    unit->end_reached().clear();
    StartWaitingForDeparture(unit, unit->transform().position());
}

void SplineQueue::HandleUnitReachedEnd(SplineFollower& unit) {
    GenericCoroutines::DoAfterTime(
        0.1f,
        [this, u = eng::Ref<SplineFollower>(&unit)] {
            SplineFollower* follower = u.get();
            if (follower == nullptr) return;
            RemoveUnitBindToSpline(follower);
            // Raised after the detachment, so listeners find the unit without a spline and already
            // recorded as departed.
            OnUnitReachedEnd.raise(follower);
        },
        eng::Ref<eng::Component>(this));
}

// Keeps one record per unit: a repeated departure replaces the point, which makes the routine of
// the earlier one stop at its next check.
void SplineQueue::StartWaitingForDeparture(SplineFollower* unit, glm::vec3 point) {
    auto it = std::find_if(departures_.begin(), departures_.end(), [unit](const Departure& d) { return d.unit.get() == unit; });
    if (it == departures_.end())
        departures_.push_back({eng::Ref<SplineFollower>(unit), point});
    else
        it->point = point;
    if (scene_object().active_in_hierarchy()) start_routine(WaitUntilAway(eng::Ref<SplineFollower>(unit), point));
}

eng::Routine SplineQueue::WaitUntilAway(eng::Ref<SplineFollower> unit, glm::vec3 point) {
    for (;;) {
        SplineFollower* follower = unit.get();
        if (follower == nullptr) co_return;  // destroyed: dropped at the next frame
        // A newer departure of the same unit has its own routine.
        auto it = std::find_if(departures_.begin(), departures_.end(),
                               [follower](const Departure& d) { return d.unit.get() == follower; });
        // The record is also gone once TransferTo has taken it to another queue, which then does
        // the waiting.
        if (it == departures_.end() || it->point != point) co_return;
        // Checked every `cooldownForCheckingLastPosition` seconds: a unit that left at x = 5 still
        // holds its slot at x = 6.9 and frees it at x = 7.
        if (glm::distance(follower->transform().position(), point) >= DepartureDistance) {
            Forget(follower);
            co_return;
        }
        co_await eng::wait_seconds(cooldownForCheckingLastPosition);
    }
}

// Clears the unit from all three lists, after which AddUnit accepts it again as a new candidate.
void SplineQueue::Forget(const SplineFollower* unit) {
    erase_unit(unitsInQueue, unit);
    erase_unit(allUnits, unit);
    std::erase_if(departures_, [unit](const Departure& d) { return d.unit.get() == unit; });
}

void SplineQueue::DropDestroyedUnits() {
    const auto dead = [](const eng::Ref<SplineFollower>& r) { return !r; };
    std::erase_if(allUnits, dead);
    std::erase_if(unitsInQueue, dead);
    std::erase_if(departures_, [](const Departure& d) { return !d.unit; });
}

void SplineQueue::TransferTo(SplineQueue* other) {
    if (other == nullptr || other == this) return;
    DropDestroyedUnits();

    // Departed units keep waiting to be away, now on the other queue (this one is about to stop).
    const std::vector<Departure> departed = std::move(departures_);
    departures_.clear();

    // A copy, because RemoveUnit erases from `allUnits` during the loop.
    const std::vector<eng::Ref<SplineFollower>> units = allUnits;
    for (const auto& ref : units) {
        SplineFollower* unit = ref.get();
        // Must come before AddUnit, since it clears every end listener and would remove the one
        // the other queue adds.
        RemoveUnit(unit);
        if (IsDepartedIn(departed, unit))
            other->allUnits.emplace_back(unit);  // no longer listens for the end of a spline
        else
            other->AddUnit(unit);
    }

    std::vector<eng::Ref<SplineFollower>> moved;
    // Walks backwards so that erasing does not shift the entries still to visit. A, B, C is
    // collected as C, B, A, and the reversed loop below appends A, B, C behind the units `other`
    // already has. No entry event is raised for them.
    for (std::size_t i = unitsInQueue.size(); i-- > 0;) {
        SplineFollower* unit = unitsInQueue[i].get();
        if (!IsDepartedIn(departed, unit)) {
            unit->set_spline(other->spline.get());
            unit->set_speed(moveSpeed);
            unit->pause();
        }
        moved.push_back(unitsInQueue[i]);
        unitsInQueue.erase(unitsInQueue.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) other->unitsInQueue.push_back(*it);

    for (std::size_t i = 0; i < other->unitsInQueue.size(); ++i) {
        SplineFollower* unit = other->unitsInQueue[i].get();
        // Units beyond the last slot keep the position they have. A departed one is not moved,
        // though its index still uses up a slot.
        if (i < other->positions.size() && !IsDepartedIn(departed, unit)) unit->set_position(other->positions[i]);
    }
    for (const Departure& d : departed)
        if (SplineFollower* unit = d.unit.get()) other->StartWaitingForDeparture(unit, d.point);
}

void SplineQueue::PositionInQueue(SplineFollower* unit, float position) {
    if (unit == nullptr || IsAdmitted(unit)) return;
    unit->set_position(position);
    unit->set_spline(spline.get());
    unit->set_speed(moveSpeed);
    unit->play();
    // Added before the events, so that listeners already see the unit as admitted.
    unitsInQueue.emplace_back(unit);
    OnUnitEntered.raise(unit);
    OnAnyUnitEntered.raise(unit);
}

bool SplineQueue::IsAdmitted(const SplineFollower* unit) const {
    return find_unit(unitsInQueue, unit) != unitsInQueue.end();
}

bool SplineQueue::Knows(const eng::SceneObject* transform) const {
    const SplineFollower* unit = transform ? transform->get_component<SplineFollower>() : nullptr;
    // Both lists are searched because RemoveUnit can take a unit out of `allUnits` while it is
    // still admitted.
    return unit != nullptr && (find_unit(allUnits, unit) != allUnits.end() || IsAdmitted(unit));
}

bool SplineQueue::IsDeparted(const SplineFollower* unit) const { return IsDepartedIn(departures_, unit); }

bool SplineQueue::IsDepartedIn(const std::vector<Departure>& list, const SplineFollower* unit) {
    return std::any_of(list.begin(), list.end(), [unit](const Departure& d) { return d.unit.get() == unit; });
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::SplineQueue;
WK_COMPONENT(SplineQueue, "Tarnwick.Woldkeep.SplineQueue") {
    f.field("moveSpeed", &SplineQueue::moveSpeed);
    f.field("distanceBetweenUnits", &SplineQueue::distanceBetweenUnits);
    f.field("cooldownForCheckingLastPosition", &SplineQueue::cooldownForCheckingLastPosition);
    f.field("spline", &SplineQueue::spline);
    f.field("boundsToDetectSheep", &SplineQueue::boundsToDetectSheep);
}
