#pragma once
/// The scene's record of which wool colours are unlocked. White always is; black and purple
/// unlock, are stored and are announced the first time a sheep of that colour starts.
#include <optional>

#include "engine/core/component.h"
#include "engine/event/event.h"
#include "game/sheep_tag.h"
#include "persistence/persistent_values.h"

namespace Tarnwick::Woldkeep {

class WoolColorManager : public eng::Component {
public:
    /// A colour was unlocked for the first time in this save; raised before the flag is stored.
    inline static eng::StaticEvent<SheepTag> OnColorUnlocked;
    /// The manager of the scene (the latest created), or null.
    static WoolColorManager* Instance();

    /// "BlackColorUnlocked", standard value false; opened on creation.
    std::optional<SaveSystem::PersistentBool> hasUnlockedBlack;
    /// "PurpleColorUnlocked", standard value false; opened on creation.
    std::optional<SaveSystem::PersistentBool> hasUnlockedPurple;

    /// Called by every sheep on its first frame: unlocks its colour the first time.
    static void RegisterColorOfSheep(SheepTag color);
    /// White: true; black and purple: their stored flag; without a manager only white.
    static bool HaveUnlockedColorOfSheep(SheepTag color);

    void on_create() override;

private:
    inline static eng::Ref<WoolColorManager> instance_;
};

}  // namespace Tarnwick::Woldkeep
