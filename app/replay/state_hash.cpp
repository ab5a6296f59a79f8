/*
 * Reduces a world, the preferences and the save table to one 64-bit number. The parts are fed to a
 * running hash in a fixed sequence, so adding, dropping or reordering a part changes the result
 * and old records no longer match.
 */
#include "app/replay/state_hash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"
#include "persistence/json_binary_save_system.h"

namespace app::replay {
namespace {

class Fnv {
  public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h_ = (h_ ^ p[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void value(const T& v) {
        // Hashes the bytes as they lie in memory, so even 0.0 and -0.0 count as different.
        bytes(&v, sizeof v);
    }
    void text(std::string_view s) {
        // The length goes first, so that "ab" then "c" does not feed the same bytes as "a" then
        // "bc".
        value(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t get() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t StateHash(const eng::World& world, const Tarnwick::SaveSystem::Save* store) {
    Fnv h;
    h.value(world.clock().frame_count());
    h.value(world.clock().time_precise());
    h.value(eng::random::global().state());
    for (const eng::SceneObject* o : world.objects()) {
        if (o == nullptr) continue;
        h.text(o->name());
        h.value(o->active_self());
        const eng::Transform& t = o->transform();
        h.value(t.local_position());
        h.value(t.local_rotation());
        h.value(t.local_scale());
    }
    for (const std::string& key : eng::prefs::keys()) {
        h.text(key);
        h.value(eng::prefs::get_int(key));
        h.value(eng::prefs::get_float(key));
        h.text(eng::prefs::get_string(key));
    }
    // The cast gives null for a null store or one of another type, and the table is then left out.
    if (const auto* table = dynamic_cast<const Tarnwick::SaveSystem::JsonBinarySaveSystem*>(store))
        for (const auto& [key, value] : table->saveDict.Pairs()) {
            h.text(key);
            h.text(value);
        }
    return h.get();
}

std::string HashText(std::uint64_t hash) {
    // Sixteen digits and the closing zero; small hashes are padded with zeros on the left.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace app::replay
