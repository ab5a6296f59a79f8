#pragma once
/// Registration of classes for data files, with their authored fields, in a .cpp file:
///
///   WK_COMPONENT(Tarnwick::Bank::CurrencyManager, "Tarnwick.Bank.CurrencyManager") {
///       f.field("currencies", &CurrencyManager::currencies);
///   }
///   WK_ASSET(Tarnwick::Bank::Currency, "Tarnwick.Bank.Currency") { ... }
///   WK_RECORD(Tarnwick::Bank::ResourceQuantityPair, "Tarnwick.Bank.ResourceQuantityPair") { ... }
///   WK_ENUM_NAMES(Tarnwick::Woldkeep::SheepTag, "White", "Black", "Purple");
///
/// Fields are listed in authored order; `f.base<Base>()` includes a registered base class's fields;
/// `f.required(...)` marks a field that a file must give; `f.order(n)` sets the creation order of
/// a component type (lower first within a batch).
#include <type_traits>

#include "engine/data/bound_event_codec.h"  // authored-event fields read the same everywhere
#include "engine/data/field_codec.h"

namespace eng {

template <class T>
class Fields;

namespace detail {
template <class T>
inline void (*describe_fn)(Fields<T>&) = nullptr;

template <class T, class V>
struct MemberAccessor final : FieldAccessor {
    V T::*member;
    explicit MemberAccessor(V T::*m) : member(m) {}
    void* get(void* owner) const override { return &(static_cast<T*>(owner)->*member); }
};

template <class T, class B>
struct BaseAccessor final : FieldAccessor {
    std::shared_ptr<const FieldAccessor> inner;
    explicit BaseAccessor(std::shared_ptr<const FieldAccessor> i) : inner(std::move(i)) {}
    void* get(void* owner) const override { return inner->get(static_cast<B*>(static_cast<T*>(owner))); }
};

template <class T>
void build_fields(TypeInfo& info);
}  // namespace detail

template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class V, class C>
    Fields& field(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, &codec_for<V>(), std::make_shared<detail::MemberAccessor<T, V>>(member), false});
        return *this;
    }
    template <class V, class C>
    Fields& required(const char* name, V C::*member) {
        field(name, member);
        info_.fields.back().required = true;
        return *this;
    }
    /// Includes the fields of a registered base class, first.
    template <class B>
    Fields& base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeInfo tmp;
        if (detail::describe_fn<B>) {
            Fields<B> fb(tmp);
            detail::describe_fn<B>(fb);
        }
        for (auto& fi : tmp.fields)
            info_.fields.push_back({fi.name, fi.codec, std::make_shared<detail::BaseAccessor<T, B>>(fi.accessor), fi.required});
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
template <class T>
void build_fields(TypeInfo& info) {
    if (describe_fn<T>) {
        Fields<T> f(info);
        describe_fn<T>(f);
    }
}

template <class T>
bool register_with_fields(const char* full_name, TypeKind kind, int order, void (*describe)(Fields<T>&)) {
    TypeInfo& t = register_type<T>(full_name, kind);
    t.creation_order = order;
    describe_fn<T> = describe;
    t.describe = &build_fields<T>;
    return true;
}

template <class E>
bool register_enum_names(std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* n : names) enum_names<E>().emplace_back(n, i++);
    return true;
}
}  // namespace detail

}  // namespace eng

#define WK_DATA_CAT2(a, b) a##b
#define WK_DATA_CAT(a, b) WK_DATA_CAT2(a, b)
#define WK_REGISTER_TYPE_IMPL(Type, FullName, Kind, Order, Id)                                      \
    static void WK_DATA_CAT(wk_describe_, Id)(::eng::Fields<Type> & f);                             \
    static const bool WK_DATA_CAT(wk_registered_, Id) [[maybe_unused]] =                            \
        ::eng::detail::register_with_fields<Type>(FullName, Kind, Order, &WK_DATA_CAT(wk_describe_, Id)); \
    static void WK_DATA_CAT(wk_describe_, Id)([[maybe_unused]] ::eng::Fields<Type> & f)

#define WK_COMPONENT(Type, FullName) WK_REGISTER_TYPE_IMPL(Type, FullName, ::eng::TypeKind::component, 0, __COUNTER__)
/// A component type whose creation hooks run before (negative) or after (positive) the others'.
#define WK_COMPONENT_ORDERED(Type, FullName, Order) \
    WK_REGISTER_TYPE_IMPL(Type, FullName, ::eng::TypeKind::component, Order, __COUNTER__)
#define WK_ASSET(Type, FullName) WK_REGISTER_TYPE_IMPL(Type, FullName, ::eng::TypeKind::asset, 0, __COUNTER__)
#define WK_RECORD(Type, FullName) WK_REGISTER_TYPE_IMPL(Type, FullName, ::eng::TypeKind::record, 0, __COUNTER__)
/// Names the values 0, 1, 2 ... of an enumeration for data files.
#define WK_ENUM_NAMES(Type, ...)                                                   \
    static const bool WK_DATA_CAT(wk_enum_, __COUNTER__) [[maybe_unused]] = \
        ::eng::detail::register_enum_names<Type>({__VA_ARGS__})
