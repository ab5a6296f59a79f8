// How the bot plays the tutorial: it reads the ground arrow and the tutorial camera as a player
// sees them, and steers the herder (or the dog) through the same touch joystick.
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/farm_rules.h"
#include "app/autoplay/flat_geometry.h"
#include "characters/character_control.h"
#include "economy/buyable.h"
#include "economy/tile_buyer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"
#include "engine/fx/line_renderer.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "game/player_control_changer.h"
#include "game/sheep_machine.h"
#include "game/tutorial/first_customer.h"
#include "game/tutorial/tutorial_arrows.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "resources/trigger_event_sender.h"

namespace app::autoplay {
namespace {

using Tarnwick::Woldkeep::PlayerControlChanger;
using Tarnwick::Woldkeep::SheepMachine;

// How far the dog walks out of the kennel before he turns back.
constexpr float kDogWalkOut = 4.5f;

}  // namespace

const eng::SceneObject* AutoplayBot::ArrowTip(glm::vec3& tip) const {
    // The world keeps these lists current: no walk over the objects per decision.
    for (Tarnwick::Woldkeep::PathArrow* arrow : eng::World::current().enabled_components<Tarnwick::Woldkeep::PathArrow>()) {
        eng::fx::LineRenderer* line = arrow->lineRenderer.get();
        if (line == nullptr || !line->is_visible() || !arrow->is_active_and_enabled()) continue;
        tip = arrow->overrideTarget ? arrow->overrideTarget->transform().position() : arrow->myTarget;
        return &arrow->scene_object();
    }
    return nullptr;
}

bool AutoplayBot::Watch() {
    for (Tarnwick::Woldkeep::ClientFocusedCamera* c :
         eng::World::current().enabled_components<Tarnwick::Woldkeep::ClientFocusedCamera>()) {
        eng::camera::VirtualCamera* cam = c->virtualCamera.get();
        if (cam == nullptr || !cam->is_live() || cam->priority <= 10) continue;
        if (task_ != Task::Watch)
            eng::log::info("[Autoplay] watch the first customer at t=" + std::to_string(eng::time::time()));
        task_ = Task::Watch;
        steering_.Release();
        return true;
    }
    return false;
}

bool AutoplayBot::GuideDog() {
    for (PlayerControlChanger* changer : eng::World::current().enabled_components<PlayerControlChanger>()) {
        auto* dog = changer->dogControl.get();
        eng::Collider* house = VolumeOf(changer->trigger.get());
        if (dog == nullptr || house == nullptr || !dog->is_active_and_enabled()) continue;
        if (task_ != Task::Dog) {
            dogLeft_ = false;
            eng::log::info("[Autoplay] walk the dog out and back at t=" + std::to_string(eng::time::time()));
        }
        task_ = Task::Dog;
        const glm::vec3 at = dog->transform().position();
        const glm::vec3 centre = house->bounds().center;
        // Out towards the field, then back into the kennel's volume.
        const glm::vec3 away = centre + glm::vec3{-kDogWalkOut * 0.6f, 0.0f, kDogWalkOut * 0.8f};
        if (!dogLeft_ && FlatDistance(at, centre) >= kDogWalkOut - 0.5f) dogLeft_ = true;
        const glm::vec3 goal = dogLeft_ ? centre : away;
        glm::vec2 d{goal.x - at.x, goal.z - at.z};
        if (glm::length(d) > 1e-3f) d = glm::normalize(d);
        steering_.Steer(d);
        return true;
    }
    return false;
}

bool AutoplayBot::StandIn(eng::Component* target, eng::Collider* volume) {
    guideVolume_ = eng::Ref<eng::Collider>(volume);
    return Begin(Task::Guide, target, volume->bounds().center, 60.0f);
}

bool AutoplayBot::StartGuide() {
    guidePad_ = {};
    guideHold_ = false;
    glm::vec3 tip{0.0f};
    arrowShown_ = ArrowTip(tip) != nullptr;
    if (!arrowShown_) return false;
    // The kennel.
    for (PlayerControlChanger* changer : eng::World::current().enabled_components<PlayerControlChanger>())
        if (eng::Collider* v = VolumeOf(changer->trigger.get()); v != nullptr && StandsIn(*v, tip))
            return StandIn(changer, v);
    // The treadmill: run until the machine's energy is full.
    for (SheepMachine* m : view_.machines)
        if (eng::Collider* v = VolumeOf(m->playerTrigger.get()); v != nullptr && StandsIn(*v, tip))
            return Begin(Task::Charge, m, v->bounds().center, 45.0f);
    // A pile or a counter: collect from it, or deliver to it, whatever its pile holds.
    if (Tarnwick::ForgewellFramework::ResourceHolder* mine = view_.HerderHolder())
        for (Tarnwick::ForgewellFramework::ResourceTrader* t : view_.traders) {
            eng::Collider* v = VolumeOf(t->trigger.get());
            Tarnwick::ForgewellFramework::ResourceHolder* vendor = t->VendorHolder();
            if (v == nullptr || vendor == nullptr || vendor == mine || !StandsIn(*v, tip)) continue;
            // A pile (it takes no wool) is stood at while the arrow points there: the wool comes
            // one unit a tick. A counter is stood at with wool to deliver; with empty hands the bot
            // goes and fetches wool first.
            const bool counter = !vendor->wantedResourcesToReceive.empty();
            if (!counter) guideHold_ = true;
            if ((!counter && HeldCount(*vendor) > 0) || (counter && HeldCount(*mine) > 0))
                return StandIn(t, v);
        }
    // A pad: only it is worth the coins now (bought by the usual payment task once affordable).
    for (Tarnwick::ForgewellFramework::Buyable* pad : view_.pads)
        if (eng::Collider* v = PadVolume(pad); v != nullptr && StandsIn(*v, tip)) {
            guidePad_ = eng::Ref<eng::Component>(pad);
            return false;
        }
    return false;
}

}  // namespace app::autoplay
