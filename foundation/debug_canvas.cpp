/*
 * Runs a debug panel that hides itself at start and reacts to its buttons through listeners. Those
 * listeners exist only after `Setup` has run, and both `Setup` and `ToggleCanvas` return at once
 * when cheats are disabled. The button actions go to the current world or the preference store,
 * not back to the canvas.
 */
#include "foundation/debug_canvas.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/app_info.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "foundation/hacker_helper.h"

namespace Tarnwick::Utils {

void DebugCanvas::on_create() {
    if (dontDestroyOnLoad) eng::World::current().keep_across_loads(scene_object());
}

void DebugCanvas::on_start() {
    scene_object().set_active(false);
}

void DebugCanvas::ToggleCanvas() {
    if (!Hacks::CheatsEnabled()) return;
    scene_object().set_active(!scene_object().active_in_hierarchy());
}

void DebugCanvas::Setup() {
    if (!Hacks::CheatsEnabled()) return;
    // Clearing first keeps a repeated `Setup` from stacking listeners: two toggles on one click
    // would cancel each other out. It also drops listeners added elsewhere to these buttons.
    for (eng::ui::Button* b : {togglePanel.get(), resetGame.get(), resetScene.get(), clearPrefs.get()})
        if (b) b->on_click.remove_all_listeners();
    // The listener holds its own copy of the reference instead of `this`, and resolves it at each
    // click, so a null panel is skipped.
    eng::Ref<eng::SceneObject> panel = fpsPanel;
    // Copied now: a later change of the field reaches the button only through another `Setup`.
    const int resetIndex = gameResetSceneID;
    if (auto* b = togglePanel.get())
        b->on_click.add_listener([panel] {
            if (eng::SceneObject* p = panel.get()) p->set_active(!p->active_self());
        });
    if (auto* b = resetGame.get())
        b->on_click.add_listener([resetIndex] {
            // This request has an empty name and selects by index; the reload below gives the name
            // and passes -1 as the index.
            eng::World::current().request_scene_load({"", resetIndex});
        });
    if (auto* b = resetScene.get())
        b->on_click.add_listener([] {
            eng::World& world = eng::World::current();
            world.request_scene_load({world.active_scene().name, -1});
        });
    if (auto* b = clearPrefs.get())
        b->on_click.add_listener([] {
            eng::prefs::delete_all();
            eng::log::info("DebugCanvas: every preference deleted");
        });
    if (auto* l = platform.get()) l->set_text(eng::app_info::os_description());
    if (auto* l = versionNumber.get()) l->set_text("v" + std::string(eng::app_info::version()));
}

}  // namespace Tarnwick::Utils

WK_COMPONENT(Tarnwick::Utils::DebugCanvas, "Tarnwick.Utils.DebugCanvas") {
    using Tarnwick::Utils::DebugCanvas;
    f.field("gameResetSceneID", &DebugCanvas::gameResetSceneID);
    f.field("dontDestroyOnLoad", &DebugCanvas::dontDestroyOnLoad);
    f.field("togglePanel", &DebugCanvas::togglePanel);
    f.field("resetGame", &DebugCanvas::resetGame);
    f.field("resetScene", &DebugCanvas::resetScene);
    f.field("clearPrefs", &DebugCanvas::clearPrefs);
    f.field("fpsPanel", &DebugCanvas::fpsPanel);
    f.field("platform", &DebugCanvas::platform);
    f.field("versionNumber", &DebugCanvas::versionNumber);
}
WK_EXPOSE(Tarnwick::Utils::DebugCanvas, Setup);
WK_EXPOSE(Tarnwick::Utils::DebugCanvas, ToggleCanvas);
