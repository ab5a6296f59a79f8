/*
 * Relays a shearer's animation events to whoever listens. The animation calls the two exposed
 * methods, and each raises its event with this shearer as the argument, so one listener can serve
 * several shearers. Creation only checks the set-up and logs what is missing.
 */
#include "game/shearer.h"

#include "engine/anim/animator.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"
#include "game/sheep.h"

namespace Tarnwick::Woldkeep {

void Shearer::on_create() {
    if (!ShearingPosition)
        eng::log::error("[Shearer] '" + name() + "': no ShearingPosition set; sheep stay where they are.");
    if (!Animator)
        eng::log::error("[Shearer] '" + name() + "': no Animator set; its shearing never starts or ends.");
    else if (&Animator->scene_object() != &scene_object())
        eng::log::warning("[Shearer] '" + name() + "': its Animator is on '" + Animator->scene_object().name() +
                          "', so the animation's CreateWool and EndShearing events do not reach it.");
}

void Shearer::EndShearing() { OnShearingEnded.raise(this); }

void Shearer::CreateWool() { OnWoolCreated.raise(this); }

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::Shearer;
WK_COMPONENT(Shearer, "Tarnwick.Woldkeep.Shearer") {
    f.field("ShearingPosition", &Shearer::ShearingPosition);
    f.field("WoolPosition", &Shearer::WoolPosition);
    f.field("Animator", &Shearer::Animator);
}
// Registers the two methods by name, which is how animation events find them; renaming one means
// renaming it in the animations as well.
WK_EXPOSE(Shearer, EndShearing);
WK_EXPOSE(Shearer, CreateWool);
