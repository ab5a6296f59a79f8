#pragma once
// A small farm for the buying tests: coins, a pad (or tile pad) with a price label, and the herder,
// booted through the save loader so that a test can restart the game on the same save folder.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "economy/buyable.h"
#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/nrbf/nrbf.h"
#include "engine/physics/collider.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text_label.h"
#include "persistence/save_fixture.h"
#include "resources/trigger_event_sender.h"

namespace buy_test {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::Buyable;
using Tarnwick::ForgewellFramework::TriggerEventSender;

/// A pad object: trigger, sender, label and a buyable component of `type` with `fields`.
inline std::string Pad(const std::string& id, float x, const std::string& type, const std::string& fields) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [
      {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 1}},
      {"type": "Tarnwick.ForgewellFramework.TriggerEventSender"},
      {"type": "Engine.UI.TextLabel"},
      {"type": ")" + type + R"(", "fields": {
         "currency": {"$asset": "coins"}, "visualTransaction": {"$asset": "visual"},
         "trigger": {"$ref": ")" + id + R"(", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"},
         "priceUI": {"$ref": ")" + id + R"(", "component": "Engine.UI.TextLabel"})" + fields + "}}]}";
}

/// Coins flying as hopping arcs: `quantity` ticks over `duration`, each landing after `flight`.
inline std::string ArcVisual(int quantity, float duration, float flight) {
    return R"({"id": "visual", "type": "Tarnwick.Bank.Effects.TransactionArcMovement", "name": "CoinArc",
      "fields": {"visualObject": {"$asset": "coin"}, "visualObjectQuantity": )" + std::to_string(quantity) +
           R"(, "transactionDuration": )" + std::to_string(duration) + R"(, "objectMovementDuration": )" +
           std::to_string(flight) + R"(, "curveMovement": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}})";
}

/// Ticks applied as they are spawned.
inline std::string BurstVisual(int quantity, float duration) {
    return R"({"id": "visual", "type": "Tarnwick.Bank.Effects.TransactionParticleEmitter", "name": "CoinBurst",
      "fields": {"visualObject": {"$asset": "coin"}, "visualObjectQuantity": )" + std::to_string(quantity) +
           R"(, "transactionDuration": )" + std::to_string(duration) + "}}";
}

class BuyTest : public save_test::SaveTest {
protected:
    void TearDown() override {
        SaveTest::TearDown();
        eng::prefs::wait_until_written();
    }

    /// Boots a run and builds the farm of `objects` (pads, tiles) with `coins` to start with.
    void Start(int coins, const std::string& visual, const std::string& objects, std::vector<std::pair<std::string, std::string>> extra = {}) {
        Boot();
        std::vector<std::pair<std::string, std::string>> texts = {
            {"coins.json", R"({"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins",
               "fields": {"initialValue": )" + std::to_string(coins) + "}}"},
            {"coin.json", R"({"id": "coin", "template": {"name": "Coin", "children": [{"name": "Hop"}]}})"},
            {"visual.json", visual},
            {"farm.json", R"({"scene": "Farm", "objects": [)" + objects + R"(,
               {"id": "herder", "name": "Herder", "tag": "Player", "position": [50, 0, 0],
                "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}]}]})"}};
        for (auto& t : extra) texts.push_back(std::move(t));
        run->db.load_texts(texts);
        run->db.build_scene("Farm");
        coinsAsset = run->db.get<Currency>("coins");
        run->h.step();
    }

    template <class T = Buyable>
    T* PadOf(const char* name) {
        return run->h.world().find_by_name(name)->get_component<T>();
    }
    eng::Collider& Herder() { return *run->h.world().find_by_name("Herder")->get_component<eng::Collider>(); }
    void Enter(Buyable* pad) { pad->trigger->on_trigger_enter(Herder()); }
    void Exit(Buyable* pad) { pad->trigger->on_trigger_exit(Herder()); }
    int Coins() const { return coinsAsset->CurrentValue(); }
    static std::string Label(Buyable* pad) { return pad->priceUI->text; }

    /// Rewrites the save file with some values changed, as a hand edit or an older build could
    /// leave it (without the checksum a damaged file would have).
    void RewriteSave(const std::vector<std::pair<std::string, std::string>>& changes) {
        auto decoded = eng::nrbf::decode_string_pairs(eng::files::read_all_bytes(SavePath()));
        ASSERT_TRUE(decoded.ok());
        std::erase_if(decoded.pairs, [](const auto& p) {
            return p.first == Tarnwick::SaveSystem::JsonBinarySaveSystem::ChecksumKey;
        });
        for (const auto& [key, value] : changes) {
            auto at = std::find_if(decoded.pairs.begin(), decoded.pairs.end(), [&](const auto& p) { return p.first == key; });
            ASSERT_NE(at, decoded.pairs.end()) << key;
            at->second = value;
        }
        eng::files::write_all_bytes(SavePath(), eng::nrbf::encode_string_pairs(decoded.pairs));
    }

    Currency* coinsAsset = nullptr;
};

}  // namespace buy_test
