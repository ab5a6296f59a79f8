#pragma once
/// A receiver of animation-clip events: each operation raises its authored event, so clips can
/// trigger scene logic by name.
#include "engine/core/component.h"
#include "engine/event/bound_event.h"

class AnimatorParameterSetter : public eng::Component {
public:
    eng::BoundEvent<> animatorEvent;
    eng::BoundEvent<> animatorEvent2;
    eng::BoundEvent<> animatorEvent3;
    eng::BoundEvent<> animatorEvent4;
    eng::BoundEvent<> animatorEvent5;

    void RaiseEvent() { animatorEvent.invoke(); }
    void RaiseEvent2() { animatorEvent2.invoke(); }
    void RaiseEvent3() { animatorEvent3.invoke(); }
    void RaiseEvent4() { animatorEvent4.invoke(); }
    void RaiseEvent5() { animatorEvent5.invoke(); }
};
