#include "engine/fx/fx_system.h"

#include <algorithm>

#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"

namespace eng::fx {
namespace {

template <class T>
void erase_one(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

FxSystem& FxSystem::current() { return World::current().system<FxSystem>(); }

void FxSystem::add(ParticleSystem& system) { systems_.push_back(&system); }
void FxSystem::remove(ParticleSystem& system) { erase_one(systems_, system); }
void FxSystem::add(LineRenderer& line) { lines_.push_back(&line); }
void FxSystem::remove(LineRenderer& line) { erase_one(lines_, line); }

std::size_t FxSystem::particle_count() const {
    std::size_t n = 0;
    for (const ParticleSystem* s : systems_) n += s->particle_count();
    return n;
}

void FxSystem::library_update(float dt) {
    // Simulating touches nothing outside each system, so the list stays as it is meanwhile; what
    // the stopped events and stop actions do (deactivating, destroying) comes after.
    for (ParticleSystem* s : systems_)
        if (s->advance(dt)) died_.emplace_back(s);
    for (const Ref<ParticleSystem>& s : died_)
        if (s) s->finish();
    died_.clear();
    for (LineRenderer* line : lines_) line->advance(dt);
}

}  // namespace eng::fx
