#pragma once
/// Every engine object (scene object, component, data asset) derives from `Object`: it has a name
/// and a handle (slot index + generation) in the process-wide object table. `Ref<T>` is a weak
/// handle that tests false once its target is destroyed: "missing" and "destroyed" are one test.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

struct TypeInfo;

/// Index and generation of an object's slot. A slot's generation changes when its object dies.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 is never a live generation.
    friend bool operator==(Handle, Handle) = default;
};

/// Base of everything that a `Ref` can point to.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Components answer with their scene object's name.
    virtual const std::string& name() const { return name_; }
    virtual void set_name(std::string name) { name_ = std::move(name); }
    Handle handle() const { return handle_; }
    /// The registered type of the object's class, or nullptr for unregistered classes.
    virtual const TypeInfo* type_info() const;
    /// Dotted full type name ("Tarnwick.Bank.Currency"), or "Object" when unregistered.
    std::string_view type_name() const;
    /// `name + " (" + short type name + ")"`, used in messages about an object.
    std::string describe() const;
    /// A 32-bit identifier stable for the object's life (data assets: stable across runs).
    virtual std::int32_t instance_id() const { return static_cast<std::int32_t>(handle_.index); }

private:
    std::string name_;
    Handle handle_;
};

namespace detail {
/// A slot of the object table: its object and the generation a live handle to it carries.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
/// The table's slots as the table last laid them out. Handles are resolved many times a frame, so
/// this view is a constant-initialised global read inline, without a call or a guard.
struct ObjectSlots {
    const ObjectSlot* data = nullptr;
    std::uint32_t size = 0;
};
extern ObjectSlots object_slots;

/// The live object in a slot, or nullptr when the handle's generation is stale.
inline Object* resolve(Handle h) {
    if (h.index == 0 || h.index >= object_slots.size) return nullptr;
    const ObjectSlot& s = object_slots.data[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}
}  // namespace detail

/// True when `o` is not null and has not been destroyed.
inline bool is_alive(const Object* o) { return o && detail::resolve(o->handle()) == o; }

/// Weak handle to an engine object. False when unset or when the target was destroyed (destruction
/// is deferred to the end of the frame, so a handle stays true until then). Equality compares
/// identity.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) handle_ = static_cast<const Object*>(target)->handle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or nullptr when unset or destroyed.
    T* get() const {
        if (!ptr_) return nullptr;
        return detail::resolve(handle_) ? ptr_ : nullptr;
    }
    bool is_alive() const { return get() != nullptr; }
    explicit operator bool() const { return is_alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Ref(); }
    /// True when both were set to the same object (even if it is destroyed now).
    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_ && a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    Handle handle() const { return handle_; }

private:
    T* ptr_ = nullptr;
    Handle handle_;
};

/// A checked downcast of a reference ("is this object of type U or derived?").
template <class U, class T>
Ref<U> ref_cast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace eng
