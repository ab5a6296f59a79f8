/*
 * Shows how full a holder is in one currency, through an image's fill amount, a transform's scale
 * on one axis or a blend shape's weight. on_create subscribes and records the scale that stands
 * for full, on_start draws the first state, and each holder change recomputes the display from the
 * current counts.
 */
#include "resources/holder_resources_to_fill.h"

#include "economy/currency.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "resources/resource_holder.h"

namespace Tarnwick::Woldkeep {

void HolderResourcesToFill::on_create() {
    if (ForgewellFramework::ResourceHolder* h = holder.get()) {
        h->OnCurrentResourcesChanged.add(this, &HolderResourcesToFill::OnHolderChanged);
        subscribed_ = holder;
    } else {
        eng::log::error("[HolderResourcesToFill] " + name() + ": no holder set");
    }
    // Must be read before the first UpdateResources, which overwrites the scale; read later, a
    // shrunken scale would count as full.
    fillTransformOriginalScale = fillTransform ? fillTransform->transform().local_scale() : glm::vec3(1.0f);
}

// Without this call the authored look would stay until the holder first changes.
void HolderResourcesToFill::on_start() { UpdateResources(); }

void HolderResourcesToFill::on_destroy() {
    if (ForgewellFramework::ResourceHolder* h = subscribed_.get())
        h->OnCurrentResourcesChanged.remove(this, &HolderResourcesToFill::OnHolderChanged);
    subscribed_.reset();
}

void HolderResourcesToFill::OnHolderChanged(ForgewellFramework::ResourceHolder* /*holder*/) { UpdateResources(); }

void HolderResourcesToFill::UpdateResources() {
    const ForgewellFramework::ResourceHolder* h = holder.get();
    if (!h) return;
    const int held = h->CurrentResources().GetResourceCount(currency);
    const int capacity = h->MaxCapacity().GetResourceCount(currency);
    // The casts matter: 3 of 12 gives 0.25, where integer division would give 0. A capacity of 0
    // counts as empty and avoids dividing by zero.
    float f = capacity > 0 ? static_cast<float>(held) / static_cast<float>(capacity) : 0.0f;
    // Turns 0.25 into 0.75. A holder with no capacity for the currency shows as full when
    // inverted, as 1 - 0 = 1.
    if (invert) f = 1.0f - f;
    switch (fillType) {
        case FillType::Image:
            if (eng::ui::Image* image = fillImage.get()) image->fill_amount = f;
            break;
        case FillType::Transform:
            if (eng::SceneObject* t = fillTransform.get()) {
                glm::vec3 scale = t->transform().local_scale();
                const int axis = static_cast<int>(fillTransformAxis);
                // Starts from the recorded scale, so updates do not compound: with an original of
                // 2, a fraction of 0.25 gives 0.5 and a later 1 gives 2 again. The other axes keep
                // their current scale.
                if (axis >= 0 && axis < 3) scale[axis] = f * fillTransformOriginalScale[axis];
                t->transform().set_local_scale(scale);
            }
            break;
        case FillType::BlendShape:
            // The weight is passed on a scale of 0 to 100, so 0.25 becomes 25.
            if (eng::render::Renderer* mesh = skinnedMesh.get()) mesh->set_blend_shape_weight(blendShapeIndex, f * 100.0f);
            break;
    }
}

}  // namespace Tarnwick::Woldkeep

WK_ENUM_NAMES(Tarnwick::Woldkeep::HolderResourcesToFill::FillType, "Image", "Transform", "BlendShape");
WK_ENUM_NAMES(Tarnwick::Woldkeep::HolderResourcesToFill::Axis, "X", "Y", "Z");
WK_COMPONENT(Tarnwick::Woldkeep::HolderResourcesToFill, "Tarnwick.Woldkeep.HolderResourcesToFill") {
    using Tarnwick::Woldkeep::HolderResourcesToFill;
    f.field("holder", &HolderResourcesToFill::holder);
    f.field("currency", &HolderResourcesToFill::currency);
    f.field("invert", &HolderResourcesToFill::invert);
    f.field("fillType", &HolderResourcesToFill::fillType);
    f.field("fillImage", &HolderResourcesToFill::fillImage);
    f.field("fillTransform", &HolderResourcesToFill::fillTransform);
    f.field("fillTransformAxis", &HolderResourcesToFill::fillTransformAxis);
    f.field("skinnedMesh", &HolderResourcesToFill::skinnedMesh);
    f.field("blendShapeIndex", &HolderResourcesToFill::blendShapeIndex);
    // A value loaded here is replaced in on_create by the transform's own scale, or by 1 without a
    // transform.
    f.field("fillTransformOriginalScale", &HolderResourcesToFill::fillTransformOriginalScale);
}
