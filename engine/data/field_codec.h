#pragma once
/// Codecs read authored field values from JSON and copy them for instantiation and asset copies.
/// `codec_for<V>()` gives the codec of a value type:
///   bool, integers, float, double, std::string, glm vectors and quaternions (arrays; a rotation
///   may also be 3 Euler angles in degrees), enums (a registered name or the number),
///   Ref<T> (null, {"$ref": local id [, "component": type]}, {"$asset": id}), std::vector<V>,
///   registered records (objects of fields) and, by specialising `Codec<V>`, anything else.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/data_asset.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/data/json_view.h"
#include "engine/data/load_context.h"

namespace eng {

class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    /// A short description of the expected value, for messages ("number", "list of ...").
    virtual std::string label() const = 0;
    virtual void read(void* value, const JsonView& json, LoadContext& ctx) const = 0;
    virtual void copy(void* dst, const void* src, const CopyContext& ctx) const = 0;
};

template <class V, class Enable = void>
struct Codec;

/// Class types with a codec of their own (not read as records).
template <class V>
struct has_own_codec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct has_own_codec<glm::vec<L, T, Q>> : std::true_type {};
template <class T, glm::qualifier Q>
struct has_own_codec<glm::qua<T, Q>> : std::true_type {};
template <class V, class A>
struct has_own_codec<std::vector<V, A>> : std::true_type {};
template <class T>
struct has_own_codec<Ref<T>> : std::true_type {};
template <>
struct has_own_codec<std::string> : std::true_type {};

template <class V>
const FieldCodec& codec_for() {
    static const Codec<V> codec;
    return codec;
}

/// Codecs of value types whose copy is plain assignment.
template <class V>
class ValueCodec : public FieldCodec {
public:
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<V*>(dst) = *static_cast<const V*>(src);
    }
};

template <>
struct Codec<bool> : ValueCodec<bool> {
    std::string label() const override { return "boolean"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (!j.is_bool()) ctx.fail("expected a boolean, found " + std::string(j.kind()));
        *static_cast<bool*>(v) = j.as_bool();
    }
};

template <class V>
struct Codec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> : ValueCodec<V> {
    std::string label() const override { return "integer"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (!j.is_number()) ctx.fail("expected an integer, found " + std::string(j.kind()));
        const double d = j.as_number();
        if (d != std::floor(d)) ctx.fail("expected an integer, found " + std::to_string(d));
        // [min, 2^digits): every bound exact in a double, so no value past the type's range slips through.
        if (d < static_cast<double>(std::numeric_limits<V>::min()) ||
            d >= std::ldexp(1.0, std::numeric_limits<V>::digits))
            ctx.fail("integer out of range");
        *static_cast<V*>(v) = static_cast<V>(j.is_integer() ? j.as_integer() : static_cast<std::int64_t>(d));
    }
};

template <class V>
struct Codec<V, std::enable_if_t<std::is_floating_point_v<V>>> : ValueCodec<V> {
    std::string label() const override { return "number"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (!j.is_number()) ctx.fail("expected a number, found " + std::string(j.kind()));
        const double d = j.as_number();
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max())) ctx.fail("number out of range");
        *static_cast<V*>(v) = static_cast<V>(d);
    }
};

template <>
struct Codec<std::string> : ValueCodec<std::string> {
    std::string label() const override { return "string"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (!j.is_string()) ctx.fail("expected a string, found " + std::string(j.kind()));
        *static_cast<std::string*>(v) = j.as_string();
    }
};

namespace detail {
/// Reads an array of exactly `n` numbers.
void read_numbers(const JsonView& j, LoadContext& ctx, float* out, std::size_t n, std::string_view what);
glm::quat read_rotation(const JsonView& j, LoadContext& ctx);
}  // namespace detail

template <glm::length_t L, class T, glm::qualifier Q>
struct Codec<glm::vec<L, T, Q>> : ValueCodec<glm::vec<L, T, Q>> {
    std::string label() const override { return "array of " + std::to_string(L) + " numbers"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        float tmp[4] = {};
        detail::read_numbers(j, ctx, tmp, L, label());
        auto& out = *static_cast<glm::vec<L, T, Q>*>(v);
        for (glm::length_t i = 0; i < L; ++i) out[i] = static_cast<T>(tmp[i]);
    }
};

