#pragma once
/// The farm's level starts when the player taps the tap-to-play screen; the objects of
/// `showOnTap` (the movement stick, the first hint) appear only then, so the tap that starts the
/// level is not also taken as the player's first drag.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::Woldkeep {

class StartLevelOnTap : public eng::Component {
  public:
    /// Activated, in list order, when the tap-to-play screen is tapped.
    std::vector<eng::Ref<eng::SceneObject>> showOnTap;

    void on_create() override;
    void on_destroy() override;

  private:
    void Tapped();
};

}  // namespace Tarnwick::Woldkeep
