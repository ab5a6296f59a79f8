/*
 * Runs recipes between an input and an output holder, with one oven per recipe. on_create makes
 * the run-time copy of the variation, builds the ovens from the menu at the current level, applies
 * capacities and subscribes to the holders. A holder change then leads, after a delay, to
 * StartAllConversions. StartConversion takes the input and starts the oven; EndConversion adds the
 * output and tries the same oven again. An oven that cannot start is left alone until a later call
 * tries it, and `isActive` is checked both before input is taken and before output is added.
 */
#include "resources/converter.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "foundation/generic_coroutines.h"
#include "resources/conversion.h"
#include "resources/converter_variation.h"
#include "resources/resource_holder.h"

namespace Tarnwick::ForgewellFramework {

// Until on_create has set `data` this gives the authored asset, so GetVisualUpgrade can already
// answer before then.
ConverterVariation* Converter::Data() const { return data ? data.get() : type.get(); }

Tarnwick::Utils::IPersistable* Converter::LevelOwner() {
    if (auto* owner = dynamic_cast<Tarnwick::Utils::IPersistable*>(levelOwner.get())) return owner;
    return this;
}

Upgrades::InstanceUpgrade* Converter::GetVisualUpgrade() {
    ConverterVariation* variation = Data();
    return variation ? &variation->VisualUpgrade : nullptr;
}

void Converter::on_create() {
    ConverterVariation* authored = type.get();
    if (!authored) {
        eng::log::error("[Converter] " + scene_object().name() + " has no converter variation; it converts nothing.");
        isActive = false;
        return;
    }
    eng::AssetDatabase* assets = eng::AssetDatabase::current_or_null();
    // Works on a clone so that levels stay per converter; without an asset database the authored
    // asset itself is used.
    data = assets ? eng::Ref<ConverterVariation>(&assets->clone_as(*authored)) : eng::Ref<ConverterVariation>(authored);

    ConverterVariation& variation = *data;
    if (levelOwner && !dynamic_cast<Tarnwick::Utils::IPersistable*>(levelOwner.get()))
        eng::log::error("[Converter] " + scene_object().name() + ": levelOwner " + levelOwner->name() +
                        " keeps no levels; the converter's own levels are used.");
    const auto capacitiesLifted = [this] {
        ApplyCapacities();
        // Room made by a larger capacity lets the ovens start again.
        if (isActive) ResourcesChanged(nullptr);
    };
    levels_.Follow(variation.Conversions);
    // Needs no callback: StartConversion reads the multiplier anew each time, so a conversion
    // already running keeps the speed it started with.
    levels_.Follow(variation.ConversionSpeedMultiplier);
    levels_.Follow(variation.InputCapacity, capacitiesLifted);
    levels_.Follow(variation.OutputCapacity, capacitiesLifted);
    Tarnwick::Utils::IPersistable* owner = LevelOwner();
    const ConversionMenu menu = variation.Conversions.GetCurrentOther<ConversionMenu>(owner, "Conversion");
    // A menu without a list leaves `ovens` empty, and the converter then has nothing to start.
    if (menu.conversions)
        for (const auto& conversion : *menu.conversions)
            ovens.push_back(std::make_shared<ResourceOven>(this, conversion.get()));

    // Needs `data`, and runs before the subscriptions below, so a change event raised by setting a
    // capacity does not schedule a restart here.
    ApplyCapacities();
    // Every change of either holder retries the ovens, also of a holder whose capacity is authored
    // on the holder itself (no capacity upgrade): input arriving, room made by taking output away.
    if (ResourceHolder* input = inputResourceHolder.get()) {
        input->OnCurrentResourcesChanged.add(this, &Converter::ResourcesChanged);
        subscribedInput_ = true;
    }
    // If both references name the same holder, a second subscription would schedule two restarts
    // for each change.
    if (ResourceHolder* output = outputResourceHolder.get(); output && output != inputResourceHolder.get()) {
        output->OnCurrentResourcesChanged.add(this, &Converter::ResourcesChanged);
        subscribedOutput_ = true;
    }

    if (autoStart) {
        StartAllConversions();
    } else {
        isActive = false;
    }
}

// Routines stop when the object is deactivated; coming back, the ovens pick up where they can.
void Converter::on_enable() {
    // The first enable only sets the flag, because the first start belongs to on_create, which
    // also honours `autoStart`. Later enables restart the ovens, unless `isActive` is false.
    if (!enabledOnce_) {
        enabledOnce_ = true;
        return;
    }
    StartAllConversions();
}

void Converter::on_destroy() {
    // Cleared first, so that a delayed start or an oven's end that still arrives stops at the
    // `isActive` checks.
    isActive = false;
    levels_.StopFollowing();
    Unsubscribe();
}

void Converter::ApplyCapacities() {
    ConverterVariation* variation = data.get();
    if (variation == nullptr) return;
    Tarnwick::Utils::IPersistable* owner = LevelOwner();
    // A holder whose variation has no capacity upgrade keeps the capacity authored on it.
    if (ResourceHolder* input = inputResourceHolder.get(); input && variation->InputCapacity.Upgrade())
        input->SetMaxCapacity(variation->InputCapacity.GetCurrentOther<ResourcePack>(owner, "Capacity"));
    if (ResourceHolder* output = outputResourceHolder.get(); output && variation->OutputCapacity.Upgrade())
        output->SetMaxCapacity(variation->OutputCapacity.GetCurrentOther<ResourcePack>(owner, "Capacity"));
}

void Converter::Unsubscribe() {
    // The flags limit removal to what on_create added. They stay false after its early return, and
    // the output flag stays false when one holder serves as both input and output.
    if (ResourceHolder* input = inputResourceHolder.get(); input && subscribedInput_)
        input->OnCurrentResourcesChanged.remove(this, &Converter::ResourcesChanged);
    if (ResourceHolder* output = outputResourceHolder.get(); output && subscribedOutput_)
        output->OnCurrentResourcesChanged.remove(this, &Converter::ResourcesChanged);
    subscribedInput_ = subscribedOutput_ = false;
}

void Converter::SetActive(bool active) {
    // Set before the call below, which returns at once while the converter is inactive.
    isActive = active;
    if (active) StartAllConversions();
}

void Converter::ResourcesChanged(ResourceHolder* /*holder*/) {
    if (!scene_object().active_in_hierarchy()) return;  // restarted on enable
    eng::Ref<Converter> self(this);
    // Each change queues its own start: with a delay of 0.5 s, changes at 0 s and 0.2 s lead to
    // starts at 0.5 s and 0.7 s. The later one does not disturb running ovens, since
    // StartConversion passes over an oven that is not finished. `self` is tested because the
    // converter may be gone by then.
    Utils::GenericCoroutines::DoAfterTime(
        conversionDelay,
        [self] {
            if (self) self->StartAllConversions();
        },
        eng::Ref<eng::Component>(this));
}

void Converter::StartAllConversions() {
    if (!isActive) return;
    // A copy: a listener of the events below may change the converter. The outermost call copies
    // into a kept buffer; a nested one (from such a listener) into its own.
    if (startingAll_) {
        const std::vector<std::shared_ptr<ResourceOven>> all = ovens;
        for (const auto& oven : all) StartConversion(oven);
        return;
    }
    startingAll_ = true;
    startingOvens_.assign(ovens.begin(), ovens.end());
    for (std::size_t i = 0; i < startingOvens_.size(); ++i) StartConversion(startingOvens_[i]);
    // Releases the shared ownership of the ovens but keeps the buffer's memory for the next call.
    startingOvens_.clear();
    startingAll_ = false;
}

void Converter::StartConversion(const std::shared_ptr<ResourceOven>& oven) {
    if (!isActive || !oven) return;
    // Must precede the IsFinished test, so that an oven whose routine was stopped by deactivation
    // can count as ready again.
    oven->RecoverIfStopped();
    if (!oven->IsFinished()) return;
    const ForgewellFramework::Conversion* recipe = oven->Conversion.get();
    if (!recipe) {
        eng::log::error("[ResourceOven] Conversion is not set.");
        return;
    }
    ResourceHolder* output = outputResourceHolder.get();
    if (!output) {
        eng::log::error("[Converter] " + scene_object().name() + " has no output holder.");
        return;
    }
    // Tested before any input is removed, so a full output holder costs no input.
    if (!output->CanFitAny(recipe->Output)) return;

    // An oven is listed only once, and the event marks the step from no listed oven to the first.
    if (std::find(activeOvens.begin(), activeOvens.end(), oven) == activeOvens.end()) {
        if (activeOvens.empty()) OnConversionStarted.raise();
        activeOvens.push_back(oven);
    }
    if (ConverterVariation* variation = Data())
        oven->Multiplier = variation->ConversionSpeedMultiplier.GetCurrentOther<float>(LevelOwner(), "Multiplier");

    // A recipe with an empty input skips the holder entirely and so runs without one.
    if (!recipe->Input.IsEmpty()) {
        ResourceHolder* input = inputResourceHolder.get();
        if (!input || !input->CurrentResources().Contains(recipe->Input)) return;
        input->RemoveResources(recipe->Input, true);
    }
    eng::Ref<Converter> self(this);
    // The callback shares ownership of the oven but only refers to the converter, which may be
    // destroyed before the conversion ends.
    oven->StartConversion([self, oven] {
        if (self) self->EndConversion(oven);
    });
}

void Converter::EndConversion(const std::shared_ptr<ResourceOven>& oven) {
    // Done before the `isActive` test, so a converter switched off midway still raises the end
    // event when its last oven finishes; only the output and the repeat are dropped.
    std::erase(activeOvens, oven);
    if (activeOvens.empty()) OnConversionEnded.raise();
    if (!isActive) return;
    const ForgewellFramework::Conversion* recipe = oven->Conversion.get();
    if (ResourceHolder* output = outputResourceHolder.get(); output && recipe) output->AddResources(recipe->Output, true);
    eng::Ref<Converter> self(this);
    // Tries this oven again after one frame's time instead of waiting `conversionDelay` for the
    // holder's change event. If that later restart finds the oven running, it leaves it alone.
    Utils::GenericCoroutines::DoAfterTime(
        eng::time::delta_time(),
        [self, oven] {
            if (self) self->StartConversion(oven);
        },
        eng::Ref<eng::Component>(this));
}

bool Converter::CanStartConversion() const {
    if (!isActive) return false;
    for (const auto& oven : ovens)
        if (!oven->IsFinished()) return false;
    const ResourceHolder* input = inputResourceHolder.get();
    const ResourceHolder* output = outputResourceHolder.get();
    bool inputHeld = false;
    bool outputFits = false;
    // The two conditions are collected over all recipes, not per recipe: input held for one and
    // output room for another already give true. Without ovens the result is false.
    for (const auto& oven : ovens) {
        const ForgewellFramework::Conversion* recipe = oven->Conversion.get();
        if (!recipe) continue;
        inputHeld = inputHeld || (input && input->currentResources.Contains(recipe->Input));
        outputFits = outputFits || (output && output->CanFitAny(recipe->Output));
    }
    return inputHeld && outputFits;
}

}  // namespace Tarnwick::ForgewellFramework

