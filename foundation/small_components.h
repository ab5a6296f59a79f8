#pragma once
/// One-purpose components:
///   Billboard           every frame faces away from the main camera's forward (labels, icons)
///   WorldSpaceHelper    on creation gives the canvas on its object the camera tagged "CanvasCamera"
///   GetBundleVersion    on enable the text label on its object shows the application's version
///   CursorChangerTarget reports the mouse entering and leaving its UI element, clicks on its
///                       button and its disabling, for whoever changes the cursor
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"

namespace eng::render {
class Camera;
}

namespace Tarnwick::Utils {

class Billboard : public eng::Component {
  public:
    eng::Ref<eng::render::Camera> mainCamera;
    void on_start() override;
    void on_frame() override;
};

class WorldSpaceHelper : public eng::Component {
  public:
    void on_create() override;
};

class GetBundleVersion : public eng::Component {
  public:
    void on_enable() override;
};

class CursorChangerTarget : public eng::Component {
  public:
    inline static eng::StaticEvent<> OnMouseEnterAction;
    inline static eng::StaticEvent<> OnMouseExitAction;
    inline static eng::StaticEvent<> OnClickButton;
    inline static eng::StaticEvent<> DisabledAction;
    bool changeCursorAfterClick = true;
    bool changeCursorWhenDisabled = true;

    void on_create() override;
    void on_disable() override;
};

}  // namespace Tarnwick::Utils
