#pragma once
/// Shows a holder's level of one resource (held / capacity) on an image fill, one axis of a
/// transform's scale, or a blend shape (0–100). A capacity of 0 shows as empty.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::ui {
class Image;
}
namespace eng::render {
class Renderer;
}
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
}

namespace Tarnwick::Woldkeep {

class HolderResourcesToFill : public eng::Component {
public:
    enum class FillType : int { Image = 0, Transform = 1, BlendShape = 2 };
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    eng::Ref<ForgewellFramework::ResourceHolder> holder;
    eng::Ref<Bank::Currency> currency;
    bool invert = false;
    FillType fillType = FillType::Image;
    eng::Ref<eng::ui::Image> fillImage;
    eng::Ref<eng::SceneObject> fillTransform;
    Axis fillTransformAxis = Axis::X;
    eng::Ref<eng::render::Renderer> skinnedMesh;
    int blendShapeIndex = 0;
    /// `fillTransform`'s local scale at creation ((1, 1, 1) without one).
    glm::vec3 fillTransformOriginalScale{1.0f};

    bool isImage() const { return fillType == FillType::Image; }
    bool isTransform() const { return fillType == FillType::Transform; }
    bool isBlendShape() const { return fillType == FillType::BlendShape; }

    void UpdateResources();

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void OnHolderChanged(ForgewellFramework::ResourceHolder* holder);
    eng::Ref<ForgewellFramework::ResourceHolder> subscribed_;
};

}  // namespace Tarnwick::Woldkeep
