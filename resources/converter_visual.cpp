/*
 * Passes a converter's start and end events on to an animator's "convert" parameter. on_create
 * subscribes and remembers the converter, and on_destroy removes those same subscriptions.
 */
#include "resources/converter_visual.h"

#include "engine/data/fields.h"
#include "resources/converter.h"

namespace Tarnwick::ForgewellFramework {

void ConverterVisual::on_create() {
    if (Converter* c = converter.get()) {
        c->OnConversionStarted.add(this, &ConverterVisual::ConversionStarted);
        c->OnConversionEnded.add(this, &ConverterVisual::ConversionEnded);
        // Removal goes through this reference, so it reaches the converter that was subscribed to
        // even if `converter` is reassigned later.
        subscribed_ = converter;
    }
}

void ConverterVisual::on_destroy() {
    if (Converter* c = subscribed_.get()) {
        c->OnConversionStarted.remove(this, &ConverterVisual::ConversionStarted);
        c->OnConversionEnded.remove(this, &ConverterVisual::ConversionEnded);
    }
    subscribed_.reset();
}

void ConverterVisual::ConversionStarted() {
    // The animator is looked up at each event, so without one the event is simply ignored.
    if (eng::anim::Animator* a = animator.get()) a->set_bool("convert", true);
}

void ConverterVisual::ConversionEnded() {
    if (eng::anim::Animator* a = animator.get()) a->set_bool("convert", false);
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::ConverterVisual, "Tarnwick.ForgewellFramework.ConverterVisual") {
    using Tarnwick::ForgewellFramework::ConverterVisual;
    f.field("converter", &ConverterVisual::converter);
    f.field("animator", &ConverterVisual::animator);
}
