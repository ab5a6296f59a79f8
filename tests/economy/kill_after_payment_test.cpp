// Killing the game right after a coin payment. A child process (this test binary, running only the
// host below) pays coins into an upgrade pad and a tile pad and kills itself with SIGKILL at its
// Nth payment: either inside the payment, before the frame ends, or right after the frame that
// showed it. The farm restarted from what reached the disk must hold coins and progress that add
// up to what the child showed: nothing paid is lost and nothing is bought twice. Killed after a
// frame, the restart shows exactly that frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "economy/buy_fixture.h"
#include "economy/buyable_upgrade.h"
#include "economy/tile.h"
#include "economy/tile_buyer.h"
#include "upgrades/upgrade.h"

namespace {

namespace fs = std::filesystem;
using buy_test::Pad;
using Tarnwick::ForgewellFramework::BuyableUpgrade;
using Tarnwick::ForgewellFramework::Tile;
using Tarnwick::ForgewellFramework::TileBuyer;
using Tarnwick::ForgewellFramework::TileState;

constexpr int StartCoins = 100;
constexpr int LevelPrices[] = {0, 10, 25};  // level 1 for 10, level 2 for 25
constexpr int TilePrice = 20;

std::vector<std::pair<std::string, std::string>> SpeedUpgrade() {
    return {{"speed.json", R"({"id": "speed", "type": "Tarnwick.Upgrades.Upgrade", "name": "Speed",
               "fields": {"hasMaxLevel": true, "maxLevel": 3, "attributes": [{"$asset": "price"}], "costAttribute": 0,
                          "currency": {"$asset": "coins"}}})"},
            {"price.json", R"({"id": "price", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Cost",
               "fields": {"upgrade": {"$asset": "speed"}, "hasStaticValues": true, "staticAttributeValues": [0, 10, 25]}})"}};
}

std::string Farm() {
    return Pad("Pad", 0, "Tarnwick.ForgewellFramework.BuyableUpgrade",
               R"(, "upgrade": {"upgrade": {"$asset": "speed"}})") +
           R"(, {"id": "T1", "name": "T1", "position": [0, 0, 20], "children": [{"id": "T1b", "name": "Built"},
               {"id": "T1a", "name": "Available"}, {"id": "T1u", "name": "Unavailable"}],
             "components": [{"type": "Tarnwick.ForgewellFramework.Tile", "fields": {
               "built": {"$ref": "T1b"}, "available": {"$ref": "T1a"}, "unavailable": {"$ref": "T1u"},
               "configuredState": "Available"}}]}, )" +
           Pad("TilePad", 10, "Tarnwick.ForgewellFramework.TileBuyer",
               R"(, "defaultCost": )" + std::to_string(TilePrice) + R"(, "tile": {"$ref": "T1"})");
}

/// What the farm shows: the balance and where each purchase stands.
struct Shown {
    int coins = 0, level = 0, padCost = 0, tileState = 0, tileCost = 0;

    /// Coins paid into the pads so far.
    int Spent() const {
        int spent = 0;
        for (int l = 1; l <= level; ++l)
            spent += LevelPrices[l];
        if (level < 2) spent += LevelPrices[level + 1] - padCost;
        spent += tileState == static_cast<int>(TileState::Built) ? TilePrice : TilePrice - tileCost;
        return spent;
    }
    std::string Line() const {
        std::ostringstream s;
        s << coins << ' ' << level << ' ' << padCost << ' ' << tileState << ' ' << tileCost;
        return s.str();
    }
    static Shown Parse(const std::string& line) {
        Shown v;
        std::istringstream s(line);
        s >> v.coins >> v.level >> v.padCost >> v.tileState >> v.tileCost;
        return v;
    }
    bool operator==(const Shown&) const = default;
};

struct KillAfterPayment : buy_test::BuyTest {
    void StartFarm() { Start(StartCoins, buy_test::BurstVisual(4, 0.4f), Farm(), SpeedUpgrade()); }
    /// A component of the object named `name`, shown or hidden.
    template <class T>
    T* Find(const char* name) {
        for (eng::SceneObject* o : run->h.world().objects())
            if (o && o->name() == name) return o->get_component<T>();
        return nullptr;
    }
    Shown Now() {
        auto* pad = Find<BuyableUpgrade>("Pad");
        auto* tilePad = Find<TileBuyer>("TilePad");
        auto* tile = Find<Tile>("T1");
        return {Coins(), run->db.get<Tarnwick::Upgrades::Upgrade>("speed")->Level(),
                pad->scene_object().active_self() ? pad->CurrentCost() : 0,
                static_cast<int>(tile->CurrentState()), tilePad->CurrentCost()};
    }
};

