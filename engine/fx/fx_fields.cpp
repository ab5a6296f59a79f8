// The effects in data files. Settings are read field by field and then checked as a whole; a
// broken one is refused with the path of the field at fault ("...fields.main.startLifetime: a
// lifetime -1 must be above 0").
//
//   {"type": "Engine.Fx.ParticleSystem", "fields": {
//      "main": {"duration": 2, "startLifetime": [0.6, 1.0], "startSpeed": [3, 5], "gravity": 1,
//               "maxParticles": 200, "simulationSpace": "world"},
//      "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": [20, 30]}]},
//      "shape": {"shape": "cone", "angle": 30, "radius": 0.2},
//      "colourOverLife": [{"time": 0, "colour": [1, 1, 1, 1]}, {"time": 1, "colour": [1, 1, 1, 0]}],
//      "sizeOverLife": [{"time": 0, "size": 1}, {"time": 1, "size": 0.2}],
//      "renderer": {"sprite": "disc", "blend": "alpha"}}}
//   {"type": "Engine.Fx.LineRenderer", "fields": {
//      "positions": [[0, 0.05, 0], [4, 0.05, 0]], "useWorldSpace": false,
//      "style": {"startWidth": 0.4, "endWidth": 0.4, "corner": "round", "endCap": "arrow",
//                "pattern": "chevrons", "dashLength": 0.3, "gapLength": 0.4, "scrollSpeed": 1}}}
#include <cmath>
#include <string>

#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"

namespace eng {

/// One number, or [min, max].
template <>
struct Codec<fx::Range, void> : ValueCodec<fx::Range> {
    std::string label() const override { return "number or [min, max]"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        auto& r = *static_cast<fx::Range*>(v);
        if (j.is_number()) {
            r = fx::Range(static_cast<float>(j.as_number()));
            return;
        }
        float pair[2] = {};
        detail::read_numbers(j, ctx, pair, 2, label());
        r = fx::Range(pair[0], pair[1]);
    }
};

namespace {

/// A record read field by field and then refused when `fx::check` finds a problem with it.
template <class R>
struct CheckedRecordCodec : FieldCodec {
    std::string label() const override { return type_info_of<R>().short_name; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        detail::read_fields(type_info_of<R>(), v, j, ctx);
        if (const fx::FieldProblem p = fx::check(*static_cast<const R*>(v))) {
            PathScope scope(ctx, p.field);
            ctx.fail(p.problem);
        }
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        detail::copy_fields(type_info_of<R>(), dst, src, ctx);
    }
};

/// A ramp: a list of keys, refused when empty, unsorted or out of 0..1.
template <class Ramp, class Key>
struct RampCodec : FieldCodec {
    std::string label() const override { return "list of " + codec_for<Key>().label(); }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        auto& ramp = *static_cast<Ramp*>(v);
        codec_for<std::vector<Key>>().read(&ramp.keys, j, ctx);
        if (const std::string problem = fx::ramp_problem(ramp); !problem.empty()) ctx.fail(problem);
    }
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<Ramp*>(dst) = *static_cast<const Ramp*>(src);
    }
};

}  // namespace

template <>
struct Codec<fx::MainModule, void> : CheckedRecordCodec<fx::MainModule> {};
template <>
struct Codec<fx::EmissionModule, void> : CheckedRecordCodec<fx::EmissionModule> {};
template <>
struct Codec<fx::ShapeModule, void> : CheckedRecordCodec<fx::ShapeModule> {};
template <>
struct Codec<fx::LineStyle, void> : CheckedRecordCodec<fx::LineStyle> {};
template <>
struct Codec<fx::ColourRamp, void> : RampCodec<fx::ColourRamp, fx::ColourKey> {};
template <>
struct Codec<fx::SizeRamp, void> : RampCodec<fx::SizeRamp, fx::SizeKey> {};

}  // namespace eng

using namespace eng::fx;

WK_ENUM_NAMES(SimulationSpace, "local", "world");
WK_ENUM_NAMES(StopAction, "none", "disable", "destroy");
WK_ENUM_NAMES(EmitterShape, "cone", "sphere");
WK_ENUM_NAMES(ParticleSprite, "soft", "disc", "square", "spark", "ring");
WK_ENUM_NAMES(ParticleBlend, "alpha", "additive");
WK_ENUM_NAMES(LineCorner, "sharp", "bevel", "round");
WK_ENUM_NAMES(LineCap, "flat", "square", "round", "arrow");
WK_ENUM_NAMES(LinePattern, "solid", "dashes", "chevrons");
WK_ENUM_NAMES(LineAlignment, "flat", "view");

