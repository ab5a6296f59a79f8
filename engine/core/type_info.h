#pragma once
/// Run-time type information for engine classes: the dotted full name used in data files and
/// logs, a factory, the per-type creation order, which lifecycle hooks a component overrides, and
/// the list of authored fields that drives loading, copying and inspection.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace eng {

class Object;
class FieldCodec;

/// Reaches a field from its owner (passed as `void*` to the registered class).
struct FieldAccessor {
    virtual ~FieldAccessor() = default;
    virtual void* get(void* owner) const = 0;
};

/// One authored field of a class or record: a name, a codec for its value type, and an accessor.
struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    std::shared_ptr<const FieldAccessor> accessor;
    bool required = false;
    void* get(void* owner) const { return accessor->get(owner); }
};

/// Which lifecycle hooks a component class overrides, so the runtime calls only those.
struct HookFlags {
    bool frame = false;
    bool late_frame = false;
    bool physics_step = false;
    bool trigger = false;       ///< any of the three trigger hooks
    bool trigger_stay = false;  ///< the stay hook: contacts need to report stays for it
    bool application_pause = false;
};

enum class TypeKind : std::uint8_t { component, asset, record };

struct TypeInfo {
    std::string full_name;   ///< "Tarnwick.Bank.Currency"
    std::string short_name;  ///< "Currency"
    TypeKind kind = TypeKind::component;
    /// Creates a default-constructed instance (nullptr for abstract classes).
    Object* (*create)() = nullptr;
    /// `static_cast` from Object* to the registered class, as void* (the owner of its fields).
    void* (*from_object)(Object*) = nullptr;
    /// Components of a creation batch run their creation hooks ordered by this, then by file order.
    int creation_order = 0;
    HookFlags hooks;
    /// Authored fields; built on first use by `describe` (see engine/data/fields.h).
    std::vector<FieldInfo> fields;
    void (*describe)(TypeInfo&) = nullptr;
    bool fields_built = false;
    /// Tests whether an object is of this type or a derived one.
    bool (*is_instance)(const Object*) = nullptr;
    /// The C++ class it was registered for.
    const std::type_info* cpp_type = nullptr;
    /// What typed lookups learnt about this type: by the lookup key of a class T (see
    /// `types::lookup_key`), 1 when an object of this type is a T, 2 when not, 0 not asked yet.
    mutable std::vector<std::uint8_t> is_a;
};

namespace types {

/// Registers a type. Later registrations of the same full name replace earlier ones.
void add(TypeInfo* info);
/// The type with that full name (or, when unambiguous, that short name), or nullptr.
const TypeInfo* find(std::string_view name);
/// Every registered type, in registration order.
const std::vector<TypeInfo*>& all();
/// The registered type of a C++ class, by its type_info; nullptr when unregistered.
const TypeInfo* find(const std::type_info& cpp_type);
/// Associates a C++ class with its registered type.
void bind(const std::type_info& cpp_type, TypeInfo* info);

/// A new small integer for a class that objects are looked up by (see `lookup_key`).
std::uint32_t new_lookup_key();
/// The lookup key of class T: dense, the same for the whole process.
template <class T>
std::uint32_t lookup_key() {
    static const std::uint32_t key = new_lookup_key();
    return key;
}
/// Records in `type` whether its objects are of the class with lookup key `key`.
void remember_is_a(const TypeInfo& type, std::uint32_t key, bool yes);

}  // namespace types

}  // namespace eng
