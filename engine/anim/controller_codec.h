#pragma once
// The data-file codec of a whole controller (private to engine/anim): reads its fields, then
// refuses the controller, naming the JSON path of its first problem, when `validate` finds any.
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/data/field_codec.h"

namespace eng {

template <>
struct Codec<anim::AnimatorController, void> : FieldCodec {
    std::string label() const override { return "AnimatorController"; }
    void read(void* value, const JsonView& json, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext& ctx) const override;
};

}  // namespace eng
