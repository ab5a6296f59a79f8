// A main() for the fuzz targets where libFuzzer is not at hand (a GCC build): feeds every seed
// file given (files, or folders of them) to the target, then mutated copies of them (bits
// flipped, bytes dropped, doubled or changed, cut short, pieces of other seeds spliced in) until
// the time budget is spent. The mutations follow a fixed seed, so a failure repeats.
//
//   <target>_replay [--seconds S] [--seed N] PATH...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target linked with this main; it is the entry point libFuzzer calls, so the
// targets work with either.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, which still counts as a seed.
Bytes read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Applies one to eight edits in a row, each to the result of the one before. The seed list must
// not be empty, because the splice takes a remainder by its size.
void mutate(Bytes& b, const std::vector<Bytes>& seeds, std::mt19937_64& rng) {
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        // Drawn anew for every edit since the size changes. It is below the size, so erasing there
        // is valid, and 0 for an empty input, where inserting still works.
        const std::size_t at = b.empty() ? 0 : rng() % b.size();
        switch (rng() % 7) {
            case 0:
                if (!b.empty()) b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                break;
            case 1:
                if (!b.empty()) b[at] = static_cast<std::uint8_t>(rng());
                break;
            case 2:
                if (!b.empty()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 3:
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng()));
                break;
            case 4:
                // Keeps only the first `at` bytes, so a non-empty input loses at least one and may
                // become empty.
                b.resize(at);
                break;
            case 5: {
                // Interesting bytes of JSON and of binary streams.
                static const char* const tokens[] = {
                    "1e999", "-1", "null", "\"", "{", "[", "]", "}", ",", ":", "\\u0000", "\xff\xff\xff\x7f",
                    "\x80",  "0"};
                const std::string t = tokens[rng() % std::size(tokens)];
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), t.begin(), t.end());
                break;
            }
            default: {
                const Bytes& other = seeds[rng() % seeds.size()];
                if (other.empty()) break;
                const std::size_t from = rng() % other.size();
                // Takes 1 to 64 bytes, limited to what is left: with 100 bytes, from = 90 and a
                // drawn length of 30, 10 are copied.
                const std::size_t len = std::min<std::size_t>(other.size() - from, 1 + rng() % 64);
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                         other.begin() + static_cast<std::ptrdiff_t>(from),
                         other.begin() + static_cast<std::ptrdiff_t>(from + len));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 2;
    std::uint64_t seed = 1;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option in last place has no value and is taken as a path instead. A value that is not
        // a number reads as 0.
        if (a == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            paths.emplace_back(a);
    }
    std::vector<Bytes> seeds;
    for (const fs::path& p : paths) {
        // With an error code these checks do not throw; a path that cannot be examined ends in the
        // message below.
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file()) seeds.push_back(read_file(e.path()));
        } else if (fs::is_regular_file(p, ec)) {
            seeds.push_back(read_file(p));
        } else {
            std::fprintf(stderr, "%s: no such seed file or folder\n", p.string().c_str());
            return 2;
        }
    }
    // Both the loop below and the splice pick a seed by remainder, which needs at least one.
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds given\n");
        return 2;
    }
    // The unchanged seeds all run before the time budget starts, so they are covered even with 0
    // seconds.
    for (const Bytes& s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());
    // The mutations repeat for the same number only if the seeds are also the same and in the same
    // order.
    std::mt19937_64 rng(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long long runs = static_cast<long long>(seeds.size());
    // The time is checked only between inputs, so a slow one can run past the end.
    while (std::chrono::steady_clock::now() < end) {
        // A copy, so that the seeds stay intact for later rounds.
        Bytes b = seeds[rng() % seeds.size()];
        mutate(b, seeds, rng);
        LLVMFuzzerTestOneInput(b.data(), b.size());
        ++runs;
    }
    // A finding ends the process inside the target, by an abort or an uncaught exception, so this
    // is reached only without one. The count includes the unchanged seeds.
    std::printf("%lld inputs (%zu seeds) without a finding\n", runs, seeds.size());
    return 0;
}
