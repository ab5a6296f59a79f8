#include "resources/stack.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/ui/text_label.h"
#include "foundation/object_pool_old.h"
#include "resources/holder_resources_to_text.h"
#include "resources/resource_holder.h"
#include "resources/resource_holder_visual.h"
#include "resources/resource_trader.h"
#include "resources/trade_tick_info.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourceHolderVisual;
using Tarnwick::ForgewellFramework::ResourcePack;
using Tarnwick::ForgewellFramework::ResourceTrader;
using Tarnwick::ForgewellFramework::TradeTickInfo;
using Tarnwick::Utils::Stack;
using Tarnwick::Woldkeep::HolderResourcesToText;

struct StackTest : ::testing::Test {
    eng::testing::Harness h{0.05};

    Stack& MakeStack(glm::ivec3 limits, glm::vec3 spacing, Stack::FillDirection dir) {
        eng::SceneObject& o = h.world().create_object("Stack");
        auto& s = o.add_component<Stack>();
        s.limits = limits;
        s.objDistance = spacing;
        s.fillDirection = dir;
        return s;
    }
    eng::SceneObject& Obj(const std::string& name) { return h.world().create_object(name); }
};

TEST_F(StackTest, SlotsAlternateAroundTheCentreAndFillRowsThenLayers) {
    struct Case {
        glm::ivec3 limits;
        Stack::FillDirection dir;
        std::vector<glm::vec3> slots;  // spacing (1, 0.3, 1)
    };
    const std::vector<Case> cases = {
        {{3, 1, 1}, Stack::FillDirection::XZY,
         {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0.3f, 0}, {1, 0.3f, 0}, {-1, 0.3f, 0}}},
        {{2, 1, 1}, Stack::FillDirection::XZY, {{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0.3f, 0}}},
        {{4, 1, 1}, Stack::FillDirection::XZY, {{-0.5f, 0, 0}, {0.5f, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}}},
        // Rows along x, then along z, then up.
        {{1, 2, 2}, Stack::FillDirection::XZY, {{0, 0, 0}, {0, 0, 1}, {0, 0.3f, 0}, {0, 0.3f, 1}}},
        // Rows along x, then up, then along z.
        {{1, 2, 2}, Stack::FillDirection::XYZ, {{0, 0, 0}, {0, 0.3f, 0}, {0, 0, 1}, {0, 0.3f, 1}}},
    };
    for (const Case& c : cases) {
        Stack& s = MakeStack(c.limits, {1, 0.3f, 1}, c.dir);
        for (std::size_t n = 0; n < c.slots.size(); ++n) {
            const glm::vec3 p = s.GetPositionByIndex(static_cast<int>(n));
            EXPECT_NEAR(p.x, c.slots[n].x, 1e-5f) << "limits x " << c.limits.x << " slot " << n;
            EXPECT_NEAR(p.y, c.slots[n].y, 1e-5f) << "limits x " << c.limits.x << " slot " << n;
            EXPECT_NEAR(p.z, c.slots[n].z, 1e-5f) << "limits x " << c.limits.x << " slot " << n;
        }
    }
}

TEST_F(StackTest, MixedDirectionSwitchesOnTheStacksCountNotTheSlot) {
    Stack& s = MakeStack({2, 2, 1}, {1, 1, 1}, Stack::FillDirection::XYZ_XZY);
    // XYZ while fewer than 4 are held: slot 2 is one up.
    EXPECT_EQ(s.GetPositionByIndex(2), glm::vec3(-0.5f, 1, 0));
    for (int i = 0; i < 4; ++i) s.Add(Obj("o" + std::to_string(i)), true);
    // XZY from 4 on: slot 2 is one layer up as well, but slot 5 is now in layer 2 (x limit 2, z limit 1).
    EXPECT_EQ(s.GetPositionByIndex(5), glm::vec3(0.5f, 2, 0));
    EXPECT_EQ(s.GetPositionByIndex(2), glm::vec3(-0.5f, 1, 0));
    // Under XYZ slot 5 would be in sheet z = 1.
    Stack& xyz = MakeStack({2, 2, 1}, {1, 1, 1}, Stack::FillDirection::XYZ);
    EXPECT_EQ(xyz.GetPositionByIndex(5), glm::vec3(0.5f, 0, 1));
}

