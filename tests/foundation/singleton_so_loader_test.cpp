/*
 * Follows a SingletonSOLoader as it walks a table of assets and calls SceneAwake, SceneUpdate and
 * SceneDestroy on them. The test assets write those calls to a shared journal, which the tests
 * compare as a whole to check order and number. Entries not marked persistent are used through a
 * run-time copy, recognisable by the (Clone) in its name, and Instance() returns that same copy.
 * Tables are made in code, except in the last test, which loads one from JSON to see which entries
 * are kept.
 */
#include "foundation/singleton_so_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/testing/harness.h"

namespace sotest {

// Shared by the test assets, in call order; SetUp clears it because it outlives a test.
inline std::vector<std::string> journal;

// Writes its name with each call, so the journal shows whether the authored asset or its copy was
// used.
struct Recorder : Tarnwick::Utils::SingletonSO<Recorder> {
    int counter = 0;  // authored
    void SceneAwake() override { journal.push_back("awake " + name()); }
    void SceneUpdate() override { journal.push_back("update " + name()); }
    void SceneDestroy() override { journal.push_back("destroy " + name()); }
};
// Has no lookup of its own: Instance() here is the one inherited from Recorder.
struct DerivedRecorder : Recorder {};
// Stays silent on update, so that the update lines in the journal come from Recorder alone.
struct Other : Tarnwick::Utils::SingletonSO<Other> {
    void SceneAwake() override { journal.push_back("awake " + name()); }
    void SceneUpdate() override {}
    void SceneDestroy() override { journal.push_back("destroy " + name()); }
};
// Never put into a table, which makes its lookup fail even with a loader present.
struct Unlisted : Tarnwick::Utils::SingletonSO<Unlisted> {
    void SceneAwake() override {}
    void SceneUpdate() override {}
    void SceneDestroy() override {}
};
// Derives from DataAsset directly, so a table loaded from file must not keep it.
struct NotASingleton : eng::DataAsset {};

/// Notes, during its own creation, what the loader has done by then.
struct EarlyReader : eng::Component {
    std::size_t seenAtCreation = 0;
    void on_create() override { seenAtCreation = journal.size(); }
};

}  // namespace sotest

using namespace sotest;
using Tarnwick::Utils::SingletonSOLoader;
using Tarnwick::Utils::SingletonSOTable;

WK_ASSET(sotest::Recorder, "Test.Recorder") {
    f.field("isPersistent", &Recorder::isPersistent);
    f.field("counter", &Recorder::counter);
}
// Takes over the fields registered for Recorder, since registration does not follow C++
// inheritance by itself.
WK_ASSET(sotest::DerivedRecorder, "Test.DerivedRecorder") { f.base<Recorder>(); }
WK_ASSET(sotest::Other, "Test.Other") { f.field("isPersistent", &Other::isPersistent); }
WK_ASSET(sotest::Unlisted, "Test.Unlisted") {}
WK_ASSET(sotest::NotASingleton, "Test.NotASingleton") {}
WK_COMPONENT(sotest::EarlyReader, "Test.EarlyReader") {}

namespace {

struct Loader : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    void SetUp() override { journal.clear(); }

    // Fills the entry list directly and takes null entries too, which the loader's walk has to
    // step over.
    SingletonSOTable& Table(std::vector<eng::DataAsset*> entries) {
        auto& t = db.create<SingletonSOTable>("table", "Table");
        for (auto* e : entries) t.singletonSOs.emplace_back(e);
        return t;
    }
    // The loader reads its table while it is being created, so the object is made deferred, given
    // its table and then committed. With a plain add_component the creation would run before the
    // table was set.
    SingletonSOLoader& AddLoader(SingletonSOTable& table, const char* name = "Loader") {
        auto& o = h.world().create_object_deferred(name, nullptr, true);
        auto& l = static_cast<SingletonSOLoader&>(o.attach_unstarted(std::make_unique<SingletonSOLoader>()));
        l.singletonSOTable = &table;
        h.world().commit({&o});
        return l;
    }
};

TEST_F(Loader, WalksEveryEntryInTableOrderOnCreationEveryFrameAndOnDestruction) {
    auto& a = db.create<Recorder>("a", "A");
    a.isPersistent = true;
    auto& b = db.create<Other>("b", "B");
    auto& loader = AddLoader(Table({&a, nullptr, &b}));
    // A is persistent and used as authored; B is not and appears as its copy. The null between
    // them leaves no trace.
    EXPECT_EQ(journal, (std::vector<std::string>{"awake A", "awake B(Clone)"}));
    journal.clear();
    h.step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"update A", "update A"}));
    journal.clear();
    // A still gets its update in this last frame, before the destroy calls run in table order.
    h.world().destroy(loader.scene_object());  // at the end of this frame
    h.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"update A", "destroy A", "destroy B(Clone)"}));
}

