#pragma once
/// Component singletons: a service placed on a scene object of the scene. The first component of
/// type T that the lookup finds is the one that lives; every other copy destroys its own scene
/// object during its creation. No singleton is ever made by code.
///
/// Five bases share the lookup and the fields; they differ in their creation step:
///   Tarnwick::ForgewellFramework::SingletonBase<T>  step returns true for the survivor
///   Tarnwick::Utils::Singleton<T>                    the same, plus InstanceIsValid()
///   Tarnwick::Levels::Singleton<T>                   step returns nothing
///   Tarnwick::Inputs::Utils::Singleton<T>            step returns nothing
///   Tarnwick::Tutorials::Utils::Singleton<T>         step returns nothing
///
/// A derived singleton does its own creation work by overriding `InitializeSingleton()`: it calls
/// the base step first and (boolean bases) stops when that returns false. Do not override
/// `on_create` in a derived singleton. Register the authored field in the class's WK_COMPONENT
/// with `f.field("dontDestroyOnLoad", &T::dontDestroyOnLoad);` first.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/static_registry.h"

namespace Tarnwick::detail {

/// What every base shares: the authored survival flag, the cached instance and its lookup.
template <class T>
class SingletonCore : public eng::Component {
public:
    /// The surviving instance's scene object survives scene loads.
    bool dontDestroyOnLoad = true;

    /// The cached instance of T; unset (or destroyed) means "search again".
    inline static eng::Ref<T> instance;
    struct Miss {
        std::uint64_t world = 0;        // the world's serial
        std::uint64_t activations = 0;  // its activation count at the search
        bool operator==(const Miss&) const = default;
    };
    inline static Miss lastMiss;

    /// The singleton: the cached instance while it lives, otherwise the first component of type T
    /// on an object active in hierarchy (which is then cached). Null when none is loaded.
    static T* Instance() {
        static const bool resetRegistered = (eng::static_registry::add([] { instance.reset(); lastMiss = {}; }), true);
        (void)resetRegistered;
        if (T* cached = instance.get()) return cached;
        eng::World* world = eng::World::current_or_null();
        if (world == nullptr) return nullptr;
        // A search that found nothing is not repeated until an object becomes active or gains a
        // component: a singleton that is not loaded (yet) would otherwise cost a walk over every
        // object at each of its callers' lookups, every frame.
        const Miss now{world->serial(), world->activation_count()};
        if (lastMiss == now) return nullptr;
        instance = world->template find_first<T>();
        lastMiss = instance.get() == nullptr ? now : Miss{};
        return instance.get();
    }

protected:
    /// True when the lookup yields another component than this one; that copy's scene object is
    /// then destroyed (at the end of the frame).
    bool DestroyIfDuplicate() {
        T* found = Instance();
        if (found != nullptr && static_cast<const eng::Component*>(found) != this) {
            eng::World::current().destroy(scene_object());
            return true;
        }
        return false;
    }
    void KeepAcrossLoadsIfWanted() {
        if (dontDestroyOnLoad) eng::World::current().keep_across_loads(scene_object());
    }
};

/// Base of the singletons whose creation step reports whether this copy survives.
template <class T>
class BoolSingleton : public SingletonCore<T> {
public:
    void on_create() override { InitializeSingleton(); }

protected:
    /// The creation step: false (and the scene object destroyed) for a duplicate.
    virtual bool InitializeSingleton() {
        if (this->DestroyIfDuplicate()) return false;
        this->KeepAcrossLoadsIfWanted();
        return true;
    }
};

/// Base of the singletons whose creation step returns nothing; a duplicate still marks its
/// (doomed) object to survive loads, which has no lasting effect.
template <class T>
class VoidSingleton : public SingletonCore<T> {
public:
    void on_create() override { InitializeSingleton(); }

protected:
    virtual void InitializeSingleton() {
        this->DestroyIfDuplicate();
        this->KeepAcrossLoadsIfWanted();
    }
};

}  // namespace Tarnwick::detail

namespace Tarnwick::ForgewellFramework {
template <class T>
class SingletonBase : public Tarnwick::detail::BoolSingleton<T> {};
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Utils {
template <class T>
class Singleton : public Tarnwick::detail::BoolSingleton<T> {
public:
    /// True when `Instance()` yields an object.
    static bool InstanceIsValid() { return Singleton::Instance() != nullptr; }
};
}  // namespace Tarnwick::Utils

namespace Tarnwick::Levels {
template <class T>
class Singleton : public Tarnwick::detail::VoidSingleton<T> {};
}  // namespace Tarnwick::Levels

namespace Tarnwick::Inputs::Utils {
template <class T>
class Singleton : public Tarnwick::detail::VoidSingleton<T> {};
}  // namespace Tarnwick::Inputs::Utils

namespace Tarnwick::Tutorials::Utils {
template <class T>
class Singleton : public Tarnwick::detail::VoidSingleton<T> {};
}  // namespace Tarnwick::Tutorials::Utils
