/*
 * Supplies JSON text for NPC tests: one function returns the assets, and the others return scene
 * objects to be pasted into an object list. Assets and objects are tied together only by id
 * strings, so a renamed id must be changed everywhere it is referred to. The object helpers return
 * text without surrounding brackets or a trailing comma, and the caller joins the pieces with
 * commas. Text passed in is inserted as it stands, so it must already be valid JSON at that place.
 */
#pragma once
// A farm for NPC tests on top of the character farm: flat walkable ground, the game manager (trader
// registry), coins, the customer spawner's upgrades, the NPC brains and templates of a customer
// and a helper that walk on the navigation mesh.
#include <string>
#include <utility>
#include <vector>

#include "characters/character_scene.h"

namespace test_support {

// Each pair is a file name and its text. The list is returned by value, so a test may append
// assets of its own before building. The ids white, speed and capacity are used here but not
// defined, so the list has to be loaded together with the character farm's assets. An upgrade and
// its attribute name each other: the upgrade lists the attribute, and the attribute points back to
// the upgrade.
inline std::vector<std::pair<std::string, std::string>> NpcAssets() {
    // The position in staticAttributeValues is the level: for frequency, level 0 gives 5 and level
    // 1 gives 2. The order's pack is empty, and its size comes from the MinMax value, whose first
    // two numbers are both 3, leaving no room for chance. Customers and helpers share the
    // frequency upgrade for their intervals and the speed upgrade for their walking, so a test
    // that raises one of these changes both kinds. The helper limit has a single value, 1, so one
    // helper at most is wanted at level 0.
    return {
        {"coins.json", R"({"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins"})"},
        {"config.json", R"({"id": "config", "type": "Tarnwick.ForgewellFramework.GeneralConfig", "name": "GameConfig",
           "fields": {"ResourceTradingInterval": 0.25}})"},
        // Customers every 5 s, then every 2 s; at most 2 alive; they pay 7, then 12 coins.
        {"frequency.json", R"({"id": "frequency", "type": "Tarnwick.Upgrades.Upgrade", "name": "CustomerFrequency",
           "fields": {"attributes": [{"$asset": "frequency-value"}]}})"},
        {"frequency-value.json", R"({"id": "frequency-value", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Value",
           "fields": {"upgrade": {"$asset": "frequency"}, "hasStaticValues": true, "staticAttributeValues": [5, 2]}})"},
        {"most.json", R"({"id": "most", "type": "Tarnwick.Upgrades.Upgrade", "name": "MostCustomers",
           "fields": {"attributes": [{"$asset": "most-value"}]}})"},
        {"most-value.json", R"({"id": "most-value", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Value",
           "fields": {"upgrade": {"$asset": "most"}, "hasStaticValues": true, "staticAttributeValues": [2, 3]}})"},
        {"price.json", R"({"id": "price", "type": "Tarnwick.Upgrades.Upgrade", "name": "SalesPrice",
           "fields": {"attributes": [{"$asset": "price-value"}]}})"},
        {"price-value.json", R"({"id": "price-value", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Value",
           "fields": {"upgrade": {"$asset": "price"}, "hasStaticValues": true, "staticAttributeValues": [7, 12]}})"},
        // A customer wants exactly 3 units.
        {"order.json", R"({"id": "order", "type": "Tarnwick.Upgrades.Upgrade", "name": "Order",
           "fields": {"attributes": [{"$asset": "order-pack"}, {"$asset": "order-minmax"}]}})"},
        {"order-pack.json", R"({"id": "order-pack", "type": "Tarnwick.Upgrades.ResourcePackAttribute",
           "name": "Capacity", "fields": {"upgrade": {"$asset": "order"}, "hasStaticValues": true,
           "staticAttributeValues": [{"content": []}]}})"},
        {"order-minmax.json", R"({"id": "order-minmax", "type": "Tarnwick.Upgrades.Vector3Attribute",
           "name": "MinMax", "fields": {"upgrade": {"$asset": "order"}, "hasStaticValues": true,
           "staticAttributeValues": [[3, 3, 0]]}})"},
        {"follower.json", R"({"id": "follower", "type": "Tarnwick.ForgewellFramework.TargetFollowerBrain",
           "name": "ManualTargetFollowerBrain", "fields": {"angularSpeed": 720}})"},
        {"cargo.json", R"({"id": "cargo", "type": "Tarnwick.ForgewellFramework.CargoMoverBrain",
           "name": "CargoMoverBrain", "fields": {"waitingTimeToGoDeliver": 3, "waitingTimeToGoCollect": 6}})"},
        {"customer.json", R"({"id": "customer", "template": {"name": "Customer", "components": [
           {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}},
           {"type": "Engine.Nav.PathAgent"},
           {"type": "Tarnwick.ForgewellFramework.TargetHolder"},
           {"type": "Tarnwick.ForgewellFramework.ResourceHolder",
            "fields": {"wantedResourcesToReceive": [{"$asset": "white"}]}},
           {"type": "Tarnwick.ForgewellFramework.CharacterControl"}]}})"},
        {"customer-variation.json", R"({"id": "customer-variation",
           "type": "Tarnwick.ForgewellFramework.ConsumerVariation", "name": "ConsumerVariation",
           "fields": {"characterTemplate": {"$asset": "customer"}, "brain": {"$asset": "follower"},
           "capacityUpgrade": {"upgrade": {"$asset": "order"}},
           "movementSpeedUpgrade": {"upgrade": {"$asset": "speed"}}}})"},
        {"customers.json", R"({"id": "customers", "type": "Tarnwick.ForgewellFramework.ConsumerSpawnerVariation",
           "name": "ConsumerSpawnerVariation", "fields": {"consumerDesiredRes": [{"$asset": "white"}],
           "consumerVariation": {"$asset": "customer-variation"},
           "consumerIntervalUpgrade": {"upgrade": {"$asset": "frequency"}},
           "maxConsumers": {"upgrade": {"$asset": "most"}},
           "rewardUpgrade": {"upgrade": {"$asset": "price"}}}})"},
        // Helpers carry 5 white (the character farm's capacity at level 0).
        {"helper.json", R"({"id": "helper", "template": {"name": "Helper", "components": [
           {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}},
           {"type": "Engine.Nav.PathAgent"},
           {"type": "Tarnwick.ForgewellFramework.TargetHolder"},
           {"type": "Tarnwick.ForgewellFramework.ResourceHolder"},
           {"type": "Tarnwick.ForgewellFramework.CharacterControl"}]}})"},
        {"cargo-variation.json", R"({"id": "cargo-variation", "type": "Tarnwick.ForgewellFramework.HelperVariation",
           "name": "HelperVariation", "fields": {"characterTemplate": {"$asset": "helper"}, "brain": {"$asset": "cargo"},
           "capacityUpgrade": {"upgrade": {"$asset": "capacity"}},
           "movementSpeedUpgrade": {"upgrade": {"$asset": "speed"}}}})"},
        {"one.json", R"({"id": "one", "type": "Tarnwick.Upgrades.Upgrade", "name": "OneHelper",
           "fields": {"attributes": [{"$asset": "one-value"}]}})"},
        {"one-value.json", R"({"id": "one-value", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Value",
           "fields": {"upgrade": {"$asset": "one"}, "hasStaticValues": true, "staticAttributeValues": [1]}})"},
        {"helpers.json", R"({"id": "helpers", "type": "Tarnwick.ForgewellFramework.HelperSpawnerVariation",
           "name": "HelperSpawnerVariation", "fields": {"ConsumerResToCollect": [{"$asset": "white"}],
           "ConsumerResToDeliver": [{"$asset": "white"}], "HelperVariation": {"$asset": "cargo-variation"},
           "HelperIntervalUpgrade": {"upgrade": {"$asset": "frequency"}},
           "MaxConsumers": {"upgrade": {"$asset": "one"}}}})"},
    };
}

