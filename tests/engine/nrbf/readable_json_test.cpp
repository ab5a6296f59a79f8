/*
 * Checks the JSON form of the pair table in both directions. Rendering is compared as exact text,
 * and a round trip shows that reading restores what was written. The remaining tests give the
 * reader handwritten text, to fix which departures from the rendered form it tolerates and how it
 * describes the ones it refuses.
 */
#include "engine/nrbf/readable_json.h"

#include <gtest/gtest.h>

namespace {

using eng::nrbf::from_readable_json;
using eng::nrbf::string_pairs;
using eng::nrbf::to_readable_json;

TEST(ReadableJson, Rendering_IsIndentedWithKeyBeforeValue) {
    EXPECT_EQ(to_readable_json({{"CoolInt", "42"}, {"Zeta", "0.75"}}),
              "{\n"
              "    \"Pairs\": [\n"
              "        {\n"
              "            \"Key\": \"CoolInt\",\n"
              "            \"Value\": \"42\"\n"
              "        },\n"
              "        {\n"
              "            \"Key\": \"Zeta\",\n"
              "            \"Value\": \"0.75\"\n"
              "        }\n"
              "    ]\n"
              "}");
    // An empty table keeps its brackets on one line, and there is no newline after the closing
    // brace in either form.
    EXPECT_EQ(to_readable_json({}), "{\n    \"Pairs\": []\n}");
}

TEST(ReadableJson, RoundTrip_KeepsEscapesUnicodeAndOrder) {
    // The keys are neither sorted nor unique, so sorting or merging them would fail the
    // comparison. The value with control characters is given an explicit length of 2, as the
    // string would otherwise end at its leading NUL.
    const string_pairs pairs{{"b", "2"},
                             {"a", "1"},
                             {"quote \" slash \\ tab \t nl \n", std::string("\0\x1f", 2)},
                             {"Grüße 日本 😀", ""},
                             {"b", "repeated"}};
    const auto result = from_readable_json(to_readable_json(pairs));
    ASSERT_TRUE(result.ok()) << result.error->to_string();
    EXPECT_TRUE(result.has_pairs_array);
    EXPECT_EQ(result.pairs, pairs);
}

TEST(ReadableJson, Read_AcceptsNullValueMissingPairsAndExtraMembers) {
    // A null Value reads as empty text, whereas a missing Value is an error in the cases further
    // down. The unknown members Note and Other are ignored.
    const auto a =
        from_readable_json(R"({"Pairs": [{"Key": "k", "Value": null, "Note": 3}], "Other": true})");
    ASSERT_TRUE(a.ok()) << a.error->to_string();
    EXPECT_EQ(a.pairs, (string_pairs{{"k", ""}}));
    for (const char* text : {"{}", R"({"Pairs": null})"}) {
        const auto b = from_readable_json(text);
        ASSERT_TRUE(b.ok()) << text;
        EXPECT_FALSE(b.has_pairs_array) << text;
        EXPECT_TRUE(b.pairs.empty()) << text;
    }
}

TEST(ReadableJson, BadText_NamesThePathOrOffset) {
    struct Case {
        const char* text;
        const char* message;
    };
    // These texts are all well-formed JSON with the wrong shape. A null Key is refused although a
    // null Value is accepted, and an error in element 1 is reported even though element 0 is good.
    const Case cases[] = {
        {"[1, 2]", "the readable save's root is an array, expected an object"},
        {R"({"Pairs": {}})", "Pairs is an object, expected an array"},
        {R"({"Pairs": [{"Key": "a", "Value": "1"}, 7]})", "Pairs[1] is a number, expected an object"},
        {R"({"Pairs": [{"Key": 5, "Value": "1"}]})", "Pairs[0].Key is a number, expected a string"},
        {R"({"Pairs": [{"Key": null, "Value": "1"}]})", "Pairs[0].Key is null, expected a string"},
        {R"({"Pairs": [{"Value": "1"}]})", "Pairs[0] has no Key"},
        {R"({"Pairs": [{"Key": "a"}]})", "Pairs[0] has no Value"},
        {R"({"Pairs": [{"Key": "a", "Value": 0.75}]})", "Pairs[0].Value is a number, expected a string"},
    };
    for (const Case& c : cases) {
        const auto r = from_readable_json(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error->message.find(c.message), std::string::npos) << c.text << ": " << r.error->message;
        // Once the text has parsed, an error is located by its path and carries no byte offset.
        EXPECT_FALSE(r.error->offset.has_value()) << c.text;
    }
    // 1e999 is valid JSON syntax but exceeds the range of a double, so reading fails on the number
    // itself and not on the rule that Value must be a string.
    const auto huge = from_readable_json(R"({"Pairs": [{"Key": "a", "Value": "1"}, {"Key": "b", "Value": 1e999}]})");
    ASSERT_FALSE(huge.ok());
    EXPECT_NE(huge.error->message.find("$.Pairs[1].Value: number out of range: 1e999"), std::string::npos)
        << huge.error->message;
    const auto syntax = from_readable_json("{\"Pairs\": [,]}");
    ASSERT_FALSE(syntax.ok());
    EXPECT_NE(syntax.error->message.find("not valid JSON"), std::string::npos) << syntax.error->message;
    // Offsets count from 0: the opening bracket is byte 10 and the stray comma byte 11.
    EXPECT_EQ(syntax.error->offset, 11u);
    // Cutting off as many characters as the message has leaves the suffix that to_string adds for
    // an error with an offset.
    EXPECT_EQ(syntax.error->to_string().substr(syntax.error->message.size()), " (at byte 11)");
}

}  // namespace
