#pragma once
/// The touchscreen device: the touches in contact, each with its phase this frame, and the primary
/// touch that single-finger controls follow.
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/button_state.h"

namespace eng::input {

/// Where a touch is in its life during the current frame.
enum class TouchPhase : std::uint8_t {
    began,       ///< first frame of the touch
    moved,       ///< in contact and moved since the previous frame
    stationary,  ///< in contact, did not move
    ended,       ///< the finger lifted; the touch is gone at the next frame
    canceled,    ///< the platform aborted the touch; gone at the next frame
};

/// "began", "moved", "stationary", "ended" or "canceled".
std::string_view touch_phase_name(TouchPhase phase);

/// Identifies a finger for as long as it touches; the platform may reuse it afterwards.
using TouchId = std::int64_t;

/// One touch as seen this frame. Positions are in screen pixels.
struct Touch {
    /// The finger.
    TouchId id = 0;
    /// Where the touch is in its life this frame.
    TouchPhase phase = TouchPhase::began;
    /// Position this frame (the lift position in the ended frame).
    glm::vec2 position{0.0f};
    /// Movement since the previous frame; zero in the began frame.
    glm::vec2 delta{0.0f};
    /// Where the finger came down.
    glm::vec2 start_position{0.0f};
};

/// A touchscreen. Touches are injected at any time and become visible at the next `latch()`.
/// A touch that begins and ends within one frame is seen as began in one frame and ended in the
/// next, so every touch is visible for at least one frame.
///
/// The primary touch is the first touch that begins while no other touch is in contact; it stays
/// primary until it lifts. Its position is kept after it lifts.
class Touchscreen {
  public:
    /// The id under which the mouse mirrors its left button (see `set_mouse_drives_primary_touch`).
    static constexpr TouchId mouse_touch_id = std::numeric_limits<TouchId>::min();

    /// Injects a finger coming down. Beginning an id that is already down moves it instead.
    void begin_touch(TouchId id, glm::vec2 position);
    /// Injects a move of a finger in contact; ignored for an id that is not down.
    void move_touch(TouchId id, glm::vec2 position);
    /// Injects a finger lifting at `position`; ignored for an id that is not down.
    void end_touch(TouchId id, glm::vec2 position);
    /// Injects the platform aborting a touch; ignored for an id that is not down.
    void cancel_touch(TouchId id);
    /// Injects the end of every touch at its last position (the window lost focus).
    void cancel_all();

    /// Publishes the injections since the previous latch.
    void latch();

    /// The touches of this frame in the order they began, including those that ended this frame.
    std::span<const Touch> touches() const { return touches_; }
    /// Number of `touches()`.
    std::size_t touch_count() const { return touches_.size(); }
    /// The touch with that id this frame, or null.
    const Touch* find_touch(TouchId id) const;

    /// The primary touch's contact: held while it touches, went down in its began frame, went up in
    /// its ended or canceled frame.
    const ButtonState& primary_press() const { return primary_press_; }
    /// The primary touch's position in pixels (the last one after it lifted; zero before any touch).
    glm::vec2 primary_position() const { return primary_position_; }
    /// The primary touch's movement in pixels since the previous frame (zero when it did not move).
    glm::vec2 primary_delta() const { return primary_delta_; }

  private:
    enum class End : std::uint8_t { none, ended, canceled };
    struct Pending {
        TouchId id;
        std::uint64_t serial;
        glm::vec2 position;
        glm::vec2 start_position;
        End end;
        bool may_be_primary;  // began while no other finger was down
    };
    struct Slot {
        std::uint64_t serial;
        bool may_be_primary;
    };

    Pending* find_pending(TouchId id);
    std::size_t find_slot(std::uint64_t serial) const;
    void latch_primary();

    std::vector<Pending> pending_;  // fingers as injected, in begin order
    std::vector<Touch> touches_;    // latched, in begin order
    std::vector<Slot> slots_;       // one per latched touch
    std::uint64_t next_serial_ = 1;
    std::uint64_t primary_serial_ = 0;  // 0: no primary touch
    ButtonState primary_press_;
    glm::vec2 primary_position_{0.0f};
    glm::vec2 primary_delta_{0.0f};
};

}  // namespace eng::input
