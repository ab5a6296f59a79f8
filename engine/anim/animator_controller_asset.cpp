/*
 * Describes an animation controller as loadable data and fills an empty model name from the asset,
 * both after loading and on replacement; set_controller also raises the revision by which players
 * notice a new model.
 */
#include "engine/anim/animator_controller_asset.h"

#include "engine/anim/controller_codec.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"

WK_ASSET(eng::anim::AnimatorControllerAsset, "AnimatorController") {
    eng::anim::AnimatorControllerAsset::describe_fields(f);
}

namespace eng::anim {

void AnimatorControllerAsset::describe_fields(Fields<AnimatorControllerAsset>& f) {
    f.required("controller", &AnimatorControllerAsset::controller_);
}

void AnimatorControllerAsset::on_loaded() {
    if (controller_.name.empty()) controller_.name = name();
}

void AnimatorControllerAsset::set_controller(AnimatorController controller) {
    controller_ = std::move(controller);
    if (controller_.name.empty()) controller_.name = name();
    for (const auto& p : controller_.validate()) log::error("[AnimatorController] '" + name() + "': " + p);
    // Raised even when problems were logged, since the new model is kept either way.
    ++revision_;
}

}  // namespace eng::anim
