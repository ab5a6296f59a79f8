#pragma once
/// The tween manager of a world: owns every running tween, advances them once per frame in the
/// library update on game time, writes their targets' poses and runs their completions.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_state.h"

namespace eng::tween {

/// Runs the tweens of one world; obtain it with `World::current().system<TweenSystem>()`.
///
/// One update, for each tween in start order (tweens started during the update wait for the next):
///   - a tween whose target is destroyed (or being destroyed) ends silently, without completion;
///   - on its first advance a tween takes its start from the target's current value;
///   - it advances by the frame's game time and writes its property (world or local position or
///     rotation); a tween on an inactive target runs all the same;
///   - a tween that reaches its end writes exactly the end value, ends, then runs its completion.
/// Tweens of different properties of one target coexist; two on the same property both write it,
/// the later-started one last. Records are pooled: once the pool has grown to the peak number of
/// tweens, starting and advancing tweens allocates nothing (beyond what a completion's captures
/// need).
class TweenSystem final : public System {
public:
    /// An empty pool; the world makes one on first use.
    TweenSystem();
    ~TweenSystem() override;

    /// Starts a tween of `target` as described by `settings`: its kind, space, end values, jump
    /// power, duration (negative counts as 0: the tween ends at its first advance) and ease. Its
    /// start values and `elapsed` are ignored. A non-finite end, power or duration is refused with
    /// an error log and an empty handle.
    Tween start(SceneObject& target, const TweenState& settings);

    /// Number of running tweens.
    std::size_t active_count() const { return active_count_; }
    /// Grows the pool so that `count` concurrent tweens allocate nothing.
    void reserve(std::size_t count);

    /// Advances every tween by `dt` seconds of game time (see above).
    void library_update(float dt) override;

    /// The running tween's state (start values are set once it has advanced), or null.
    const TweenState* state(const Tween& tween) const;

private:
    friend class Tween;
    struct Record;
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    Record* find(const Tween& tween);
    const Record* find(const Tween& tween) const;
    void release(std::uint32_t slot);
    /// The tween system of the current world if `tween` belongs to it.
    static TweenSystem* owner_of(const Tween& tween);

    std::uint32_t serial_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> active_;
    std::size_t active_count_ = 0;
};

}  // namespace eng::tween
