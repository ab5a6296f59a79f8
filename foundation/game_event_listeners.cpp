/*
 * Connects button clicks and authored reactions to event channels. A click raises a channel, and a
 * raised channel runs the bound event of the listeners subscribed at that moment. The click
 * handler stays attached from creation to destruction, while listeners are subscribed only between
 * enable and disable. Each listener remembers the channels it joined, so that disabling undoes
 * those subscriptions and no others.
 */
#include "foundation/game_event_listeners.h"

#include "engine/data/bound_event_codec.h"
#include "engine/data/fields.h"
#include "engine/ui/button.h"
#include "foundation/game_event.h"

namespace Tarnwick::Utils {

void ButtonClickRaisesGameEvent::on_create() {
    if (eng::ui::Button* b = button.get())
        b->on_click.add_listener(this, &ButtonClickRaisesGameEvent::ButtonPressed);
}

void ButtonClickRaisesGameEvent::on_destroy() {
    if (eng::ui::Button* b = button.get())
        b->on_click.remove_listener(this, &ButtonClickRaisesGameEvent::ButtonPressed);
}

void ButtonClickRaisesGameEvent::ButtonPressed() {
    // Raising with a sender fires `OnRaised` and then `OnRaisedWithSender`, so listeners without
    // arguments hear the click too. `Raise` is not virtual and is called through the base type, so
    // a typed channel assigned here does not fire its value events.
    if (GameEvent* e = gameEvent.get()) e->Raise(this);
}

// The subscription is removed from the channel it was made on, even if `channel` changed since.
void GameEventListener::on_enable() {
    if (GameEvent* e = channel.get()) {
        e->OnRaised.add(this, &GameEventListener::OnRaised);
        subscribed_ = e;
    }
}

void GameEventListener::on_disable() {
    if (GameEvent* e = subscribed_.get()) e->OnRaised.remove(this, &GameEventListener::OnRaised);
    // Forgetting the channel makes a second disable without an enable in between do nothing.
    subscribed_ = nullptr;
}

void GameEventListener::OnRaised() {
    OnEventRaise.invoke();
}

void MultiGameEventsListener::on_enable() {
    for (const auto& ref : gameEvents) {
        if (GameEvent* e = ref.get()) {
            e->OnRaised.add(this, &MultiGameEventsListener::OnRaised);
            // Empty entries are skipped and not recorded. A channel listed twice is recorded
            // twice, so removals match additions one for one.
            subscribed_.push_back(ref);
        }
    }
}

void MultiGameEventsListener::on_disable() {
    // Walks the recorded channels, not `gameEvents`, so editing that list while enabled leaves no
    // subscription behind.
    for (const auto& ref : subscribed_)
        if (GameEvent* e = ref.get()) e->OnRaised.remove(this, &MultiGameEventsListener::OnRaised);
    // Without this, the next enable would append to the old entries and the disable after it would
    // remove them again.
    subscribed_.clear();
}

void MultiGameEventsListener::OnRaised() {
    onEventRaise.invoke();
}

}  // namespace Tarnwick::Utils

WK_ASSET(Tarnwick::Utils::GameEvent, "Tarnwick.Utils.GameEvent") {}
WK_ASSET(Tarnwick::Utils::FloatGameEvent, "Tarnwick.Utils.FloatGameEvent") {}
WK_ASSET(Tarnwick::Utils::IntGameEvent, "Tarnwick.Utils.IntGameEvent") {}
WK_ASSET(Tarnwick::Utils::StringGameEvent, "Tarnwick.Utils.StringGameEvent") {}
WK_ASSET(Tarnwick::Utils::TransformGameEvent, "Tarnwick.Utils.TransformGameEvent") {}
WK_ASSET(Tarnwick::Utils::SceneObjectGameEvent, "Tarnwick.Utils.SceneObjectGameEvent") {}
WK_ASSET(Tarnwick::Utils::SOGameEvent, "Tarnwick.Utils.SOGameEvent") {}

WK_COMPONENT(Tarnwick::Utils::ButtonClickRaisesGameEvent, "Tarnwick.Utils.ButtonClickRaisesGameEvent") {
    using Tarnwick::Utils::ButtonClickRaisesGameEvent;
    f.field("button", &ButtonClickRaisesGameEvent::button);
    f.field("gameEvent", &ButtonClickRaisesGameEvent::gameEvent);
}
WK_COMPONENT(Tarnwick::Utils::GameEventListener, "Tarnwick.Utils.GameEventListener") {
    using Tarnwick::Utils::GameEventListener;
    // `subscribed_` is not listed as a field because every enable and disable cycle builds it
    // anew.
    f.field("channel", &GameEventListener::channel);
    f.field("OnEventRaise", &GameEventListener::OnEventRaise);
}
WK_COMPONENT(Tarnwick::Utils::MultiGameEventsListener, "Tarnwick.Utils.MultiGameEventsListener") {
    using Tarnwick::Utils::MultiGameEventsListener;
    f.field("gameEvents", &MultiGameEventsListener::gameEvents);
    f.field("onEventRaise", &MultiGameEventsListener::onEventRaise);
}
