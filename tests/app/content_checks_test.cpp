/*
 * Damages temporary copies of the default farm's content and expects the content checks to name
 * the damaged file and the JSON path inside it. Each test builds its copy through broken_farm,
 * then either calls app::ValidateContent directly or runs the program through run_command and
 * looks at exit code, stdout and stderr. The default content must itself be free of problems,
 * because the tests count the exact number that their own damage adds. The runs that start the
 * game also check that refused content ends with exit code 2 and, with --reset, that the player's
 * files stay as they were.
 */
#include "app/content_checks.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/app.h"
#include "support/run_command.h"
#include "app/options.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so a deleted save or a mistyped path shows up
// as a failed comparison in the caller.
std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// `text` with its first `from` (through the next `until`, when given) reading `with`.
std::string replaced(const std::string& text, const std::string& from, const std::string& until,
                     const std::string& with) {
    const std::size_t at = text.find(from);
    // Unchanged text is the sign that nothing matched; broken_farm compares the result with its
    // input to notice this.
    if (at == std::string::npos) return text;
    std::size_t end = at + from.size();
    if (!until.empty()) {
        // The search starts behind `from`, so a delimiter that `from` itself ends with is not
        // taken for the closing one. With `"customName": "` and a quote as `until`, the text
        // `"customName": "Pad"` is replaced whole, up to the quote after Pad.
        const std::size_t close = text.find(until, end);
        if (close == std::string::npos) return text;
        end = close + until.size();
    }
    return text.substr(0, at) + with + text.substr(end);
}

/// A copy of the default farm's content in which `file`'s first `from` (through `until`) reads `with`.
fs::path broken_farm(const char* name, const std::string& file, const std::string& from,
                     const std::string& until, const std::string& with) {
    // Per process: other checkouts' test runs share the temporary folder.
    const fs::path dir = fs::path(testing::TempDir()) / (std::string(name) + "-" + std::to_string(::getpid()));
    // The table tests reuse one name for all their cases, so the folder of the previous case is
    // still there. Without the removal, the copy would throw on the first file that already
    // exists.
    fs::remove_all(dir);
    fs::copy(WK_CONTENT_DIR, dir, fs::copy_options::recursive);
    // An empty `file` gives an undamaged copy, which the model test then damages itself.
    if (!file.empty()) {
        const std::string text = read(dir / file);
        const std::string changed = replaced(text, from, until, with);
        // Keeps a case from testing nothing once the default content is reworded and `from` no
        // longer occurs in it.
        EXPECT_NE(changed, text) << file << " has no " << from;
        std::ofstream(dir / file, std::ios::trunc) << changed;
    }
    return dir;
}

TEST(ContentChecks, TheDefaultFarmHasNoProblems) {
    EXPECT_EQ(app::ValidateContent(WK_CONTENT_DIR), std::vector<std::string>{});
}

