/*
 * Checks the analytics calls from the naming of value ranges up to what each back end receives.
 * Each fixture test boots a run, sets the platform and only then starts a manager over its back
 * ends. Events enter through the manager's own methods, or are raised as game events that the
 * subscriber turns into calls. Recorders write one line of text per call into a single shared
 * list, so content and order are compared together. The tests of lasting state quit, boot again
 * and look at the saved keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/kpi_manager.h"
#include "analytics/milestone_formatter.h"
#include "analytics/sdk_kpi_integration.h"
#include "analytics/woldkeep_kpi_subscriber.h"
#include "economy/tile.h"
#include "economy/tile_bought_type.h"
#include "economy/tile_buyer.h"
#include "economy/transactions_manager.h"
#include "engine/analytics/memory_sink.h"
#include "engine/platform/date.h"
#include "engine/platform/log.h"
#include "persistence/save.h"
#include "tests/persistence/save_fixture.h"

namespace {

using namespace Tarnwick::KPI;
using eng::app_info::Platform;
using Tarnwick::SaveSystem::Save;

TEST(MilestoneFormatter, BucketsRangesPastTheEndAndBelowTheStart) {
    MilestoneFormatter f;
    // A threshold opens its own bucket: 0 to below 5, 5 to below 10, and 10 upwards without an
    // end. So 7 gives `5.000to10.000`, while exactly 10 already gives `10.000more`.
    f.Thresholds = {0, 5, 10};
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{7, "5.000to10.000"}, Case{0, "0.000to5.000"}, Case{10, "10.000more"},
                          Case{12, "10.000more"}, Case{-1, "NoFormatedString"}})
        EXPECT_EQ(f.Format(c.value), c.text) << c.value;
    EXPECT_FALSE(f.HasReachedMilestone(-1));
    EXPECT_TRUE(f.HasReachedMilestone(0));
    f.Separator = "";
    EXPECT_EQ(f.Format(7), "5.000");
    f.Prefix = "<";
    f.Suffix = "m";
    EXPECT_EQ(f.Format(12), "10.000mmore");  // no prefix past the end
    // With no thresholds set there is no bucket at all, so even 3 gets the fallback text.
    EXPECT_TRUE(MilestoneFormatter{}.Format(3) == "NoFormatedString");
    // The buckets by index name the same texts.
    MilestoneFormatter g;
    g.Thresholds = {0, 5, 10};
    // The values sit on both sides of the edges: 4.9 is still in bucket 0, and 5.0 is the first in
    // bucket 1.
    for (float v : {-1.0f, 0.0f, 4.9f, 5.0f, 7.0f, 10.0f, 99.0f}) EXPECT_EQ(g.BucketText(g.BucketOf(v)), g.Format(v)) << v;
    EXPECT_EQ(g.BucketOf(7), 1);
    EXPECT_EQ(g.BucketOf(12), 2);
    EXPECT_EQ(g.BucketOf(-1), -1);
    // Three thresholds make the buckets 0 to 2, so 3 is one past the last and gets the same text
    // as the index -1.
    EXPECT_EQ(g.BucketText(3), "NoFormatedString");
}

/// A back end that records every call as text.
class Recorder : public SDKKPIIntegration {
  public:
    // Borrowed from the fixture and set by `MakeRecorder`; it has to be set before a manager
    // starts, because `Initialize` already writes through it.
    std::vector<std::string>* calls = nullptr;
    std::string tag;
    void Initialize() override { calls->push_back(tag + " init"); }
    void End() override { calls->push_back(tag + " end"); }
    void TrackDesignEvent(const std::vector<std::string>& parts, float v, const CustomFields*) override {
        // The value is cut to a whole number, so 2.5 is recorded as 2, and custom fields are
        // dropped. Tests that care about either look at the log or at a sink instead.
        calls->push_back(tag + " design " + JoinEventName(parts) + " " + std::to_string(static_cast<int>(v)));
    }
    void TrackProgressionEvent(const std::string& s, ProgressionStatus p, const CustomFields*) override {
        calls->push_back(tag + " progression " + s + " " + ProgressionStatusName(p));
    }
    std::string GetProgressionTypeName(int p) override { return std::to_string(p); }
    void TrackResourceEvent(int flow, const std::string& c, float v, const std::string& t,
                            const std::string& id) override {
        calls->push_back(tag + " resource " + std::to_string(flow) + " " + c + " " +
                         std::to_string(static_cast<int>(v)) + " " + t + " " + id);
    }
    // Ad events leave no line in the list, so a recorder cannot show whether one arrived.
    void TrackAdEvent(AdType, AdAction, const std::string&, const std::string&) override {}
};

class KPITest : public save_test::SaveTest {
  protected:
    /// Boots a run whose manager has `entries`, then steps two frames (subscription is on the first).
    KPIManager& StartManager(std::vector<KPIManager::SDKEntry> entries, KPISubscriber* subscriber = nullptr,
                             bool log = false) {
        // The object is created deferred and its component attached unstarted, so that the
        // entries, the subscriber and the log flag are all in place before `commit` lets the
        // manager start.
        auto& o = run->h.world().create_object_deferred("KPI", nullptr, true);
        auto& m = static_cast<KPIManager&>(o.attach_unstarted(std::make_unique<KPIManager>()));
        m.SDKImplementations = std::move(entries);
        m.KPISubscriberRef = subscriber;
        m.logKpis = log;
        run->h.world().commit({&o});
        run->h.step(2);
        return m;
    }
    Recorder& MakeRecorder(const std::string& tag) {
        // The recorder belongs to this run's database, which is why tests that boot again make a
        // new one. The tag doubles as the first word of its lines and tells several recorders
        // apart in `calls`.
        auto& r = run->db.create<Recorder>("rec-" + tag, tag);
        r.calls = &calls;
        r.tag = tag;
        return r;
    }
    Tarnwick::Woldkeep::WoldkeepKPISubscriber& MakeSubscriber() {
        auto& s = run->db.create<Tarnwick::Woldkeep::WoldkeepKPISubscriber>("sub", "Sub");
        auto& field = run->db.create<Tarnwick::ForgewellFramework::TileBoughtType>("field", "Field");
        auto& customer = run->db.create<Tarnwick::ForgewellFramework::TileBoughtType>("customer", "Customer");
        // Two distinct objects, so that a tile can have a type that is neither of them.
        s.fieldType = &field;
        s.customerType = &customer;
        return s;
    }
    // Shared by all recorders of a test, in the order the calls arrive. It outlives `Quit` and
    // `Boot`, so a test that runs several sessions has to clear it between them.
    std::vector<std::string> calls;
};

TEST_F(KPITest, EveryBackEndOfThePlatformGetsEveryCallInEntryOrderAndOthersNone) {
    Boot();
    // Has to come before `StartManager`, because the platform decides which entries are
    // initialised during its two steps.
    KPIManager::SetRunningPlatformForTests(Platform::android);
    KPIManager& m = StartManager({{&MakeRecorder("A"), {Platform::android, Platform::ios}},
                                  {&MakeRecorder("skipped"), {Platform::windows}},
                                  {&MakeRecorder("B"), {Platform::android}}});
    m.TrackDesignEvent(std::vector<std::string>{"X", "Y"}, 3);
    m.TrackResourceEvent(FlowSink, "Coins", 30, "Tile", "Tile");
    // Each event reaches A and then B before the next event is sent. The parts `X` and `Y` arrive
    // joined as `X : Y`, and `FlowSink` shows as 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"A init", "B init", "A design X : Y 3", "B design X : Y 3",
                                               "A resource 2 Coins 30 Tile Tile",
                                               "B resource 2 Coins 30 Tile Tile"}));
    EXPECT_TRUE(KPIManager::HasSDKImplemetation());
    calls.clear();
    run->h.world().destroy(m.scene_object());
    run->h.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A end", "B end"}));
}

TEST_F(KPITest, NoBackEndForThePlatformIsAnErrorAndASilentManager) {
    Boot();
    KPIManager::SetRunningPlatformForTests(Platform::ios);
    // A subscriber is handed over on purpose: `m.Subscriber` staying empty below shows that the
    // manager gave up before putting it to use.
    KPIManager& m = StartManager({{&MakeRecorder("A"), {Platform::android}}}, &MakeSubscriber());
    EXPECT_TRUE(run->h.log().contains("No SDK detected for the current platform!", eng::log::Level::error));
    EXPECT_FALSE(m.enabled());
    EXPECT_FALSE(m.Subscriber);
    EXPECT_TRUE(calls.empty());
}

TEST_F(KPITest, TheLogEchoNamesEachCallOnlyWhenAsked) {
    Boot();
    KPIManager::SetRunningPlatformForTests(Platform::android);
    KPIManager& m = StartManager({{&MakeRecorder("A"), {Platform::android}}}, nullptr, true);
    m.TrackDesignEvent("Zero", 0);
    m.TrackDesignEvent(std::vector<std::string>{"A", "B"}, 2.5f);
    const CustomFields fields{{"TotalPlayTimeInSeconds", 12.0}};
    m.TrackDesignEvent("WithFields", 0, &fields);
    m.TrackProgressionEvent("3", ProgressionStatus::Complete);
    m.TrackResourceEvent(1, "Coins", 5, "Sale", "Sale");
    const auto& log = run->h.log();
    EXPECT_TRUE(log.contains("KPIs: Zero", eng::log::Level::info));
    // A value of 0 is left out of the echo, whereas 2.5 is printed in brackets after the name.
    EXPECT_FALSE(log.contains("KPIs: Zero (event value", eng::log::Level::info));
    EXPECT_TRUE(log.contains("KPIs: A : B (event value: 2.5)", eng::log::Level::info));
    EXPECT_TRUE(log.contains("KPIs: WithFields\n\nCustom fields [JSON]: {\"TotalPlayTimeInSeconds\":12.0}",
                             eng::log::Level::info));
    EXPECT_TRUE(log.contains("KPIs: 3 Complete", eng::log::Level::info));
    EXPECT_TRUE(log.contains("KPIs: Resource Flow:1, Currency: Coins, Value: 5, Type Sale, ID: Sale",
                             eng::log::Level::info));
    // Switched off on a running manager, so the flag has to be looked at on each call and not just
    // at the start. The back end still gets the event, as the last check shows.
    m.logKpis = false;
    const std::size_t before = log.count(eng::log::Level::info);
    m.TrackDesignEvent("Quiet", 0);
    EXPECT_EQ(log.count(eng::log::Level::info), before);
    EXPECT_EQ(calls.back(), "A design Quiet 0");
}

TEST_F(KPITest, PersistentFlagsOutliveARestartAndRunFlagsDoNot) {
    Boot();
    KPIManager::SetRunningPlatformForTests(Platform::android);
    KPIManager& m = StartManager({{&MakeRecorder("A"), {Platform::android}}});
    m.SetFlag("Kept", true);
    m.SetFlag("RunOnly", false);
    EXPECT_TRUE(m.HasFlag("Kept", true));
    EXPECT_TRUE(m.HasFlag("RunOnly", false));
    // A persistent flag is stored under its name with `UniqueKey-` in front; a run-only flag uses
    // the same form of key in `nonPersistentFlags`.
    EXPECT_TRUE(Save::HasKey("UniqueKey-Kept"));
    // Flags made ahead are the same flags under the same keys; setting one twice, or again after
    // the store lost it, keeps it set.
    PreparedFlag kept = m.PrepareFlag("PreparedKept", true);
    PreparedFlag runOnly = m.PrepareFlag("PreparedRunOnly", false);
    // Preparing a flag only readies it; neither kind counts as set until `SetFlag`.
    EXPECT_FALSE(m.HasFlag(kept));
    EXPECT_FALSE(m.HasFlag(runOnly));
    m.SetFlag(kept);
    m.SetFlag(runOnly);
    EXPECT_TRUE(m.HasFlag(kept) && m.HasFlag("PreparedKept", true));
    EXPECT_TRUE(m.HasFlag(runOnly) && m.HasFlag("PreparedRunOnly", false));
    EXPECT_EQ(Save::GetInt("UniqueKey-PreparedKept"), 1);
    // Setting it a second time must leave the stored number at 1 and not count up to 2.
    m.SetFlag(runOnly);
    EXPECT_EQ(m.nonPersistentFlags.at("UniqueKey-PreparedRunOnly"), 1);
    // Removed behind the manager's back: the prepared flag has to ask the store and not remember
    // its earlier answer, and the next `SetFlag` has to write the key again.
    Save::DeleteKey("UniqueKey-PreparedKept");
    EXPECT_FALSE(m.HasFlag(kept));
    m.SetFlag(kept);
    EXPECT_TRUE(Save::HasKey("UniqueKey-PreparedKept"));
    Quit();
    Boot();
    KPIManager::SetRunningPlatformForTests(Platform::android);
    // `m` belongs to the run that has ended, so the flags are asked of a new manager. What it
    // still finds can only have come through the store.
    KPIManager& again = StartManager({{&MakeRecorder("A"), {Platform::android}}});
    EXPECT_TRUE(again.HasFlag("Kept", true));
    EXPECT_FALSE(again.HasFlag("RunOnly", false));
    EXPECT_TRUE(again.HasFlag("PreparedKept", true));
    EXPECT_FALSE(again.HasFlag("PreparedRunOnly", false));
}

TEST_F(KPITest, ThePublisherBackEndSendsOneJoinedNameAndRefusesAdEvents) {
    Boot();
    eng::analytics::MemorySink sink;
    eng::analytics::add_sink(sink);
    eng::analytics::initialise();
    KPIManager::SetRunningPlatformForTests(Platform::android);
    auto& plindo = run->db.create<PlindoKPI>("plindo", "PlindoKPI");
    KPIManager& m = StartManager({{&plindo, {Platform::android}}});
    m.TrackDesignEvent(std::vector<std::string>{"A", "B", "C"}, 4);
    m.TrackProgressionEvent("2", ProgressionStatus::Start);
    EXPECT_THROW(m.TrackAdEvent(AdType::Interstitial, AdAction::Show, "sdk", "p"), std::logic_error);
    // The initialisation, the design event and the progression event make three; the refused ad
    // event adds none.
    ASSERT_EQ(sink.events().size(), 3u);
    EXPECT_EQ(sink.events()[0].name, "Quorvane_Initialized");
    EXPECT_EQ(sink.events()[1].name, "A : B : C");
    // `std::get` throws if the variant holds another type, so this also checks that the value is
    // sent as a double and, below, the progression status as a 64-bit integer.
    EXPECT_EQ(std::get<double>(*sink.events()[1].param("value")), 4.0);
    EXPECT_EQ(sink.events()[2].name, "2");
    EXPECT_EQ(std::get<std::int64_t>(*sink.events()[2].param("progression")), 1);
    eng::analytics::remove_sink(sink);
}

TEST_F(KPITest, LaunchesSessionsAndDaysAreCountedPerInstallAndPerDay) {
    // Plays one whole session on the given day and returns just its launch events, in order. The
    // day is set before the manager starts, since the launch is counted during the start.
    auto launch = [&](eng::LocalDate day) {
        Boot();
        eng::set_today(day);
        calls.clear();
        KPIManager::SetRunningPlatformForTests(Platform::android);
        StartManager({{&MakeRecorder("A"), {Platform::android}}}, &MakeSubscriber());
        std::vector<std::string> launches;
        // The search text fits both `FirstTimeGameLaunched` and `GameLaunched`, and drops lines
        // such as `A init`.
        for (const auto& c : calls)
            if (c.find("Launched") != std::string::npos) launches.push_back(c);
        Quit();
        return launches;
    };
    EXPECT_EQ(launch({2026, 3, 1}),
              (std::vector<std::string>{"A design FirstTimeGameLaunched 0", "A design GameLaunched 0"}));
    EXPECT_EQ(launch({2026, 3, 1}), (std::vector<std::string>{"A design GameLaunched 0"}));
    // Boots only to read the store. No manager is started, so this adds no session to the two
    // already counted.
    Boot();
    EXPECT_EQ(Save::GetInt("PlayedSessions"), 2);
    EXPECT_EQ(Save::GetInt("PlayedSessionsThisDay"), 2);
    EXPECT_EQ(Save::GetInt("PlayedDays"), 1);
    EXPECT_EQ(Save::GetString("FirstDatePlayed"), "20260301");
    launch({2026, 3, 2});
    Boot();
    // The new day starts its own session count again at 1 and raises the days from 1 to 2. The
    // last date moves on while the first stays.
    EXPECT_EQ(Save::GetInt("PlayedSessionsThisDay"), 1);
    EXPECT_EQ(Save::GetInt("PlayedDays"), 2);
    EXPECT_EQ(Save::GetString("LastDatePlayed"), "20260302");
    EXPECT_EQ(Save::GetString("FirstDatePlayed"), "20260301");
}

TEST_F(KPITest, TransactionsBecomeSourceOrSinkEventsAndTilesOfAThirdTypeCountNothing) {
    Boot();
    KPIManager::SetRunningPlatformForTests(Platform::android);
    auto& sub = MakeSubscriber();
    auto& other = run->db.create<Tarnwick::ForgewellFramework::TileBoughtType>("other", "Other");
    KPIManager& m = StartManager({{&MakeRecorder("A"), {Platform::android}}}, &sub);
    // The types are read from the subscriber the manager really uses; the cast is needed because
    // `fieldType` and `customerType` are members of the derived class.
    auto* live = dynamic_cast<Tarnwick::Woldkeep::WoldkeepKPISubscriber*>(m.Subscriber.get());
    ASSERT_NE(live, nullptr);
    // Drops the initialisation and launch lines, so that the lists below hold only what the raised
    // events cause.
    calls.clear();
    // The sign chooses the flow: 0 sends nothing, -30 becomes flow 2 with the value 30, and 12
    // becomes flow 1. The reason, such as `Tile`, fills both the item type and the id.
    Tarnwick::Woldkeep::TransactionsManager::OnAnyTransactionEnded.raise(0, "Coins", "Tile");
    Tarnwick::Woldkeep::TransactionsManager::OnAnyTransactionEnded.raise(-30, "Coins", "Tile");
    Tarnwick::Woldkeep::TransactionsManager::OnAnyTransactionEnded.raise(12, "Coins", "Sale");
    EXPECT_EQ(calls, (std::vector<std::string>{"A resource 2 Coins 30 Tile Tile",
                                               "A resource 1 Coins 12 Sale Sale"}));

    calls.clear();
    auto& o = run->h.world().create_object("Tile");
    auto& tile = o.add_component<Tarnwick::ForgewellFramework::Tile>();
    tile.boughtType = &other;
    Tarnwick::ForgewellFramework::TileBuyer::OnAnyTileBought.raise(&tile);
    EXPECT_TRUE(calls.empty());
    tile.boughtType = live->fieldType;
    Tarnwick::ForgewellFramework::TileBuyer::OnAnyTileBought.raise(&tile);
    tile.boughtType = live->customerType;
    Tarnwick::ForgewellFramework::TileBuyer::OnAnyTileBought.raise(&tile);
    ASSERT_EQ(calls.size(), 2u);
    // Only the start is compared, as the value after it is not fixed here. The space after `:1`
    // keeps `:10` from passing as well.
    EXPECT_EQ(calls[0].rfind("A design TotalFieldTiles:1 ", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("A design TotalCustomerTiles:1 ", 0), 0u) << calls[1];
    // The running total is saved too, and the tile of the third type has not raised it.
    EXPECT_EQ(Save::GetInt("totalFieldTiles"), 1);
}

}  // namespace
