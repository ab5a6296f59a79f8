/*
 * Keeps loaded models in one table for the whole process: find_model loads a path on its first
 * lookup and answers later ones from the stored entry, failures included, while a registered reset
 * empties the table and raises the epoch.
 */
#include "engine/mesh/model_cache.h"

#include <memory>
#include <unordered_map>

#include "engine/mesh/gltf.h"
#include "engine/platform/static_registry.h"

namespace eng::mesh {
namespace {

struct Entry {
    std::unique_ptr<const Mesh> mesh;
    std::string error;
};

struct Cache {
    std::unordered_map<std::string, Entry> entries;
    std::uint64_t epoch = 1;
};

Cache& cache() {
    static Cache* c = [] {
        // Allocated and not deleted here, so the pointer held by the reset callback stays valid; a
        // reset empties the cache but keeps the object.
        auto* made = new Cache;
        static_registry::add([made] {
            made->entries.clear();
            ++made->epoch;
        });
        return made;
    }();
    return *c;
}

}  // namespace

ModelLookup find_model(const std::string& path) {
    Cache& c = cache();
    auto [it, added] = c.entries.try_emplace(path);
    Entry& e = it->second;
    if (added) {
        ModelResult r = load_gltf(path);
        if (r.mesh) e.mesh = std::make_unique<const Mesh>(std::move(*r.mesh));
        e.error = std::move(r.error);
    }
    // The error pointer survives later insertions, since unordered_map does not move its elements
    // when it rehashes.
    return {e.mesh.get(), e.mesh ? nullptr : &e.error, added};
}

std::uint64_t model_cache_epoch() {
    return cache().epoch;
}

}  // namespace eng::mesh
