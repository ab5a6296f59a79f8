#pragma once
/// Event channels: a data asset that stands for one named happening, so that whoever raises it and
/// whoever reacts share only the asset. `GameEvent` carries no value; `TypedGameEvent<T>` also
/// carries a T. Listeners subscribe to the asset, which lives for the whole run: every subscriber
/// removes its subscription again on disable or destruction.
#include <string>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/event/event.h"

namespace Tarnwick::Utils {

class GameEvent : public eng::DataAsset {
  public:
    using EventWithSender = eng::Event<eng::Object*>;
    /// Raised by `Raise(sender)` (and the typed raises with a sender).
    EventWithSender OnRaisedWithSender;
    /// Raised by every raise.
    eng::Event<> OnRaised;

    void Raise() { OnRaised.raise(); }
    void Raise(eng::Object* sender) {
        OnRaised.raise();
        OnRaisedWithSender.raise(sender);
    }
};

template <class T>
class TypedGameEvent : public GameEvent {
  public:
    using TypeRaisedEvent = eng::Event<T>;
    using TypeRaisedEventSender = eng::Event<eng::Object*, T>;
    TypeRaisedEvent OnRaisedWithArgs;
    TypeRaisedEventSender OnRaisedWithArgsSender;

    using GameEvent::Raise;
    void Raise(T value) {
        OnRaised.raise();
        OnRaisedWithArgs.raise(value);
    }
    void Raise(eng::Object* sender, T value) {
        OnRaised.raise();
        OnRaisedWithSender.raise(sender);
        OnRaisedWithArgs.raise(value);
        OnRaisedWithArgsSender.raise(sender, value);
    }
};

class FloatGameEvent : public TypedGameEvent<float> {};
class IntGameEvent : public TypedGameEvent<int> {};
class StringGameEvent : public TypedGameEvent<std::string> {};
class TransformGameEvent : public TypedGameEvent<eng::Transform*> {};
class SceneObjectGameEvent : public TypedGameEvent<eng::SceneObject*> {};
class SOGameEvent : public TypedGameEvent<eng::DataAsset*> {};

/// Raises the channel when there is one; a missing channel is no error.
struct GameEventExtensionMethods {
    static void SafeRaise(GameEvent* gameEvent) {
        if (gameEvent != nullptr) gameEvent->Raise();
    }
    static void SafeRaise(GameEvent* gameEvent, eng::Object* obj) {
        if (gameEvent != nullptr) gameEvent->Raise(obj);
    }
    template <class T, class V>
    static void SafeRaise(TypedGameEvent<T>* gameEvent, V&& value) {
        if (gameEvent != nullptr) gameEvent->Raise(T(std::forward<V>(value)));
    }
    template <class T, class V>
    static void SafeRaise(TypedGameEvent<T>* gameEvent, eng::Object* sender, V&& value) {
        if (gameEvent != nullptr) gameEvent->Raise(sender, T(std::forward<V>(value)));
    }
};

}  // namespace Tarnwick::Utils