// The child: pays for both pads and kills itself at payment number WK_KILL_AT.
TEST_F(KillAfterPayment, Host) {
    const char* at = std::getenv("WK_KILL_AT");
    const char* out = std::getenv("WK_KILL_OUT");
    if (at == nullptr || out == nullptr) GTEST_SKIP() << "runs only as the child of the kill tests";
    const int killAt = std::atoi(at);
    const bool during = std::getenv("WK_KILL_DURING") != nullptr;
    std::ofstream shown(out);
    shown << folder.path() << '\n' << std::flush;
    StartFarm();
    shown << Now().Line() << '\n' << std::flush;

    int payments = 0;
    coinsAsset->OnUpdateCurrency.add([&](int, int) {
        if (during && ++payments == killAt) ::raise(SIGKILL);  // in the middle of the frame
    });
    for (const char* name : {"Pad", "Pad", "TilePad"}) {  // one visit per purchase
        auto* pad = Find<Tarnwick::ForgewellFramework::Buyable>(name);
        if (!pad->scene_object().active_self()) continue;  // nothing left to sell
        Enter(pad);
        for (int frame = 0; frame < 60; ++frame) {
            const int before = Coins();
            run->h.step();
            if (Coins() == before) continue;
            shown << Now().Line() << '\n' << std::flush;
            if (!during && ++payments == killAt) ::raise(SIGKILL);  // right after the frame
        }
        Exit(pad);
    }
    FAIL() << "only " << payments << " payments were made";
}

struct Child {
    std::string folder;
    std::vector<Shown> shown;
};

// Runs the host in a child process and waits for its death by SIGKILL.
Child RunChild(int killAt, bool during, const std::string& outFile) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("WK_KILL_AT", std::to_string(killAt).c_str(), 1);
        ::setenv("WK_KILL_OUT", outFile.c_str(), 1);
        if (during) ::setenv("WK_KILL_DURING", "1", 1);
        const std::string exe = fs::read_symlink("/proc/self/exe").string();
        ::execl(exe.c_str(), exe.c_str(), "--gtest_filter=KillAfterPayment.Host",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended with status " << status;
    Child c;
    std::ifstream in(outFile);
    std::getline(in, c.folder);
    for (std::string line; std::getline(in, line);)
        c.shown.push_back(Shown::Parse(line));
    return c;
}

TEST_F(KillAfterPayment, ARestartAfterAKillKeepsCoinsAndWhatTheyBoughtTogether) {
    // Payments 1-3 buy level 1, 4-6 level 2, 7-9 the tile: kills inside a purchase, at its last
    // tick (the purchase itself) and on the first tick of the next one.
    for (const bool during : {false, true}) {
        for (const int killAt : {1, 2, 3, 4, 6, 7, 9}) {
            SCOPED_TRACE((during ? "killed during payment " : "killed after payment ") +
                         std::to_string(killAt));
            const Child child = RunChild(killAt, during, folder.file("shown.txt"));
            ASSERT_FALSE(child.folder.empty());
            ASSERT_GE(child.shown.size(), 1u);
            // Killed during a payment's frame, the screen still showed the frame before it.
            const Shown last = child.shown.back();
            if (!during) {
                ASSERT_EQ(static_cast<int>(child.shown.size()), killAt + 1);
            }
            EXPECT_EQ(last.coins + last.Spent(), StartCoins);

            // Restart on a copy of what the child left on disk.
            fs::remove(folder.file("SaveGame.json"));
            fs::remove(folder.file("prefs.json"));
            for (const auto& e : fs::directory_iterator(child.folder))
                fs::copy_file(e.path(), folder.file(e.path().filename().string()),
                              fs::copy_options::overwrite_existing);
            fs::remove_all(child.folder);
            StartFarm();
            const Shown now = Now();
            EXPECT_EQ(now.coins + now.Spent(), StartCoins) << "restarted with " << now.Line();
            if (during) {
                // Somewhere between the last frame shown and the payment the kill cut short.
                EXPECT_LE(now.coins, last.coins)
                    << "restarted with " << now.Line() << ", the child showed " << last.Line();
            } else {
                EXPECT_EQ(now, last) << "restarted with " << now.Line() << ", the child showed "
                                     << last.Line();
            }
            Quit();
            eng::prefs::wait_until_written();
        }
    }
}

}  // namespace
