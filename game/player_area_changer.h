#pragma once
/// A trigger volume splitting the world into the management area (inside) and the herding area
/// (outside). Every crossing of a collider tagged "Player" raises its event; nothing is stored.
#include "engine/core/component.h"
#include "engine/event/event.h"

namespace Tarnwick::Woldkeep {

class PlayerAreaChanger : public eng::Component {
public:
    inline static eng::StaticEvent<> OnEnterManagementArea;
    inline static eng::StaticEvent<> OnEnterHerdingArea;

    void on_trigger_enter(eng::Collider& other) override;
    void on_trigger_exit(eng::Collider& other) override;
};

}  // namespace Tarnwick::Woldkeep
