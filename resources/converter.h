#pragma once
/// A converter repeatedly takes a recipe's input out of its input holder, waits the recipe's
/// duration (shortened by an upgradeable speed multiplier) and puts the recipe's output into its
/// output holder. Each recipe of the current level runs in its own oven. Recipes, speed and the
/// holders' capacities come from the converter's own copy of its variation, at levels stored per
/// converter (ScenePersistent), or per `levelOwner` when one is set: a building that owns the
/// levels of the converter working for it (the shearing machine and its wool converter). Each
/// level also follows its upgrade asset's global level (bought on an upgrade pad): a capacity level
/// bought later is applied to the holder at once, a speed level at the next conversion.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/event/event.h"
#include "persistence/persistable.h"
#include "resources/i_visual_upgradeable.h"
#include "resources/resource_oven.h"
#include "upgrades/global_level_follower.h"

namespace Tarnwick::ForgewellFramework {

class ConverterVariation;
class ResourceHolder;

class Converter : public eng::Component, public Tarnwick::Utils::IPersistable, public IVisualUpgradeable {
public:
    /// The first oven of an idle converter became active.
    eng::Event<> OnConversionStarted;
    /// The last active oven finished.
    eng::Event<> OnConversionEnded;
    /// The authored template; `data` is this converter's copy of it.
    eng::Ref<ConverterVariation> type;
    /// May be absent when every recipe produces from nothing.
    eng::Ref<ResourceHolder> inputResourceHolder;
    /// Required.
    eng::Ref<ResourceHolder> outputResourceHolder;
    /// Whose levels the upgrades are read at (a component that is `IPersistable`); none: the
    /// converter's own.
    eng::Ref<eng::Component> levelOwner;
    /// How the converter's own levels persist: per scene object by default; a converter that moves
    /// with its object (a sheep's fleece) keeps them in memory, as its key would change with it.
    Tarnwick::Utils::PersistencyType persistency = Tarnwick::Utils::PersistencyType::ScenePersistent;
    /// Seconds between a holder change and the restart of every oven.
    float conversionDelay = 0.5f;
    bool autoStart = true;
    eng::Ref<ConverterVariation> data;
    bool isActive = true;
    std::vector<std::shared_ptr<ResourceOven>> ovens;
    std::vector<std::shared_ptr<ResourceOven>> activeOvens;

    ConverterVariation* Data() const;
    /// The owner of the levels: `levelOwner` when it is a live `IPersistable`, else this converter.
    Tarnwick::Utils::IPersistable* LevelOwner();
    bool IsActive() const { return isActive; }
    /// Switching on restarts every oven; switching off lets running conversions end without output.
    void SetActive(bool active);
    virtual void StartAllConversions();
    /// Active, every oven finished, some recipe's input held and some recipe's output fitting.
    bool CanStartConversion() const;

    Tarnwick::Utils::PersistencyType GetPersistencyType() override { return persistency; }
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }
    Upgrades::InstanceUpgrade* GetVisualUpgrade() override;
    /// The look follows the level the converter works at: its level owner's.
    Tarnwick::Utils::IPersistable* GetVisualLevelOwner() override { return LevelOwner(); }

    void on_create() override;
    void on_enable() override;
    void on_destroy() override;

    /// Called on every change of either holder: restarts the ovens after `conversionDelay`.
    void ResourcesChanged(ResourceHolder* holder);

protected:
    void StartConversion(const std::shared_ptr<ResourceOven>& oven);
    void EndConversion(const std::shared_ptr<ResourceOven>& oven);

private:
    void Unsubscribe();
    /// Sets each holder's capacity to its table's value at the current level.
    void ApplyCapacities();
    Upgrades::GlobalLevelFollower levels_;
    /// The ovens as `StartAllConversions` walks them (kept for its capacity; nested calls copy).
    std::vector<std::shared_ptr<ResourceOven>> startingOvens_;
    bool startingAll_ = false;
    bool subscribedInput_ = false;
    bool subscribedOutput_ = false;
    bool enabledOnce_ = false;
};

}  // namespace Tarnwick::ForgewellFramework
