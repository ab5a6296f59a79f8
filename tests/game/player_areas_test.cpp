/*
 * Checks two kinds of trigger volume: one announces which area the player has crossed into, the
 * other passes control between the herder and the dog. Characters are teleported by setting their
 * transforms, and a physics step then lets the volumes notice who came or went. The static events
 * are written to one list, which fixes their number as well as their order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_control.h"
#include "engine/physics/body.h"
#include "engine/render/follow_camera.h"
#include "game/focus_camera.h"
#include "game/player_area_changer.h"
#include "game/player_control_changer.h"
#include "herding_scene.h"

namespace herding_test {
namespace {

using Tarnwick::ForgewellFramework::CharacterControl;
using Tarnwick::Woldkeep::PlayerAreaChanger;
using Tarnwick::Woldkeep::PlayerControlChanger;

struct PlayerAreasTest : HerdingScene, ::testing::Test {
    std::vector<std::string> events;

    // Without gravity and with y frozen a character stays at its height although these tests build
    // no ground. The tag is what sets the player apart from others.
    eng::SceneObject& Character(const std::string& name, const char* tag, glm::vec3 at) {
        eng::SceneObject& o = Point(name, at);
        o.set_tag(tag);
        o.add_component<eng::SphereCollider>().radius = 0.4f;
        auto& body = o.add_component<eng::Body>();
        body.use_gravity = false;
        body.freeze_y = true;
        return o;
    }
    eng::SceneObject& Volume(const std::string& name, glm::vec3 at) {
        eng::SceneObject& o = Point(name, at);
        auto& box = o.add_component<eng::BoxCollider>();
        // Reaches 2 units from the centre on X and Z, so a character at x = 10 is clearly outside.
        box.size = {4, 2, 4};
        box.set_trigger(true);
        o.add_component<TriggerEventSender>().myCollider = &box;
        return o;
    }
};

TEST_F(PlayerAreasTest, AreaVolume_AnnouncesEveryCrossingOfThePlayerOnly) {
    // The changer sits on the same object as the sender and gets no further wiring.
    Volume("Shop", {0, 0, 0}).add_component<PlayerAreaChanger>();
    PlayerAreaChanger::OnEnterManagementArea.add([&] { events.push_back("management"); });
    PlayerAreaChanger::OnEnterHerdingArea.add([&] { events.push_back("herding"); });
    eng::SceneObject& player = Character("Herder", "Player", {10, 0, 0});
    eng::SceneObject& other = Character("Helper", "Untagged", {-10, 0, 0});
    h.step();
    for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(10, 0, 0)}) {
        player.transform().set_position(at);
        // The untagged character makes the same crossings in the same frames; if it counted, the
        // list would hold more than two entries.
        other.transform().set_position(at + glm::vec3(0, 0, 0.5f));
        h.step();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"management", "herding"}));
}

TEST_F(PlayerAreasTest, ControlVolume_HerderHandsControlToTheDogAndTheDogHandsItBack) {
    PlayerControlChanger::OnFocusChangedToDog.add([&] { events.push_back("dog"); });
    PlayerControlChanger::OnFocusChangedToHuman.add([&] { events.push_back("human"); });
    eng::SceneObject& herder = Character("Herder", "Player", {0, 0, 0});  // inside from the start
    eng::SceneObject& dog = Character("Dog", "Untagged", {10, 0, 0});
    auto& humanControl = herder.add_component<CharacterControl>();
    auto& dogControl = dog.add_component<CharacterControl>();
    eng::SceneObject& volume = Volume("Kennel", {0, 0, 0});
    eng::SceneObject& holder = Point("Changer", {0, 0, 0});
    holder.set_active(false);
    auto& changer = holder.add_component<PlayerControlChanger>();
    changer.trigger = volume.get_component<TriggerEventSender>();
    changer.humanControl = &humanControl;
    changer.dogControl = &dogControl;
    holder.set_active(true);
    // Nothing assigned humanRB, so the changer took it from the object that carries the human
    // control.
    EXPECT_EQ(changer.humanRB.get(), herder.get_component<eng::Body>());
    // The camera shows whoever the player controls.
    eng::SceneObject& rig = Point("Camera", {0, 20, -10});
    rig.set_active(false);
    auto& follow = rig.add_component<eng::render::FollowCamera>();
    follow.target = &herder;
    auto& focus = rig.add_component<Tarnwick::Woldkeep::FocusCamera>();
    focus.followCamera = &follow;
    focus.humanTarget = &herder;
    focus.dogTarget = &dog;
    rig.set_active(true);

    // Two steps are 0.04 s, still inside the first 0.1 s, so the herder standing in the volume
    // does not trigger a change.
    h.step(2);
    EXPECT_TRUE(events.empty()) << "entries in the first 0.1 s are not seen";
    EXPECT_TRUE(humanControl.enabled());

    // Leaving raises no event. The 0.2 s outside gets past the start-up window, so the next entry
    // counts.
    herder.transform().set_position({10, 0, 3});
    h.run_seconds(0.2);
    // Gives the herder some speed so that the zero velocity checked below proves the handover
    // stops the body; otherwise it could drift on with its control disabled.
    herder.get_component<eng::Body>()->set_velocity({1, 0, 0});
    herder.transform().set_position({0, 0, 0});
    h.step();
    EXPECT_EQ(events, std::vector<std::string>{"dog"});
    EXPECT_EQ(follow.target.get(), &dog);
    EXPECT_FALSE(humanControl.enabled());
    EXPECT_TRUE(dogControl.enabled());
    EXPECT_EQ(herder.get_component<eng::Body>()->velocity(), glm::vec3(0.0f));

    // The herder leaves first, so the dog's entry is the one crossing that can hand control back.
    // The dog counts here even though it does not carry the player's tag.
    herder.transform().set_position({10, 0, 3});
    h.step();
    dog.transform().set_position({0, 0, 0});
    h.step();
    EXPECT_EQ(events, (std::vector<std::string>{"dog", "human"}));
    EXPECT_EQ(follow.target.get(), &herder);
    EXPECT_TRUE(humanControl.enabled());
    EXPECT_FALSE(dogControl.enabled());
}

}  // namespace
}  // namespace herding_test