TEST_F(StackTest, AddSnapsToTheNextSlotUnderTheRootAndRemoveByNameClosesTheGap) {
    Stack& s = MakeStack({3, 1, 1}, {1, 0.3f, 1}, Stack::FillDirection::XZY);
    s.transform().set_position({10, 0, 0});
    eng::SceneObject& rootObj = Obj("Root");
    rootObj.transform().set_parent(&s.transform(), false);
    rootObj.transform().set_local_position({0, 1, 0});
    s.root = &rootObj;
    eng::SceneObject& black = Obj("BlackPrefab");
    eng::SceneObject& white1 = Obj("WhitePrefab");
    eng::SceneObject& white2 = Obj("WhitePrefab");
    for (eng::SceneObject* o : {&black, &white1, &white2}) s.Add(*o, true);
    EXPECT_EQ(white1.transform().parent(), &rootObj.transform());
    EXPECT_EQ(white1.transform().position(), glm::vec3(11, 1, 0));
    EXPECT_EQ(s.NextPosition(), glm::vec3(10, 1.3f, 0));

    EXPECT_EQ(s.Remove("WhitePrefab", true), &white1);
    EXPECT_EQ(white1.transform().parent(), nullptr);
    EXPECT_EQ(white1.transform().position(), glm::vec3(11, 1, 0));  // world position kept
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Get(1), &white2);
    EXPECT_EQ(white2.transform().local_position(), glm::vec3(1, 0, 0));  // moved down into slot 1
    EXPECT_EQ(s.NextLocalPosition(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(s.Remove("PurplePrefab", true), nullptr);
}

TEST_F(StackTest, BadIndicesAndLimitsAreReportedNotFollowed) {
    Stack& s = MakeStack({0, 1, 1}, {1, 1, 1}, Stack::FillDirection::XZY);
    EXPECT_EQ(s.GetPositionByIndex(3), glm::vec3(0));
    EXPECT_TRUE(h.log().contains("limits must be at least 1"));
    EXPECT_EQ(s.RemoveAt(0, true), nullptr);
    EXPECT_TRUE(h.log().contains("no object at index 0 (it holds 0)"));
}

TEST_F(StackTest, ClearUnparentsEveryObjectAndClearAndDestroyDestroysThem) {
    Stack& s = MakeStack({2, 1, 1}, {1, 1, 1}, Stack::FillDirection::XZY);
    eng::SceneObject& a = Obj("a");
    eng::SceneObject& b = Obj("b");
    s.Add(a, true);
    s.Add(b, true);
    s.Clear(true);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(s.NextLocalPosition(), glm::vec3(-0.5f, 0, 0));
    s.Add(a, true);
    s.Add(b, true);
    eng::Ref<eng::SceneObject> ra(&a);
    eng::Ref<eng::SceneObject> rb(&b);
    b.transform().set_parent(nullptr, true);  // gone back to its pool meanwhile: no longer the stack's
    h.world().destroy(s.scene_object());  // destruction clears and destroys what is still the stack's
    h.step(1);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rb);
}

// Holder visuals: a pool of one template per kind, two holders with stacks.
struct HolderVisualTest : ::testing::Test {
    eng::testing::Harness h{0.05};
    eng::AssetDatabase db{h.world()};
    ResourceHolder* herder = nullptr;
    ResourceHolder* pile = nullptr;
    Stack* herderStack = nullptr;
    Stack* pileStack = nullptr;
    ResourceHolderVisual* herderVisual = nullptr;
    Currency* white = nullptr;
    Currency* black = nullptr;

    static std::string Holder(const std::string& id, const std::string& name, float x) {
        return R"({"id": ")" + id + R"(", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 0], "components": [
              {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {"maxCapacity": {"content": [
                 {"resource": {"$asset": "white"}, "quantity": 10}, {"resource": {"$asset": "black"}, "quantity": 10}]}}},
              {"type": "Tarnwick.Utils.Stack", "fields": {"objDistance": [1, 0.5, 1], "limits": [3, 1, 1]}},
              {"type": "Tarnwick.ForgewellFramework.ResourceHolderVisual", "fields": {
                 "stack": {"$ref": ")" + id + R"(", "component": "Tarnwick.Utils.Stack"}}}]})";
    }

    void SetUp() override {
        db.load_texts({
            {"white.json", R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})"},
            {"black.json", R"({"id": "black", "type": "Tarnwick.Bank.Currency", "name": "Black"})"},
            {"wool.json", R"({"id": "wool", "template": {"name": "Wool", "components": []}})"},
            {"s.json", R"({"scene": "S", "objects": [{"name": "ObjectPool", "components": [
               {"type": "Tarnwick.Woldkeep.ObjectPool_Old", "fields": {"objects": [
                 {"id": "WhitePrefab", "go": {"$asset": "wool"}, "qty": 4},
                 {"id": "BlackPrefab", "go": {"$asset": "wool"}, "qty": 4}]}}]},)" +
                           Holder("herder", "Herder", 0) + "," + Holder("pile", "Pile", 20) + "]}"},
        });
        db.build_scene("S");
        herder = h.world().find_by_name("Herder")->get_component<ResourceHolder>();
        pile = h.world().find_by_name("Pile")->get_component<ResourceHolder>();
        herderStack = herder->scene_object().get_component<Stack>();
        pileStack = pile->scene_object().get_component<Stack>();
        herderVisual = herder->scene_object().get_component<ResourceHolderVisual>();
        white = db.get<Currency>("white");
        black = db.get<Currency>("black");
        ASSERT_TRUE(herder && pile && herderStack && pileStack && herderVisual && white && black);
        h.step(1);
    }
    std::vector<std::string> Names(const Stack& s) {
        std::vector<std::string> out;
        for (const auto& o : s.Objs()) out.push_back(o ? o->name() : "(gone)");
        return out;
    }
};

