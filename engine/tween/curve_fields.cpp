// Curves in data files: the records "Keyframe" and "AnimationCurve", and the key-list codec that
// refuses a curve whose keys are out of order or not finite.
//
//   "rate": {"keys": [{"time": 0, "value": 2, "inTangent": 0, "outTangent": 8},
//                     {"time": 1, "value": 10}],
//            "preWrapMode": "clamp", "postWrapMode": "ping_pong"}
#include <string>

#include "engine/data/fields.h"
#include "engine/math/animation_curve.h"

namespace eng {

template <>
struct Codec<std::vector<Keyframe>, void> : FieldCodec {
    std::string label() const override { return "list of " + codec_for<Keyframe>().label(); }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (!j.is_array()) ctx.fail("expected a " + label() + ", found " + std::string(j.kind()));
        auto& keys = *static_cast<std::vector<Keyframe>*>(v);
        keys.assign(j.size(), Keyframe{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, i);
            codec_for<Keyframe>().read(&keys[i], j.at(i), ctx);
        }
        AnimationCurve check;
        check.keys = keys;
        const auto problems = check.validate();
        if (!problems.empty()) ctx.fail(problems.front());
    }
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<std::vector<Keyframe>*>(dst) = *static_cast<const std::vector<Keyframe>*>(src);
    }
};

}  // namespace eng

WK_ENUM_NAMES(eng::WrapMode, "clamp", "loop", "ping_pong");

WK_RECORD(eng::Keyframe, "Keyframe") {
    f.field("time", &eng::Keyframe::time);
    f.field("value", &eng::Keyframe::value);
    f.field("inTangent", &eng::Keyframe::in_tangent);
    f.field("outTangent", &eng::Keyframe::out_tangent);
}

WK_RECORD(eng::AnimationCurve, "AnimationCurve") {
    f.field("keys", &eng::AnimationCurve::keys);
    f.field("preWrapMode", &eng::AnimationCurve::pre_wrap);
    f.field("postWrapMode", &eng::AnimationCurve::post_wrap);
}
