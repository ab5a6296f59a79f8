#pragma once
/// Forwards the trigger contacts of its scene object as plain events carrying the other collider,
/// for the trader, buyables, pick-ups, sheep, areas and tutorial triggers to subscribe to.
#include "engine/core/component.h"
#include "engine/event/event.h"
#include "engine/physics/collider.h"

namespace Tarnwick::ForgewellFramework {

class TriggerEventSender : public eng::Component {
public:
    eng::Event<eng::Collider&> OnEnter;
    eng::Event<eng::Collider&> OnStay;
    eng::Event<eng::Collider&> OnExit;
    /// The volume: a sphere gives its radius as `Size`, a box its largest side; others give 0.
    eng::Ref<eng::Collider> myCollider;

    float Size() const { return size_; }

    void on_create() override;
    void on_trigger_enter(eng::Collider& other) override { OnEnter.raise(other); }
    void on_trigger_stay(eng::Collider& other) override { OnStay.raise(other); }
    void on_trigger_exit(eng::Collider& other) override { OnExit.raise(other); }

private:
    float size_ = 0;
};

/// Reports stay contacts through its own `OnStay` only (subscribers of the inherited one hear no
/// stays); enter and exit go through the inherited events.
class TriggerEventSenderStay : public TriggerEventSender {
public:
    eng::Event<eng::Collider&> OnStay;
    void on_trigger_stay(eng::Collider& other) override { OnStay.raise(other); }
};

}  // namespace Tarnwick::ForgewellFramework
