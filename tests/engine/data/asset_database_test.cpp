/*
 * Loads small JSON texts into an asset database and checks the assets, templates and scenes that
 * come out of it. The types in dtest are registered with their field names, which is how the
 * loader matches JSON members to C++ members. Loading comes first; scenes are then built,
 * templates instantiated and assets cloned from what was loaded. The last two tests feed in broken
 * texts and expect a DataError that names the file, the path inside it and the problem.
 */
#include "engine/data/asset_database.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/testing/harness.h"

namespace dtest {

enum class Colour { White, Black, Purple };

struct Pair {
    std::string kind;
    int amount = 0;
};

class Palette : public eng::DataAsset {
public:
    float speed = 1.0f;
    Colour colour = Colour::White;
    std::vector<Pair> pairs;
    eng::Ref<Palette> next;
    // Not registered as a field, so a clone does not take over the source's count. A fresh copy
    // therefore shows 1 after its own load hook, not 2.
    int loaded = 0;
    void on_loaded() override { ++loaded; }
};

class Mover : public eng::Component {
public:
    float speed = 0;
    glm::vec3 target{0};
    eng::Ref<Palette> palette;
    eng::Ref<eng::SceneObject> buddy;
    eng::Ref<Mover> other;
    // Filled from an asset id, unlike buddy, which has the same type but is filled from an object
    // id local to the file.
    eng::Ref<eng::SceneObject> prefab;
    eng::BoundEvent<> onArrive;
    int created = 0;
    int arrived = 0;
    void on_create() override { ++created; }
    void Arrive() { ++arrived; }
};

}  // namespace dtest

using namespace dtest;

// The names stand in the order of the enumerators, so "Black" loads as Colour::Black. Keep both
// lists in step.
WK_ENUM_NAMES(Colour, "White", "Black", "Purple");
WK_RECORD(Pair, "Test.Pair") {
    f.field("kind", &Pair::kind);
    f.field("amount", &Pair::amount);
}
WK_ASSET(Palette, "Test.Palette") {
    f.field("speed", &Palette::speed);
    f.field("colour", &Palette::colour);
    f.field("pairs", &Palette::pairs);
    f.field("next", &Palette::next);
}
WK_COMPONENT(Mover, "Test.Mover") {
    f.field("speed", &Mover::speed);
    // Leaving this member out of a file is an error; the other fields may be missing.
    f.required("target", &Mover::target);
    f.field("palette", &Mover::palette);
    f.field("buddy", &Mover::buddy);
    f.field("other", &Mover::other);
    f.field("prefab", &Mover::prefab);
    f.field("onArrive", &Mover::onArrive);
}
// Makes the method callable by name, which the "method" entry of an authored call relies on.
WK_EXPOSE(Mover, Arrive);

namespace {

const char* kPalette = R"({"id": "p1", "type": "Test.Palette", "name": "Warm",
  "fields": {"speed": 2.5, "colour": "Black", "pairs": [{"kind": "wool", "amount": 3}], "next": {"$asset": "p2"}}})";
const char* kPalette2 = R"({"id": "p2", "type": "Test.Palette", "name": "Cold", "fields": {"next": null}})";
// The root carries the id "self" and its own component refers to it, so a copy can show whether
// such links are moved along.
const char* kTemplate = R"({"id": "walker", "template": {"name": "Walker", "active": true,
  "components": [{"type": "Test.Mover", "fields": {"target": [1, 2, 3], "other": {"$ref": "self"}}}],
  "id": "self"}})";
// A refers to B, which is defined after it, so local references cannot be settled while objects
// are read one by one.
const char* kScene = R"({"scene": "Demo", "objects": [
  {"id": "a", "name": "A", "position": [1, 0, 0], "components": [{"type": "Test.Mover",
    "fields": {"speed": 4, "target": [0, 0, 5], "palette": {"$asset": "p1"}, "buddy": {"$ref": "b"},
               "other": {"$ref": "b"}, "prefab": {"$asset": "walker"},
               "onArrive": [{"target": {"$ref": "b"}, "method": "Arrive"}]}}]},
  {"id": "b", "name": "B", "components": [{"type": "Test.Mover", "fields": {"target": [0, 0, 0]}}]}]})";

