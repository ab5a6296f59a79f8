#pragma once
/// A trigger volume where control passes between the herder and the dog: the herder entering it
/// hands control to the dog; any other character with a control component hands it back.
/// Entries during the first 0.1 s after creation are not seen.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"

namespace eng {
class Body;
class Collider;
}  // namespace eng
namespace Tarnwick::ForgewellFramework {
class CharacterControl;
class CharacterVisualByInput;
class TriggerEventSender;
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Woldkeep {

class PlayerControlChanger : public eng::Component {
public:
    inline static eng::StaticEvent<> OnFocusChangedToHuman;
    inline static eng::StaticEvent<> OnFocusChangedToDog;

    eng::Ref<ForgewellFramework::TriggerEventSender> trigger;
    eng::Ref<ForgewellFramework::CharacterControl> humanControl;
    eng::Ref<ForgewellFramework::CharacterControl> dogControl;
    // Taken from the objects of the two controls on creation.
    eng::Ref<eng::Body> humanRB;
    eng::Ref<eng::Body> dogRB;
    eng::Ref<ForgewellFramework::CharacterVisualByInput> humanVisual;
    eng::Ref<ForgewellFramework::CharacterVisualByInput> dogVisual;

    /// Switches control by who entered the volume.
    void WoldkeepEnter(eng::Collider& other);

    void on_create() override;
    void on_destroy() override;

private:
    eng::Ref<ForgewellFramework::TriggerEventSender> subscribedTrigger_;
};

}  // namespace Tarnwick::Woldkeep
