#pragma once
/// The farm's level starts when the player taps the tap-to-play screen.
#include "engine/core/component.h"

namespace Tarnwick::Woldkeep {

class StartLevelOnTap : public eng::Component {
  public:
    void on_create() override;
    void on_destroy() override;

  private:
    void Tapped();
};

}  // namespace Tarnwick::Woldkeep