struct Data : ::testing::Test {
    eng::testing::Harness h;
    // Declared after the harness because it is built from the harness's world; members are
    // destroyed in reverse, so the database goes first.
    eng::AssetDatabase db{h.world()};
};

TEST_F(Data, LoadsAssetsTemplatesAndScenesWithReferences) {
    // p1 points to p2, which comes later in the list, so references have to be resolved across the
    // whole batch.
    db.load_texts({{"p1.json", kPalette}, {"p2.json", kPalette2}, {"walker.json", kTemplate}, {"demo.json", kScene}});
    auto* p1 = db.get<Palette>("p1");
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->name(), "Warm");
    EXPECT_FLOAT_EQ(p1->speed, 2.5f);
    EXPECT_EQ(p1->colour, Colour::Black);
    ASSERT_EQ(p1->pairs.size(), 1u);
    EXPECT_EQ(p1->pairs[0].amount, 3);
    EXPECT_EQ(p1->next.get(), db.get<Palette>("p2"));
    EXPECT_EQ(p1->loaded, 1);

    db.build_scene("Demo");
    auto* a = h.world().find_by_name("A");
    auto* b = h.world().find_by_name("B");
    ASSERT_TRUE(a && b);
    auto* m = a->get_component<Mover>();
    EXPECT_EQ(m->created, 1);
    EXPECT_FLOAT_EQ(m->speed, 4);
    EXPECT_EQ(m->palette.get(), p1);
    EXPECT_EQ(m->buddy.get(), b);
    // The same {"$ref": "b"} gives the object for buddy and that object's Mover for other: the
    // type of the field decides.
    EXPECT_EQ(m->other.get(), b->get_component<Mover>());
    // The field points at the loaded template itself; no copy is made for it.
    EXPECT_EQ(m->prefab.get(), db.find_template("walker"));
    m->onArrive.invoke();  // authored calls load wherever a class registers its fields
    EXPECT_EQ(b->get_component<Mover>()->arrived, 1);
}

TEST_F(Data, InstantiatedCopyPointsIntoItselfAndRunsCreationAtOnce) {
    db.load_texts({{"walker.json", kTemplate}});
    eng::SceneObject* tmpl = db.find_template("walker");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->active_in_hierarchy());
    EXPECT_EQ(tmpl->get_component<Mover>()->created, 0);  // templates never run hooks
    // glm::quat takes w first, so this is the identity rotation.
    eng::SceneObject& copy = eng::instantiate(*tmpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Walker(Clone)");
    auto* m = copy.get_component<Mover>();
    EXPECT_EQ(m->created, 1);
    EXPECT_EQ(m->other.get(), m);  // remapped to the copy, not the template
    EXPECT_EQ(m->target, glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.transform().position(), glm::vec3(5, 0, 0));
}

TEST_F(Data, ClonedAssetCopiesAuthoredFieldsAndCallsLoadHook) {
    db.load_texts({{"p1.json", kPalette}, {"p2.json", kPalette2}});
    auto& copy = db.clone_as(*db.get<Palette>("p1"));
    EXPECT_EQ(copy.name(), "Warm(Clone)");
    EXPECT_TRUE(copy.is_copy());
    EXPECT_FLOAT_EQ(copy.speed, 2.5f);
    EXPECT_EQ(copy.next.get(), db.get<Palette>("p2"));  // shared reference
    EXPECT_EQ(copy.loaded, 1);
    copy.pairs[0].amount = 99;
    EXPECT_EQ(db.get<Palette>("p1")->pairs[0].amount, 3);  // records are deep copies
}

// path must match exactly, while problem is just a fragment that the message has to contain.
struct BadCase {
    const char* label;
    const char* text;
    const char* path;
    const char* problem;
};

