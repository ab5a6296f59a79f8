/*
 * Queues pointer input and, when `input` is called, turns it into handler calls on UI objects.
 * `dispatch` passes each queued event to the step for its kind, which raycasts the canvases where
 * it needs the graphic under the pointer and looks for the nearest handler from there upwards. A
 * pointer's record carries state between events: a press stores the handlers that later moves and
 * the release use, so these go to what was pressed. They are held as refs and checked again before
 * use, because an earlier handler may have destroyed or disabled them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace eng::ui {
namespace {

/// The nearest active, enabled component implementing `I` on `from` or its ancestors.
template <class I>
Component* find_handler(SceneObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->scene_object().components())
            if (dynamic_cast<I*>(c.get()) && c->is_active_and_enabled()) return c.get();
    return nullptr;
}

/// The handler behind `ref` if it still exists and is active and enabled.
template <class I>
I* live(const Ref<Component>& ref) {
    Component* c = ref.get();
    if (!c || !c->is_active_and_enabled()) return nullptr;
    return dynamic_cast<I*>(c);
}

/// Calls `call` on every active, enabled `I` of `object`.
template <class I, class Call>
void each_handler(SceneObject& object, Call call) {
    for (const auto& c : object.components())
        if (auto* h = dynamic_cast<I*>(c.get()); h && c->is_active_and_enabled()) call(*h);
}

bool is_ancestor_or_self(const SceneObject* a, const SceneObject* of) {
    for (const Transform* t = of ? &of->transform() : nullptr; t; t = t->parent())
        if (&t->scene_object() == a) return true;
    return false;
}

}  // namespace

EventSystem& EventSystem::current() { return World::current().system<EventSystem>(); }

EventSystem* EventSystem::find() {
    World* w = World::current_or_null();
    return w ? w->find_system<EventSystem>() : nullptr;
}

void EventSystem::pointer_down(PointerId id, glm::vec2 screen) { queue_.push_back({Kind::down, id, screen}); }
void EventSystem::pointer_move(PointerId id, glm::vec2 screen) { queue_.push_back({Kind::move, id, screen}); }
void EventSystem::pointer_up(PointerId id, glm::vec2 screen) { queue_.push_back({Kind::up, id, screen}); }
void EventSystem::pointer_cancel(PointerId id) { queue_.push_back({Kind::cancel, id, {}}); }
void EventSystem::pointer_scroll(PointerId id, glm::vec2 screen, glm::vec2 delta) {
    queue_.push_back({Kind::scroll, id, screen, delta});
}

UiHit EventSystem::raycast(glm::vec2 screen) {
    World* world = World::current_or_null();
    if (!world) return {};
    std::vector<Canvas*>& canvases = hit_canvases_;
    root_canvases_in_draw_order(*world, canvases);
    std::vector<Graphic*>& graphics = hit_graphics_;
    // Both loops run in reverse drawing order, so the first hit is the graphic drawn on top.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Canvas& canvas = **c;
        render::Camera* camera = canvas.event_camera();
        if (!camera && canvas.effective_mode() != RenderMode::screen_overlay) continue;
        canvas.update_layout();
        graphics_in_draw_order(canvas, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->accepts_hits() || !rect_contains_screen_point(*(*g)->rect_transform(), screen, camera)) continue;
            // A graphic masked out at this point lets the search go on to what lies behind it.
            if (const auto clip = mask_clip((*g)->scene_object(), camera); clip && !clip->contains(screen)) continue;
            return {*g, camera};
        }
    }
    return {};
}

bool EventSystem::pointer_over_ui() {
    // A press that began over the UI keeps counting until it is released, even when dragged off
    // it, so the answer does not change half way through a drag.
    for (const Pointer& p : pointers_)
        if ((p.pressed && p.began_over_ui) || is_over_ui(p.position)) return true;
    return false;
}

bool EventSystem::pointer_over_ui(PointerId id) {
    const Pointer* p = find_pointer(id);
    return p && ((p->pressed && p->began_over_ui) || is_over_ui(p->position));
}

EventSystem::Pointer* EventSystem::find_pointer(PointerId id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

EventSystem::Pointer& EventSystem::pointer(PointerId id) {
    if (Pointer* p = find_pointer(id)) return *p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

PointerEvent EventSystem::event_for(const Pointer& p, glm::vec2 delta) const {
    PointerEvent e;
    e.pointer_id = p.id;
    e.position = p.position;
    e.delta = delta;
    e.press_position = p.press_position;
    e.pressed_object = p.pressed_object;
    e.camera = p.camera.get();
    e.dragging = p.dragging;
    return e;
}

void EventSystem::input() {
    // Handlers may inject more events; those wait for the next frame.
    dispatching_.clear();
    dispatching_.swap(queue_);
    for (const Queued& q : dispatching_) dispatch(q);
    dispatching_.clear();
}

void EventSystem::dispatch(const Queued& q) {
    switch (q.kind) {
        case Kind::down: {
            Pointer& p = pointer(q.id);
            // A second down without an up first ends the old press as a cancel, so its handler
            // gets an up but no click.
            if (p.pressed) release(p, p.position, true);
            press(p, q.position);
            break;
        }
        case Kind::move: move(pointer(q.id), q.position); break;
        case Kind::up:
        case Kind::cancel: {
            Pointer* p = find_pointer(q.id);
            if (!p) break;
            // A cancel has no position of its own; the last known one is used, which makes the
            // delta zero.
            release(*p, q.kind == Kind::up ? q.position : p->position, q.kind == Kind::cancel);
            // The mouse is still somewhere after its button is released, so its record and hover
            // are kept.
            if (q.id != input::Touchscreen::mouse_touch_id) {
                hover(*p, nullptr);  // a finger that lifts is over nothing
                std::erase_if(pointers_, [&](const Pointer& x) { return x.id == q.id && !x.pressed; });
            }
            break;
        }
        case Kind::scroll: {
            Pointer& p = pointer(q.id);
            const UiHit hit = raycast(q.position);
            p.position = q.position;
            if (auto* h = dynamic_cast<IScrollHandler*>(find_handler<IScrollHandler>(hit ? &hit.graphic->scene_object() : nullptr))) {
                PointerEvent e = event_for(p, {});
                e.scroll_delta = q.delta;
                // `event_for` fills in the camera of the last press; a scroll needs that of the
                // canvas now under the pointer.
                e.camera = hit.camera;
                h->on_scroll(e);
            }
            break;
        }
    }
}

void EventSystem::hover(Pointer& p, SceneObject* now) {
    SceneObject* before = p.hovered.get();
    if (before == now) return;
    p.hovered = Ref<SceneObject>(now);
    const PointerEvent e = event_for(p, {});
    // Left: from the old object up to (not including) the first ancestor the new one shares.
    for (Transform* t = before ? &before->transform() : nullptr; t; t = t->parent()) {
        // Moving from panel/row/icon to panel/button, icon and then row are left. The panel is
        // shared, so it gets neither exit nor enter, and below only the button is entered.
        if (is_ancestor_or_self(&t->scene_object(), now)) break;
        each_handler<IPointerExitHandler>(t->scene_object(), [&](IPointerExitHandler& h) { h.on_pointer_exit(e); });
    }
    // Entered: outermost first, down to the new object.
    static std::vector<SceneObject*> entered;  // one thread; reused
    entered.clear();
    for (Transform* t = now ? &now->transform() : nullptr; t; t = t->parent()) {
        if (is_ancestor_or_self(&t->scene_object(), before)) break;
        entered.push_back(&t->scene_object());
    }
    for (auto o = entered.rbegin(); o != entered.rend(); ++o)
        each_handler<IPointerEnterHandler>(**o, [&](IPointerEnterHandler& h) { h.on_pointer_enter(e); });
}

void EventSystem::move(Pointer& p, glm::vec2 position) {
    const glm::vec2 delta = position - p.position;
    p.position = position;
    const UiHit hit = raycast(position);
    // Hover is refreshed during a press too, and even when the pointer stood still, since the UI
    // may have moved under it.
    hover(p, hit ? &hit.graphic->scene_object() : nullptr);
    if (!p.pressed || delta == glm::vec2(0.0f)) return;
    // Measured from the press point, so small moves add up: with a threshold of 10, moves of 6 and
    // 4 pixels in one direction start the drag. Coming back nearer does not end it.
    if (!p.dragging && glm::length(position - p.press_position) >= drag_threshold) {
        p.dragging = true;
        if (auto* h = live<IBeginDragHandler>(p.begin_drag_handler)) h->on_begin_drag(event_for(p, delta));
        // A drag taken by something other than what would be clicked ends the press: no click.
        const Component* drag = p.drag_handler.get();
        const Component* click = p.click_handler.get();
        // For a button inside a draggable list, the list takes the drag: the button gets its up
        // now, and with both refs cleared the release sends it neither a second up nor a click.
        // When drag and click belong to one object, the press goes on.
        if (drag && click && &drag->scene_object() != &click->scene_object()) {
            if (auto* up = live<IPointerUpHandler>(p.up_handler)) up->on_pointer_up(event_for(p, {}));
            p.up_handler.reset();
            p.click_handler.reset();
        }
    }
    if (auto* h = live<IDragHandler>(p.drag_handler)) h->on_drag(event_for(p, delta));
}

void EventSystem::press(Pointer& p, glm::vec2 position) {
    const UiHit hit = raycast(position);
    SceneObject* object = hit ? &hit.graphic->scene_object() : nullptr;
    p.position = p.press_position = position;
    p.pressed = true;
    p.dragging = false;
    p.began_over_ui = object != nullptr;
    p.pressed_object = Ref<SceneObject>(object);
    p.camera = Ref<render::Camera>(hit.camera);
    hover(p, object);
    // Each handler is searched for separately, so they may sit on different ancestors: the click
    // on a button, the drag on the list around it.
    p.up_handler = Ref<Component>(find_handler<IPointerUpHandler>(object));
    p.click_handler = Ref<Component>(find_handler<IPointerClickHandler>(object));
    p.drag_handler = Ref<Component>(find_handler<IDragHandler>(object));
    p.begin_drag_handler = Ref<Component>(find_handler<IBeginDragHandler>(object));
    p.end_drag_handler = Ref<Component>(find_handler<IEndDragHandler>(object));
    if (auto* h = dynamic_cast<IPointerDownHandler*>(find_handler<IPointerDownHandler>(object)))
        h->on_pointer_down(event_for(p, {}));
}

void EventSystem::release(Pointer& p, glm::vec2 position, bool cancel) {
    const glm::vec2 delta = position - p.position;
    p.position = position;
    if (!p.pressed) return;
    p.pressed = false;
    // Built before the state is cleared, so that up, click and end drag can all see whether this
    // was a drag and where it began.
    const PointerEvent event = event_for(p, delta);
    // Local copies outlast the clearing below; the end-drag handler is kept only when a drag had
    // begun.
    const Ref<Component> click = p.click_handler;
    const Ref<Component> end_drag = p.dragging ? p.end_drag_handler : Ref<Component>();
    if (auto* h = live<IPointerUpHandler>(p.up_handler)) h->on_pointer_up(event);
    p.up_handler.reset();
    p.click_handler.reset();
    p.drag_handler.reset();
    p.begin_drag_handler.reset();
    p.end_drag_handler.reset();
    p.dragging = false;
    if (!cancel) {
        const UiHit hit = raycast(position);
        Component* now = find_handler<IPointerClickHandler>(hit ? &hit.graphic->scene_object() : nullptr);
        // A click needs the release to find the same handler as the press. Going down on a
        // button's icon and up on its label still clicks, as both lead up to the button; letting
        // go over another control does not.
        if (now && now == click.get())
            if (auto* h = live<IPointerClickHandler>(click)) h->on_pointer_click(event);
    }
    // Sent last, after any click, and on a cancel too, so a handler that is still active can close
    // the drag it began.
    if (auto* h = live<IEndDragHandler>(end_drag)) h->on_end_drag(event);
}

}  // namespace eng::ui
