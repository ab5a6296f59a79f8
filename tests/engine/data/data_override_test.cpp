/*
 * Pins down how texts of the form FILE:JSON.PATH=VALUE replace single values in JSON data files.
 * parse_override splits a text into its parts, apply_overrides writes parsed overrides into a list
 * of path and content pairs, and load_folder takes the same overrides and then runs the loader's
 * own checks. Parsing and applying fail with OverrideError, while a value that the loader refuses
 * comes out as DataError. The apply tests share two in-memory files; the load test writes a real
 * folder.
 */
#include "engine/data/data_override.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/testing/harness.h"
#include "support/temp_folder.h"

namespace otest {

// Gives the folder test an int, a float and a vector, so overrides can hit a plain value, an array
// element and a field that refuses the new value.
class Dial : public eng::DataAsset {
  public:
    int level = 0;
    float speed = 1.0f;
    std::vector<int> costs;
};

}  // namespace otest

// The "type" in a data file must match this string, and each field name is the JSON key that an
// override path such as fields.speed goes through.
WK_ASSET(otest::Dial, "Test.OverrideDial") {
    f.field("level", &otest::Dial::level);
    f.field("speed", &otest::Dial::speed);
    f.field("costs", &otest::Dial::costs);
}

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;
using nlohmann::json;

TEST(ParseOverride, SplitsTheFileThePathAndTheValue) {
    struct Case {
        const char* text;
        const char* file;
        const char* path;
        const char* value;  // as JSON
    } cases[] = {
        {"farm/a.json:fields.cost[0]=20", "farm/a.json", "fields.cost[0]", "20"},
        {"a.json:$.fields.speed=2.5", "a.json", "$.fields.speed", "2.5"},
        {"a.json:fields.on=true", "a.json", "fields.on", "true"},
        {"a.json:fields.list=[1, 2]", "a.json", "fields.list", "[1,2]"},
        {"a.json:name=Big barn", "a.json", "name", "\"Big barn\""},  // not JSON: a string
        {"a.json:name=\"42\"", "a.json", "name", "\"42\""},
        {"a.json:name=a=b:c", "a.json", "name", "\"a=b:c\""},  // the path ends at the first '='
        {"s.json:objects[id=Pen].components[0].fields.x=1", "s.json",
         "objects[id=Pen].components[0].fields.x", "1"},
        {"s.json:resources[\"ui/a.b\"]=x", "s.json", "resources[\"ui/a.b\"]", "\"x\""},
    };
    for (const Case& c : cases) {
        const eng::DataOverride o = eng::parse_override(c.text);
        EXPECT_EQ(o.file, c.file) << c.text;
        EXPECT_EQ(o.path, c.path) << c.text;
        // Values are compared as compact JSON text, so [1, 2] comes back as [1,2] and a text that
        // is not valid JSON comes back in quotes.
        EXPECT_EQ(o.value, c.value) << c.text;
        // The unsplit text is kept beside its parts; the load test below finds it quoted in the
        // loader's error.
        EXPECT_EQ(o.text, c.text);
    }
}

TEST(ParseOverride, RefusesATextThatLacksAPartOrHasABrokenPath) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"a.json", "expected FILE:JSON.PATH=VALUE"},
        {":fields.x=1", "no file"},
        {"a.json:=1", "no JSON path"},
        {"a.json:fields.x", "no '=VALUE'"},
        {"a.json:fields.x=", "no value"},
        {"a.json:fields..x=1", "empty member name"},
        {"a.json:fields[0=1", "without its ']'"},
        {"a.json:fields[]=1", "expected an index"},
        {"a.json:$fields=1", "after '$'"},
    };
    for (const Case& c : cases) {
        try {
            eng::parse_override(c.text);
            // Reached only when parse_override did not throw, so a text wrongly accepted fails
            // here instead of passing unnoticed.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const eng::OverrideError& e) {
            EXPECT_NE(e.message().find(c.problem), std::string::npos) << c.text << ": " << e.message();
            // rfind with start position 0 can match only at index 0, which makes this a test that
            // the message begins with the override as typed.
            EXPECT_EQ(e.message().rfind(std::string("--set ") + c.text + ": ", 0), 0u) << e.message();
        }
    }
}

// Holds one value of each JSON kind. Two owners share n = 2, so a selector on n is ambiguous, and
// "shed" is a prefix of "shed2", so a selector on id has to compare whole strings.
const char* kUpgrade = R"({"id": "u", "type": "T", "name": "Queue",
  "fields": {"maxLevel": 3, "speed": 1.5, "on": true, "costs": [0, 30, 48], "currency": {"$asset": "coins"},
             "label": null, "owners": [{"id": "pen", "n": 1}, {"id": "shed", "n": 2}, {"id": "shed2", "n": 2}]}})";
const char* kOther = R"({"id": "o", "type": "T", "name": "Other"})";

// The paths carry the "content/" prefix, which override texts leave out. The order matters, since
// Applied reads index 0 as the changed file and index 1 as the untouched one.
Files Content() {
    return {{"content/farm/upgrade.json", kUpgrade}, {"content/other.json", kOther}};
}

// Parses the texts, applies them together to a fresh copy of the files and returns the "fields"
// object of upgrade.json, parsed again from the rewritten text.
json Applied(const std::vector<const char*>& texts) {
    std::vector<eng::DataOverride> overrides;
    for (const char* t : texts)
        overrides.push_back(eng::parse_override(t));
    Files files = Content();
    eng::apply_overrides(files, "content", overrides);
    EXPECT_EQ(files[1].second, kOther);  // files without overrides are left as they are
    return json::parse(files[0].second)["fields"];
}

