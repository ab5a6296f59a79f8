/*
 * Shows a spawner's progress towards its next customer as the fill of a dial. The fill is polled
 * from the spawner every frame, while visibility changes only through the spawner's two events: a
 * spawn hides the dial and a departure brings it back.
 */
#include "characters/consumer_spawner_timer_visual.h"

#include "characters/consumer_spawner.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"

namespace Tarnwick::Woldkeep {

void ConsumerSpawnerTimerVisual::on_create() {
    ForgewellFramework::ConsumerSpawner* s = spawner.get();
    if (s == nullptr) {
        eng::log::error("[ConsumerSpawnerTimerVisual] " + scene_object().name() + ": no spawner is set; the dial stays as it is");
        return;
    }
    // Remembered separately, so destruction unsubscribes from this very spawner even if the public
    // field has been pointed elsewhere since.
    subscribed_ = s;
    s->OnConsumerLeftInstance.add(this, &ConsumerSpawnerTimerVisual::HandleConsumerLeft);
    s->OnConsumerSpawnedInstance.add(this, &ConsumerSpawnerTimerVisual::HandleConsumerSpawned);
    // Starts the dial in the same state as after a departure: visible and empty.
    HandleConsumerLeft();
}

void ConsumerSpawnerTimerVisual::on_destroy() {
    if (ForgewellFramework::ConsumerSpawner* s = subscribed_.get()) {
        s->OnConsumerLeftInstance.remove(this, &ConsumerSpawnerTimerVisual::HandleConsumerLeft);
        s->OnConsumerSpawnedInstance.remove(this, &ConsumerSpawnerTimerVisual::HandleConsumerSpawned);
    }
}

void ConsumerSpawnerTimerVisual::on_frame() {
    const ForgewellFramework::ConsumerSpawner* s = spawner.get();
    eng::ui::Image* image = fillImage.get();
    if (s == nullptr || image == nullptr) return;
    // A timer at 2 s of an 8 s interval fills a quarter. An interval of zero gives an empty dial
    // instead of a division by zero.
    image->fill_amount = s->Interval() > 0.0f ? s->Timer() / s->Interval() : 0.0f;
}

void ConsumerSpawnerTimerVisual::HandleConsumerSpawned(eng::SceneObject* /*customer*/) { Show(false); }

void ConsumerSpawnerTimerVisual::HandleConsumerLeft() {
    Show(true);
    // Clears the fill left from the last round, so the dial does not reappear with it before the
    // next frame update writes the current ratio.
    if (eng::ui::Image* image = fillImage.get()) image->fill_amount = 0.0f;
}

void ConsumerSpawnerTimerVisual::Show(bool visible) {
    // Only the dial's object is switched, and a missing one is ignored, so the fill can still be
    // updated without it.
    if (eng::SceneObject* dial = fillImageObj.get()) dial->set_active(visible);
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::ConsumerSpawnerTimerVisual, "Tarnwick.Woldkeep.ConsumerSpawnerTimerVisual") {
    using Tarnwick::Woldkeep::ConsumerSpawnerTimerVisual;
    f.field("fillImageObj", &ConsumerSpawnerTimerVisual::fillImageObj);
    f.field("fillImage", &ConsumerSpawnerTimerVisual::fillImage);
    f.field("spawner", &ConsumerSpawnerTimerVisual::spawner);
}
