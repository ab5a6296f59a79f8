// The world label pass in a steady frame: 500 labels anchored over a 60 × 60 m field, seen by a
// camera that circles it (so every projection changes every frame), placed on a 1280 × 800
// screen with overlap resolution, measured with the DejaVu Sans the window draws with.
// Counters: labels placed and crowded out per frame, heap allocations per frame (steady state).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/text/fonts.h"
#include "engine/ui/label_pass.h"
#include "engine/ui/world_label.h"

namespace {

void BM_Labels_PassOf500AnchoredLabels(benchmark::State& state) {
    eng::log::set_print(false);
    eng::World world;
    const char* words[] = {"coins: 25", "wool", "shearing machine", "new field: 100", "Counter", "helpers", "pen"};
    for (int i = 0; i < 500; ++i) {
        auto& o = world.create_object("Labelled");
        o.transform().set_position({float(i % 25) * 2.4f - 30.0f, 0.0f, float(i / 25) * 3.0f - 30.0f});
        auto& label = o.add_component<eng::ui::WorldLabel>();
        label.text = words[i % 7];
        label.priority = i % 3;
    }
    auto& eye = world.create_object("Camera");
    auto& camera = eye.add_component<eng::render::Camera>();
    const glm::vec2 screen{1280, 800};
    const eng::text::FaceSet faces = eng::text::fonts().faces();
    eng::ui::LabelPass pass;
    float angle = 0.0f;
    const auto frame = [&] {
        angle += 0.01f;
        const glm::vec3 at{std::sin(angle) * 25.0f, 30.0f, std::cos(angle) * 25.0f};
        eye.transform().set_position(at);
        eye.transform().set_rotation(glm::quatLookAtLH(glm::normalize(-at), glm::vec3(0, 1, 0)));
        pass.run(world, camera, screen, faces);
    };
    for (int i = 0; i < 700; ++i) frame();  // a whole circle: storage grows to its steady size

    std::size_t placed = 0, crowded = 0, frames = 0;
    const std::uint64_t allocations_before = bench::allocations();
    for (auto _ : state) {
        frame();
        placed += pass.placed().size();
        crowded += pass.counts().crowded_out;
        ++frames;
    }
    const double n = double(std::max<std::size_t>(frames, 1));
    state.counters["allocs_per_frame"] = double(bench::allocations() - allocations_before) / n;
    state.counters["placed"] = double(placed) / n;
    state.counters["crowded_out"] = double(crowded) / n;
}
BENCHMARK(BM_Labels_PassOf500AnchoredLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