// Each value loads (the loader takes its type) but would break the farm quietly.
TEST(ContentChecks, EachValueThatBreaksTheFarmIsOneLineNamingFileAndPath) {
    // `path` and `says` are fragments looked for in the reported line. Paths in farm.json start at
    // `.fields` because the index of the scene object stands before it. The limits follow from the
    // default files: queue_cost.json has three values, so a maxLevel of 3 passes and 4 is beyond
    // the table, and a cost of 0 is accepted at index 0 but not at index 2.
    const struct {
        std::string file, from, until, with, path, says;
    } cases[] = {
        {"farm/config/save_system.json", R"("timeBetweenSaves": 30)", "", R"("timeBetweenSaves": 0)",
         "$.fields.timeBetweenSaves", "above 0"},
        {"farm/config/save_system.json", R"("timeBetweenSaves": 30)", "", R"("timeBetweenSaves": -5)",
         "$.fields.timeBetweenSaves", "above 0"},
        {"farm/upgrades/queue_cost.json", "[0, 30, 48]", "", "[0, -30, 48]",
         "$.fields.staticAttributeValues[1]", "more than 0"},
        {"farm/upgrades/queue_cost.json", "[0, 30, 48]", "", "[0, 30, 0]",
         "$.fields.staticAttributeValues[2]", "more than 0"},
        {"farm/upgrades/queue.json", R"("maxLevel": 3)", "", R"("maxLevel": -1)", "$.fields.maxLevel",
         "below 0"},
        {"farm/upgrades/queue.json", R"("maxLevel": 3)", "", R"("maxLevel": 4)", "$.fields.maxLevel",
         "beyond the cost table"},
        {"farm/upgrades/queue.json", R"("costAttribute": 0)", "", R"("costAttribute": 1)",
         "$.fields.costAttribute", "outside"},
        {"farm/upgrades/queue.json", R"("costAttribute": 0)", "", R"("costAttribute": -1)",
         "$.fields.costAttribute", "outside"},
        {"farm/upgrades/herder_speed.json", R"("attributes": [)", "]", R"("attributes": [])",
         "$.fields.attributes", "lists none"},
        {"farm/upgrades/herder_speed_value.json", R"("staticAttributeValues": [)", "]",
         R"("staticAttributeValues": [])", "$.fields.staticAttributeValues", "no values"},
        {"farm/upgrades/herder_speed_value.json", R"("hasStaticValues": true)", "",
         R"("hasStaticValues": false)", "$.fields.staticAttributeValues", "no values"},
        {"farm/scenes/farm.json", R"("defaultCost": 25)", "", R"("defaultCost": 0)", ".fields.defaultCost",
         "price"},
        {"farm/scenes/farm.json", R"("defaultCost": 25)", "", R"("defaultCost": -1000)",
         ".fields.defaultCost", "price"},
        {"farm/config/general_config.json", R"("transactionAcceleration": {"keys": [)", "]}",
         R"("transactionAcceleration": {"keys": []})", "$.fields.transactionAcceleration.keys",
         "empty curve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.with);
        const fs::path dir = broken_farm("content_checks_case", c.file, c.from, c.until, c.with);
        const std::vector<std::string> problems = app::ValidateContent(dir.string());
        // Must be fatal, since the lines below index problems[0]; a failure here also ends the
        // loop, so later cases do not run.
        ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
        // rfind from position 0 equals 0 only when the line starts with this text.
        EXPECT_EQ(problems[0].rfind((dir / c.file).string() + ": ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.path + ": "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
}

using Outcome = test_support::CommandOutcome;
using test_support::run_command;

TEST(ContentChecks, ValidateNamesAModelFileTheGameCannotRead) {
    const fs::path dir = broken_farm("content_checks_model", "", "", "", "");
    // The JSON breaks off inside the meshes array, so it cannot be parsed.
    std::ofstream(dir / "models" / "windmill.gltf", std::ios::trunc) << R"({"asset": {"version": "2.0"}, "meshes": [)";
    const std::vector<std::string> problems = app::ValidateContent(dir.string());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind((dir / "models" / "windmill.gltf").string() + ": cannot be read as glTF", 0), 0u)
        << problems[0];
}

TEST(ContentChecks, ValidateListsEveryProblemOnItsOwnLineAndExitsTwo) {
    const fs::path dir = broken_farm("content_checks_validate", "farm/upgrades/queue.json",
                                     R"("maxLevel": 3)", "", R"("maxLevel": -2)");
    {
        // The text is read in its own statement because opening the file with trunc empties it. No
        // check guards these two replacements; one that matched nothing would show as a missing
        // line in the count below.
        const std::string text = read(dir / "farm/config/save_system.json");
        std::ofstream(dir / "farm/config/save_system.json", std::ios::trunc)
            << replaced(text, R"("timeBetweenSaves": 30)", "", R"("timeBetweenSaves": 0)");
        // And one the loader refuses: a field of the wrong type.
        const std::string pad = read(dir / "farm/upgrades/shearers.json");
        std::ofstream(dir / "farm/upgrades/shearers.json", std::ios::trunc)
            << replaced(pad, R"("customName": ")", "\"", R"("customName": 12)");
    }
    const Outcome bad = run_command({"validate", "--content", dir.string()});
    EXPECT_EQ(bad.code, 2) << bad.err;
    std::vector<std::string> lines;
    std::istringstream in(bad.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << bad.out;
    // The order of the lines is part of the expectation: save_system.json comes first although
    // queue.json was damaged before it.
    EXPECT_NE(lines[0].find("save_system.json: $.fields.timeBetweenSaves"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("queue.json: $.fields.maxLevel"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("shearers.json: $.fields.customName"), std::string::npos) << lines[2];
    // The problems go to stdout and their count to stderr.
    EXPECT_NE(bad.err.find("3 problems"), std::string::npos) << bad.err;

    const Outcome good = run_command({"validate", "--content", WK_CONTENT_DIR});
    EXPECT_EQ(good.code, 0) << good.out << good.err;
    EXPECT_NE(good.out.find("no problems"), std::string::npos) << good.out;
}

TEST(ContentChecks, AGameStartRefusesTheSameValuesAndResetLeavesTheFarmAlone) {
    const fs::path dir = broken_farm("content_checks_start", "farm/scenes/farm.json", R"("defaultCost": 25)",
                                     "", R"("defaultCost": 0)");
    const fs::path data = fs::path(testing::TempDir()) / ("content_checks_start_data-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    // These are marker texts to compare afterwards; the run has to stop before --reset removes
    // them.
    std::ofstream(data / "SaveGame.json") << "the player's farm";
    std::ofstream(data / "prefs.json") << R"({"coins": 12})";
    const Outcome r = run_command(
        {"--headless", "--frames", "5", "--reset", "--content", dir.string(), "--data-dir", data.string()});
    EXPECT_EQ(r.code, 2);
    // The object's index is left open, so objects can be added to the scene without breaking this
    // test.
    EXPECT_NE(r.err.find("farm.json: $.objects["), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(".fields.defaultCost: "), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("removed"), std::string::npos) << r.out;
    EXPECT_EQ(read(data / "SaveGame.json"), "the player's farm");
    EXPECT_EQ(read(data / "prefs.json"), R"({"coins": 12})");

    // Content the loader refuses keeps the farm too.
    const fs::path typed = broken_farm("content_checks_start_typed", "farm/upgrades/shearers.json",
                                       R"("customName": ")", "\"", R"("customName": 12)");
    // Uses the same data folder again, which the first refused run must have left intact.
    const Outcome t = run_command(
        {"--headless", "--frames", "5", "--reset", "--content", typed.string(), "--data-dir", data.string()});
    EXPECT_EQ(t.code, 2);
    EXPECT_EQ(read(data / "SaveGame.json"), "the player's farm");
}

}  // namespace

// Each started quietly: a build list or a level naming a missing scene led the player into an empty
// world (exit 0, "no problems" from validate), and a fixed step of a nanosecond hung the first frame.
TEST(ContentChecks, ProjectSettingsTheGameCannotRunAreRefusedAtStartNamingFileAndPath) {
    const struct {
        const char *from, *until, *with, *says;
    } cases[] = {
        {R"("scenes": [)", "]", R"("scenes": ["Splash", "Nowhere", "Farm", "Demo"])",
         "project.json: $.scenes[1]: no scene named 'Nowhere'"},
        {R"("fixedDeltaTime": 0.02)", "", R"("fixedDeltaTime": 1e-9)",
         "project.json: $.fixedDeltaTime: expected a number of seconds of at least"},
        {R"("sceneName": "Farm")", "", R"("sceneName": "Frm")",
         "levels/farm_level.json: $.fields.sceneName: no scene named 'Frm'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.with);
        // The file to damage is the part of `says` before its first colon, for example
        // `levels/farm_level.json`, so `says` has to begin with a path relative to the content
        // folder.
        const std::string file = std::string(c.says).substr(0, std::string(c.says).find(':'));
        const fs::path dir = broken_farm("content_checks_project", file, c.from, c.until, c.with);
        const fs::path farm = fs::path(testing::TempDir()) / ("content_checks_project_data-" + std::to_string(::getpid()));
        fs::remove_all(farm);
        const Outcome r = run_command(
            {"--headless", "--frames", "5", "--content", dir.string(), "--data-dir", farm.string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The same wording is expected from validate, but on stdout, where the game start writes
        // it to stderr.
        const Outcome v = run_command({"validate", "--content", dir.string()});
        EXPECT_EQ(v.code, 2);
        EXPECT_NE(v.out.find(c.says), std::string::npos) << v.out << v.err;
    }
}