/// Walkable ground 60 × 60 around the origin and the game manager.
inline std::string NpcGround() {
    // The box is 1 high with its centre at y = -0.5, so its top lies at y = 0, the height at which
    // the tests place their points. It reaches 30 units from the origin along x and z; targets
    // have to stay inside that. The manager refers to the asset config, so this text needs the
    // assets from NpcAssets to be loaded as well.
    return R"({"name": "Ground", "components": [{"type": "Engine.Nav.NavSurface",
                 "fields": {"center": [0, -0.5, 0], "size": [60, 1, 60]}}]},
              {"name": "Manager", "components": [{"type": "Tarnwick.ForgewellFramework.GameManager",
                 "fields": {"generalConfig": {"$asset": "config"}}}]})";
}

/// A point to walk to.
inline std::string NpcPoint(const char* id, const char* position) {
    // The id serves as the name too, so one string works both for references in the scene text and
    // for finding the object by name in a test. The position is the text of a JSON array, such as
    // [2, 0, 0], and is not put in quotes. The component list is empty because a target only needs
    // a place.
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "position": )" + position +
           R"(, "components": []})";
}

/// A trading point: a trigger sphere of radius 1.5, a holder with `holderFields`, and its trader.
inline std::string NpcTrader(const char* id, const char* position, const std::string& holderFields) {
    // The id is copied into a string because it is joined to raw literals below, and two character
    // pointers cannot be added.
    const std::string i(id);
    // The references stay inside the object and form a chain: the trader listens to the trigger
    // sender, and the sender watches the sphere collider. The id is therefore repeated in each of
    // them and must be unique in the scene. The holder's fields are pasted between braces, so pass
    // members separated by commas and without braces of their own. A trader at x = 11 reaches from
    // x = 9.5 to x = 12.5 along that axis.
    return R"({"id": ")" + i + R"(", "name": ")" + i + R"(", "position": )" + position + R"(, "components": [
        {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 1.5}},
        {"type": "Tarnwick.ForgewellFramework.TriggerEventSender",
         "fields": {"myCollider": {"$ref": ")" + i + R"(", "component": "SphereCollider"}}},
        {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {)" + holderFields + R"(}},
        {"type": "Tarnwick.ForgewellFramework.ResourceTrader",
         "fields": {"trigger": {"$ref": ")" + i + R"(", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"}}}]})";
}

/// A pack text of one kind.
inline std::string NpcPack(const char* kind, int n) {
    // For white and 10 this gives {"content": [{"resource": {"$asset": "white"}, "quantity":
    // 10}]}, a complete value that can follow a field name such as maxCapacity or
    // currentResources. The number is written as given, without a range check, and the kind must
    // be the id of a loaded resource.
    return std::string(R"({"content": [{"resource": {"$asset": ")") + kind + R"("}, "quantity": )" +
           std::to_string(n) + "}]}";
}

}  // namespace test_support
