// wk_herd N SECONDS: runs the herd scenario H(N) headless for SECONDS of game time at 30 frames
// and 50 physics steps per second, frames back to back, and prints one line:
//   woldkeep herd N=<N> seconds=<S> frames=<F> wall_ms=<W> us_per_frame=<U> pen=<P>
// The timed span runs from the end of frame 0 (set-up, navigation mesh and the first physics step
// done) to the end of frame 30·S, and so do the counts. A second line, "herd-diag ...", on standard error
// gives the physics steps, path queries, wander and flee picks, pen entries made while fleeing, moves, and a
// fingerprint of where every sheep ended (the bits of their positions), so that two builds can be checked to
// compute exactly the same run.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/herd/herd_scenario.h"
#include "engine/core/world.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/platform/log.h"
#include "engine/time/headless_driver.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: wk_herd N SECONDS   (N >= 1 sheep, SECONDS >= 1 of game time)\n");
    return 2;
}

bool ParsePositive(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out >= 1 && out <= 1000000;
}

// FNV-1a over the bits of every sheep's position, in creation order.
std::uint64_t Fingerprint(eng::World& world) {
    std::vector<herd::Sheep*> sheep;
    world.find_all(sheep);
    std::uint64_t hash = 1469598103934665603ull;
    for (const herd::Sheep* s : sheep) {
        const glm::vec3 p = s->transform().position();
        std::uint32_t bits[3];
        std::memcpy(bits, &p, sizeof bits);
        for (const std::uint32_t word : bits)
            for (int i = 0; i < 4; ++i)
                hash = (hash ^ ((word >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    long sheep = 0;
    long seconds = 0;
    if (argc != 3 || !ParsePositive(argv[1], sheep) || !ParsePositive(argv[2], seconds)) return Usage();
    eng::log::set_min_level(eng::log::Level::error);

    herd::Counts counts;
    eng::World world;
    const auto setupStart = std::chrono::steady_clock::now();
    herd::Build(world, static_cast<int>(sheep), counts);
    eng::HeadlessDriver driver(world, 1.0 / 30.0);
    driver.step(1);  // frame 0
    counts = {};     // like the reference, count only the timed span
    const eng::nav::NavWorld* nav = world.system<eng::nav::NavigationSystem>().nav_world();
    const std::uint64_t plansBefore = nav ? nav->path_queries() : 0;
    const auto start = std::chrono::steady_clock::now();
    const long frames = 30 * seconds;
    driver.step(static_cast<int>(frames));
    const auto end = std::chrono::steady_clock::now();

    const double wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    const double setupMs = std::chrono::duration<double, std::milli>(start - setupStart).count();
    std::printf("woldkeep herd N=%ld seconds=%ld frames=%ld wall_ms=%.1f us_per_frame=%.1f pen=%llu\n", sheep,
                seconds, frames, wallMs, 1000.0 * wallMs / static_cast<double>(frames),
                static_cast<unsigned long long>(counts.pen));
    std::fprintf(
        stderr,
        "herd-diag physics_steps=%llu game_s=%.3f wall_s=%.3f game_per_wall=%.2f setup_ms=%.1f "
        "path_plans=%llu wander_picks=%llu flee_picks=%llu pen_fleeing=%llu moves=%llu state=%016llx\n",
        static_cast<unsigned long long>(counts.physics_steps), world.clock().time_precise(), wallMs / 1000.0,
        static_cast<double>(seconds) * 1000.0 / wallMs, setupMs,
        static_cast<unsigned long long>(nav ? nav->path_queries() - plansBefore : 0),
        static_cast<unsigned long long>(counts.wander_picks),
        static_cast<unsigned long long>(counts.flee_picks),
        static_cast<unsigned long long>(counts.pen_fleeing), static_cast<unsigned long long>(counts.moves),
        static_cast<unsigned long long>(Fingerprint(world)));
    world.shutdown();
    return 0;
}
