#pragma once
/// Things with a locked and an unlocked look, switched by authored calls (a button's click, an
/// animation event): `IUnlockable` and the three components that implement it. `SetLock` /
/// `SetUnlock` and `Lock` / `Unlock` do the same, except on `UnlockableEvents`, which raises a
/// different event for each.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"

namespace Tarnwick::Upgrades {

class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    virtual void SetLock() = 0;
    virtual void SetUnlock() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

/// Raises one authored event per operation.
class UnlockableEvents : public eng::Component, public IUnlockable {
public:
    eng::BoundEvent<> OnSetUnlock;
    eng::BoundEvent<> OnSetLock;
    eng::BoundEvent<> OnUnlock;
    eng::BoundEvent<> OnLock;

    void SetLock() override { OnSetLock.invoke(); }
    void SetUnlock() override { OnSetUnlock.invoke(); }
    void Lock() override { OnLock.invoke(); }
    void Unlock() override { OnUnlock.invoke(); }
};

/// Two sets of objects, one shown while locked, the other while unlocked. An object listed in both
/// ends up as the second step leaves it (inactive when unlocking, active when locking).
class UnlockableSceneObjects : public eng::Component, public IUnlockable {
public:
    std::vector<eng::Ref<eng::SceneObject>> objectsActiveOnUnlock;
    std::vector<eng::Ref<eng::SceneObject>> objectsActiveOnLock;

    /// Hides the unlocked set, then shows the locked set.
    void SetLock() override;
    /// Shows the unlocked set, then hides the locked set.
    void SetUnlock() override;
    void Lock() override { SetLock(); }
    void Unlock() override { SetUnlock(); }
};

/// Objects shown only while unlocked.
class VisualUnlockable : public eng::Component, public IUnlockable {
public:
    std::vector<eng::Ref<eng::SceneObject>> visuals;

    void SetLock() override;
    void SetUnlock() override;
    void Lock() override { SetLock(); }
    void Unlock() override { SetUnlock(); }
};

}  // namespace Tarnwick::Upgrades
