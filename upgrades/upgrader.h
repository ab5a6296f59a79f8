#pragma once
/// The upgrade station: a volume on the ground that asks for the upgrade screen while something
/// stands in it. Every collider counts; the volume's layers decide who can reach it.
#include "engine/core/component.h"
#include "engine/event/event.h"

namespace eng {
class Collider;
}
namespace Tarnwick::ForgewellFramework {
class TriggerEventSender;
}

namespace Tarnwick::Woldkeep {

class Upgrader : public eng::Component {
public:
    /// A collider entered the station volume.
    inline static eng::StaticEvent<> OnMustOpenScreen;
    /// A collider left the station volume.
    inline static eng::StaticEvent<> OnMustCloseScreen;

    /// The station's volume.
    eng::Ref<ForgewellFramework::TriggerEventSender> trigger;

    void on_create() override;
    void on_destroy() override;

private:
    void OnTriggerEnter(eng::Collider& other);
    void OnTriggerExit(eng::Collider& other);

    eng::Ref<ForgewellFramework::TriggerEventSender> subscribedTrigger_;
};

}  // namespace Tarnwick::Woldkeep
