#pragma once
/// Runs the effects of one world once per frame, in the library update after the other
/// libraries (so particles leave from where tweens, followers and agents put their emitters):
/// simulates every enabled particle system, then raises the `stopped` events and applies the
/// stop actions of the ones that died in this frame, then scrolls every line's pattern.
#include <cstddef>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng::fx {

class LineRenderer;
class ParticleSystem;

class FxSystem final : public System {
public:
    /// The system of the current world, made on first use.
    static FxSystem& current();

    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    void add(LineRenderer& line);
    void remove(LineRenderer& line);

    /// Enabled particle systems and lines, in the order they were enabled.
    const std::vector<ParticleSystem*>& particle_systems() const { return systems_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    /// Live particles over every enabled system.
    std::size_t particle_count() const;

    void library_update(float dt) override;
    int order() const override { return 100; }

private:
    std::vector<ParticleSystem*> systems_;
    std::vector<LineRenderer*> lines_;
    std::vector<Ref<ParticleSystem>> died_;
};

}  // namespace eng::fx