TEST_F(Loader, NonPersistentEntryIsUsedThroughOneRunTimeCopyPersistentOneAsAuthored) {
    auto& authored = db.create<Recorder>("a", "A");
    authored.counter = 7;
    auto& other = db.create<Other>("b", "B");
    other.isPersistent = true;
    AddLoader(Table({&authored, &other}));
    Recorder* first = Recorder::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &authored);
    EXPECT_EQ(first->counter, 7);  // authored fields copied
    // A write to the copy must not reach the authored asset, which still holds 7 below.
    first->counter = 99;
    // The copy is made once; a second lookup that copied again would lose the 99.
    EXPECT_EQ(Recorder::Instance(), first);
    EXPECT_EQ(authored.counter, 7);
    EXPECT_EQ(Other::Instance(), &other);
}

TEST_F(Loader, LookupOfABaseTypeTakesTheFirstEntryOfThatTypeOrDerived) {
    auto& other = db.create<Other>("o", "O");
    // Other stands first in the table but does not match, so the search has to go on to this
    // entry. It is persistent, so the result can be compared with its own address.
    auto& derived = db.create<DerivedRecorder>("d", "D");
    derived.isPersistent = true;
    auto& loader = AddLoader(Table({&other, &derived}));
    // Set before the lookup, which then logs the concrete type it found.
    loader.debugLogs = true;
    EXPECT_EQ(Recorder::Instance(), &derived);
    EXPECT_TRUE(h.log().contains("Test.DerivedRecorder", eng::log::Level::info));
}

TEST_F(Loader, MissingEntryOrMissingLoaderLogsAndYieldsNull) {
    // Nothing has been loaded yet, so the lookup fails for want of a loader; further down it fails
    // for want of an entry.
    EXPECT_EQ(Recorder::Instance(), nullptr);
    EXPECT_TRUE(h.log().contains("No SingletonSOLoader", eng::log::Level::error));
    AddLoader(Table({&db.create<Recorder>("a", "A")}));
    EXPECT_EQ(Unlisted::Instance(), nullptr);
    EXPECT_TRUE(h.log().contains("No class of type Test.Unlisted", eng::log::Level::error));
}

TEST_F(Loader, DuplicateLoaderWakesAndDestroysThroughTheSurvivorsCopies) {
    auto& a = db.create<Recorder>("a", "A");
    auto& table = Table({&a});
    AddLoader(table, "First");
    Recorder* copy = Recorder::Instance();
    // The second loader marks its object for destruction but still wakes the table's entries. It
    // does so on the first loader's copy, so the same name appears twice in the journal.
    auto& second = AddLoader(table, "Second");
    EXPECT_TRUE(second.scene_object().is_pending_destroy());
    EXPECT_EQ(journal, (std::vector<std::string>{"awake A(Clone)", "awake A(Clone)"}));
    journal.clear();
    h.step();  // the duplicate goes at the end of the frame
    // One update for two loaders, then the duplicate's destroy call on the shared copy; the copy
    // itself stays in use.
    EXPECT_EQ(journal, (std::vector<std::string>{"update A(Clone)", "destroy A(Clone)"}));
    EXPECT_EQ(Recorder::Instance(), copy);
}

TEST_F(Loader, TableFromFileDropsDuplicateTypesAndLoaderCreatesBeforeEveryoneInItsBatch) {
    db.load_texts({
        {"a.json", R"({"id": "a", "type": "Test.Recorder", "name": "A", "fields": {}})"},
        {"d.json", R"({"id": "d", "type": "Test.DerivedRecorder", "name": "D", "fields": {}})"},
        {"o.json", R"({"id": "o", "type": "Test.Other", "name": "O", "fields": {}})"},
        {"n.json", R"({"id": "n", "type": "Test.NotASingleton", "name": "N", "fields": {}})"},
        {"t.json", R"({"id": "t", "type": "Tarnwick.Utils.SingletonSOTable", "name": "T",
                       "fields": {"singletonSOs": [{"$asset": "a"}, {"$asset": "d"}, {"$asset": "o"},
                                                   {"$asset": "n"}, {"$asset": "a"}]}})"},
        {"boot.json", R"({"scene": "Boot", "objects": [
            {"id": "r", "name": "Reader", "components": [{"type": "Test.EarlyReader"}]},
            {"id": "l", "name": "Loader", "components": [{"type": "Tarnwick.Utils.SingletonSOLoader",
                "fields": {"singletonSOTable": {"$asset": "t"}}}]}]})"},
    });
    auto* table = db.get<SingletonSOTable>("t");
    ASSERT_NE(table, nullptr);
    std::vector<bool> kept;
    for (auto& e : table->SingletonSOs()) kept.push_back(static_cast<bool>(e));
    // Slots are emptied, not removed, so five remain. D is dropped because it counts as a Recorder
    // next to A, N because it is no singleton, and the last because A is already there.
    EXPECT_EQ(kept, (std::vector<bool>{true, false, true, false, false}));
    std::size_t errors = 0;
    for (auto& line : h.log().lines()) errors += line.text == "Can't add two SOs with the same type!";
    // The two errors stand for D and the repeated A; N is dropped without this message.
    EXPECT_EQ(errors, 2u);

    db.build_scene("Boot");
    auto* reader = h.world().find_by_name("Reader")->get_component<EarlyReader>();
    // Reader comes first in the scene, yet the journal already holds the lines for A and O when it
    // is created.
    EXPECT_EQ(reader->seenAtCreation, 2u);  // both awake calls ran before the reader's creation
}

}  // namespace
