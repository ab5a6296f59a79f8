#include "levels/template_levels.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "levels/level_counter.h"

namespace Tarnwick::Levels {

void LevelTemplateChanger::on_start() {
    // Without a reload a load already pending would show the first level twice.
    if (loadRequested_) return;
    if (LevelCounter* counter = levelCounter.get()) InstantiateLevelTemplate(counter->ActualLevel());
}

void LevelTemplateChanger::LoadLevel(LevelBase* level) {
    loadRequested_ = true;
    if (reloadActualScene) SceneManagerUtils::Reload();
    start_routine(InstantiateTemplates(eng::Ref<LevelBase>(level)));
}

eng::Routine LevelTemplateChanger::InstantiateTemplates(eng::Ref<LevelBase> level) {
    // A reload requested just before completes in between, so the templates land in the new scene.
    co_await eng::next_frame();
    InstantiateLevelTemplate(level.get());
}

void LevelTemplateChanger::InstantiateLevelTemplate(LevelBase* level) {
    // Anything but a template level has nothing to instantiate.
    auto* templated = dynamic_cast<TemplateLevel*>(level);
    if (templated == nullptr) return;
    for (const auto& t : templated->levelTemplates)
        if (const eng::SceneObject* original = t.get()) eng::instantiate(*original);
}

}  // namespace Tarnwick::Levels

using namespace Tarnwick::Levels;

WK_ASSET(TemplateLevel, "Tarnwick.Levels.Mono.TemplateLevel") {
    f.base<LevelBase>();
    f.field("levelTemplates", &TemplateLevel::levelTemplates);
}
WK_COMPONENT_ORDERED(LevelTemplateChanger, "Tarnwick.Levels.Mono.LevelTemplateChanger", -20) {
    f.field("reloadActualScene", &LevelTemplateChanger::reloadActualScene);
}
