/*
 * Turns a short touch on a sheep into a hop and a sound. When a touch ends, the handler looks for
 * a sheep around the touched point, announces the tap, plays the clip and starts a routine that
 * lifts the sheep's child objects along half a sine wave. The list of hopping sheep links the two:
 * the handler adds a sheep before its routine starts, and the routine takes it off once the
 * children are back at rest.
 */
#include "game/sheep_tap.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/time/clock.h"
#include "game/sheep.h"
#include "input/touch_input_3d.h"

namespace Tarnwick::Woldkeep {

using Inputs::TouchInput3D;

void SheepTap::on_create() {
    TouchInput3D::OnInputEnd.add(this, &SheepTap::TouchEnded);
}

void SheepTap::on_destroy() {
    TouchInput3D::OnInputEnd.remove(this, &SheepTap::TouchEnded);
}

void SheepTap::TouchEnded() {
    const TouchInput3D* touch = TouchInput3D::Instance();
    if (touch == nullptr || touch->InputDuration() > maxTapTime) return;
    const glm::vec3 point = TouchInput3D::EndPosition3D();
    if (point == glm::vec3(0.0f)) return;  // the ray hit no sheep
    std::vector<eng::Collider*> found;
    eng::PhysicsSystem::get().overlap_sphere(point, pickRadius, sheepLayer, true, found);
    for (eng::Collider* c : found) {
        Sheep* sheep = c->scene_object().get_component_in_parent<Sheep>();
        if (sheep == nullptr) continue;
        // A sheep in mid-hop ends the search with no event or sound. A second hop would read the
        // lifted children's positions as their rest positions and leave them raised.
        if (std::any_of(hopping_.begin(), hopping_.end(),
                        [&](const eng::Ref<Sheep>& s) { return s.get() == sheep; }))
            return;
        OnSheepTapped.raise(sheep);
        if (eng::audio::AudioSource* s = source.get())
            if (const eng::audio::AudioClip* clip = bleat.get()) s->play_one_shot(*clip);
        // Recorded before the routine starts, so that the erase at the end of Hop finds the entry
        // even when a hop of zero duration finishes without waiting.
        hopping_.emplace_back(sheep);
        start_routine(Hop(eng::Ref<Sheep>(sheep)));
        return;
    }
}

eng::Routine SheepTap::Hop(eng::Ref<Sheep> sheep) {
    // The sheep's body walks on its own; only its looks (the children) hop.
    std::vector<eng::Ref<eng::SceneObject>> parts;
    std::vector<glm::vec3> rest;
    if (Sheep* s = sheep.get())
        for (eng::Transform* t : s->transform().children()) {
            if (t->scene_object().get_component<eng::Collider>()) continue;  // its awareness stays put
            parts.emplace_back(&t->scene_object());
            rest.push_back(t->local_position());
        }
    const float start = eng::time::time();
    for (float t = 0; t < hopDuration && sheep; t = eng::time::time() - start) {
        // Half a sine wave: with the default height 0.4 and duration 0.35, the lift is 0 at t = 0
        // and 0.4 at t = 0.175. A duration of 0 never enters the loop, so it is never the divisor.
        const float lift = hopHeight * std::sin(3.14159265f * t / hopDuration);
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (eng::SceneObject* o = parts[i].get())
                o->transform().set_local_position(rest[i] + glm::vec3(0, lift, 0));
        co_await eng::next_frame();
    }
    // The last lift drawn is seldom exactly 0, so the saved positions are written back.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (eng::SceneObject* o = parts[i].get()) o->transform().set_local_position(rest[i]);
    std::erase_if(hopping_, [&](const eng::Ref<Sheep>& s) { return !s || s.get() == sheep.get(); });
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::SheepTap;
WK_COMPONENT(SheepTap, "Tarnwick.Woldkeep.SheepTap") {
    f.field("maxTapTime", &SheepTap::maxTapTime);
    f.field("pickRadius", &SheepTap::pickRadius);
    f.field("sheepLayer", &SheepTap::sheepLayer);
    f.field("hopHeight", &SheepTap::hopHeight);
    f.field("hopDuration", &SheepTap::hopDuration);
    f.field("source", &SheepTap::source);
    f.field("bleat", &SheepTap::bleat);
}
