// Per-owner upgrade levels on the movement path: character movement reads
// `InstanceUpgrade::GetCurrentLevel` (and the speed value at that level) every physics step.
// One iteration is 1,000,000 calls. The cold variant forgets the remembered levels before every
// call, which is what each call would cost if it built the key and read the save store.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "persistence/persistable.h"
#include "upgrades/instance_upgrade.h"

namespace {

using Tarnwick::Upgrades::InstanceUpgrade;
using Tarnwick::Utils::PersistencyType;

constexpr int kCalls = 1'000'000;

// The persistency kind is a plain field, so one class can stand in for both kinds of owner; the
// default suits the herder.
class Owner : public eng::Component, public Tarnwick::Utils::IPersistable {
public:
    PersistencyType type = PersistencyType::FullPersistent;
    PersistencyType GetPersistencyType() override { return type; }
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }
};

// A boot scene with the save store, a speed upgrade with a "Value" table, and one owner of each
// persistent kind (the scene-persistent one two levels deep, as buildings are).
struct Farm {
    std::string folder;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::AssetDatabase> db;
    // Both owners belong to the world, so these pointers are valid only until the destructor
    // resets it.
    Owner* herder = nullptr;
    Owner* machine = nullptr;
    InstanceUpgrade record;

    Farm() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wk-upgrade-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        // Static state is cleared before the world exists, so that nothing left by an earlier
        // benchmark in the same process carries over.
        eng::static_registry::reset_all();
        eng::set_persistent_data_path(folder);
        eng::log::set_print(false);
        world = std::make_unique<eng::World>();
        db = std::make_unique<eng::AssetDatabase>(*world);
        // The texts refer to each other by id: the loader in the boot scene names the table, the
        // table names the save store, and the upgrade and its attribute name each other. They are
        // handed over in one call.
        db->load_texts({
            {"table.json", R"({"id": "table", "type": "Tarnwick.Utils.SingletonSOTable", "name": "Table",
                "fields": {"singletonSOs": [{"$asset": "save"}]}})"},
            {"save.json", R"({"id": "save", "type": "Tarnwick.SaveSystem.JsonBinarySaveSystem", "name": "Save",
                "fields": {"isPersistent": true}})"},
            {"speed.json", R"({"id": "speed", "type": "Tarnwick.Upgrades.Upgrade", "name": "MovementSpeed",
                "fields": {"attributes": [{"$asset": "value"}]}})"},
            {"value.json", R"({"id": "value", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Value",
                "fields": {"upgrade": {"$asset": "speed"}, "hasStaticValues": true, "staticAttributeValues": [4, 4.5, 5]}})"},
            {"boot.json", R"({"scene": "Boot", "objects": [{"name": "Loader", "components": [
                {"type": "Tarnwick.Utils.SingletonSOLoader", "fields": {"singletonSOTable": {"$asset": "table"}}}]}]})"},
        });
        // Comes before the record is used, because the boot scene holds the loader component for
        // the table that lists the save store.
        db->build_scene("Boot");
        record.upgrade = db->get<Tarnwick::Upgrades::Upgrade>("speed");
        record.startingLevel = 1;
        herder = &world->create_object("Herder").add_component<Owner>();
        auto& farm = world->create_object("Farm");
        auto& shed = world->create_object("Shed", &farm.transform());
        auto& m = world->create_object("ShearingMachine", &shed.transform());
        m.transform().set_position({12.5f, 0, -3});
        machine = &m.add_component<Owner>();
        // Must come before the SetCurrentLevel call below, so that the call already sees the
        // machine as scene persistent.
        machine->type = PersistencyType::ScenePersistent;
        record.SetCurrentLevel(herder, 2);
        record.SetCurrentLevel(machine, 1);
    }
    // Tears down in reverse: the database was built on a reference to the world, so it goes first.
    // The folder is deleted last, once the objects that could use it are gone.
    ~Farm() {
        db.reset();
        world.reset();
        eng::static_registry::reset_all();
        eng::set_persistent_data_path("");
        eng::log::set_print(true);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void Report(benchmark::State& state, std::uint64_t allocsBefore) {
    // Each benchmark iteration holds kCalls calls, so 10 iterations are 10,000,000 calls.
    const double calls = double(state.iterations()) * kCalls;
    // kIsRate divides the calls by the elapsed time and kInvert flips the result into seconds per
    // call, so a call of 5 ns is held as 5e-9 and the console shows it with an n suffix.
    state.counters["ns/call"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/call"] = double(bench::allocations() - allocsBefore) / calls;
}

void BM_InstanceUpgradeGetCurrentLevel(benchmark::State& state) {
    Farm farm;
    // Argument 0 measures the fully persistent herder, 1 the scene-persistent machine nested under
    // the shed and the farm.
    Owner* owner = state.range(0) == 0 ? farm.herder : farm.machine;
    // Warms up the remembered level before the allocation count is taken, so the loop measures
    // repeated reads only.
    farm.record.GetCurrentLevel(owner);
    const auto before = bench::allocations();
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < kCalls; ++i) sum += farm.record.GetCurrentLevel(owner);
        // Makes the sum observable; otherwise the compiler could drop the inner loop as unused
        // work.
        benchmark::DoNotOptimize(sum);
    }
    Report(state, before);
}
BENCHMARK(BM_InstanceUpgradeGetCurrentLevel)->ArgName("scenePersistent")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InstanceUpgradeGetCurrentValueSpeed(benchmark::State& state) {
    Farm farm;
    // Nothing is read beforehand here, so what the first call allocates is counted too, spread
    // over at least a million calls.
    const auto before = bench::allocations();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kCalls; ++i) sum += farm.record.GetCurrentValue<float>(farm.herder);
        benchmark::DoNotOptimize(sum);
    }
    Report(state, before);
}
BENCHMARK(BM_InstanceUpgradeGetCurrentValueSpeed)->Unit(benchmark::kMillisecond);

void BM_InstanceUpgradeGetCurrentLevelCold(benchmark::State& state) {
    Farm farm;
    Owner* owner = state.range(0) == 0 ? farm.herder : farm.machine;
    const auto before = bench::allocations();
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < kCalls; ++i) {
            // Must stay inside the inner loop: outside it, only the first call of each million
            // would be cold. The time taken to forget is part of the reported cost per call.
            InstanceUpgrade::ForgetCachedLevels();
            sum += farm.record.GetCurrentLevel(owner);
        }
        benchmark::DoNotOptimize(sum);
    }
    Report(state, before);
}
BENCHMARK(BM_InstanceUpgradeGetCurrentLevelCold)->ArgName("scenePersistent")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
