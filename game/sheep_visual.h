#pragma once
/// Plays a sheep's reactions: "Scare" on a bark, "Decreasing" when its fleece empties and
/// "Increasing" when it grows back.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::anim {
class Animator;
}
namespace eng::render {
class Renderer;
}
namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
}

namespace Tarnwick::Woldkeep {

class SheepVisual : public eng::Component {
public:
    eng::Ref<eng::render::Renderer> skinnedMesh;
    /// The fleece; filled from the children when not set.
    eng::Ref<ForgewellFramework::ResourceHolder> holder;
    /// Filled from the children when not set.
    eng::Ref<eng::anim::Animator> animator;
    bool hasWool = true;

    void Scare();

    void on_create() override;
    void on_destroy() override;

private:
    void HandleResourcesChanged(ForgewellFramework::ResourceHolder* changed);
    void SetTrigger(const char* trigger);
    eng::Ref<ForgewellFramework::ResourceHolder> subscribedHolder_;
};

}  // namespace Tarnwick::Woldkeep
