#pragma once
/// Data-asset singletons: services that are data assets listed in the loader's table
/// (`SingletonSOTable`, driven by `SingletonSOLoader`). A persistent entry is used as the authored
/// asset itself; a non-persistent one through a run-time copy that the loader makes on first use.
#include <string_view>

#include "engine/core/data_asset.h"
#include "engine/core/registration.h"

namespace Tarnwick::Utils {

/// What the loader calls on every data-asset singleton: when it is created, every frame, at the
/// end of every frame (after every other frame hook) and when it is destroyed.
class ISingletonSO {
public:
    virtual ~ISingletonSO() = default;
    /// True when the authored asset itself is used (no run-time copy).
    virtual bool IsPersistent() = 0;
    virtual void SceneAwake() = 0;
    virtual void SceneUpdate() = 0;
    virtual void SceneDestroy() = 0;
    /// At the end of every frame; does nothing unless a singleton needs it.
    virtual void SceneLateUpdate() {}
};

/// Base of a data-asset singleton of type T. T must be registered (WK_ASSET) so that the loader can
/// match table entries of T or a derived type. Register `isPersistent` with
/// `f.field("isPersistent", &T::isPersistent);`.
template <class T>
class SingletonSO : public eng::DataAsset, public ISingletonSO {
public:
    /// Use the authored asset itself instead of a run-time copy.
    bool isPersistent = false;

    bool IsPersistent() override { return isPersistent; }

    /// The object to use for the first table entry of type T (or derived), or null when the table
    /// has none (an error is logged).
    static T* Instance();
};

/// The loader's lookup, declared here so that `SingletonSO<T>::Instance` needs no more headers.
eng::DataAsset* GetSingletonSO(const eng::TypeInfo& type);

template <class T>
T* SingletonSO<T>::Instance() {
    return dynamic_cast<T*>(GetSingletonSO(eng::type_info_of<T>()));
}

}  // namespace Tarnwick::Utils
