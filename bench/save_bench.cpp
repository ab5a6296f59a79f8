// The save store: writing and loading a save file of 10,000 keys (the whole path: table,
// binary form, atomic replace with its flushes to the device / read and decode into the table).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/platform/data_folder.h"
#include "persistence/json_binary_save_system.h"

namespace {

using Tarnwick::SaveSystem::JsonBinarySaveSystem;

/// A scratch data folder for the run of one benchmark.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        // mkdtemp replaces the six X characters in place, so the pattern must live in a writable
        // string; afterwards it holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "wk-save-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        // The data folder is set for the whole process, so this must run before a store writes or
        // loads; each benchmark that touches the disk therefore declares its folder first.
        eng::set_persistent_data_path(path);
    }
    ~ScratchFolder() {
        eng::set_persistent_data_path("");
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Every third key holds a float and the others an int, which gives 3,334 floats and 6,666 ints.
// For example, i = 3 stores 2.25 under "-19106.3RDcost" and i = 4 stores 4 under
// "-19106.4RDstate".
void Fill(JsonBinarySaveSystem& store) {
    store.useReadableSaves = false;
    for (int i = 0; i < 10000; ++i) {
        const std::string key = "-19106." + std::to_string(i) + "RD";
        if (i % 3 == 0) store.SetFloatLocal(key + "cost", 0.75f * float(i));
        else store.SetIntLocal(key + "state", i);
    }
}

void BM_SaveWrite10kKeys(benchmark::State& state) {
    ScratchFolder folder;
    JsonBinarySaveSystem store;
    Fill(store);
    // Taken after Fill, so that building the table does not count towards the allocations per
    // write.
    const auto before = bench::allocations();
    for (auto _ : state) {
        if (!store.Write()) state.SkipWithError("write failed");
    }
    state.counters["allocs/op"] = double(bench::allocations() - before) / double(state.iterations());
    state.counters["file_bytes"] = double(std::filesystem::file_size(JsonBinarySaveSystem::SavePath()));
}
BENCHMARK(BM_SaveWrite10kKeys)->Unit(benchmark::kMillisecond);

void BM_SaveLoad10kKeys(benchmark::State& state) {
    ScratchFolder folder;
    JsonBinarySaveSystem writer;
    Fill(writer);
    writer.Write();
    // A second store, so that the key count checked in the loop comes from the file and not from
    // the table that Fill built.
    JsonBinarySaveSystem store;
    store.useReadableSaves = false;
    const auto before = bench::allocations();
    for (auto _ : state) {
        store.Load();
        if (store.saveDict.Count() != 10000) state.SkipWithError("load lost keys");
    }
    state.counters["allocs/op"] = double(bench::allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_SaveLoad10kKeys)->Unit(benchmark::kMillisecond);

void BM_SaveSetAndGetInt10kKeys(benchmark::State& state) {
    JsonBinarySaveSystem store;
    Fill(store);
    std::vector<std::string> keys;
    // Starts at 1 and steps by 3 to hit only keys that Fill stored as ints: 1, 4, 7 up to 9997, or
    // 3,333 keys. They are built up front so that string building stays out of the timing.
    for (int k = 1; k < 10000; k += 3) keys.push_back("-19106." + std::to_string(k) + "RDstate");
    std::size_t i = 0;
    const auto before = bench::allocations();
    for (auto _ : state) {
        // The index wraps at the end of the list, and the value stored below is the already
        // advanced i, so the first pass writes 1.
        const std::string& key = keys[i++ % keys.size()];
        store.SetIntLocal(key, int(i));
        benchmark::DoNotOptimize(store.GetIntLocal(key));
    }
    state.counters["allocs/op"] = double(bench::allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_SaveSetAndGetInt10kKeys);

}  // namespace