template <>
struct Codec<glm::quat> : ValueCodec<glm::quat> {
    std::string label() const override { return "rotation ([x,y,z] degrees or [x,y,z,w])"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        *static_cast<glm::quat*>(v) = detail::read_rotation(j, ctx);
    }
};

// ---- enums ----------------------------------------------------------------------------------

/// Names of an enum's values, registered with WK_ENUM_NAMES; numbers are accepted too.
template <class E>
std::vector<std::pair<std::string, int>>& enum_names() {
    static std::vector<std::pair<std::string, int>> names;
    return names;
}

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : ValueCodec<E> {
    std::string label() const override { return "enumeration name or number"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (j.is_number()) {
            const double d = j.as_number();
            if (d != std::floor(d) || std::fabs(d) > 2147483647.0)
                ctx.fail("expected an enumeration name or a whole number, found " + std::to_string(d));
            *static_cast<E*>(v) = static_cast<E>(static_cast<int>(d));
            return;
        }
        if (!j.is_string()) ctx.fail("expected an enumeration name or number, found " + std::string(j.kind()));
        const std::string s = j.as_string();
        for (auto& [name, value] : enum_names<E>())
            if (name == s) {
                *static_cast<E*>(v) = static_cast<E>(value);
                return;
            }
        std::string known;
        for (auto& [name, value] : enum_names<E>()) known += (known.empty() ? "" : ", ") + name;
        ctx.fail("unknown value '" + s + "' (known: " + known + ")");
    }
};

// ---- references -----------------------------------------------------------------------------

template <class T>
struct Codec<Ref<T>> : FieldCodec {
    std::string label() const override { return "reference"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        const TypeInfo* want = nullptr;
        if constexpr (std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T>) {
            want = &type_info_of<T>();
            if (want->full_name.empty()) want = nullptr;
        }
        Object* o = ctx.resolve_reference(j, want, std::is_same_v<T, SceneObject>,
                                          [](const Object* x) { return dynamic_cast<const T*>(x) != nullptr; },
                                          want ? want->full_name : std::string_view("object"));
        *static_cast<Ref<T>*>(v) = Ref<T>(o ? dynamic_cast<T*>(o) : nullptr);
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        T* original = static_cast<const Ref<T>*>(src)->get();
        *static_cast<Ref<T>*>(dst) = Ref<T>(original ? dynamic_cast<T*>(ctx.remap(original)) : nullptr);
    }
};

// ---- lists ----------------------------------------------------------------------------------

template <class V, class A>
struct Codec<std::vector<V, A>> : FieldCodec {
    std::string label() const override { return "list of " + codec_for<V>().label(); }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (!j.is_array()) ctx.fail("expected a " + label() + ", found " + std::string(j.kind()));
        auto& out = *static_cast<std::vector<V, A>*>(v);
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, i);
            codec_for<V>().read(&out[i], j.at(i), ctx);
        }
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        auto& out = *static_cast<std::vector<V, A>*>(dst);
        const auto& in = *static_cast<const std::vector<V, A>*>(src);
        out.clear();
        out.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) codec_for<V>().copy(&out[i], &in[i], ctx);
    }
};

// ---- records --------------------------------------------------------------------------------

/// Fields of a registered type, built on first use (after every registration has run).
const std::vector<FieldInfo>& fields_of(const TypeInfo& type);

namespace detail {
/// Reads the members of `json` into the fields of `owner`; unknown members and missing
/// required fields fail.
void read_fields(const TypeInfo& type, void* owner, const JsonView& json, LoadContext& ctx);
void copy_fields(const TypeInfo& type, void* dst, const void* src, const CopyContext& ctx);
}  // namespace detail

/// A plain struct registered with WK_RECORD: a JSON object of its fields.
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Object, R> && !has_own_codec<R>::value>>
    : FieldCodec {
    std::string label() const override {
        const TypeInfo& t = type_info_of<R>();
        return t.full_name.empty() ? "record" : t.short_name;
    }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        const TypeInfo& t = type_info_of<R>();
        if (t.full_name.empty()) ctx.fail("this record type is not registered for data files");
        detail::read_fields(t, v, j, ctx);
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        const TypeInfo& t = type_info_of<R>();
        if (t.full_name.empty()) {
            if constexpr (std::is_copy_assignable_v<R>) *static_cast<R*>(dst) = *static_cast<const R*>(src);
            return;
        }
        detail::copy_fields(t, dst, src, ctx);
    }
};

}  // namespace eng
