/*
 * Makes five events bindable from authored data and their five raise methods callable by name, so
 * an animation clip can fire scene logic without code that knows either side.
 */
#include "characters/animator_parameter_setter.h"

#include "engine/data/fields.h"
#include "engine/event/method_registry.h"

WK_COMPONENT(AnimatorParameterSetter, "AnimatorParameterSetter") {
    f.field("animatorEvent", &AnimatorParameterSetter::animatorEvent);
    f.field("animatorEvent2", &AnimatorParameterSetter::animatorEvent2);
    f.field("animatorEvent3", &AnimatorParameterSetter::animatorEvent3);
    f.field("animatorEvent4", &AnimatorParameterSetter::animatorEvent4);
    f.field("animatorEvent5", &AnimatorParameterSetter::animatorEvent5);
}
// Animation clip events call these by name.
WK_EXPOSE(AnimatorParameterSetter, RaiseEvent);
// The registered name is the method's own name, so renaming a method breaks clips that call it.
WK_EXPOSE(AnimatorParameterSetter, RaiseEvent2);
WK_EXPOSE(AnimatorParameterSetter, RaiseEvent3);
WK_EXPOSE(AnimatorParameterSetter, RaiseEvent4);
WK_EXPOSE(AnimatorParameterSetter, RaiseEvent5);
