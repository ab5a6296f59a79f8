#pragma once
/// The bare on-screen stick: the rectangles of a joystick widget (its circle, its knob and its
/// own area), with no behaviour of its own. It names the parts of a widget for code that lays out
/// or shows a stick, beside one of the working widgets of joystick_widgets.h.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::ui {
class RectTransform;
}

namespace Tarnwick::Inputs {

class UIJoystick : public eng::Component {
  public:
    eng::Ref<eng::ui::RectTransform> background;
    eng::Ref<eng::ui::RectTransform> handle;
    eng::Ref<eng::ui::RectTransform> baseRect;

    void on_enable() override {}
    void on_disable() override {}
};

}  // namespace Tarnwick::Inputs
