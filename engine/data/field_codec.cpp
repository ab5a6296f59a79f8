/*
 * Holds the shared, non-template part of the field codecs: the lazily built field lists, the
 * registry of read-only fields, the array and rotation readers, and the loops over a type's
 * fields. read_fields matches JSON members to fields and hands each value to that field's codec,
 * which may come back here for nested records. The code after a ctx.fail relies on that call not
 * returning.
 */
#include "engine/data/field_codec.h"

#include <set>
#include <string>
#include <utility>

#include "engine/core/transform.h"
#include "engine/data/read_only_fields.h"

namespace eng {

const std::vector<FieldInfo>& fields_of(const TypeInfo& type) {
    auto& t = const_cast<TypeInfo&>(type);
    if (!t.fields_built) {
        // Set before describe runs, so a nested request for the same type returns the list so far
        // instead of recursing.
        t.fields_built = true;
        if (t.describe) t.describe(t);
    }
    return t.fields;
}

namespace {
std::set<std::pair<std::string, std::string>, std::less<>>& read_only_fields() {
    // A function-local static is created on first use, so fields can be marked during static
    // initialisation in any order.
    static std::set<std::pair<std::string, std::string>, std::less<>> fields;
    return fields;
}
}  // namespace

bool mark_read_only_field(std::string_view type_full_name, std::string_view field) {
    read_only_fields().emplace(std::string(type_full_name), std::string(field));
    return true;
}

bool is_read_only_field(std::string_view type_full_name, std::string_view field) {
    // Both names must match exactly; a field marked under another type's name is not found.
    return read_only_fields().count(std::pair<std::string, std::string>(type_full_name, field)) != 0;
}

namespace detail {

void read_numbers(const JsonView& j, LoadContext& ctx, float* out, std::size_t n, std::string_view what) {
    if (!j.is_array() || j.size() != n)
        ctx.fail("expected an " + std::string(what) + ", found " +
                 (j.is_array() ? "an array of " + std::to_string(j.size()) : std::string(j.kind())));
    for (std::size_t i = 0; i < n; ++i) {
        const JsonView e = j.at(i);
        if (!e.is_number()) {
            PathScope scope(ctx, i);
            ctx.fail("expected a number, found " + std::string(e.kind()));
        }
        out[i] = static_cast<float>(e.as_number());
    }
}

glm::quat read_rotation(const JsonView& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        float e[3];
        read_numbers(j, ctx, e, 3, "rotation");
        return rotation::from_euler_degrees({e[0], e[1], e[2]});
    }
    float q[4];
    read_numbers(j, ctx, q, 4, "rotation of 3 Euler angles or 4 quaternion numbers");
    // The file order is x, y, z, w but the constructor takes w first: [0, 0, 0, 1] becomes (1, 0,
    // 0, 0), no rotation.
    const glm::quat r(q[3], q[0], q[1], q[2]);
    // Tested before normalising, because a quaternion of almost no length gives no usable
    // direction.
    if (glm::length(r) < 1e-6f) ctx.fail("the rotation quaternion has zero length");
    return glm::normalize(r);
}

void read_fields(const TypeInfo& type, void* owner, const JsonView& json, LoadContext& ctx) {
    if (!json.is_object()) ctx.fail("expected an object of fields of " + type.short_name + ", found " +
                                    std::string(json.kind()));
    const auto& fields = fields_of(type);
    json.for_each_member([&](const std::string& key, JsonView value) {
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == key) field = &f;
        if (!field) {
            std::string known;
            for (const auto& f : fields) known += (known.empty() ? "" : ", ") + f.name;
            PathScope scope(ctx, key);
            ctx.fail("unknown field '" + key + "' of " + type.full_name +
                     (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
        }
        PathScope scope(ctx, key);
        if (is_read_only_field(type.full_name, key))
            ctx.fail("field '" + key + "' of " + type.full_name +
                     " is read-only: the object sets it itself at run time");
        field->codec->read(field->get(owner), value, ctx);
    });
    // Optional fields that are absent keep the value `owner` already had. This check comes last,
    // so `owner` may be partly filled when it fails.
    for (const auto& f : fields)
        if (f.required && !json.contains(f.name)) ctx.fail("missing field '" + f.name + "' of " + type.full_name);
}

void copy_fields(const TypeInfo& type, void* dst, const void* src, const CopyContext& ctx) {
    // The const_cast is there because the same accessor serves reading and writing; copy takes its
    // source as const.
    for (const auto& f : fields_of(type)) f.codec->copy(f.get(dst), f.get(const_cast<void*>(src)), ctx);
}

}  // namespace detail
}  // namespace eng
