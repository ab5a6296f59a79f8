// The arc payment visual that takes its flying coins from the game's own pool.
#include "economy/arc_visual_transaction_old_pooling.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "foundation/object_pool_old.h"

namespace {

using Tarnwick::Woldkeep::ArcVisualTransactionOldPooling;
using Tarnwick::Woldkeep::ObjectPool_Old;

// The arc and the pool are linked only by text: the pool's entry id, PayCoin, has to equal the
// name of the template that the arc uses as its visual object.
TEST(ArcVisualTransactionOldPoolingTest,
     CoinsComeFromTheGamePoolNamedLikeTheTemplateAndGoBackWhenDeactivated) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    db.load_texts({
        {"coin.json", R"({"id": "coin", "template": {"name": "PayCoin", "children": [{"name": "Look"}]}})"},
        {"arc.json",
         R"({"id": "arc", "type": "Tarnwick.Woldkeep.ArcVisualTransactionOldPooling", "name": "Arc",
           "fields": {"visualObject": {"$asset": "coin"}, "visualObjectQuantity": 2, "transactionDuration": 0.2,
                      "useObjectPooling": true, "objectMovementDuration": 0.2,
                      "curveMovement": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}})"},
        {"s.json", R"({"scene": "S", "objects": [{"name": "Pools", "components": [
           {"type": "Tarnwick.Woldkeep.ObjectPool_Old",
            "fields": {"objects": [{"id": "PayCoin", "go": {"$asset": "coin"}, "qty": 2}]}}]}]})"},
    });
    // The scene must be built before a coin is asked for, since this creates the pool component
    // behind ObjectPool_Old::instance and its two copies.
    db.build_scene("S");
    // The test works on a clone, so the positions set below do not end up in the loaded asset.
    auto* arc = &db.clone_as(*db.get<ArcVisualTransactionOldPooling>("arc"));
    eng::SceneObject& from = h.world().create_object("From");
    from.transform().set_position({2, 0, 1});
    // One object serves as both ends because only the starting place matters here; it lies away
    // from zero, so a coin that was not moved would be noticed.
    arc->SetPositions(&from, std::nullopt, &from, std::nullopt);
    eng::SceneObject* coin = arc->GetObjectInPool();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "PayCoin");
    EXPECT_EQ(coin->transform().position(), glm::vec3(2, 0, 1)) << "at the origin";
    EXPECT_EQ(ObjectPool_Old::instance->pool["PayCoin"].size(), 1u) << "one of the two copies is out";
    // Nothing is handed back explicitly: switching the coin off is what returns it to the pool.
    coin->set_active(false);
    EXPECT_EQ(ObjectPool_Old::instance->pool["PayCoin"].size(), 2u) << "deactivated, it is back";
}

}  // namespace
