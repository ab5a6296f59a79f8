/*
 * Runs tweens from a pool of reusable records and resolves the handles that point into it. `start`
 * fills a record and queues its slot and generation in `active_`; `library_update` walks that
 * queue, writes the poses and releases finished records before their completions run. A release
 * raises the record's generation, which makes old handles and queue entries stale at once, while
 * the queue itself is compacted at the end of an update. Handles find their system through the
 * current world and a serial number.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/platform/log.h"

namespace eng::tween {
namespace {

// Serial numbers tell the systems of successive worlds apart, so a handle kept across worlds
// never reaches a new world's tween.
std::uint32_t g_next_serial = 1;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Runs on the first advance, not in `start`, so the tween begins wherever the target is by then.
// It must read the same property and space that `write` sets.
void take_start(TweenState& s, const Transform& t) {
    const bool world = s.space == TweenSpace::world;
    if (s.kind == TweenKind::rotate)
        s.start_rotation = world ? t.rotation() : t.local_rotation();
    else
        s.start = world ? t.position() : t.local_position();
}

void write(const TweenState& s, const TweenSample& v, Transform& t) {
    const bool world = s.space == TweenSpace::world;
    if (s.kind == TweenKind::rotate) {
        if (world)
            t.set_rotation(v.rotation);
        else
            t.set_local_rotation(v.rotation);
    } else if (world) {
        t.set_position(v.position);
    } else {
        t.set_local_position(v.position);
    }
}

}  // namespace

// One slot of the pool. `generation` carries over from one tween to the next in the slot, and a
// handle matches only while the record is live and the generations agree.
struct TweenSystem::Record {
    TweenState state;
    Ref<SceneObject> target;
    eng::InlineCallback on_complete;  // captures in place: coin hops complete in steady frames
    std::uint32_t generation = 1;
    bool live = false;
    bool started = false;
};

// Serials count up from 1, leaving 0 to handles that name no tween.
TweenSystem::TweenSystem() : serial_(g_next_serial++) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::reserve(std::size_t count) {
    records_.reserve(count);
    free_.reserve(count);
    active_.reserve(count);
}

Tween TweenSystem::start(SceneObject& target, const TweenState& settings) {
    const bool rotation = settings.kind == TweenKind::rotate;
    // Checked before a slot is taken, so a refusal leaves the pool as it was. Only the end value
    // that the kind uses is looked at.
    const bool ok = std::isfinite(settings.duration) && std::isfinite(settings.jump_power) &&
                    (rotation ? finite(settings.end_rotation) : finite(settings.end));
    if (!ok) {
        log::error("[Tween] " + std::string(tween_kind_name(settings.kind)) + " of '" + target.name() +
                   "' refused: its end value, jump power or duration is not a finite number");
        return {};
    }
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        // Keep room to release every record without growing the free list inside an update.
        free_.reserve(records_.capacity());
    }
    // Bound after the pool has grown, because `emplace_back` may move the records.
    Record& r = records_[slot];
    r.state = settings;
    r.state.duration = std::max(settings.duration, 0.0f);
    r.state.elapsed = 0.0f;
    // The last sample writes this value straight to the target, so it is brought to unit length
    // here.
    if (rotation) r.state.end_rotation = glm::normalize(settings.end_rotation);
    r.target = Ref<SceneObject>(target);
    r.on_complete = nullptr;
    r.live = true;
    r.started = false;
    active_.push_back({slot, r.generation});
    ++active_count_;
    return Tween(serial_, slot, r.generation);
}

// The slot must be live: a second release would list it as free twice and let two tweens share one
// record. The entry in `active_` stays behind until the next compaction.
void TweenSystem::release(std::uint32_t slot) {
    Record& r = records_[slot];
    r.live = false;
    // A handle holding generation 1 no longer matches once the record is at 2, even when the slot
    // is in use again.
    ++r.generation;
    r.target.reset();
    r.on_complete = nullptr;
    free_.push_back(slot);
    --active_count_;
}

void TweenSystem::library_update(float dt) {
    // Fixing the count leaves tweens started by a completion for the next update. Since such a
    // start can reallocate `active_`, entries are read by index and copied.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry e = active_[i];
        Record* r = &records_[e.slot];
        // Skips tweens killed since they were queued. The generation covers a slot that has
        // already been reused, whose new tween has an entry of its own.
        if (!r->live || r->generation != e.generation) continue;
        SceneObject* target = r->target.get();
        if (target == nullptr || target->is_pending_destroy()) {
            release(e.slot);
            continue;
        }
        Transform& t = target->transform();
        if (!r->started) {
            take_start(r->state, t);
            r->started = true;
        }
        const TweenSample v = r->state.advance(dt);
        write(r->state, v, t);
        if (!v.done) continue;
        // The completion may start tweens (growing `records_`), so nothing of the record is used
        // after it runs.
        eng::InlineCallback done = std::move(r->on_complete);
        // Released before the call, so within its own completion the tween already counts as ended
        // and its slot can serve a tween started there.
        release(e.slot);
        if (done) done();
    }
    // Erasing inside the loop would shift entries still to be visited; done here, it keeps the
    // rest in start order.
    std::erase_if(active_, [this](const Entry& e) {
        const Record& r = records_[e.slot];
        return !r.live || r.generation != e.generation;
    });
}

TweenSystem* TweenSystem::owner_of(const Tween& tween) {
    if (tween.system_ == 0) return nullptr;
    World* world = World::current_or_null();
    TweenSystem* s = world ? world->find_system<TweenSystem>() : nullptr;
    return s && s->serial_ == tween.system_ ? s : nullptr;
}

// Ignores the handle's serial, so the caller must first establish that the tween belongs to this
// system. The pointer holds only until the pool grows.
TweenSystem::Record* TweenSystem::find(const Tween& tween) {
    if (tween.slot_ >= records_.size()) return nullptr;
    Record& r = records_[tween.slot_];
    return r.live && r.generation == tween.generation_ ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::find(const Tween& tween) const {
    return const_cast<TweenSystem*>(this)->find(tween);
}

const TweenState* TweenSystem::state(const Tween& tween) const {
    if (tween.system_ != serial_) return nullptr;
    const Record* r = find(tween);
    return r ? &r->state : nullptr;
}

// ---- the handle ------------------------------------------------------------------------------

Tween& Tween::set_ease(EaseKind kind) {
    if (TweenSystem* s = TweenSystem::owner_of(*this))
        if (auto* r = s->find(*this)) {
            r->state.ease.kind = kind;
            // Drops the old keys but keeps their storage for a later curve.
            r->state.ease.curve.keys.clear();
        }
    return *this;
}

// Elapsed time is untouched, so a change in mid-flight can make the pose jump: halfway along,
// `out_quad` gives 0.75 but `in_quad` 0.25.
Tween& Tween::set_ease(const Ease& ease) {
    if (TweenSystem* s = TweenSystem::owner_of(*this))
        if (auto* r = s->find(*this)) r->state.ease = ease;
    return *this;
}

Tween& Tween::set_ease(const AnimationCurve& curve) {
    if (TweenSystem* s = TweenSystem::owner_of(*this))
        if (auto* r = s->find(*this)) {
            r->state.ease.kind = EaseKind::curve;
            r->state.ease.curve = curve;
        }
    return *this;
}

Tween& Tween::on_complete(eng::InlineCallback callback) {
    if (TweenSystem* s = TweenSystem::owner_of(*this))
        if (auto* r = s->find(*this)) r->on_complete = std::move(callback);
    return *this;
}

bool Tween::is_active() const {
    TweenSystem* s = TweenSystem::owner_of(*this);
    return s && s->find(*this) != nullptr;
}

// Also works from a completion during an update: the loop then skips the killed tween's entry if
// it has not reached it yet.
void Tween::kill() {
    if (TweenSystem* s = TweenSystem::owner_of(*this))
        if (s->find(*this)) s->release(slot_);
}

}  // namespace eng::tween
