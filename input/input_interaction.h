#pragma once
/// An input behaviour that reports an interaction: it starts, goes on, stops.
#include "engine/event/event.h"
#include "input/input_behaviour.h"

namespace Tarnwick::Inputs {

class InputInteraction : public InputBehaviour {
public:
    /// The interaction action started.
    eng::Event<> OnStartInteraction;
    /// The interaction action was performed.
    eng::Event<> OnInteracting;
    /// The interaction action was canceled.
    eng::Event<> OnStopInteracting;
};

}  // namespace Tarnwick::Inputs
