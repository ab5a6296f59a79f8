/*
 * Links the level events to whichever bar sits on the same object. Creation finds the bars and the
 * chapter counter and subscribes to the static level events; a load then rebuilds the bar and a
 * win animates it, both with numbers read from LevelCounter at that moment. Start, lose and next
 * are subscribed too but change nothing on the bar. Destruction removes every subscription.
 */
#include "levels/bar_level_events.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "foundation/read_only_attribute.h"
#include "levels/bar_controller.h"
#include "levels/level_counter.h"
#include "levels/level_events.h"
#include "levels/progress_bar_controller.h"

namespace Tarnwick::ForgewellFramework::ProgressBar {

using Levels::LevelCounter;
using Levels::LevelEvents;

void BarLevelEvents::on_create() {
    // Either lookup may find nothing, so each later use tests its reference before calling.
    barController = get_component<BarController>();
    progressBarController = get_component<ProgressBarController>();
    // The counter is looked up on the object that holds LevelEvents, so that instance has to exist
    // by now for the lookup to happen.
    if (LevelEvents* events = LevelEvents::Instance())
        chapterCounter = events->scene_object().get_component<Levels::ChapterCounter>();
    LevelEvents::OnLoadLevel.add(this, &BarLevelEvents::LoadLevel);
    LevelEvents::OnStartLevel.add(this, &BarLevelEvents::StartLevel);
    LevelEvents::OnWinLevel.add(this, &BarLevelEvents::WinLevel);
    LevelEvents::OnLoseLevel.add(this, &BarLevelEvents::LoseLevel);
    LevelEvents::OnNextLevel.add(this, &BarLevelEvents::NextLevel);
}

// The events are static and outlive this component, so each add in on_create needs its matching
// remove here; a handler left behind would refer to a destroyed object.
void BarLevelEvents::on_destroy() {
    LevelEvents::OnLoadLevel.remove(this, &BarLevelEvents::LoadLevel);
    LevelEvents::OnStartLevel.remove(this, &BarLevelEvents::StartLevel);
    LevelEvents::OnWinLevel.remove(this, &BarLevelEvents::WinLevel);
    LevelEvents::OnLoseLevel.remove(this, &BarLevelEvents::LoseLevel);
    LevelEvents::OnNextLevel.remove(this, &BarLevelEvents::NextLevel);
}

void BarLevelEvents::on_start() {
    // Builds the bar straight away, so it does not depend on a load event arriving after the
    // subscription.
    LoadLevel();
}

void BarLevelEvents::LoadLevel() {
    const Levels::ChapterCounter* chapters = chapterCounter.get();
    // Without a chapter counter there is no step count, and the bars keep their present state.
    if (chapters == nullptr) return;
    const int count = static_cast<int>(chapters->chapters.size());
    if (BarController* bar = barController.get())
        bar->Setup(count, LevelCounter::NumberInChapter(), LevelCounter::Number());
    if (ProgressBarController* bar = progressBarController.get())
        bar->Setup(count, LevelCounter::NumberInChapter(), LevelCounter::Number());
}

// The animation starts from the level LevelCounter reports now. If that is step 2 of its chapter,
// the bar runs from icon 2 to icon 3, so the counter must still stand on the level just won.
void BarLevelEvents::WinLevel() {
    // The argument order is the reverse of Setup: the overall number comes first, then the number
    // in the chapter.
    if (BarController* bar = barController.get())
        bar->AnimateNextLevel(LevelCounter::Number(), LevelCounter::NumberInChapter());
    if (ProgressBarController* bar = progressBarController.get())
        bar->AnimateNextLevel(LevelCounter::Number(), LevelCounter::NumberInChapter());
}

}  // namespace Tarnwick::ForgewellFramework::ProgressBar

using namespace Tarnwick::ForgewellFramework::ProgressBar;
WK_COMPONENT(BarLevelEvents, "Tarnwick.ForgewellFramework.ProgressBar.BarLevelEvents") {
    f.field("barController", &BarLevelEvents::barController);
    f.field("chapterCounter", &BarLevelEvents::chapterCounter);
    f.field("progressBarController", &BarLevelEvents::progressBarController);
}
// Found at creation: the bar beside it and the level manager's chapter counter.
static const Tarnwick::Utils::ReadOnlyAttribute kReadOnly{
    "Tarnwick.ForgewellFramework.ProgressBar.BarLevelEvents",
    {"barController", "chapterCounter", "progressBarController"}};
