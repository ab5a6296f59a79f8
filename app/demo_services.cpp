// The demo scene's tour of the engine services: it hands the view from one virtual camera to the
// next on a timer; every change of camera taps a haptic and sends an analytics event, and a label
// shows what the haptics recorder and the analytics file have received.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/analytics/local_file_sink.h"
#include "engine/camera/camera_brain.h"
#include "engine/data/fields.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recorder.h"
#include "engine/routine/routine.h"
#include "engine/ui/text_label.h"

namespace demo {

class CameraTour : public eng::Component {
  public:
    eng::Ref<eng::camera::CameraBrain> brain;
    /// Shown in turn, each for `interval` seconds of game time.
    std::vector<eng::Ref<eng::camera::VirtualCamera>> cameras;
    float interval = 4.0f;
    eng::Ref<eng::analytics::LocalFileSink> sink;
    /// Where the tour shows the camera, the haptics recorded and the analytics sent (each optional).
    eng::Ref<eng::ui::TextLabel> camera_label, haptics_label, analytics_label;

    void on_start() override {
        if (!brain) return;
        brain->on_live_camera_changed.add(this, &CameraTour::Changed);
        brain->on_blend_finished.add(this, &CameraTour::Settled);
        show(0);
        start_routine(Tour());
    }
    void on_destroy() override {
        if (!brain) return;
        brain->on_live_camera_changed.remove(this, &CameraTour::Changed);
        brain->on_blend_finished.remove(this, &CameraTour::Settled);
    }

  private:
    static std::string name_of(const eng::camera::VirtualCamera* c) {
        return c ? c->scene_object().name() : "none";
    }

    /// Raises camera `i` above the others.
    void show(std::size_t i) {
        for (std::size_t k = 0; k < cameras.size(); ++k)
            if (auto* c = cameras[k].get()) c->priority = k == i ? 20 : 10;
    }

    eng::Routine Tour() {
        for (std::size_t next = 1;; ++next) {
            co_await eng::wait_seconds(interval);
            if (!cameras.empty()) show(next % cameras.size());
        }
    }

    void Changed(eng::camera::VirtualCamera* incoming, eng::camera::VirtualCamera* outgoing) {
        eng::haptics::play_preset(eng::haptics::Preset::light_impact);
        eng::analytics::send("demo_camera_changed", {{"to", name_of(incoming)}, {"from", name_of(outgoing)}});
        ++sent_;
        refresh(incoming);
    }

    void Settled(eng::camera::VirtualCamera* camera) {
        eng::haptics::play_transient(0.5f, 0.8f);
        // The recorder's counts travel with the event, so a headless run can be read back from the file.
        const auto& rec = eng::haptics::recorder();
        eng::analytics::send(
            "demo_camera_settled",
            {{"camera", name_of(camera)},
             {"blendSeconds", brain->active_blend().time},
             {"presetsRecorded", static_cast<std::int64_t>(rec.count(eng::haptics::Kind::preset))},
             {"transientsRecorded", static_cast<std::int64_t>(rec.count(eng::haptics::Kind::transient))}});
        ++sent_;
        refresh(camera);
    }

    void refresh(const eng::camera::VirtualCamera* camera) {
        const auto& rec = eng::haptics::recorder();
        if (camera_label) camera_label->set_text("camera: " + name_of(camera));
        if (haptics_label)
            haptics_label->set_text(
                "haptics recorded: " + std::to_string(rec.count(eng::haptics::Kind::preset)) + " presets, " +
                std::to_string(rec.count(eng::haptics::Kind::transient)) + " transients");
        if (analytics_label)
            analytics_label->set_text("analytics: " + std::to_string(sent_) + " events to " +
                                      (sink && sink->file() ? sink->file_name : "no file"));
    }

    int sent_ = 0;
};

}  // namespace demo

WK_COMPONENT(demo::CameraTour, "Demo.CameraTour") {
    f.field("brain", &demo::CameraTour::brain);
    f.field("cameras", &demo::CameraTour::cameras);
    f.field("interval", &demo::CameraTour::interval);
    f.field("sink", &demo::CameraTour::sink);
    f.field("cameraLabel", &demo::CameraTour::camera_label);
    f.field("hapticsLabel", &demo::CameraTour::haptics_label);
    f.field("analyticsLabel", &demo::CameraTour::analytics_label);
}
