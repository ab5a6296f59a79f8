/*
 * Checks calls written in data files: a Bell's events name a target object, a method and perhaps
 * an argument, and invoking the event runs that method on a Door. Door logs what it receives, so
 * order and arguments can be read from one list. The tests cover fixed arguments, arguments passed
 * on from the event, copies of templates, and malformed calls refused while loading.
 */
#include "engine/data/bound_event_codec.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/testing/harness.h"

namespace evtest {

class Door : public eng::Component {
public:
    std::vector<std::string> calls;
    void Open() { calls.push_back("open"); }
    // The cast to int keeps the text short: 3.0f is logged as "lift 3", not "lift 3.000000".
    void Lift(float h) { calls.push_back("lift " + std::to_string(int(h))); }
    void Say(std::string s) { calls.push_back("say " + s); }
};

class Bell : public eng::Component {
public:
    // This event carries no argument, so any value a method needs must be written in the file;
    // rung_with supplies a float of its own.
    eng::BoundEvent<> rung;
    eng::BoundEvent<float> rung_with;
};

}  // namespace evtest

// Door has no authored fields, but it still needs its type name for scene files to create it.
WK_COMPONENT(evtest::Door, "EvTest.Door") {}
WK_EXPOSE(evtest::Door, Open);
WK_EXPOSE(evtest::Door, Lift);
WK_EXPOSE(evtest::Door, Say);
WK_COMPONENT(evtest::Bell, "EvTest.Bell") {
    f.field("rung", &evtest::Bell::rung);
    f.field("rungWith", &evtest::Bell::rung_with);
}

namespace {

// The text is pasted in unquoted as the value of "rung", so it must be valid JSON by itself. The
// bell is the second object, which is why the expected error paths start with $.objects[1].
std::string scene(const std::string& calls) {
    return R"({"scene": "S", "objects": [{"id": "door", "name": "Door", "components": [{"type": "EvTest.Door"}]},
      {"id": "bell", "name": "Bell", "components": [{"type": "EvTest.Bell", "fields": {"rung": )" + calls + "}}]}]}";
}

struct Events : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
};

TEST_F(Events, AuthoredCallsRunInOrderWithTheirArguments) {
    // The target may name the component, as the second call does, or just the object, in which
    // case a component with that method is found.
    db.load_texts({{"s.json", scene(R"([{"target": {"$ref": "door"}, "method": "Open"},
        {"target": {"$ref": "door", "component": "EvTest.Door"}, "method": "Lift", "argument": 3},
        {"target": {"$ref": "door"}, "method": "Say", "argument": "hi"}])")}});
    db.build_scene("S");
    auto* door = h.world().find_by_name("Door")->get_component<evtest::Door>();
    auto* bell = h.world().find_by_name("Bell")->get_component<evtest::Bell>();
    bell->rung.invoke();
    EXPECT_EQ(door->calls, (std::vector<std::string>{"open", "lift 3", "say hi"}));
}

TEST_F(Events, DynamicCallsGetTheEventsArgumentAndCopiesCallIntoTheCopy) {
    db.load_texts({{"t.json", R"({"id": "pair", "template": {"id": "root", "name": "Pair", "components": [
        {"type": "EvTest.Door"},
        {"type": "EvTest.Bell", "fields": {"rungWith": [{"target": {"$ref": "root"}, "method": "Lift", "dynamic": true}]}}]}})"}});
    eng::SceneObject& copy = eng::instantiate(*db.find_template("pair"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The call is marked dynamic, so Lift receives the 7 given here.
    copy.get_component<evtest::Bell>()->rung_with.invoke(7.0f);
    EXPECT_EQ(copy.get_component<evtest::Door>()->calls, std::vector<std::string>{"lift 7"});
    // The target was the template's own root; had the copy kept that link, the template's door
    // would have logged the call.
    EXPECT_TRUE(db.find_template("pair")->get_component<evtest::Door>()->calls.empty());
}

TEST_F(Events, BrokenCallsAreRefusedWithTheirPath) {
    // An unknown method is reported at the call's target, since it is the target's components that
    // lack it, while a misspelt member is reported at the call itself.
    const struct {
        const char* calls;
        const char* path;
        const char* problem;
    } cases[] = {
        {R"({"target": {"$ref": "door"}})", "$.objects[1].components[0].fields.rung", "expected a list of calls"},
        {R"([{"target": {"$ref": "door"}, "method": "Close"}])", "$.objects[1].components[0].fields.rung[0].target",
         "no component of 'Door' has an operation 'Close'"},
        {R"([{"target": {"$ref": "nowhere"}, "method": "Open"}])", "$.objects[1].components[0].fields.rung[0].target",
         "no object with id 'nowhere'"},
        {R"([{"method": "Open"}])", "$.objects[1].components[0].fields.rung[0].target", "missing the call's target"},
        {R"([{"target": {"$ref": "door"}, "method": "Open", "argument": [1]}])",
         "$.objects[1].components[0].fields.rung[0].argument", "boolean, a number or a string"},
        {R"([{"target": {"$ref": "door"}, "metod": "Open"}])", "$.objects[1].components[0].fields.rung[0]",
         "unknown member 'metod'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        try {
            // The scene is never built here: broken calls have to be caught at load.
            db.load_texts({{"s.json", scene(c.calls)}});
            ADD_FAILURE() << "accepted";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
    }
}

}  // namespace
