#pragma once
/// The dial over a customer spawner: fills with the spawn timer, hides while a customer of that
/// spawner was just sent, and shows again (empty) when one leaves.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class SceneObject;
}
namespace eng::ui {
class Image;
}
namespace Tarnwick::ForgewellFramework {
class ConsumerSpawner;
}

namespace Tarnwick::Woldkeep {

class ConsumerSpawnerTimerVisual : public eng::Component {
public:
    /// The dial's scene object (shown and hidden).
    eng::Ref<eng::SceneObject> fillImageObj;
    /// The dial's image (its fill follows the timer).
    eng::Ref<eng::ui::Image> fillImage;
    eng::Ref<ForgewellFramework::ConsumerSpawner> spawner;

    void on_create() override;
    void on_frame() override;
    void on_destroy() override;

private:
    void HandleConsumerSpawned(eng::SceneObject* customer);
    void HandleConsumerLeft();
    void Show(bool visible);
    eng::Ref<ForgewellFramework::ConsumerSpawner> subscribed_;
};

}  // namespace Tarnwick::Woldkeep
