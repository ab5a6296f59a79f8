// Components of the demo scene that show the extension helpers at work: a stack of crates whose
// collider is fitted to the crates (and shown as a glass box), and a courier that hops between
// stops in a shuffled order, counting what it carries.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/ui/text_label.h"
#include "foundation/tarn_extensions.h"
#include "foundation/tarn_icollection_extensions.h"
#include "foundation/tarn_routine_extensions.h"
#include "foundation/tarn_vector2_extensions.h"

namespace demo {

/// Fits the box collider on its object to the renderers below it once they exist, and lays the
/// `glass` box over the fitted collider so that it can be seen.
class FittedCollider : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> glass;

    void on_start() override {
        auto* box = scene_object().get_component<eng::BoxCollider>();
        if (box == nullptr) {
            eng::log::warning("[Extensions] '" + scene_object().name() + "' has no box collider to fit");
            return;
        }
        TarnColliderExtensions::AutosizeColliderOnlyMeshes(*box);
        if (eng::SceneObject* g = glass.get()) {
            g->transform().set_position(transform().position() + box->center);
            if (auto* r = g->get_component<eng::render::Renderer>()) r->size = box->size;
        }
        eng::log::info("[Extensions] collider fitted to '" + scene_object().name() +
                       "': " + Text(box->size.x) + " x " + Text(box->size.y) + " x " + Text(box->size.z));
    }

  private:
    static std::string Text(float v) {
        const int cm = static_cast<int>(v * 100.0f + 0.5f);
        return std::to_string(cm / 100) + "." + (cm % 100 < 10 ? "0" : "") + std::to_string(cm % 100);
    }
};

/// Hops to each of `stops` in a shuffled order (a little off each stop), turning towards it, with
/// a squash on landing; the follower trails it; each stop adds `perStop` to the counter, which
/// counts up, and to the courier's label in short form.
class Courier : public eng::Component {
  public:
    std::vector<eng::Ref<eng::SceneObject>> stops;
    float hopSeconds = 0.9f;
    float pauseSeconds = 0.6f;
    float jitter = 0.4f;
    int perStop = 1250;
    eng::Ref<eng::ui::TextLabel> counter;
    eng::Ref<eng::SceneObject> follower;

    void on_start() override { start_routine(Run()); }

  private:
    eng::Routine Run() {
        TarnIListExtensions::Sanitize(stops);
        if (TarnICollectionExtensions::IsInvalidOrEmpty(stops)) {
            eng::log::warning("[Extensions] the courier '" + scene_object().name() + "' has no stops");
            co_return;
        }
        const glm::vec3 rest = transform().local_scale();
        const glm::vec3 squash = rest * glm::vec3(1.2f, 0.75f, 1.2f);
        int carried = 0;
        for (;;) {
            std::vector<eng::Ref<eng::SceneObject>> round = stops;
            TarnIListExtensions::Shuffle(round);
            for (const auto& stop : round) {
                if (!stop) continue;
                const glm::vec3 target = TarnBoundsExtensions::RandomPointInBounds(
                    eng::Bounds{stop->transform().position(), glm::vec3(jitter, 0.0f, jitter)}, true);
                const glm::vec2 way = TarnVector3Extensions::ToVector2XZ(target - transform().position());
                const glm::quat facing =
                    glm::length(way) > 1e-3f
                        ? eng::rotation::look(TarnVector2Extensions::FromPlaneToVector3(glm::normalize(way)))
                        : transform().rotation();
                if (eng::SceneObject* f = follower.get())
                    start_routine(TarnTransformExtensions::SmoothFollow(f->transform(), transform(),
                                                                        hopSeconds * 1.6f));
                co_await TarnTransformExtensions::SmoothMovementAndRotation(transform(), target, facing,
                                                                            hopSeconds);
                co_await TarnTransformExtensions::SmoothLocalScale(transform(), squash, 0.12f);
                co_await TarnTransformExtensions::SmoothLocalScale(transform(), rest, 0.18f);
                const int before = carried;
                carried += perStop;
                if (eng::ui::TextLabel* label = counter.get())
                    start_routine(TarnTextLabelExtensions::AnimateValueChange(*label, before, carried, 0.8f));
                if (auto* r = scene_object().get_component<eng::render::Renderer>())
                    r->label = "courier: " + TarnNumberExtensions::KiloFormat(carried);
                co_await TarnSceneObjectExtensions::WaitForSecondsLite(scene_object(), pauseSeconds);
            }
        }
    }
};

}  // namespace demo

WK_COMPONENT(demo::FittedCollider, "Demo.FittedCollider") {
    f.field("glass", &demo::FittedCollider::glass);
}
WK_COMPONENT(demo::Courier, "Demo.Courier") {
    f.field("stops", &demo::Courier::stops);
    f.field("hopSeconds", &demo::Courier::hopSeconds);
    f.field("pauseSeconds", &demo::Courier::pauseSeconds);
    f.field("jitter", &demo::Courier::jitter);
    f.field("perStop", &demo::Courier::perStop);
    f.field("counter", &demo::Courier::counter);
    f.field("follower", &demo::Courier::follower);
}
