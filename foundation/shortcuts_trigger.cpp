/*
 * Fires authored events from key presses while cheats are enabled. Creation only checks the key
 * names and reports the bad ones; each frame then asks an entry's slot in keys_ for the key of its
 * current name and invokes the event if that key went down.
 */
#include "foundation/shortcuts_trigger.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/platform/log.h"
#include "foundation/hacker_helper.h"

namespace Tarnwick::ForgewellFramework {

void ShortcutsTrigger::on_create() {
    for (std::size_t i = 0; i < shorcutEvents.size(); ++i)
        if (!eng::input::key_from_name(shorcutEvents[i].keyshorcut))
            eng::log::error("ShortcutsTrigger on '" + scene_object().name() + "': shorcutEvents[" +
                            std::to_string(i) + "]: unknown key \"" + shorcutEvents[i].keyshorcut +
                            "\"; the shortcut does nothing");
}

void ShortcutsTrigger::on_frame() {
    if (!Hacks::CheatsEnabled()) return;
    const eng::input::Keyboard& keyboard = eng::input::keyboard();
    // Slot i of keys_ belongs to entry i, so the sizes must match before the loop indexes both; a
    // list that grew or shrank at run time is caught here.
    if (keys_.size() != shorcutEvents.size()) keys_.resize(shorcutEvents.size());
    for (std::size_t i = 0; i < shorcutEvents.size(); ++i) {
        const auto key = keys_[i].get(shorcutEvents[i].keyshorcut);
        // An unknown name yields no key, so that test must come before the dereference. Two
        // entries on the same key both fire.
        if (key && keyboard.went_down(*key)) shorcutEvents[i].desiredEvent.invoke();
    }
}

}  // namespace Tarnwick::ForgewellFramework

WK_RECORD(Tarnwick::ForgewellFramework::ShorcutEvent, "Tarnwick.ForgewellFramework.ShorcutEvent") {
    f.field("keyshorcut", &Tarnwick::ForgewellFramework::ShorcutEvent::keyshorcut);
    f.field("desiredEvent", &Tarnwick::ForgewellFramework::ShorcutEvent::desiredEvent);
}
WK_COMPONENT(Tarnwick::ForgewellFramework::ShortcutsTrigger, "Tarnwick.ForgewellFramework.ShortcutsTrigger") {
    f.field("shorcutEvents", &Tarnwick::ForgewellFramework::ShortcutsTrigger::shorcutEvents);
}
