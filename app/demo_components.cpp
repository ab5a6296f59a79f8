// Components of the demo scene: the engine at work before the farm exists.
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/data/bound_event_codec.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "foundation/state_machine.h"

namespace demo {

/// Moves its object on a circle around where it started, facing the way it goes.
class Orbiter : public eng::Component {
public:
    float radius = 2.0f;
    float degreesPerSecond = 90.0f;

    void on_create() override { centre_ = transform().position(); }
    void on_frame() override {
        const glm::vec3 from = transform().position();
        angle_ += glm::radians(degreesPerSecond) * eng::time::delta_time();
        transform().set_position(centre_ + glm::vec3(std::cos(angle_), 0, std::sin(angle_)) * radius);
        transform().set_forward(transform().position() - from);
    }

private:
    glm::vec3 centre_{0};
    float angle_ = 0;
};

/// Logs a line every `interval` seconds of game time from a routine.
class Ticker : public eng::Component {
public:
    float interval = 1.0f;
    std::string message = "tick";

    void on_start() override { start_routine(Tick()); }

private:
    eng::Routine Tick() {
        for (int n = 1;; ++n) {
            co_await eng::wait_seconds(interval);
            eng::log::info("[Ticker] " + message + " " + std::to_string(n) + " at " +
                           std::to_string(eng::time::time()) + " s");
        }
    }
};

/// Logs every click it is sent (a button's authored call) and shows the count on a label.
class ClickLogger : public eng::Component {
public:
    eng::Ref<eng::ui::TextLabel> label;
    std::string caption = "Clicked";

    void LogClick() {
        ++clicks_;
        eng::log::info("[ClickLogger] the button was clicked (" + std::to_string(clicks_) + ")");
        if (label) label->set_text(caption + " " + std::to_string(clicks_) + "x");
    }

private:
    int clicks_ = 0;
};

/// Fills its image from empty to full every `period` seconds.
class FillPulse : public eng::Component {
public:
    float period = 4.0f;

    void on_frame() override {
        if (auto* image = get_component<eng::ui::Image>(); image && period > 0)
            image->fill_amount = std::fmod(eng::time::time(), period) / period;
    }
};

/// Sweeps a blend-shape weight of its renderer from 0 to 100 and back every `period` seconds (a
/// fleece shorn and grown again).
class BlendPulse : public eng::Component {
public:
    int index = 0;
    float period = 6.0f;

    void on_frame() override {
        if (auto* renderer = get_component<eng::render::Renderer>(); renderer && period > 0) {
            const float phase = std::fmod(eng::time::time(), period) / period;
            renderer->set_blend_shape_weight(index, 50.0f - 50.0f * std::cos(phase * 6.2831853f));
        }
    }
};

/// Shows a value on a label: a number through `format` ("{0}" stands for it), or a state as
/// `onText` / `offText`. A slider's or toggle's value-changed event calls it.
class ValueCaption : public eng::Component {
public:
    eng::Ref<eng::ui::TextLabel> label;
    std::string format = "{0}";
    std::string onText = "on";
    std::string offText = "off";

    void ShowNumber(float value) {
        std::string text = format;
        const std::string number = std::to_string(static_cast<long>(std::lround(value)));
        if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, number);
        if (label) label->set_text(text);
    }
    void ShowState(bool on) {
        if (label) label->set_text(on ? onText : offText);
    }
};

/// A mood of the demo: a state whose entry logs and names itself on the mood label.
class MoodState : public Tarnwick::Utils::States::State {
public:
    std::string caption = "calm";
    void OnEnter() override { eng::log::info("[Mood] now " + caption); }
};

/// Shows the current state of `machine` on `label`; `Next` activates the state after it.
class MoodLabel : public eng::Component {
public:
    eng::Ref<eng::ui::TextLabel> label;
    eng::Ref<Tarnwick::Utils::States::StateMachine> machine;
    void Next() {
        auto* m = machine.get();
        if (m == nullptr || m->States().empty()) return;
        const auto& states = m->States();
        std::size_t i = 0;
        while (i < states.size() && states[i].get() != m->Current()) ++i;
        m->Active(states[(i + 1) % states.size()].get());
    }
    void on_late_frame() override {
        auto* m = machine.get();
        auto* mood = m ? dynamic_cast<MoodState*>(m->Current()) : nullptr;
        if (label && mood) label->set_text("Mood: " + mood->caption);
    }
};

}  // namespace demo

WK_COMPONENT(demo::ValueCaption, "Demo.ValueCaption") {
    f.field("label", &demo::ValueCaption::label);
    f.field("format", &demo::ValueCaption::format);
    f.field("onText", &demo::ValueCaption::onText);
    f.field("offText", &demo::ValueCaption::offText);
}
WK_EXPOSE(demo::ValueCaption, ShowNumber);
WK_EXPOSE(demo::ValueCaption, ShowState);
WK_COMPONENT(demo::Orbiter, "Demo.Orbiter") {
    f.field("radius", &demo::Orbiter::radius);
    f.field("degreesPerSecond", &demo::Orbiter::degreesPerSecond);
}
WK_COMPONENT(demo::Ticker, "Demo.Ticker") {
    f.field("interval", &demo::Ticker::interval);
    f.field("message", &demo::Ticker::message);
}
WK_COMPONENT(demo::ClickLogger, "Demo.ClickLogger") {
    f.field("label", &demo::ClickLogger::label);
    f.field("caption", &demo::ClickLogger::caption);
}
WK_EXPOSE(demo::ClickLogger, LogClick);
WK_ASSET(demo::MoodState, "Demo.MoodState") {
    f.base<Tarnwick::Utils::States::State>();
    f.field("caption", &demo::MoodState::caption);
}
WK_COMPONENT(demo::MoodLabel, "Demo.MoodLabel") {
    f.field("label", &demo::MoodLabel::label);
    f.field("machine", &demo::MoodLabel::machine);
}
WK_EXPOSE(demo::MoodLabel, Next);
WK_COMPONENT(demo::FillPulse, "Demo.FillPulse") { f.field("period", &demo::FillPulse::period); }
WK_COMPONENT(demo::BlendPulse, "Demo.BlendPulse") {
    f.field("index", &demo::BlendPulse::index);
    f.field("period", &demo::BlendPulse::period);
}
