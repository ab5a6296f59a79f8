/*
 * Draws a hand and a pool of finger circles on a canvas from the current mouse, keyboard and touch
 * state. Nothing is built until the static isHand flag is set; from then on each frame makes the
 * hand if needed, moves and tints it, then updates the fingers. Finger objects are made on demand,
 * kept, and switched on and off instead of being destroyed. Three lists hold a finger's object,
 * its image and its remaining frames under the same index, so they must grow and be cleared
 * together.
 */
#include "input/touch_visualizer.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/touchscreen.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Tarnwick::ForgewellFramework {
namespace {
// isHand is static and outlives any one component, so a callback that turns it off is registered
// here. The comma expression gives the constant a value, which lets the registration run during
// static initialisation.
const bool resetRegistered = (eng::static_registry::add([] { TouchVisualizer::isHand = false; }), true);

// Anchors at zero tie the object to its parent's lower corner, so an anchored position can be used
// directly as a canvas coordinate. Raycasts are off so the drawing does not take input from the UI
// below it.
eng::ui::Image& AddImage(eng::SceneObject& o, const std::string& sprite, glm::vec2 size) {
    auto& rect = o.add_component<eng::ui::RectTransform>();
    rect.anchor_min = rect.anchor_max = glm::vec2(0.0f);
    rect.size_delta = size;
    auto& image = o.add_component<eng::ui::Image>();
    image.sprite = sprite;
    image.raycast_target = false;
    return image;
}
}  // namespace

void TouchVisualizer::on_create() {
    (void)resetRegistered;
    _fingers.clear();
    _fingerImages.clear();
    _mouseDownFrames.clear();
}

void TouchVisualizer::on_start() {
    // A flag set after this point still works, because on_frame makes the hand as well.
    if (!isHand) return;
    CreateHand();
    if (eng::SceneObject* hand = _hand.get())
        if (auto* rect = hand->get_component<eng::ui::RectTransform>())
            rect->anchored_position = glm::vec2(0.0f);
}

void TouchVisualizer::CreateHand() {
    eng::ui::Canvas* canvas = visualizerCanvas.get();
    // Makes the call repeatable: an existing hand is kept, and without a canvas the next frame
    // simply tries again.
    if (_hand || canvas == nullptr) return;
    eng::World& world = eng::World::current();
    eng::SceneObject& hand = world.create_object("Hand", &canvas->transform());
    auto& handRect = hand.add_component<eng::ui::RectTransform>();
    handRect.anchor_min = handRect.anchor_max = glm::vec2(0.0f);
    // The image sits on a child so that Place can overwrite the parent's position every frame
    // without losing handPositionOffset.
    eng::SceneObject& animated = world.create_object("AnimatedHand", &hand.transform());
    eng::ui::Image& image = AddImage(animated, _handReleased, glm::vec2(90.0f) * handScale);
    if (auto* rect = animated.get_component<eng::ui::RectTransform>()) {
        // Replaces the corner anchors set by AddImage, so the offset counts from the centre of the
        // parent.
        rect->anchor_min = rect->anchor_max = glm::vec2(0.5f);
        rect->pivot = glm::vec2(0.5f, 1.0f);  // the fingertip at the pointer
        rect->anchored_position = handPositionOffset;
    }
    _hand = &hand;
    _handImage = &image;
}

// Turns screen pixels into canvas units: x = 300 on a canvas with scale factor 2 becomes 150.
void TouchVisualizer::Place(eng::SceneObject& o, glm::vec2 screen) const {
    const eng::ui::Canvas* canvas = visualizerCanvas.get();
    const float scale = canvas ? canvas->scale_factor : 1.0f;
    if (auto* rect = o.get_component<eng::ui::RectTransform>()) rect->anchored_position = screen / scale;
}