TEST_F(HolderVisualTest, VisualAdditionsAndRemovalsAddAndRemoveObjectsOfTheKind) {
    herder->AddResource(black, true);
    ResourcePack two = ResourcePack::Of(white, 2);
    herder->AddResources(two, true);
    EXPECT_EQ(Names(*herderStack), (std::vector<std::string>{"BlackPrefab", "WhitePrefab", "WhitePrefab"}));
    eng::SceneObject* second = herderStack->Get(2);
    herder->AddResource(white, false);  // no visual: nothing shown
    EXPECT_EQ(herderStack->Count(), 3);

    herder->RemoveResource(white, true);
    EXPECT_EQ(Names(*herderStack), (std::vector<std::string>{"BlackPrefab", "WhitePrefab"}));
    EXPECT_EQ(herderStack->Get(1), second);
    EXPECT_EQ(second->transform().local_position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(herderVisual->currentResources.GetResourceCount(white), 1);
    EXPECT_EQ(herderVisual->currentResources.GetResourceCount(black), 1);
}

TEST_F(HolderVisualTest, ATradedUnitFliesToTheReceiversNextSlotOverOneInterval) {
    herder->AddResources(ResourcePack::Of(white, 2), true);
    eng::SceneObject* lowest = herderStack->Get(0);
    // The receiver hears the tick first and waits for the giver's visual to supply the object.
    ResourceHolderVisual* pileVisual = pile->scene_object().get_component<ResourceHolderVisual>();
    ResourceTrader::OnTick.remove(pileVisual, &ResourceHolderVisual::HandleTradeTick);
    ResourceTrader::OnTick.remove(herderVisual, &ResourceHolderVisual::HandleTradeTick);
    ResourceTrader::OnTick.add(pileVisual, &ResourceHolderVisual::HandleTradeTick);
    ResourceTrader::OnTick.add(herderVisual, &ResourceHolderVisual::HandleTradeTick);
    {
        TradeTickInfo tick(herder, pile, white);
        ResourceTrader::OnTick.raise(&tick);
    }
    ASSERT_EQ(pileStack->Count(), 1);
    EXPECT_EQ(pileStack->Get(0), lowest);
    EXPECT_EQ(herderStack->Count(), 1);
    EXPECT_EQ(herderStack->Get(0)->transform().local_position(), glm::vec3(0));  // re-organized
    EXPECT_EQ(herderVisual->currentResources.GetResourceCount(white), 1);
    EXPECT_EQ(pileVisual->currentResources.GetResourceCount(white), 1);

    const glm::vec3 slot = pile->transform().position() + glm::vec3(0);
    h.run_seconds(0.4);
    EXPECT_GT(glm::distance(lowest->transform().position(), slot), 1.0f);  // still in flight
    h.run_seconds(0.5);
    EXPECT_LT(glm::distance(lowest->transform().position(), slot), 1e-4f);
    EXPECT_EQ(lowest->transform().local_position(), glm::vec3(0));

    // A giver with an empty stack takes a fresh object from the pool.
    ResourceTrader::OnTick.remove(pileVisual, &ResourceHolderVisual::HandleTradeTick);
    herderStack->Clear(false);
    TradeTickInfo tick(herder, pile, black);
    ResourceTrader::OnTick.raise(&tick);
    ASSERT_TRUE(tick.resourceObj);
    EXPECT_EQ(tick.resourceObj->name(), "BlackPrefab");
}

TEST_F(HolderVisualTest, TextShowsTheRoomLeftAndHidesItsObjectAtZero) {
    eng::SceneObject& labelObj = h.world().create_object("Label");
    auto& label = labelObj.add_component<eng::ui::TextLabel>();
    eng::SceneObject& visual = h.world().create_object("Visual");
    eng::SceneObject& o = h.world().create_object("Text");
    o.set_active(false);
    auto& text = o.add_component<HolderResourcesToText>();
    text.currency = white;
    text.holder = herder;
    text.resourcesText = &label;
    text.visualObject = &visual;
    text.prefix = "x";
    text.sufix = " left";
    text.showHowMuchToFillUp = true;
    text.deactivateOnZero = true;
    o.set_active(true);
    herder->AddResources(ResourcePack::Of(white, 4), false);
    EXPECT_EQ(label.text, "x6 left");
    herder->AddResources(ResourcePack::Of(white, 6), false);
    EXPECT_EQ(label.text, "x0 left");
    EXPECT_FALSE(visual.active_self());
    herder->RemoveResource(white, false);
    EXPECT_TRUE(visual.active_self());
}

}  // namespace