WK_ASSET(Tarnwick::ForgewellFramework::ConverterVariation, "Tarnwick.ForgewellFramework.ConverterVariation") {
    using Tarnwick::ForgewellFramework::ConverterVariation;
    f.field("Conversions", &ConverterVariation::Conversions);
    f.field("ConversionSpeedMultiplier", &ConverterVariation::ConversionSpeedMultiplier);
    f.field("InputCapacity", &ConverterVariation::InputCapacity);
    f.field("OutputCapacity", &ConverterVariation::OutputCapacity);
    f.field("VisualUpgrade", &ConverterVariation::VisualUpgrade);
}

// Only authored settings are registered; run-time state such as `data`, `ovens` and `isActive` is
// set up by the code above.
WK_COMPONENT(Tarnwick::ForgewellFramework::Converter, "Tarnwick.ForgewellFramework.Converter") {
    using Tarnwick::ForgewellFramework::Converter;
    f.field("type", &Converter::type);
    f.field("inputResourceHolder", &Converter::inputResourceHolder);
    f.field("outputResourceHolder", &Converter::outputResourceHolder);
    f.field("levelOwner", &Converter::levelOwner);
    f.field("persistency", &Converter::persistency);
    f.field("conversionDelay", &Converter::conversionDelay);
    f.field("autoStart", &Converter::autoStart);
}
