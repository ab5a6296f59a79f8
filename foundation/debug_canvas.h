#pragma once
/// The developer's reset panel: a canvas, hidden on its first frame, whose four buttons toggle the
/// frame-rate panel, restart the game (the scene of build index `gameResetSceneID`), reload the
/// active scene and delete every key of the preference store, with the operating system and the
/// version on two labels. `Setup()` wires the buttons and fills the labels; `ToggleCanvas()`
/// shows or hides it (both are called by authored events, such as a shortcut key). A build for
/// players (WK_CHEATS off) never shows it.
#include "engine/core/component.h"

namespace eng::ui {
class Button;
class TextLabel;
}  // namespace eng::ui

namespace Tarnwick::Utils {

class DebugCanvas : public eng::Component {
  public:
    int gameResetSceneID = 0;
    bool dontDestroyOnLoad = false;
    eng::Ref<eng::ui::Button> togglePanel, resetGame, resetScene, clearPrefs;
    eng::Ref<eng::SceneObject> fpsPanel;
    eng::Ref<eng::ui::TextLabel> platform, versionNumber;

    void Setup();
    /// Shows the canvas when it is hidden, else hides it.
    void ToggleCanvas();

    void on_create() override;
    void on_start() override;
};

}  // namespace Tarnwick::Utils
