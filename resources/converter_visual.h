#pragma once
/// Plays a converter's work on an animation controller: the bool parameter "convert" is true from
/// the converter's first active oven until its last one finishes.
#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace Tarnwick::ForgewellFramework {

class Converter;

class ConverterVisual : public eng::Component {
public:
    eng::Ref<Converter> converter;
    /// Optional.
    eng::Ref<eng::anim::Animator> animator;

    void on_create() override;
    void on_destroy() override;

private:
    void ConversionStarted();
    void ConversionEnded();
    eng::Ref<Converter> subscribed_;
};

}  // namespace Tarnwick::ForgewellFramework
