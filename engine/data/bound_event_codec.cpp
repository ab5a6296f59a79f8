/*
 * Turns the JSON list of an authored event into PersistentCall entries and duplicates such lists
 * for instantiation. For each entry the members are checked first, then the operation name is
 * read, the target is resolved and narrowed to the object that has that operation, and the
 * optional argument and dynamic flag come last. Copying needs no JSON, since it only duplicates
 * the entries and redirects their targets.
 */
#include "engine/data/bound_event_codec.h"

#include <cmath>

#include "engine/core/component.h"

namespace eng::detail {
namespace {

// Lets every object through resolve_reference, because receiver does the real check, by operation
// name.
bool any_object(const Object*) { return true; }

CallArg read_argument(const JsonView& j, LoadContext& ctx) {
    if (j.is_null()) return {};
    if (j.is_bool()) return j.as_bool();
    if (j.is_string()) return j.as_string();
    if (j.is_number()) {
        const double d = j.as_number();
        // 2 becomes an int, while 3000000000 does not fit one and falls through to float, as 2.5
        // does.
        if (j.is_integer() && std::fabs(d) <= 2147483647.0) return static_cast<int>(j.as_integer());
        return static_cast<float>(d);
    }
    ctx.fail("an argument must be a boolean, a number or a string, found " + std::string(j.kind()));
}

/// The object that receives the call: the target itself, or for a scene object its first component
/// with the operation.
Object* receiver(Object* target, const std::string& method, LoadContext& ctx) {
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        // Components are tried in their stored order and the first match wins, so reordering them
        // can change which one receives the call.
        for (const auto& c : object->components())
            if (methods::has(*c, method)) return c.get();
        ctx.fail("no component of '" + object->name() + "' has an operation '" + method + "'");
    }
    if (!methods::has(*target, method)) ctx.fail(target->describe() + " has no operation '" + method + "'");
    return target;
}

}  // namespace

void read_persistent_calls(std::vector<PersistentCall>& out, const JsonView& json, LoadContext& ctx) {
    if (!json.is_array()) ctx.fail("expected a list of calls, found " + std::string(json.kind()));
    out.clear();
    for (std::size_t i = 0; i < json.size(); ++i) {
        PathScope at(ctx, i);
        const JsonView call = json.at(i);
        if (!call.is_object()) ctx.fail("expected a call {\"target\", \"method\"}, found " + std::string(call.kind()));
        call.for_each_member([&](const std::string& key, JsonView) {
            if (key != "target" && key != "method" && key != "argument" && key != "dynamic")
                ctx.fail("unknown member '" + key + "' in a call (known: target, method, argument, dynamic)");
        });
        PersistentCall pc;
        const JsonView method = call.find("method");
        {
            // The name is read before the target because receiver searches by pc.method. The block
            // ends the PathScope, so later errors are not reported under "method".
            PathScope m(ctx, "method");
            if (!method.valid()) ctx.fail("missing the operation name");
            if (!method.is_string() || method.as_string().empty()) ctx.fail("expected an operation name");
            pc.method = method.as_string();
        }
        {
            PathScope t(ctx, "target");
            const JsonView target = call.find("target");
            if (!target.valid() || target.is_null()) ctx.fail("missing the call's target");
            Object* o = ctx.resolve_reference(target, nullptr, false, &any_object, "object");
            pc.target = Ref<Object>(receiver(o, pc.method, ctx));
        }
        if (const JsonView arg = call.find("argument"); arg.valid()) {
            PathScope a(ctx, "argument");
            pc.argument = read_argument(arg, ctx);
        }
        if (const JsonView dyn = call.find("dynamic"); dyn.valid()) {
            PathScope d(ctx, "dynamic");
            if (!dyn.is_bool()) ctx.fail("expected a boolean, found " + std::string(dyn.kind()));
            pc.dynamic = dyn.as_bool();
        }
        out.push_back(std::move(pc));
    }
}

void copy_persistent_calls(std::vector<PersistentCall>& out, const std::vector<PersistentCall>& in,
                           const CopyContext& ctx) {
    // The assigned entries still point at the original targets. The loop then remaps each one that
    // is not null.
    out = in;
    for (PersistentCall& c : out)
        if (Object* original = c.target.get()) c.target = Ref<Object>(ctx.remap(original));
}

}  // namespace eng::detail
