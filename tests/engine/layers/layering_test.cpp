// The engine's modules form layers: each module includes only modules below it, in the order that
// engine/README.md states. Reads the source tree, so a new include that breaks the order fails here
// with the file that made it.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path engine_dir = fs::path(WK_CONTENT_DIR).parent_path() / "engine";

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The modules of the line "Module order: a → b → c" of engine/README.md, lowest first.
std::vector<std::string> stated_order() {
    std::istringstream readme(read_file(engine_dir / "README.md"));
    const std::string marker = "Module order:";
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind(marker, 0) != 0) continue;
        std::vector<std::string> order;
        for (std::size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open)) {
            const std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) break;
            order.push_back(line.substr(open + 1, close - open - 1));
            open = close + 1;
        }
        return order;
    }
    return {};
}

struct Include {
    std::string from_file;
    std::string to_module;
};

/// The module named by a line `#include "engine/<module>/..."`, or "".
std::string included_module(const std::string& line) {
    const std::string prefix = "#include \"engine/";
    if (line.rfind(prefix, 0) != 0) return {};
    const std::size_t end = line.find('/', prefix.size());
    return end == std::string::npos ? std::string() : line.substr(prefix.size(), end - prefix.size());
}

/// Every `#include "engine/<module>/..."` of each engine module, by module.
std::map<std::string, std::vector<Include>> engine_includes() {
    std::map<std::string, std::vector<Include>> out;
    for (const auto& dir : fs::directory_iterator(engine_dir)) {
        if (!dir.is_directory()) continue;
        const std::string module = dir.path().filename().string();
        auto& list = out[module];
        for (const auto& f : fs::recursive_directory_iterator(dir.path())) {
            const auto ext = f.path().extension();
            if (!f.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(f.path());
            for (std::string line; std::getline(in, line);) {
                const std::string to = included_module(line);
                if (!to.empty() && to != module)
                    list.push_back({fs::relative(f.path(), engine_dir.parent_path()).string(), to});
            }
        }
    }
    return out;
}

TEST(EngineLayers, EveryModuleIncludesOnlyModulesBelowIt) {
    const std::vector<std::string> order = stated_order();
    ASSERT_FALSE(order.empty()) << "engine/README.md has no line starting 'Module order:'";
    std::map<std::string, std::size_t> rank;
    for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;

    const auto includes = engine_includes();
    for (const auto& [module, list] : includes) {
        if (!rank.count(module)) {
            ADD_FAILURE() << "engine/" << module << " is missing from the module order in engine/README.md";
            continue;
        }
        std::set<std::string> reported;
        for (const Include& inc : list) {
            const auto to = rank.find(inc.to_module);
            if (to == rank.end()) continue;  // reported as a missing module above
            if (to->second < rank[module] || !reported.insert(inc.to_module).second) continue;
            ADD_FAILURE() << inc.from_file << " includes engine/" << inc.to_module << ", which is not below engine/"
                          << module << " in the module order of engine/README.md";
        }
    }
    for (const std::string& m : order)
        EXPECT_TRUE(includes.count(m)) << "the module order names engine/" << m << ", which does not exist";
}

}  // namespace
