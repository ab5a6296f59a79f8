// The save table's binary form: encode and decode of a 10,000-key table.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/nrbf/decoder.h"
#include "engine/nrbf/encoder.h"

namespace {

// Keys run from Tile_0.5state to Tile_9999.5state, all distinct. Indices divisible by 3 hold
// "0.75" (3,334 of them), the other 6,666 hold "1".
eng::nrbf::string_pairs ten_thousand_keys() {
    eng::nrbf::string_pairs pairs;
    pairs.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        pairs.emplace_back("Tile_" + std::to_string(i) + ".5state", i % 3 == 0 ? "0.75" : "1");
    return pairs;
}

void BM_NrbfEncode10kKeys(benchmark::State& state) {
    // Built before the allocation snapshot, so only the encoder's work is counted.
    const auto pairs = ten_thousand_keys();
    std::size_t bytes = 0;
    const auto before = bench::allocations();
    for (auto _ : state) {
        auto out = eng::nrbf::encode_string_pairs(pairs);
        // The input never changes, so the last size stands for every pass when the throughput is
        // worked out below.
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/op"] = double(bench::allocations() - before) / double(state.iterations());
    state.counters["stream_bytes"] = double(bytes);
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_NrbfEncode10kKeys);

void BM_NrbfDecode10kKeys(benchmark::State& state) {
    // Encoded once, outside the timed loop; the temporary table is gone before decoding starts.
    const auto stream = eng::nrbf::encode_string_pairs(ten_thousand_keys());
    const auto before = bench::allocations();
    for (auto _ : state) {
        auto result = eng::nrbf::decode_string_pairs(stream);
        // Reports a failed decode as a benchmark error; the message is read only when the result
        // is not ok.
        if (!result.ok()) state.SkipWithError(result.error->message.c_str());
        benchmark::DoNotOptimize(result.pairs.data());
    }
    state.counters["allocs/op"] = double(bench::allocations() - before) / double(state.iterations());
    state.SetBytesProcessed(std::int64_t(stream.size()) * state.iterations());
}
BENCHMARK(BM_NrbfDecode10kKeys);

}  // namespace
