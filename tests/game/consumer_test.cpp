/*
 * Checks that a consumer passes on each addition to its holder through a static event, and keeps
 * quiet on removals and after its own destruction. The scene is loaded from JSON, so the link
 * between the two components is resolved from references rather than set by the test.
 */
#include "game/consumer.h"

#include <gtest/gtest.h>

#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "resources/resource_holder.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::Woldkeep::Consumer;

TEST(ConsumerTest, EveryAdditionToItsHolderIsAnnouncedOnceAndRemovalsAreNot) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    // The holder finds the currency by asset id, and the consumer finds the holder by object id
    // plus component type. "Bare" has a consumer without a holder, which scene building has to
    // tolerate.
    db.load_texts({{"white.json", R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})"},
                   {"s.json", R"({"scene": "S", "objects": [
                      {"id": "c", "name": "Client-01", "components": [
                        {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {"maxCapacity":
                           {"content": [{"resource": {"$asset": "white"}, "quantity": 5}]}}},
                        {"type": "Tarnwick.Woldkeep.Consumer",
                         "fields": {"holder": {"$ref": "c", "component": "Tarnwick.ForgewellFramework.ResourceHolder"}}}]},
                      {"name": "Bare", "components": [{"type": "Tarnwick.Woldkeep.Consumer"}]}]})"}});
    db.build_scene("S");
    int added = 0;
    Consumer::OnAddedResourceToConsumer.add([&] { ++added; });
    auto* holder = h.world().find_by_name("Client-01")->get_component<ResourceHolder>();
    Currency* white = db.get<Currency>("white");
    // The flag differs between the two additions, yet each counts once.
    holder->AddResource(white, false);
    holder->AddResource(white, true);
    EXPECT_EQ(added, 2);
    holder->RemoveResource(white, false);
    EXPECT_EQ(added, 2);

    // Once the consumer is gone its holder announces nothing.
    h.world().destroy(*h.world().find_by_name("Client-01")->get_component<Consumer>());
    // A frame runs after the destruction, before the holder is used again.
    h.step();
    holder->AddResource(white, false);
    EXPECT_EQ(added, 2);
}

}  // namespace
