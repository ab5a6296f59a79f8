#pragma once
/// The base of everything a canvas draws (images, text labels): a colour and whether the pointer
/// can hit it. A graphic is drawn and hit-tested over its object's RectTransform; one without a
/// RectTransform, or outside any canvas, is neither.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    /// Linear RGBA colour.
    glm::vec4 colour{1.0f};
    /// Whether pointer hits land on this graphic (and so do not reach what is below it).
    bool raycast_target = true;

    /// The RectTransform on the same object, or null.
    RectTransform* rect_transform() const;
    /// The nearest canvas above, or null.
    Canvas* canvas() const;
    /// The colour drawn: `colour` times the state colour of the button this graphic shows (a
    /// button's target graphic, by default the graphic on the button's own object), with alpha
    /// times the alpha of the canvas groups above.
    glm::vec4 display_colour() const;
    /// Whether a pointer can hit it now: a raycast target, active and enabled, with a rectangle,
    /// under a canvas, and not under a group that lets hits through.
    bool accepts_hits() const;
};

}  // namespace eng::ui
