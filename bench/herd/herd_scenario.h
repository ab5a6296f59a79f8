#pragma once
// The herd scenario H(N), built from engine components: a 100 × 100 field with eight box
// obstacles and a pen, N sheep that wander on the navigation mesh and flee from a herder circling
// the field, and the counts that show what work was done.
//
// Sheep: a character body with a sphere (radius 0.4, centre 0.4 above the ground) on the "Sheep"
// layer, a path agent, and a child awareness trigger (radius 4) on a layer that sees only the
// herder. The pen is a trigger that sees only sheep; a sheep that enters it is counted and moved
// to a random free point of the field at its next physics step.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/platform/random.h"

namespace eng {
class World;
namespace nav {
class PathAgent;
}
}  // namespace eng

namespace herd {

/// What a run did, added up over every sheep.
struct Counts {
    std::uint64_t physics_steps = 0;
    std::uint64_t wander_picks = 0;
    std::uint64_t flee_picks = 0;
    std::uint64_t pen = 0;          ///< pen entries
    std::uint64_t pen_fleeing = 0;  ///< pen entries made while fleeing
    std::uint64_t moves = 0;        ///< sheep-steps spent walking a path
};

/// The seed the scenario's positions and every sheep's generator derive from.
inline constexpr std::uint64_t kSeed = 20240601;

/// One sheep's behaviour: wander every 2–5 s, flee while the herder is near (a new flight at
/// most every 0.3 s), finish a flight before wandering again, go back to the field from the pen.
class Sheep : public eng::Component {
public:
    void on_create() override;
    void on_physics_step() override;

    /// The herder came into (or left) the awareness volume.
    void SetHerderNear(bool near) { herderNear_ = near; }
    /// Counted by the pen: moved to a free point of the field at the next physics step.
    void SendToField() { sendToField_ = true; }
    bool Fleeing() const { return fleeing_; }

    eng::Random rng;
    Counts* counts = nullptr;
    eng::Transform* herder = nullptr;

private:
    void Wander();
    void Flee();
    void Walk(glm::vec3 destination, float speed);

    eng::nav::PathAgent* agent_ = nullptr;
    float timer_ = 0.0f;
    float sinceFlee_ = 1e9f;
    bool started_ = false;
    bool herderNear_ = false;
    bool fleeing_ = false;
    bool sendToField_ = false;
};

/// Builds H(`sheep`) in `world`: layers, field, obstacles, pen, herder, sheep, and the
/// navigation mesh. `counts` must outlive the world's objects.
void Build(eng::World& world, int sheep, Counts& counts);

/// A random point of the field clear of the obstacles and the pen.
glm::vec3 FreePoint(eng::Random& rng);

}  // namespace herd
