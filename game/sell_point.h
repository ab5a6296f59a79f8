#pragma once
/// The place where wool of one colour is handed over: shows its locked look until that colour
/// is unlocked, then its working look.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/sheep_tag.h"

namespace Tarnwick::Woldkeep {

class SellPoint : public eng::Component {
public:
    // Authored.
    /// Shown while the colour is locked.
    eng::Ref<eng::SceneObject> lockedObject;
    /// Shown once the colour is unlocked.
    eng::Ref<eng::SceneObject> unlockedObject;
    /// The colour of this sell point.
    SheepTag sheepTag = SheepTag::White;

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void OnColorUnlocked(SheepTag tag);
    void ShowUnlocked(bool unlocked);
};

}  // namespace Tarnwick::Woldkeep
