#pragma once
/// The way pointer input from a back end (the window, a bot, a test) enters the engine, with the
/// UI first: a pointer that goes down on a UI graphic that accepts hits belongs to the UI until it
/// is released — its down, moves and up go to the event system only, and the touchscreen (the
/// game's steering) never sees it. Any other press goes to the touchscreen only. The decision is
/// made when the pointer goes down, against the UI as laid out at that moment. Mouse moves with no
/// button held go to the event system as hover positions (for `pointer_over_ui`).
///
/// The mouse device itself is fed by the back end directly; a back end using this feed turns the
/// mouse's own mirroring into the touchscreen off (`input::set_mouse_drives_primary_touch(false)`)
/// and sends the left button here as pointer `input::Touchscreen::mouse_touch_id`.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/pointer_handlers.h"

namespace eng::ui {

class PointerFeed {
public:
    /// Numbers the feed for the injection journal (input/injection_journal.h), in creation order.
    PointerFeed();
    /// The feed's number in the injection journal.
    int journal_id() const { return journal_id_; }
    /// Whether what the feed is given goes into the injection journal. Off for a feed whose input
    /// the game makes itself from its state (a replay makes it again).
    bool journaled = true;

    /// A pointer comes down at a screen position (pixels, bottom-left origin).
    void down(PointerId id, glm::vec2 screen);
    /// A pointer moves (held, or the mouse hovering).
    void move(PointerId id, glm::vec2 screen);
    /// The scroll wheel turns with the pointer at a screen position (to the UI only).
    void scroll(PointerId id, glm::vec2 screen, glm::vec2 delta);
    /// A pointer is released.
    void up(PointerId id, glm::vec2 screen);
    /// Every held pointer is cancelled (focus lost): the UI gets cancels, the touchscreen ends.
    void cancel_all();

    /// Whether the pointer is held and belongs to the UI.
    bool claimed_by_ui(PointerId id) const;
    /// Whether the pointer is held (by the UI or the touchscreen).
    bool is_down(PointerId id) const;

private:
    struct Press {
        PointerId id;
        bool ui;
    };
    Press* find(PointerId id);
    const Press* find(PointerId id) const;

    std::vector<Press> presses_;
    int journal_id_ = 0;
};

}  // namespace eng::ui
