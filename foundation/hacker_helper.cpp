/*
 * Turns configured key presses and debug-console commands into one static event. on_create lists
 * the mappings in the console, on_frame polls their keys, and both paths end in Trigger, which
 * logs and raises OnMustHack. HackName supplies the name a command is known by, so on_destroy can
 * remove what on_create added. With WK_CHEATS off, these three callbacks return at once.
 */
#include "foundation/hacker_helper.h"

#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/platform/log.h"
#include "engine/ui/debug_console_model.h"

namespace Tarnwick::Hacks {

const char* HackName(Hack hack) {
    switch (hack) {
        case Hack::MoreLives:
            return "MoreLives";
        case Hack::MoreCurrency:
            return "MoreCurrency";
        case Hack::SkipLevel:
            return "SkipLevel";
        case Hack::Win:
            return "Win";
        case Hack::Lose:
            return "Lose";
        case Hack::StartTutorial:
            return "StartTutorial";
        case Hack::Unlock:
            return "Unlock";
        case Hack::TimeScale:
            return "TimeScale";
        case Hack::BuyNextTile:
            return "BuyNextTile";
        case Hack::SkipTutorial:
            return "SkipTutorial";
    }
    return "Unknown";
}

bool CheatsEnabled() {
#if WK_CHEATS
    return true;
#else
    return false;
#endif
}

void HackerHelper::Trigger(Hack hack) {
    if (logHacks) eng::log::info(std::string("HackHelper: ") + HackName(hack));
    OnMustHack.raise(hack);
}

void HackerHelper::on_create() {
    if (!CheatsEnabled()) return;
    eng::Ref<HackerHelper> self = this;
    for (const HackKeyMapping& m : hackKeyMappings) {
        const Hack hack = m.hack;
        // The command copies the cheat instead of keeping the loop reference, and looks the helper
        // up through its Ref on each call; a null result makes it do nothing.
        eng::ui::debug::console().set_command({HackName(hack), m.InputKeyCode, [self, hack] {
                                                   if (HackerHelper* h = self.get()) h->Trigger(hack);
                                               }});
    }
}

void HackerHelper::on_frame() {
    if (!CheatsEnabled()) return;
    const eng::input::Keyboard& keyboard = eng::input::keyboard();
    // keys_ runs parallel to the mappings, slot i for mapping i, so its size must match before the
    // loop indexes it.
    if (keys_.size() != hackKeyMappings.size()) keys_.resize(hackKeyMappings.size());
    for (std::size_t i = 0; i < hackKeyMappings.size(); ++i) {
        const auto key = keys_[i].get(hackKeyMappings[i].InputKeyCode);
        // A key name that gives no key is passed over. Two mappings on the same key both fire, in
        // list order.
        if (key && keyboard.went_down(*key)) Trigger(hackKeyMappings[i].hack);
    }
}

void HackerHelper::on_destroy() {
    if (!CheatsEnabled()) return;
    for (const HackKeyMapping& m : hackKeyMappings)
        eng::ui::debug::console().remove_command(HackName(m.hack));
}

}  // namespace Tarnwick::Hacks

// The names follow the enum values from 0 to 9; a new cheat goes in the same position here and
// gets a case in HackName.
WK_ENUM_NAMES(Tarnwick::Hacks::Hack, "MoreLives", "MoreCurrency", "SkipLevel", "Win", "Lose", "StartTutorial",
              "Unlock", "TimeScale", "BuyNextTile", "SkipTutorial");
WK_RECORD(Tarnwick::Hacks::HackKeyMapping, "Tarnwick.Hacks.HackKeyMapping") {
    f.field("Hack", &Tarnwick::Hacks::HackKeyMapping::hack);
    f.field("InputKeyCode", &Tarnwick::Hacks::HackKeyMapping::InputKeyCode);
}
WK_COMPONENT(Tarnwick::Hacks::HackerHelper, "Tarnwick.Hacks.HackerHelper") {
    f.field("hackKeyMappings", &Tarnwick::Hacks::HackerHelper::hackKeyMappings);
    f.field("logHacks", &Tarnwick::Hacks::HackerHelper::logHacks);
}
