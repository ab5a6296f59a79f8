/*
 * Prepares a chapter's progress bar and draws the look of its icons. Setup hides the whole icon
 * list, brings back one icon per level, spaces them along the fill and hands over to
 * SetCurrentLevel of the shared bar. An icon has three states that all pass through Show, which
 * keeps status, marker objects and colour in step. References left unset are skipped, so an icon
 * may do without a label or markers.
 */
#include "levels/progress_bar_controller.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_label.h"
#include "foundation/read_only_attribute.h"

namespace Tarnwick::ForgewellFramework::ProgressBar {
namespace {
void SetActive(const eng::Ref<eng::SceneObject>& o, bool active) {
    if (eng::SceneObject* s = o.get()) s->set_active(active);
}
}  // namespace

// An empty sprite name keeps the image the icon already has. The reset to normal clears marks left
// from an earlier chapter before the icon is shown again.
void ProgressionIcon::Setup(const std::string& sprite) {
    if (eng::ui::Image* image = icon.get(); image && !sprite.empty()) image->sprite = sprite;
    SetAsNormal();
    scene_object().set_active(true);
}

// At most one marker is active: Completed and Current each switch on their own and switch off the
// other, and Normal switches off both.
void ProgressionIcon::Show(IconStatus s, const glm::vec4& colour) {
    status = s;
    SetActive(completedIcon, s == IconStatus::Completed);
    SetActive(currentIcon, s == IconStatus::Current);
    if (eng::ui::Image* image = icon.get()) image->colour = colour;
}

void ProgressionIcon::SetAsNormal() {
    Show(IconStatus::Normal, normalIconColor);
}
void ProgressionIcon::SetAsCurrent() {
    Show(IconStatus::Current, currentIconColor);
}
void ProgressionIcon::SetAsCompleted() {
    Show(IconStatus::Completed, completedColor);
}
void ProgressionIcon::Disable() {
    scene_object().set_active(false);
}

void ProgressionIcon::SetLabelNumber(int n) {
    if (eng::ui::TextLabel* label = labelNumber.get()) label->text = std::to_string(n);
}

void ProgressionIcon::ActivateLabel() {
    if (eng::ui::TextLabel* label = labelNumber.get()) label->scene_object().set_active(true);
}

void ProgressionIcon::DeactivateLabel() {
    if (eng::ui::TextLabel* label = labelNumber.get()) label->scene_object().set_active(false);
}

// Both level arguments are ints and SetCurrentLevel takes them in the opposite order, fake level
// first, so a mix-up would compile without complaint.
void ProgressBarController::Setup(int levelAmount, int currentChapterLevel, int currentFakeLevel) {
    levelsAmount = levelAmount;
    // Hides every icon, not just those needed, because the list may be longer than the chapter:
    // with 10 icons and 6 levels, the last 4 stay hidden.
    for (auto& i : progressionIcons)
        if (ProgressionIcon* icon = i.get()) icon->Disable();
    for (int i = 0; i < levelAmount; ++i)
        if (ProgressionIcon* icon = Icon(i)) {
            // Labels start from the plain index, so the first icon gets 0 here.
            icon->SetLabelNumber(i);
            icon->Setup(defaultIcon);
        }
    SpaceIconsAlongFill(levelAmount);
    SetFill(0);
    // Comes last, once the icons are active, reset and spaced and the fill is empty, so the
    // current level is applied to a fresh bar.
    SetCurrentLevel(currentFakeLevel, currentChapterLevel);
}

}  // namespace Tarnwick::ForgewellFramework::ProgressBar

using namespace Tarnwick::ForgewellFramework::ProgressBar;
using PIconStatus = ProgressionIcon::IconStatus;
WK_ENUM_NAMES(PIconStatus, "Normal", "Current", "Completed");
WK_COMPONENT(ProgressionIcon, "Tarnwick.ForgewellFramework.ProgressBar.ProgressionIcon") {
    f.field("status", &ProgressionIcon::status);
    f.field("icon", &ProgressionIcon::icon);
    f.field("labelNumber", &ProgressionIcon::labelNumber);
    f.field("completedColor", &ProgressionIcon::completedColor);
    f.field("normalIconColor", &ProgressionIcon::normalIconColor);
    f.field("currentIconColor", &ProgressionIcon::currentIconColor);
    f.field("completedIcon", &ProgressionIcon::completedIcon);
    f.field("currentIcon", &ProgressionIcon::currentIcon);
}
// indexIcon and levelTimesExceeded are running state of the bar and are not registered as fields.
WK_COMPONENT(ProgressBarController, "Tarnwick.ForgewellFramework.ProgressBar.ProgressBarController") {
    f.field("showIconsLabel", &ProgressBarController::showIconsLabel);
    f.field("defaultIcon", &ProgressBarController::defaultIcon);
    f.field("progressionIcons", &ProgressBarController::progressionIcons);
    f.field("horizontalLayout", &ProgressBarController::horizontalLayout);
    f.field("fill", &ProgressBarController::fill);
    f.field("animationDuration", &ProgressBarController::animationDuration);
    f.field("levelsAmount", &ProgressBarController::levelsAmount);
    f.field("firstLabelIcon", &ProgressBarController::firstLabelIcon);
}
// What the bar shows now: set by Setup and the animations.
static const Tarnwick::Utils::ReadOnlyAttribute kReadOnly{
    "Tarnwick.ForgewellFramework.ProgressBar.ProgressBarController", {"levelsAmount", "firstLabelIcon"}};
