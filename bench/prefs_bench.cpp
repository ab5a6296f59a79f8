// The preference store on its hot paths: a read of an existing key, and the flush that follows
// every value change (~50 keys, one changed).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/platform/static_registry.h"

namespace {

// A temporary data folder holding a store of 50 entries shaped like a game's: 40 ints with long
// dotted keys, 5 floats, 5 strings.
class FiftyKeyStore {
public:
    FiftyKeyStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wk-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        eng::static_registry::reset_all();
        eng::set_persistent_data_path(folder_);
        for (int i = 0; i < 40; ++i) eng::prefs::set_int("Studio.Module.Setting Level " + std::to_string(i), i);
        for (int i = 0; i < 5; ++i) eng::prefs::set_float("Volume " + std::to_string(i), 0.1f * static_cast<float>(i));
        for (int i = 0; i < 5; ++i) eng::prefs::set_string("Order " + std::to_string(i), "2-0-3-1");
        eng::prefs::flush();
        eng::prefs::wait_until_written();
    }
    ~FiftyKeyStore() {
        eng::prefs::wait_until_written();
        eng::static_registry::reset_all();
        std::filesystem::remove_all(folder_);
    }

private:
    std::string folder_;
};

void BM_PrefsFlushAfterOneChange(benchmark::State& state) {
    FiftyKeyStore store;
    std::int32_t balance = 0;
    const auto before = bench::allocations();
    for (auto _ : state) {
        eng::prefs::set_int("Balance_A", ++balance);
        eng::prefs::flush();
    }
    state.counters["allocs/iter (both threads)"] = benchmark::Counter(
        static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PrefsFlushAfterOneChange);

// What the background thread spends per write of that store: encode excluded, fsyncs included.
void BM_PrefsFileWriteFiftyKeys(benchmark::State& state) {
    FiftyKeyStore store;
    const std::string path = eng::prefs::file_path();
    const std::string text = eng::files::read_all_text(path);
    for (auto _ : state) eng::files::write_file_atomic(path, text);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PrefsFileWriteFiftyKeys)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetIntExistingKey(benchmark::State& state) {
    FiftyKeyStore store;
    const auto before = bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(eng::prefs::get_int("Studio.Module.Setting Level 17"));
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PrefsGetIntExistingKey);

}  // namespace
