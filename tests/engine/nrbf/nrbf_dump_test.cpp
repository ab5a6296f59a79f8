// Checks streams against nrbf_dump.py, an independent reader written in Python that shares no code
// with the C++ decoder: what the encoder writes and the hand-written foreign fixture must read
// back as the same pairs there.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/nrbf/encoder.h"
#include "engine/nrbf/readable_json.h"
#include "tests/engine/nrbf/foreign_stream.h"

namespace {

namespace fs = std::filesystem;
using eng::nrbf::string_pairs;

std::optional<fs::path> find_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::string quoted(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct DumpOutput {
    int status = -1;
    std::string text;
};

DumpOutput run_dump(const fs::path& python, const std::vector<std::uint8_t>& bytes) {
    const fs::path file = fs::temp_directory_path() / ("wk_nrbf_dump_" + std::to_string(::getpid()) + ".bin");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The test data folder is an absolute path; __FILE__ can be relative to the build folder.
    const fs::path script = fs::path(WK_TEST_DATA_DIR).parent_path() / "engine/nrbf/nrbf_dump.py";
    const std::string command = quoted(python) + " " + quoted(script) + " " + quoted(file) + " 2>&1";
    DumpOutput out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.text.append(buffer, n);
        out.status = ::pclose(pipe);
    }
    fs::remove(file);
    return out;
}

class NrbfDump : public testing::Test {
  protected:
    void SetUp() override {
        python_ = find_on_path("python3");
        if (!python_) GTEST_SKIP() << "python3 is not on PATH";
    }

    /// The pairs the Python reader finds in `bytes`; fails the test if it refuses them.
    string_pairs pairs_seen_by_python(const std::vector<std::uint8_t>& bytes) {
        const DumpOutput out = run_dump(*python_, bytes);
        EXPECT_EQ(out.status, 0) << out.text;
        const auto parsed = eng::nrbf::from_readable_json(out.text);
        EXPECT_TRUE(parsed.ok()) << out.text;
        output_ = out.text;
        return parsed.pairs;
    }

    std::optional<fs::path> python_;
    std::string output_;
};

TEST_F(NrbfDump, EncodedStream_ReadsBackIdenticallyInPython) {
    string_pairs pairs{{"Tile_123.5state", "1"},       {"", ""},
                       {"Grüße", "日本語 😀"},          {"quote\"back\\slash", "\n"},
                       {"k", std::string(16384, 'v')}, {"Tile_123.5state", "0.75"}};
    for (int i = 0; i < 300; ++i)
        pairs.emplace_back("Key" + std::to_string(i), std::to_string(i * 7));
    EXPECT_EQ(pairs_seen_by_python(eng::nrbf::encode_string_pairs(pairs)), pairs);
    EXPECT_NE(output_.find(R"("$class": "Tarnwick.Utils.SerializableStrDict")"), std::string::npos)
        << output_;
    EXPECT_NE(output_.find(R"("$class": "Tarnwick.Utils.StrKeyValuePair")"), std::string::npos);
    EXPECT_NE(output_.find(
                  R"("$library": "Tarnwick.Utils, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")"),
              std::string::npos);
}

TEST_F(NrbfDump, EmptyTable_IsAnEmptyArrayInPython) {
    EXPECT_TRUE(pairs_seen_by_python(eng::nrbf::encode_string_pairs({})).empty());
    EXPECT_NE(output_.find(R"("Pairs": [])"), std::string::npos) << output_;
}

TEST_F(NrbfDump, ForeignFixture_IsAValidStreamForPythonToo) {
    // The Python reader renders a null Value as null, which the readable form reads as empty text.
    EXPECT_EQ(pairs_seen_by_python(nrbf_test::foreign_stream().bytes()), nrbf_test::foreign_pairs());
}

}  // namespace