void TouchVisualizer::on_frame() {
    if (!isHand) return;
    CreateHand();
    const eng::input::Keyboard& keys = eng::input::keyboard();
    const eng::input::Mouse& mouse = eng::input::mouse();
    // The hand moves only while shift is held and otherwise stays where it was left.
    if (eng::SceneObject* hand = _hand.get();
        hand && (keys.held(eng::input::Key::left_shift) || keys.held(eng::input::Key::right_shift))) {
        const glm::vec2 p = mouse.position();
        eng::log::info("SHIFT correctedPos = (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        Place(*hand, p);
    }
    if (eng::ui::Image* image = _handImage.get()) {
        const bool pressed = mouse.held(eng::input::MouseButton::left);
        // Both sprite names default to the same picture, so with the defaults only the tint shows
        // a press.
        image->override_sprite = pressed ? _handPressed : _handReleased;
        image->colour =
            pressed ? glm::vec4(0.8f, 0.8f, 0.8f, 1.0f) : glm::vec4(1.0f);  // pressed reads darker
    }
    ShowFingers();
}

void TouchVisualizer::ShowFingers() {
    const eng::input::Touchscreen& screen = eng::input::touchscreen();
    const eng::input::Mouse& mouse = eng::input::mouse();
    int shown = 0;
    // Fingers are given out by position in the touch list, not by touch identity, so a circle can
    // pass to another touch when an earlier one ends.
    for (const eng::input::Touch& t : screen.touches()) {
        if (eng::SceneObject* f = getFinger(shown)) Place(*f, t.position);
        _mouseDownFrames[static_cast<std::size_t>(shown)] = ClickSimFrameCount;
        ++shown;
    }
    // The mouse: a finger while held, kept a few frames after a quick click so it is seen.
    if (screen.touch_count() == 0 &&
        (mouse.held(eng::input::MouseButton::left) || mouse.went_down(eng::input::MouseButton::left))) {
        if (eng::SceneObject* f = getFinger(0)) Place(*f, mouse.position());
        _mouseDownFrames[0] = ClickSimFrameCount;
        shown = 1;
    }
    for (std::size_t i = static_cast<std::size_t>(shown); i < _fingers.size(); ++i) {
        // Counts down the fingers not used this frame. With a count of 3, the first two idle
        // frames leave 2 and 1 and keep the circle, and the third reaches 0 and hides it. A count
        // already at 0 is not lowered further.
        if (_mouseDownFrames[i] > 0 && --_mouseDownFrames[i] > 0) continue;
        if (eng::SceneObject* f = _fingers[i].get()) f->set_active(false);
    }
}

// Fills the pool up to the index, so asking for finger 2 first also makes 0 and 1. Returns null
// for a negative index or without a canvas.
eng::SceneObject* TouchVisualizer::getFinger(int index) {
    eng::ui::Canvas* canvas = visualizerCanvas.get();
    if (index < 0 || canvas == nullptr) return nullptr;
    while (static_cast<int>(_fingers.size()) <= index) {
        eng::SceneObject& finger = eng::World::current().create_object(
            "Finger" + std::to_string(_fingers.size()), &canvas->transform());
        eng::ui::Image& image = AddImage(finger, fingerSprite, glm::vec2(80.0f));
        image.colour = glm::vec4(1, 1, 1, 0.5f);
        // Half scale draws the 80-unit image at 40 units.
        finger.transform().set_local_scale(glm::vec3(0.5f));
        _fingers.emplace_back(&finger);
        _fingerImages.emplace_back(&image);
        _mouseDownFrames.push_back(0);
    }
    eng::SceneObject* finger = _fingers[static_cast<std::size_t>(index)].get();
    // Needed for reused fingers, which ShowFingers may have switched off.
    if (finger) finger->set_active(true);
    return finger;
}

eng::ui::Image* TouchVisualizer::getFingerImage(int index) const {
    // Unlike getFinger this makes nothing: an index not yet in the pool gives null.
    if (index < 0 || index >= static_cast<int>(_fingerImages.size())) return nullptr;
    return _fingerImages[static_cast<std::size_t>(index)].get();
}

}  // namespace Tarnwick::ForgewellFramework

using Tarnwick::ForgewellFramework::TouchVisualizer;
// The hand sprites are registered without their leading underscore. The pool, the hand references
// and isHand are runtime state and stay unregistered.
WK_COMPONENT(TouchVisualizer, "Tarnwick.ForgewellFramework.TouchVisualizer") {
    f.field("visualizerCanvas", &TouchVisualizer::visualizerCanvas);
    f.field("ClickSimFrameCount", &TouchVisualizer::ClickSimFrameCount);
    f.field("handmotionDuration", &TouchVisualizer::handmotionDuration);
    f.field("handScale", &TouchVisualizer::handScale);
    f.field("handPositionOffset", &TouchVisualizer::handPositionOffset);
    f.field("handReleased", &TouchVisualizer::_handReleased);
    f.field("handPressed", &TouchVisualizer::_handPressed);
    f.field("fingerSprite", &TouchVisualizer::fingerSprite);
}
