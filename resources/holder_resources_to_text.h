#pragma once
/// Shows a holder's count of one resource (or the room left for it) as prefix + number + suffix,
/// optionally hiding its visual object at 0.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::ui {
class TextLabel;
}
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
}

namespace Tarnwick::Woldkeep {

class HolderResourcesToText : public eng::Component {
public:
    eng::Ref<Bank::Currency> currency;
    /// Show capacity − held instead of held.
    bool showHowMuchToFillUp = false;
    std::string prefix;
    std::string sufix;
    bool deactivateOnZero = false;
    eng::Ref<ForgewellFramework::ResourceHolder> holder;
    eng::Ref<eng::ui::TextLabel> resourcesText;
    eng::Ref<eng::SceneObject> visualObject;

    void UpdateResources();

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void OnHolderChanged(ForgewellFramework::ResourceHolder* holder);
    eng::Ref<ForgewellFramework::ResourceHolder> subscribed_;
};

}  // namespace Tarnwick::Woldkeep