TEST_F(Data, BrokenFilesAreRefusedWithFileAndPath) {
    // The number cases probe each limit in turn. 1e999 does not fit a double, 1e300 fits a double
    // but not a float, and 2147483648 is one more than the largest 32-bit int. The path must lead
    // to the exact value, list index included, as in pairs[1].amount for the second entry.
    const BadCase cases[] = {
        {"unknown type", R"({"id": "x", "type": "Test.Nope", "name": "X"})", "$.type", "unknown asset type"},
        {"unknown field", R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"sped": 1}})",
         "$.fields.sped", "unknown field 'sped'"},
        {"wrong type", R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"speed": "fast"}})",
         "$.fields.speed", "expected a number"},
        {"dangling", R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"next": {"$asset": "zz"}}})",
         "$.fields.next", "dangling reference"},
        {"bad enum", R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"colour": "Green"}})",
         "$.fields.colour", "unknown value 'Green'"},
        {"missing required",
         R"({"scene": "S", "objects": [{"components": [{"type": "Test.Mover", "fields": {}}]}]})",
         "$.objects[0].components[0].fields", "missing field 'target'"},
        {"dangling local",
         R"({"scene": "S", "objects": [{"components": [{"type": "Test.Mover", "fields": {"target": [0,0,0], "buddy": {"$ref": "q"}}}]}]})",
         "$.objects[0].components[0].fields.buddy", "no object with id 'q'"},
        {"bad json", R"({"id": )", "$.id", "invalid JSON"},
        {"number beyond a double", R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"speed": 1e999}})",
         "$.fields.speed", "number out of range: 1e999"},
        {"number beyond a float", R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"speed": 1e300}})",
         "$.fields.speed", "number out of range"},
        {"number beyond a list index",
         R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"pairs": [{"amount": 1}, {"amount": -1e400}]}})",
         "$.fields.pairs[1].amount", "number out of range"},
        {"integer beyond int", R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"pairs": [{"amount": 2147483648}]}})",
         "$.fields.pairs[0].amount", "integer out of range"},
        {"enum beyond int", R"({"id": "x", "type": "Test.Palette", "name": "X", "fields": {"colour": 1e100}})",
         "$.fields.colour", "whole number"},
    };
    // The cases share one database and reuse the ids x and S, so anything left by a refused load
    // would show up in the checks at the end of the round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            db.load_texts({{"broken.json", c.text}});
            // Reached when the load did not throw. Without it a wrongly accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.file(), "broken.json");
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
        EXPECT_EQ(db.find("x"), nullptr);  // nothing of a refused load stays
        EXPECT_FALSE(db.has_scene("S"));
    }
}

TEST_F(Data, ProjectFontsResolveAgainstTheContentFolderAndBadEntriesAreRefused) {
    // A relative path is joined to the folder of the project file, so fonts/ui.ttf becomes
    // content/fonts/ui.ttf; an absolute path is kept as written.
    db.load_texts({{"content/project.json", R"({"fonts": {"regular": "fonts/ui.ttf", "bold": "/usr/share/b.ttf"}})"}});
    EXPECT_EQ(h.world().project().font_regular, "content/fonts/ui.ttf");
    EXPECT_EQ(h.world().project().font_bold, "/usr/share/b.ttf");
    EXPECT_EQ(h.world().project().fonts_file, "content/project.json");
    const BadCase cases[] = {
        {"not an object", R"({"fonts": "ui.ttf"})", "$.fonts", "expected an object"},
        {"unknown style", R"({"fonts": {"italic": "i.ttf"}})", "$.fonts.italic", "unknown font style"},
        {"empty path", R"({"fonts": {"bold": ""}})", "$.fonts.bold", "expected a font file path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            db.load_texts({{"project.json", c.text}});
            ADD_FAILURE() << "accepted";
        } catch (const eng::DataError& e) {
            // The name passed with the text is what the error must report, so a user can find the
            // file.
            EXPECT_EQ(e.file(), "project.json");
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
    }
}

}  // namespace
