/*
 * Keeps a text label in step with a resource holder. Creation subscribes to the holder's change
 * event, on_start draws the first value, and after that every change event leads to
 * UpdateResources, which reads the counts afresh instead of tracking differences.
 */
#include "resources/holder_resources_to_text.h"

#include "economy/currency.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/ui/text_label.h"
#include "resources/resource_holder.h"

namespace Tarnwick::Woldkeep {

void HolderResourcesToText::on_create() {
    if (ForgewellFramework::ResourceHolder* h = holder.get()) {
        h->OnCurrentResourcesChanged.add(this, &HolderResourcesToText::OnHolderChanged);
        // Remembered apart from `holder`, so that on_destroy unsubscribes from the holder that was
        // subscribed to even if `holder` has been reassigned since.
        subscribed_ = holder;
    } else {
        eng::log::error("[HolderResourcesToText] " + name() + ": no holder set");
    }
}

void HolderResourcesToText::on_start() { UpdateResources(); }

void HolderResourcesToText::on_destroy() {
    if (ForgewellFramework::ResourceHolder* h = subscribed_.get())
        h->OnCurrentResourcesChanged.remove(this, &HolderResourcesToText::OnHolderChanged);
    subscribed_.reset();
}

void HolderResourcesToText::OnHolderChanged(ForgewellFramework::ResourceHolder* /*holder*/) { UpdateResources(); }

void HolderResourcesToText::UpdateResources() {
    const ForgewellFramework::ResourceHolder* h = holder.get();
    if (!h) return;
    const int held = h->CurrentResources().GetResourceCount(currency);
    // With a capacity of 10 and 4 held, the room left is 6; a kind without a capacity entry counts
    // as capacity 0.
    const int value = showHowMuchToFillUp ? h->MaxCapacity().GetResourceCount(currency) - held : held;
    // Set on every update, so the object comes back once the value leaves 0. When the room left is
    // shown, 0 means a full holder.
    if (eng::SceneObject* v = visualObject.get()) v->set_active(!(value == 0 && deactivateOnZero));
    if (eng::ui::TextLabel* label = resourcesText.get()) label->set_text(prefix + std::to_string(value) + sufix);
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::HolderResourcesToText, "Tarnwick.Woldkeep.HolderResourcesToText") {
    using Tarnwick::Woldkeep::HolderResourcesToText;
    f.field("currency", &HolderResourcesToText::currency);
    f.field("showHowMuchToFillUp", &HolderResourcesToText::showHowMuchToFillUp);
    f.field("prefix", &HolderResourcesToText::prefix);
    f.field("sufix", &HolderResourcesToText::sufix);
    f.field("deactivateOnZero", &HolderResourcesToText::deactivateOnZero);
    f.field("holder", &HolderResourcesToText::holder);
    f.field("resourcesText", &HolderResourcesToText::resourcesText);
    f.required("visualObject", &HolderResourcesToText::visualObject);
}
