#pragma once
/// The UI's pointer dispatch, a world system. Pointer presses, moves and releases are injected
/// (by the input feed, see pointer_feed.h, or by tests) and queued; at the frame's input moment,
/// after the devices are latched, the queue is dispatched in order:
///
///   down    the topmost graphic under the pointer that accepts hits is the pressed object; the
///           nearest IPointerDownHandler on it or an ancestor gets `on_pointer_down`; the up,
///           click, drag, begin-drag and end-drag handlers are chosen the same way and kept for
///           this press
///   move    while pressed and moved: the drag handler's `on_drag`; once the pointer is
///           `drag_threshold` pixels from where it went down, the begin-drag handler's
///           `on_begin_drag` — and if the drag belongs to another object than the click (a scroll
///           view around a button), the press is released (`on_pointer_up`) and will not click
///   up      the up handler's `on_pointer_up`; then, when the topmost graphic under the release
///           leads to the same click handler, its `on_pointer_click`; then `on_end_drag`
///   cancel  the up handler's `on_pointer_up` and `on_end_drag`, no click
///   scroll  the nearest IScrollHandler above the graphic under the pointer gets `on_scroll`
///
/// Hovering: after every event of a pointer the object under it is compared with the one before;
/// every object left (deepest first) has its IPointerExitHandlers called, every object entered
/// (outermost first) its IPointerEnterHandlers. A finger leaves everything when it lifts.
///
/// Handlers are components that are active and enabled when called; a destroyed one is skipped.
/// Hit-testing (`raycast`) lays out the canvases first and tests graphics topmost first (see
/// ui_tree.h): screen overlays directly in pixels, other canvases along their camera's ray.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/ui/pointer_handlers.h"

namespace eng::ui {

class Canvas;
class Graphic;

/// What a pointer hit.
struct UiHit {
    /// The topmost graphic accepting hits under the point, or null.
    Graphic* graphic = nullptr;
    /// The graphic's canvas camera (null for overlays).
    render::Camera* camera = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

class EventSystem final : public System {
public:
    /// The event system of the current world, created on first use.
    static EventSystem& current();
    /// The current world's event system if it has one, else null.
    static EventSystem* find();

    // Injection: queued until the next input moment.
    void pointer_down(PointerId id, glm::vec2 screen);
    void pointer_move(PointerId id, glm::vec2 screen);
    void pointer_up(PointerId id, glm::vec2 screen);
    void pointer_cancel(PointerId id);
    /// The scroll wheel moved by `delta` with the pointer at `screen`.
    void pointer_scroll(PointerId id, glm::vec2 screen, glm::vec2 delta);
    /// Pixels a held pointer moves before it drags.
    float drag_threshold = 10.0f;
    /// Events injected and not yet dispatched.
    std::size_t pending_events() const { return queue_.size(); }

    /// The topmost graphic under a screen point that accepts hits, after laying out the canvases.
    UiHit raycast(glm::vec2 screen);
    /// Whether some graphic under the point accepts hits.
    bool is_over_ui(glm::vec2 screen) { return static_cast<bool>(raycast(screen)); }
    /// True while some pointer is held after going down on the UI, or its latest dispatched
    /// position is over a graphic that accepts hits.
    bool pointer_over_ui();
    /// The same for one pointer.
    bool pointer_over_ui(PointerId id);

    /// The selected object (a button that was selected), or null.
    SceneObject* selected() const { return selected_.get(); }
    void set_selected(SceneObject* object) { selected_ = Ref<SceneObject>(object); }

    /// Dispatches the queued pointer events.
    void input() override;
    /// After the device latch and input actions (-100).
    int order() const override { return -50; }

private:
    enum class Kind : std::uint8_t { down, move, up, cancel, scroll };
    struct Queued {
        Kind kind;
        PointerId id;
        glm::vec2 position;
        glm::vec2 delta{0.0f};
    };
    struct Pointer {
        PointerId id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 press_position{0.0f};
        bool pressed = false;
        bool began_over_ui = false;
        bool dragging = false;
        Ref<SceneObject> pressed_object;
        Ref<SceneObject> hovered;
        Ref<render::Camera> camera;
        Ref<Component> up_handler, click_handler, drag_handler, begin_drag_handler, end_drag_handler;
    };

    Pointer& pointer(PointerId id);
    Pointer* find_pointer(PointerId id);
    PointerEvent event_for(const Pointer& p, glm::vec2 delta) const;
    void dispatch(const Queued& q);
    void press(Pointer& p, glm::vec2 position);
    void release(Pointer& p, glm::vec2 position, bool cancel);
    void move(Pointer& p, glm::vec2 position);
    void hover(Pointer& p, SceneObject* now);

    std::vector<Queued> queue_;
    std::vector<Queued> dispatching_;
    /// Buffers of `raycast`, kept for their capacity.
    std::vector<Canvas*> hit_canvases_;
    std::vector<Graphic*> hit_graphics_;
    std::vector<Pointer> pointers_;
    Ref<SceneObject> selected_;
};

}  // namespace eng::ui
