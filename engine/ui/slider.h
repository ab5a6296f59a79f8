#pragma once
/// A value between a minimum and a maximum, set by pressing or dragging along the slider's
/// rectangle. It drives its fill rectangle's anchors (the fill covers the part up to the value)
/// and its handle's anchors (the handle sits at the value), in the slider's direction. Each change
/// raises `on_value_changed` with the new value (authored as `"onValueChanged"`, `"dynamic": true`
/// passes the value).
#include "engine/core/component.h"
#include "engine/event/bound_event.h"
#include "engine/ui/pointer_handlers.h"

namespace eng::ui {

class RectTransform;

/// Which way the value grows.
enum class SliderDirection : std::uint8_t { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    /// The rectangle covering [minimum, value] (its anchors are driven), or null.
    Ref<RectTransform> fill_rect;
    /// The rectangle at the value (its anchors are driven along the direction), or null.
    Ref<RectTransform> handle_rect;
    SliderDirection direction = SliderDirection::left_to_right;
    float min_value = 0.0f;
    float max_value = 1.0f;
    /// Values are rounded to whole numbers.
    bool whole_numbers = false;
    /// The value (authored: the starting value).
    float value = 0.0f;
    bool interactable = true;
    BoundEvent<float> on_value_changed;

    /// Sets the value (clamped, rounded when whole numbers) and raises the event when it changed.
    void set_value(float v);
    /// The same without raising the event.
    void set_value_without_notify(float v);
    /// The value as a fraction of the range, 0..1.
    float normalized_value() const;
    void set_normalized_value(float t);
    /// Interactable itself, active and enabled, and allowed by every canvas group above.
    bool is_interactable() const;

    void on_create() override;
    void on_pointer_down(const PointerEvent& event) override;
    void on_drag(const PointerEvent& event) override;

private:
    float sanitised(float v) const;
    void set_from_pointer(const PointerEvent& event);
    void update_visuals();
};

}  // namespace eng::ui
