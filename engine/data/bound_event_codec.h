#pragma once
/// Reading authored events (`BoundEvent` fields) from data files. The value is a list of calls:
///
///   "onClick": [{"target": {"$ref": "door"}, "method": "Open"},
///               {"target": {"$ref": "hud", "component": "Game.Hud"}, "method": "Show", "argument": 2}]
///
/// `target` is a reference (see field_codec.h); a scene object stands for its first component
/// that has the operation. `method` names an operation registered with WK_EXPOSE. `argument`
/// (optional) is a boolean, number or string passed to the operation; `"dynamic": true` passes
/// the event's own argument instead. An unknown operation or a target without it is refused with
/// the file and JSON path. Copies (instantiation) point their calls into the copy; listeners
/// added at run time are never copied.
#include "engine/data/field_codec.h"
#include "engine/event/bound_event.h"

namespace eng {

namespace detail {
/// Reads a list of authored calls.
void read_persistent_calls(std::vector<PersistentCall>& out, const JsonView& json, LoadContext& ctx);
/// Copies authored calls, remapping targets into a copied tree.
void copy_persistent_calls(std::vector<PersistentCall>& out, const std::vector<PersistentCall>& in,
                           const CopyContext& ctx);
}  // namespace detail

template <class... Args>
struct has_own_codec<BoundEvent<Args...>> : std::true_type {};

template <class... Args>
struct Codec<BoundEvent<Args...>> : FieldCodec {
    std::string label() const override { return "list of calls"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        detail::read_persistent_calls(static_cast<BoundEvent<Args...>*>(v)->calls, j, ctx);
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        detail::copy_persistent_calls(static_cast<BoundEvent<Args...>*>(dst)->calls,
                                      static_cast<const BoundEvent<Args...>*>(src)->calls, ctx);
    }
};

}  // namespace eng
