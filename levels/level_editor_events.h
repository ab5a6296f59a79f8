#pragma once
/// Forwards the level events to authored calls: `OnLoadLevel` fires when a next level is loaded
/// (`LevelEvents::OnNextLevel`, not on the first load or a reset), the others on the event of the
/// same name.
#include "engine/core/component.h"
#include "engine/event/bound_event.h"

namespace Tarnwick::Levels::Utils {

class LevelEditorEvents : public eng::Component {
  public:
    eng::BoundEvent<> OnLoadLevel;
    eng::BoundEvent<> OnStartLevel;
    eng::BoundEvent<> OnWinLevel;
    eng::BoundEvent<> OnLoseLevel;
    eng::BoundEvent<> OnResetLevel;

    void on_create() override;
    void on_destroy() override;

  private:
    void Next() { OnLoadLevel.invoke(); }
    void Start() { OnStartLevel.invoke(); }
    void Win() { OnWinLevel.invoke(); }
    void Lose() { OnLoseLevel.invoke(); }
    void Reset() { OnResetLevel.invoke(); }
};

}  // namespace Tarnwick::Levels::Utils
