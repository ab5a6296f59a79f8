// The demo's silo: an object that keeps its own level (`UpgradeBehaviour`, stored per object)
// and grows with it; the demo's "Raise silo" button raises the level.
#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/text_label.h"
#include "upgrades/upgrade_behaviour.h"

namespace demo {

/// Shows the level of an `UpgradeBehaviour`: the renderer of its own object stands
/// `baseHeight + level * heightPerLevel` tall on the ground, its colour goes from `lowColour` to
/// `highColour` as the level nears the maximum, and `label` reads "<caption> level N of M".
class LevelLook : public eng::Component {
  public:
    eng::Ref<Tarnwick::Upgrades::UpgradeBehaviour> upgrade;
    eng::Ref<eng::ui::TextLabel> label;
    std::string caption = "silo";
    float baseHeight = 0.6f;
    float heightPerLevel = 0.6f;
    glm::vec4 lowColour{0.75f, 0.75f, 0.72f, 1.0f};
    glm::vec4 highColour{0.95f, 0.55f, 0.2f, 1.0f};

    void on_create() override {
        if (!upgrade) {
            eng::log::error("[LevelLook] " + scene_object().name() + " has no upgrade to show.");
            return;
        }
        upgrade->OnUpdateLevel.add(this, &LevelLook::Changed);
        subscribed_ = upgrade;
        Show(upgrade->Level());
    }
    void on_destroy() override {
        if (subscribed_) subscribed_->OnUpdateLevel.remove(this, &LevelLook::Changed);
    }

    /// Bound to the demo's button: one level more (the behaviour wraps at its maximum).
    void Raise() {
        if (upgrade) upgrade->IncreaseLevel(1);
    }

  private:
    void Changed(int, int now) { Show(now); }
    void Show(int level) {
        auto* shape = scene_object().get_component<eng::render::Renderer>();
        const int max = std::max(1, upgrade->MaxLevel());
        if (shape) {
            const float height = baseHeight + static_cast<float>(level) * heightPerLevel;
            shape->size.y = height / 2;  // the cylinder's size is its half height
            glm::vec3 at = transform().position();
            at.y = height / 2;
            transform().set_position(at);
            const float t =
                std::clamp(static_cast<float>(level) / static_cast<float>(std::max(1, max - 1)), 0.0f, 1.0f);
            shape->colour = lowColour + (highColour - lowColour) * t;
        }
        const std::string text =
            caption + " level " + std::to_string(level) + " of " + std::to_string(max - 1);
        if (shape) shape->label = text;
        if (label) label->set_text("Raise " + caption + " (" + std::to_string(level) + ")");
    }

    eng::Ref<Tarnwick::Upgrades::UpgradeBehaviour> subscribed_;
};

}  // namespace demo

WK_COMPONENT(demo::LevelLook, "Demo.LevelLook") {
    f.field("upgrade", &demo::LevelLook::upgrade);
    f.field("label", &demo::LevelLook::label);
    f.field("caption", &demo::LevelLook::caption);
    f.field("baseHeight", &demo::LevelLook::baseHeight);
    f.field("heightPerLevel", &demo::LevelLook::heightPerLevel);
    f.field("lowColour", &demo::LevelLook::lowColour);
    f.field("highColour", &demo::LevelLook::highColour);
}
WK_EXPOSE(demo::LevelLook, Raise);
