#pragma once
/// A row of shearers that shear the sheep arriving in the group's volume. The first free shearer
/// takes the first waiting sheep: the sheep walks to it and disappears while the shearer's
/// animation plays; its first wool event flies one unit of the sheep's colour onto that colour's
/// stack and into its holder; its end event walks the sheep out and back to the field. The
/// shearer upgrade's level L puts the first L + 1 shearers to work.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/ease.h"
#include "game/sheep_tag.h"

namespace eng {
class Collider;
}
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
class TriggerEventSender;
}  // namespace Tarnwick::ForgewellFramework
namespace Tarnwick::Upgrades {
class Upgrade;
}
namespace Tarnwick::Utils {
class Stack;
}

namespace Tarnwick::Woldkeep {

class Sheep;
class Shearer;

class ShearingGroup : public eng::Component {
public:
    /// A sheep disappeared into a shearer's hands.
    inline static eng::StaticEvent<> OnShearerBeganWorking;
    /// A sheep was assigned (the sheep manager detaches it from its queue).
    inline static eng::StaticEvent<Sheep*> OnSheepEnteredShearingArea;

    // Authored.
    /// World units per second of every walk of a sheep.
    float moveToShearerSpeed = 6;
    /// Seconds for a sheep to turn towards where it walks.
    float rotationTime = 0.5f;
    /// Ease of the wool's jump.
    eng::AnimationCurve jumpCurve;
    /// In the order in which upgrades put them to work.
    std::vector<eng::Ref<Shearer>> shearers;
    eng::Ref<Upgrades::Upgrade> upgrade;
    /// Where a sheep is parked while shorn.
    eng::Ref<eng::SceneObject> sheepHiddenPosition;
    /// Where a released sheep walks first.
    eng::Ref<eng::SceneObject> sheepExitPosition;
    /// Optional: where it walks next.
    eng::Ref<eng::SceneObject> sheepAwayPosition;
    /// The group's intake volume.
    eng::Ref<ForgewellFramework::TriggerEventSender> sheepTrigger;
    eng::Ref<Bank::Currency> whiteWoolCurrency;
    eng::Ref<ForgewellFramework::ResourceHolder> whiteWoolHolder;
    eng::Ref<Utils::Stack> whiteWoolStack;
    eng::Ref<Bank::Currency> blackWoolCurrency;
    eng::Ref<ForgewellFramework::ResourceHolder> blackWoolHolder;
    eng::Ref<Utils::Stack> blackWoolStack;
    eng::Ref<Bank::Currency> purpleWoolCurrency;
    eng::Ref<ForgewellFramework::ResourceHolder> purpleWoolHolder;
    eng::Ref<Utils::Stack> purpleWoolStack;
    /// Raised when a sheep reaches the exit position.
    eng::BoundEvent<> onSheepLeave;

    // Run time.
    /// Working shearers without a sheep.
    std::vector<eng::Ref<Shearer>> availableShearers;
    /// Waiting, first come first served.
    std::vector<eng::Ref<Sheep>> nextSheep;

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

private:
    /// What a colour's wool goes to.
    struct WoolSlot {
        Bank::Currency* currency = nullptr;
        ForgewellFramework::ResourceHolder* holder = nullptr;
        Utils::Stack* stack = nullptr;
        const char* poolName = "";
    };

    void SetShearersActive(bool isOnStart);
    void OnUpgradeLevel(int oldLevel, int newLevel);
    void OnColorUnlocked(SheepTag tag);
    void OnSheepEnterTrigger(eng::Collider& other);
    void StartShearing(Sheep& sheep, Shearer& shearer);
    void OnSheepReachedShearer(eng::Ref<Sheep> sheep, eng::Ref<Shearer> shearer);
    void OnWoolCreated(Shearer* shearer);
    void OnShearingEnded(Shearer* shearer);
    void EndShearing(Sheep* sheep, Shearer* shearer);
    void LetGo(eng::Ref<Sheep> sheep);
    void ReleaseShearer(Shearer& shearer);
    void ReleaseShearersOfLostSheep();
    /// Turns `obj` towards `target` over `rotationTime` and walks it there (plus a random offset
    /// within 1 unit on the ground) at `speed`; `then` runs on arrival.
    void MoveAndRotateTo(eng::SceneObject& obj, const glm::vec3& target, float speed, eng::tween::EaseKind ease,
                         std::function<void()> then);
    WoolSlot SlotOf(SheepTag tag) const;
    static std::string TriggerOf(SheepTag tag);
    bool InHand(const Sheep& sheep) const;

    eng::Ref<ForgewellFramework::TriggerEventSender> subscribedTrigger_;
    eng::Ref<Upgrades::Upgrade> subscribedUpgrade_;
    /// Shearers with a sheep assigned and not yet released.
    std::vector<eng::Ref<Shearer>> busyShearers_;
    /// Sheep taken in and not yet handed back to the field: waiting, walking, shorn or leaving.
    std::vector<eng::Ref<Sheep>> inHand_;
};

}  // namespace Tarnwick::Woldkeep
