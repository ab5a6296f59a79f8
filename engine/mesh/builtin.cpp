/*
 * Maps mesh names to the functions that build them and keeps each result. A lookup goes through
 * `find` to an index into `entries`, and that index also picks the cache slot in `builtin`, which
 * runs the build function on the first request. The catalogue span and the joined name list are
 * likewise made once, on first use, from the same table. Adding a mesh therefore takes one new row
 * in `entries` and its build function.
 */
#include "engine/mesh/builtin.h"

#include <array>
#include <memory>
#include <string>

#include "engine/mesh/detail/builtin_meshes.h"

namespace eng::mesh {
namespace {

// One row of the catalogue: the public description together with the function that makes the mesh.
struct Entry {
    BuiltinInfo info;
    // A plain function pointer, so the lambdas in the table must stay without captures to convert
    // to it.
    Mesh (*build)();
};

// The catalogue. Names say what a mesh is, never what a game uses it for.
constexpr Entry entries[] = {
    {{"box", "unit cube, centred"}, detail::build_box},
    {{"sphere", "sphere of diameter 1, centred"}, detail::build_sphere},
    {{"cylinder", "cylinder of diameter 1 and height 2 along Y, centred"}, detail::build_cylinder},
    {{"capsule", "capsule of diameter 1 and height 2 along Y, centred"}, detail::build_capsule},
    {{"plane", "1 x 1 square in XZ facing up"}, detail::build_plane},
    {{"rounded_box", "unit cube with rounded edges, centred"}, detail::build_rounded_box},
    {{"cone", "cone of diameter 1 and height 2 along Y, centred"}, detail::build_cone},
    {{"ball", "faceted low-poly ball of diameter 1, centred"}, detail::build_ball},
    {{"quadruped_woolly",
      "woolly four-legged animal; parts fleece*, skin, face, legs, eyes, pupils; blend shape 0 'shorn'"},
     detail::build_quadruped_woolly},
    {{"quadruped", "short-coated four-legged animal; parts coat*, markings, ears, nose"},
     detail::build_quadruped},
    {{"figure", "standing person; parts shirt*, trousers, shoes, skin, eyes, hair"},
     [] { return detail::build_figure("figure", {}); }},
    {{"figure_hat", "person in a wide-brimmed hat; adds parts hat, hat_band"},
     [] { return detail::build_figure("figure_hat", {.hat = true}); }},
    {{"figure_cap", "person in a peaked cap; adds part hat"},
     [] { return detail::build_figure("figure_cap", {.cap = true}); }},
    {{"figure_apron", "person in an apron; adds parts apron, apron_pocket"},
     [] { return detail::build_figure("figure_apron", {.apron = true}); }},
    {{"figure_apron_cap", "person in an apron and a peaked cap"},
     [] { return detail::build_figure("figure_apron_cap", {.cap = true, .apron = true}); }},
    {{"fence_post", "square post 1 m tall with a pointed top; part wood*"}, detail::build_fence_post},
    {{"fence_rails", "two rails 1 m long along X (scale X to lengthen); part wood*"},
     detail::build_fence_rails},
    {{"fence", "2 m of fence along X: a post at x = -1 and two rails; part wood*"}, detail::build_fence},
    {{"machine",
      "boxy machine with an intake at the front; parts body*, metal, opening, lights, lights_green"},
     detail::build_machine},
    {{"treadmill",
      "treadmill 1.9 m long along Z with a belt and a handrail; parts frame*, belt, belt_slats, metal, "
      "screen"},
     detail::build_treadmill},
    {{"crate", "wooden crate 0.8 m; parts frame*, boards*, gaps*"}, detail::build_crate},
    {{"bale", "strapped bale of wool; parts wool*, straps"}, detail::build_bale},
    {{"tuft", "small tuft of wool; part wool*"}, detail::build_tuft},
    {{"coin", "coin lying flat, 0.4 m across, centred; parts rim*, face*"}, detail::build_coin},
    {{"tree", "low-poly broadleaf tree about 2.6 m tall; parts trunk, leaves*"}, detail::build_tree},
    {{"pine", "low-poly conifer about 2.5 m tall; parts trunk, leaves*"}, detail::build_pine},
    {{"bush", "low-poly bush; part leaves*"}, detail::build_bush},
};
// Sizes the description table and the mesh cache too, so both follow when a row is added.
constexpr std::size_t count = std::size(entries);

// Copies the descriptions into an array of their own, because a span needs adjacent `BuiltinInfo`
// objects and in `entries` they alternate with build pointers. The copied views point at string
// literals, so they never dangle.
const BuiltinInfo* infos() {
    static const auto table = [] {
        std::array<BuiltinInfo, count> t{};
        for (std::size_t i = 0; i < count; ++i)
            t[i] = entries[i].info;
        return t;
    }();
    return table.data();
}

// Index of the exact, case-sensitive name in `entries`, or −1. The first match wins, so a second
// row with the same name could not be reached.
int find(std::string_view name) {
    for (std::size_t i = 0; i < count; ++i)
        if (entries[i].info.name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::span<const BuiltinInfo> builtin_catalogue() {
    return {infos(), count};
}

const Mesh* builtin(std::string_view name) {
    // Slots start null and are never reset. A caller's pointer refers to the heap object, which
    // stays put until the process ends.
    static std::array<std::unique_ptr<const Mesh>, count> built;
    const int i = find(name);
    if (i < 0) return nullptr;
    auto& slot = built[static_cast<std::size_t>(i)];
    // If the build throws, the slot is still null and the next request tries again.
    if (!slot) slot = std::make_unique<const Mesh>(entries[i].build());
    return slot.get();
}

// Looks only at the table, so checking a name never builds a mesh.
bool is_builtin(std::string_view name) {
    return find(name) >= 0;
}

const std::string& builtin_names() {
    static const std::string names = [] {
        std::string s;
        // The separator is left out while `s` is empty, giving "box, sphere, …" with no leading
        // comma.
        for (const Entry& e : entries)
            s += (s.empty() ? "" : ", ") + std::string(e.info.name);
        return s;
    }();
    return names;
}

}  // namespace eng::mesh