WK_RECORD(ColourKey, "Engine.Fx.ColourKey") {
    f.required("time", &ColourKey::time);
    f.required("colour", &ColourKey::colour);
}
WK_RECORD(SizeKey, "Engine.Fx.SizeKey") {
    f.required("time", &SizeKey::time);
    f.required("size", &SizeKey::size);
}
WK_RECORD(MainModule, "Engine.Fx.MainModule") {
    f.field("duration", &MainModule::duration);
    f.field("looping", &MainModule::looping);
    f.field("startDelay", &MainModule::start_delay);
    f.field("startLifetime", &MainModule::start_lifetime);
    f.field("startSpeed", &MainModule::start_speed);
    f.field("startSize", &MainModule::start_size);
    f.field("startRotation", &MainModule::start_rotation);
    f.field("rotationSpeed", &MainModule::rotation_speed);
    f.field("startColour", &MainModule::start_colour);
    f.field("randomColour", &MainModule::random_colour);
    f.field("gravity", &MainModule::gravity);
    f.field("drag", &MainModule::drag);
    f.field("simulationSpace", &MainModule::simulation_space);
    f.field("maxParticles", &MainModule::max_particles);
    f.field("playOnAwake", &MainModule::play_on_awake);
    f.field("seed", &MainModule::seed);
    f.field("stopAction", &MainModule::stop_action);
}
WK_RECORD(Burst, "Engine.Fx.Burst") {
    f.field("time", &Burst::time);
    f.field("count", &Burst::count);
    f.field("cycles", &Burst::cycles);
    f.field("interval", &Burst::interval);
}
WK_RECORD(EmissionModule, "Engine.Fx.EmissionModule") {
    f.field("enabled", &EmissionModule::enabled);
    f.field("rateOverTime", &EmissionModule::rate_over_time);
    f.field("bursts", &EmissionModule::bursts);
}
WK_RECORD(ShapeModule, "Engine.Fx.ShapeModule") {
    f.field("shape", &ShapeModule::shape);
    f.field("angle", &ShapeModule::angle);
    f.field("radius", &ShapeModule::radius);
}
WK_RECORD(RendererModule, "Engine.Fx.RendererModule") {
    f.field("sprite", &RendererModule::sprite);
    f.field("blend", &RendererModule::blend);
}
// Authored calls (button clicks, animation events) may start, stop and fill a system by name.
WK_EXPOSE(ParticleSystem, play);
WK_EXPOSE(ParticleSystem, stop);
WK_EXPOSE(ParticleSystem, clear);
WK_EXPOSE(ParticleSystem, emit);
WK_COMPONENT(ParticleSystem, "Engine.Fx.ParticleSystem") {
    f.field("main", &ParticleSystem::main);
    f.field("emission", &ParticleSystem::emission);
    f.field("shape", &ParticleSystem::shape);
    f.field("colourOverLife", &ParticleSystem::colour_over_life);
    f.field("sizeOverLife", &ParticleSystem::size_over_life);
    f.field("renderer", &ParticleSystem::renderer);
}

WK_RECORD(LineStyle, "Engine.Fx.LineStyle") {
    f.field("startWidth", &LineStyle::start_width);
    f.field("endWidth", &LineStyle::end_width);
    f.field("startColour", &LineStyle::start_colour);
    f.field("endColour", &LineStyle::end_colour);
    f.field("corner", &LineStyle::corner);
    f.field("mitreLimit", &LineStyle::mitre_limit);
    f.field("startCap", &LineStyle::start_cap);
    f.field("endCap", &LineStyle::end_cap);
    f.field("arrowLength", &LineStyle::arrow_length);
    f.field("arrowWidth", &LineStyle::arrow_width);
    f.field("pattern", &LineStyle::pattern);
    f.field("dashLength", &LineStyle::dash_length);
    f.field("gapLength", &LineStyle::gap_length);
    f.field("scrollSpeed", &LineStyle::scroll_speed);
    f.field("alignment", &LineStyle::alignment);
}
WK_COMPONENT(LineRenderer, "Engine.Fx.LineRenderer") {
    f.field("positions", &LineRenderer::positions);
    f.field("useWorldSpace", &LineRenderer::use_world_space);
    f.field("style", &LineRenderer::style);
}
