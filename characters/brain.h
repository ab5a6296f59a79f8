#pragma once
/// A brain decides how a character moves. `CharacterControl` forwards its lifecycle to the brain of
/// its run-time variation copy; each variation copy has its own brain copy.
#include "engine/core/data_asset.h"

namespace Tarnwick::ForgewellFramework {

class CharacterControl;

class CharacterBrain : public eng::DataAsset {
public:
    /// The character was set up; `characterControl` owns this brain copy from now on.
    virtual void OnAwake(CharacterControl* characterControl) = 0;
    /// The character's first frame.
    virtual void FirstFrame() = 0;
    /// The character is being destroyed.
    virtual void Teardown() = 0;
    /// Every frame.
    virtual void FrameTick() = 0;
    /// Every physics step.
    virtual void PhysicsTick() = 0;
};

}  // namespace Tarnwick::ForgewellFramework
