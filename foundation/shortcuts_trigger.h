#pragma once
/// Developer shortcuts: each entry ties a key to an authored event, fired when the key goes down
/// (entries in list order). A key name the input system does not know is reported once on
/// creation, with the entry's index. A build for players (WK_CHEATS off) ignores the keys.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/event/bound_event.h"
#include "engine/input/key.h"

namespace Tarnwick::ForgewellFramework {

struct ShorcutEvent {
    /// A key name of the input system: "1", "f", "space" ...
    std::string keyshorcut = "1";
    eng::BoundEvent<> desiredEvent;

    ShorcutEvent() = default;
    // A list of entries moves their authored calls (an event's run-time listeners cannot move).
    ShorcutEvent(ShorcutEvent&& other) noexcept : keyshorcut(std::move(other.keyshorcut)) {
        desiredEvent.calls = std::move(other.desiredEvent.calls);
    }
    ShorcutEvent& operator=(ShorcutEvent&& other) noexcept {
        keyshorcut = std::move(other.keyshorcut);
        desiredEvent.calls = std::move(other.desiredEvent.calls);
        return *this;
    }
};

class ShortcutsTrigger : public eng::Component {
  public:
    std::vector<ShorcutEvent> shorcutEvents;

    void on_create() override;
    void on_frame() override;

  private:
    std::vector<eng::input::NamedKey> keys_;  // one per entry
};

}  // namespace Tarnwick::ForgewellFramework
