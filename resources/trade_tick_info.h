#pragma once
/// One unit moved by a trader. The trader creates it without an object; the giver's visual supplies
/// the object in flight through `AddObject`, and the receiver's visual takes it over. An info lives
/// for the raise of `ResourceTrader::OnTick`; listeners copy what they need beyond it.
#include "engine/core/scene_object.h"
#include "engine/event/event.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::ForgewellFramework {

class ResourceHolder;

class TradeTickInfo {
public:
    /// Raised by `AddObject`.
    eng::Event<TradeTickInfo*> OnResourceObjectFilled;
    eng::Ref<ResourceHolder> giver;
    eng::Ref<ResourceHolder> receiver;
    eng::Ref<Bank::Currency> resource;
    /// The visible object that represents the unit in flight; unset when created.
    eng::Ref<eng::SceneObject> resourceObj;

    TradeTickInfo(eng::Ref<ResourceHolder> from, eng::Ref<ResourceHolder> to, eng::Ref<Bank::Currency> kind,
                  eng::Ref<eng::SceneObject> obj = {})
        : giver(from), receiver(to), resource(kind), resourceObj(obj) {}
    TradeTickInfo(const TradeTickInfo&) = delete;
    TradeTickInfo& operator=(const TradeTickInfo&) = delete;

    void AddObject(eng::SceneObject* obj) {
        resourceObj = eng::Ref<eng::SceneObject>(obj);
        OnResourceObjectFilled.raise(this);
    }
};

}  // namespace Tarnwick::ForgewellFramework