TEST(ApplyOverrides, ReplacesTheNamedValuesInOrder) {
    // The second text shows that a leading "./" on the file and "$." on the path change nothing.
    const json f =
        Applied({"farm/upgrade.json:fields.costs[1]=20", "./farm/upgrade.json:$.fields.speed=3",
                 "farm/upgrade.json:fields.owners[id=shed].n=7", "farm/upgrade.json:fields.maxLevel=4",
                 "farm/upgrade.json:fields.maxLevel=5", "farm/upgrade.json:fields.currency=null",
                 "farm/upgrade.json:fields.label={\"$asset\": \"x\"}"});
    EXPECT_EQ(f["costs"], json::parse("[0, 20, 48]"));
    // An integer may stand in for 1.5, since both are JSON numbers.
    EXPECT_EQ(f["speed"], 3);
    EXPECT_EQ(f["owners"][1]["n"], 7);
    // maxLevel is set to 4 and then to 5: the later override wins.
    EXPECT_EQ(f["maxLevel"], 5);
    // null is exempt from the check on kinds in both directions: it replaces an object here, and
    // the null label takes an object below.
    EXPECT_TRUE(f["currency"].is_null());
    EXPECT_EQ(f["label"]["$asset"], "x");
}

TEST(ApplyOverrides, RefusesWhatTheFilesDoNotHaveNamingWhereItStopped) {
    struct Case {
        const char* text;
        const char* path;  // where the override stopped
        const char* problem;
    } cases[] = {
        {"farm/nope.json:fields.x=1", "", "no such data file in the content folder content"},
        {"upgrade.json:fields.x=1", "", "(there is farm/upgrade.json)"},
        {"farm/upgrade.json:fields.cost[0]=1", "$.fields",
         "no member 'cost' (the members are maxLevel, speed"},
        {"farm/upgrade.json:fields.costs[3]=1", "$.fields.costs", "has 3 elements: there is no [3]"},
        {"farm/upgrade.json:fields.maxLevel.x=1", "$.fields.maxLevel", "is a number, not an object"},
        {"farm/upgrade.json:fields[0]=1", "$.fields", "is an object, not an array"},
        {"farm/upgrade.json:fields.owners[id=barn].n=1", "$.fields.owners",
         "no element whose 'id' is 'barn'"},
        {"farm/upgrade.json:fields.owners[n=2].n=1", "$.fields.owners", "2 elements whose 'n' is '2'"},
        {"farm/upgrade.json:fields.costs[1]=abc", "$.fields.costs[1]",
         "a number here (30), not a string like \"abc\""},
        {"farm/upgrade.json:fields.on=1", "$.fields.on", "a boolean here (true), not a number"},
        {"farm/upgrade.json:fields.costs=5", "$.fields.costs", "an array here"},
        {"farm/upgrade.json:fields.owners[id=pen]=7", "$.fields.owners[0]", "an object here"},
    };
    for (const Case& c : cases) {
        // Each case starts from unchanged files, so a failed override cannot influence the next
        // one.
        Files files = Content();
        try {
            eng::apply_overrides(files, "content", {eng::parse_override(c.text)});
            ADD_FAILURE() << c.text << " was applied";
        } catch (const eng::OverrideError& e) {
            // The path is the deepest place reached, with selectors resolved to indexes:
            // owners[id=pen] is reported as owners[0]. It is empty when the file itself was not
            // found.
            EXPECT_EQ(e.path(), c.path) << c.text;
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << c.text << ": " << e.problem();
            EXPECT_EQ(e.message().find('\n'), std::string::npos);
        }
    }
}

TEST(ApplyOverrides, LoadingRunsTheLoadersChecksOnTheOverriddenValue) {
    test_support::TempFolder dir;
    // An ofstream does not create missing folders, so farm has to exist before the file is opened.
    std::filesystem::create_directories(dir.file("farm"));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load_folder reads it.
    std::ofstream(dir.file("farm/dial.json"))
        << R"({"id": "dial", "type": "Test.OverrideDial", "name": "Dial", "fields": {"level": 1, "speed": 1, "costs": [5, 6]}})";

    {
        eng::testing::Harness h;
        eng::AssetDatabase db(h.world());
        db.load_folder(dir.path(), {eng::parse_override("farm/dial.json:fields.speed=2.5"),
                                    eng::parse_override("farm/dial.json:fields.costs[1]=9")});
        const otest::Dial* d = db.get<otest::Dial>("dial");
        ASSERT_NE(d, nullptr);
        EXPECT_FLOAT_EQ(d->speed, 2.5f);
        // Only element 1 was overridden; the 5 still comes from the file, as does level.
        EXPECT_EQ(d->costs, (std::vector<int>{5, 9}));
        EXPECT_EQ(d->level, 1);
    }
    {
        eng::testing::Harness h;
        eng::AssetDatabase db(h.world());
        try {
            // 2.5 replaces 1, number for number, so the override itself applies. The refusal comes
            // afterwards from the loader, because level is an int.
            db.load_folder(dir.path(), {eng::parse_override("farm/dial.json:fields.level=2.5")});
            ADD_FAILURE() << "an integer field took 2.5";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.path(), "$.fields.level");
            EXPECT_NE(e.problem().find("expected an integer"), std::string::npos) << e.what();
            // The loader's error also names the override, since the file on disk does not contain
            // the 2.5 it complains about.
            EXPECT_NE(e.problem().find("changed by --set farm/dial.json:fields.level=2.5"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(db.find("dial"), nullptr);  // nothing of the refused load stays
    }
}

}  // namespace
