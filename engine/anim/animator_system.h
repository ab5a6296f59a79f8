#pragma once
/// Advances every enabled animator once per frame, in the library update, on game time.
#include <cstddef>

#include "engine/core/world.h"
#include "engine/spline/update_list.h"

namespace eng::anim {

class Animator;

/// The animators of one world, in the order they were enabled. Animators join on enable and
/// leave on disable; one enabled during an update plays from the next one.
class AnimatorSystem final : public System {
public:
    /// Adds an animator (from its on_enable).
    void add(Animator& animator) { animators_.add(animator); }
    /// Removes an animator (from its on_disable); safe during an update.
    void remove(Animator& animator) { animators_.remove(animator); }
    /// Number of enabled animators.
    std::size_t size() const { return animators_.size(); }

    /// Advances every animator by `dt` seconds of game time.
    void library_update(float dt) override;

private:
    detail::UpdateList<Animator> animators_;
};

}  // namespace eng::anim
