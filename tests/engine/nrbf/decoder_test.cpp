/*
 * Feeds byte streams to decode_string_pairs and checks either the table it returns or the error it
 * reports. Valid input comes from the encoder, from a fixture laid out differently, and from
 * records appended by hand with stream_builder. Most failure cases go through two helpers:
 * after_root writes the head up to the Pairs value, and with_tail adds a one-element array behind
 * it, so a case spells out just its own tail. As those heads have a fixed length, the expected
 * error offsets are plain sums, and a change to the builder's records or to library_name shifts
 * them.
 */
#include "engine/nrbf/decoder.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/nrbf/encoder.h"
#include "tests/engine/nrbf/foreign_stream.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

using eng::nrbf::decode_string_pairs;
using eng::nrbf::encode_string_pairs;
using eng::nrbf::string_pairs;
using nrbf_test::library_name;
using nrbf_test::stream_builder;

string_pairs many_pairs(int n) {
    string_pairs pairs;
    for (int i = 0; i < n; ++i)
        pairs.emplace_back("Tile_" + std::to_string(i) + ".5state", i % 4 ? "1" : "0.75");
    // With n = 2000 this key already exists from i = 7, where its value is "1". The list thus
    // holds 2001 entries, and a decoder that collected them in a map would lose one of the two.
    pairs.emplace_back("Tile_7.5state", "repeated keys stay");
    return pairs;
}

TEST(Decoder, RoundTrip_ReturnsThePairsInOrder) {
    // The length cases straddle the points where the length prefix grows: 127 fits in one byte and
    // 128 needs two, 16383 fits in two and 16384 needs three.
    const std::pair<const char*, string_pairs> cases[] = {
        {"empty", {}},
        {"one", {{"CoolInt", "42"}}},
        {"many with a repeated key", many_pairs(2000)},
        {"empty strings", {{"", ""}, {"k", ""}, {"", "v"}}},
        {"unicode", {{"Grüße", "日本語"}, {"emoji 😀", "\u00e9\u0301"}, {"nul\0inside", "x"}}},
        {"lengths around the 7-bit steps",
         {{std::string(127, 'a'), std::string(128, 'b')},
          {std::string(16383, 'c'), std::string(16384, 'd')},
          {std::string(300000, 'e'), "z"}}},
    };
    for (const auto& [name, pairs] : cases) {
        const auto result = decode_string_pairs(encode_string_pairs(pairs));
        // The streamed message is evaluated only when the assertion fails, so error is not
        // dereferenced after a successful decode.
        ASSERT_TRUE(result.ok()) << name << ": " << result.error->to_string();
        // Holds for the empty table too, because the encoder writes an array of length 0 for it
        // and not a null.
        EXPECT_TRUE(result.has_pairs_array) << name;
        EXPECT_EQ(result.pairs, pairs) << name;
    }
}

TEST(Decoder, ForeignWriterLayout_ResolvesReferencesNullsAndSharedMetadata) {
    // Elements 0 and 3 both refer to pair 10, which is defined later and takes its key from string
    // 30, the last record before the end. References can therefore be resolved only once the later
    // records are known. Pair 10 has a null Value, which is expected back as an empty string, and
    // the shared pair appears twice in the result.
    const auto result = decode_string_pairs(nrbf_test::foreign_stream().bytes());
    ASSERT_TRUE(result.ok()) << result.error->to_string();
    EXPECT_EQ(result.pairs, nrbf_test::foreign_pairs());
}

TEST(Decoder, NullPairs_ReadsAsEmptyTableWithoutArray) {
    stream_builder s;
    // The null stands where the reference to the array would be. has_pairs_array is what tells
    // this stream apart from one with an array of length 0, since both give an empty table.
    s.header(1).library(2, library_name).root_class(1, 2).null().end();
    const auto result = decode_string_pairs(s.bytes());
    ASSERT_TRUE(result.ok()) << result.error->to_string();
    EXPECT_FALSE(result.has_pairs_array);
    EXPECT_TRUE(result.pairs.empty());
}

TEST(Decoder, OtherLibraryVersion_IsAccepted) {
    stream_builder s;
    // Differs from library_name only in the Version part, so the decoder must not compare the
    // whole library name.
    s.header(1).library(2, "Tarnwick.Utils, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null");
    s.root_class(1, 2).ref(3).pair_array(3, 1, 2).ref(4).pair_class(4, 2).string(5, "k").string(6, "v").end();
    const auto result = decode_string_pairs(s.bytes());
    ASSERT_TRUE(result.ok()) << result.error->to_string();
    EXPECT_EQ(result.pairs, (string_pairs{{"k", "v"}}));
}

TEST(Decoder, InvalidUtf8InAString_ReadsAsReplacementCharacter) {
    stream_builder s;
    s.header(1).library(2, library_name).root_class(1, 2).ref(3).pair_array(3, 1, 2).ref(4).pair_class(4, 2);
    // The literal is split before b because a hex escape takes in all hex digits that follow it,
    // so \xAFb would be read as a single escape.
    s.string(5,
             "a\xC0\xAF"
             "b")
        .string(6, "\xED\xA0\x80")
        .end();  // overlong '/', a UTF-16 surrogate
    const auto result = decode_string_pairs(s.bytes());
    ASSERT_TRUE(result.ok()) << result.error->to_string();
    // One replacement character stands for each bad byte here: C0 AF gives two and ED A0 80 gives
    // three, while the valid letters around them stay.
    EXPECT_EQ(result.pairs, (string_pairs{{"a\uFFFD\uFFFD"
                                           "b",
                                           "\uFFFD\uFFFD\uFFFD"}}));
}

// A stream whose header, library and root (Pairs → 3) are standard, followed by `rest`.
std::vector<std::uint8_t> after_root(const std::function<void(stream_builder&)>& rest) {
    stream_builder s;
    s.header(1).library(2, library_name).root_class(1, 2);
    // What rest appends must begin with the value of Pairs, as the root class record has just
    // declared that member and its value comes next.
    rest(s);
    return s.bytes();
}

// The same with a one-element pair array 3, followed by `tail` from the array's first element on.
std::vector<std::uint8_t> with_tail(const std::function<void(stream_builder&)>& tail) {
    return after_root([&](stream_builder& s) {
        // Reference 3 is the Pairs value, and the array record that defines object 3 follows at
        // once. The array promises one element, which the tail has to supply.
        s.ref(3).pair_array(3, 1, 2);
        tail(s);
    });
}

// One malformed stream with the error expected for it. The offset must match exactly, while
// message is only a part of the full text, so wording around it may change.
struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t offset;
    const char* message;
};

// Offsets in the standard head: the root record starts at 92, its Pairs value at 184, the array at
// 189 and its first element at 239. In a pair class record at P, the member count is at P + 36,
// the library id at P + 52 and the first value at P + 56.
TEST(Decoder, BadStream_ReportsWhatIsWrongAndWhere) {
    // An empty tail leaves just the head, so its size is the position of the first element: 17
    // bytes of header, 75 of library, 92 of root class, 5 of reference and 50 of array make 239.
    // The assertion stops the test here if the head changes, before each offset below fails on its
    // own.
    const std::size_t element_at = with_tail([](stream_builder&) {}).size();
    ASSERT_EQ(element_at, 239u);
    // A reference takes 5 bytes, one for the type and four for the id, so a pair record written
    // after ref(4) starts at 244.
    const auto pair_at = element_at + 5;
    // An expected offset names the item at fault, not the place where reading stopped. A bad
    // reference is reported where the reference stands, a wrong class or member list at the start
    // of the pair record, and a bad length at its first prefix byte, which is pair_at + 56 + 5 for
    // the key.
    const BadCase cases[] = {
        {"empty input", {}, 0, "unexpected end of data in the header record"},
        {"no header", stream_builder().end().bytes(), 0, "starts with record type 11"},
        {"wrong version", stream_builder().u8(0).i32(1).i32(-1).i32(2).i32(0).end().bytes(), 9,
         "version 2.0"},
        {"unknown record type", with_tail([](auto& s) { s.u8(42); }), element_at, "unknown record type 42"},
        {"method call record", with_tail([](auto& s) { s.u8(21); }), element_at,
         "MethodCall records are not supported"},
        {"truncated", with_tail([](auto& s) { s.ref(4).pair_class(4, 2).u8(6).i32(5); }), pair_at + 61,
         "unexpected end of data in the length of a string"},
        {"string length past the data",
         with_tail([](auto& s) { s.ref(4).pair_class(4, 2).u8(6).i32(5).u8(0x10).text("abc"); }),
         pair_at + 61, "length of a string is 16 bytes but only 4 bytes follow"},
        {"2 GB string length in a small stream", with_tail([](auto& s) {
             // Four groups of seven set bits and a last group of 7 give 2^31 - 1, the largest
             // length allowed. The prefix itself is therefore valid, and the error must come from
             // comparing it with the 0 bytes left.
             s.ref(4).pair_class(4, 2).u8(6).i32(5).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07);
         }),
         pair_at + 61, "is 2147483647 bytes but only 0 bytes follow"},
        {"length over 31 bits", with_tail([](auto& s) {
             // The last group is 0x0F instead of 0x07, which also sets bit 31, so the prefix is
             // refused before any comparison with the remaining data.
             s.ref(4).pair_class(4, 2).u8(6).i32(5).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F);
         }),
         pair_at + 61, "does not fit in 31 bits"},
        {"member count past the data", with_tail([](auto& s) {
             // Written field by field because pair_class fixes the member count at 2.
             s.ref(4).u8(5).i32(4).text("Tarnwick.Utils.StrKeyValuePair").i32(0x7FFFFFFF);
         }),
         pair_at + 36, "a member count is 2147483647, more than"},
        {"wrong element class", with_tail([](auto& s) {
             // The rest of the stream is complete and well formed, so the class name is the only
             // thing left to object to.
             s.ref(4).pair_class(4, 2, "Other.Pair").string(5, "k").string(6, "v").end();
         }),
         pair_at, "Pairs[0] has class 'Other.Pair', expected 'Tarnwick.Utils.StrKeyValuePair'"},
        {"reference to a missing object", with_tail([](auto& s) { s.ref(99).end(); }), element_at,
         "Pairs[0] refers to object id 99, which is not defined"},
        {"reference to a non-positive id", with_tail([](auto& s) { s.ref(-4).end(); }), element_at,
         "not positive"},
        {"element refers back to the array", with_tail([](auto& s) { s.ref(3).end(); }), element_at,
         "reference cycle: Pairs[0] refers back to object 3"},
        {"key refers back to its pair",
         with_tail([](auto& s) { s.ref(4).pair_class(4, 2).ref(4).string(6, "v").end(); }), pair_at + 56,
         "reference cycle: Pairs[0].Key refers back to object 4"},
        {"null key", with_tail([](auto& s) { s.ref(4).pair_class(4, 2).null().string(6, "v").end(); }),
         pair_at + 56, "Pairs[0].Key is null"},
        {"null element", with_tail([](auto& s) { s.null().end(); }), element_at, "Pairs[0] is null"},
        {"2^31 - 1 elements, all null",
         after_root([](auto& s) { s.ref(3).pair_array(3, 0x7FFFFFFF, 2).u8(14).i32(0x7FFFFFFF).end(); }), 239,
         "Pairs[0] is null"},
        {"null run longer than the array", with_tail([](auto& s) { s.u8(13).u8(2).end(); }), element_at,
         "a run of 2 nulls where 1 array elements are left"},
        {"key refers to the root",
         with_tail([](auto& s) { s.ref(4).pair_class(4, 2).ref(1).string(6, "v").end(); }), pair_at + 56,
         "reference cycle: Pairs[0].Key refers back to object 1"},
        {"key is a primitive array", with_tail([](auto& s) {
             // An empty array record, object 5, stands inline where the key string belongs, so the
             // key is a known object of the wrong kind and not a missing one.
             s.ref(4).pair_class(4, 2).u8(15).i32(5).i32(0).u8(8).string(6, "v").end();
         }),
         pair_at + 56, "Pairs[0].Key refers to object 5, an array of primitives, expected a string"},
        {"element is a string", with_tail([](auto& s) { s.string(4, "k").end(); }), element_at,
         "Pairs[0] is object 4, a string, expected class 'Tarnwick.Utils.StrKeyValuePair'"},
        {"pair without a Value member", with_tail([](auto& s) {
             // Spelled out by hand because pair_class declares both members. This record declares
             // Key alone and supplies its one value.
             s.ref(4)
                 .u8(5)
                 .i32(4)
                 .text("Tarnwick.Utils.StrKeyValuePair")
                 .i32(1)
                 .text("Key")
                 .u8(1)
                 .i32(2)
                 .string(5, "k")
                 .end();
         }),
         pair_at, "has the members (Key), expected (Key, Value)"},
        {"duplicate object id",
         with_tail([](auto& s) { s.ref(4).pair_class(4, 2).string(5, "k").string(5, "v").end(); }),
         pair_at + 63, "object id 5 is defined twice (first at byte 300)"},
        {"metadata id never defined", with_tail([](auto& s) { s.ref(4).pair_with_id(4, 77).end(); }),
         pair_at + 5, "uses metadata id 77, which no earlier class record defines"},
        {"undefined library",
         with_tail([](auto& s) { s.ref(4).pair_class(4, 9).string(5, "k").string(6, "v").end(); }),
         pair_at + 52, "library id 9 is not defined"},
        {"bytes after the end",
         with_tail([](auto& s) { s.ref(4).pair_class(4, 2).string(5, "k").string(6, "v").end().u8(0); }),
         pair_at + 71, "1 bytes follow the end record"},
        {"missing root",
         stream_builder().header(7).library(2, library_name).root_class(1, 2).null().end().bytes(), 0,
         "the root object id 7 is not defined"},
        {"root of the wrong class",
         stream_builder().header(1).library(2, library_name).root_class(1, 2, "X.Dict").null().end().bytes(),
         92, "the root object has class 'X.Dict'"},
        {"Pairs is a two-dimensional array", after_root([](auto& s) {
             // The single null after the element type fills the 1 × 1 array, so the record is
             // complete and only its rank is wrong.
             s.u8(7).i32(3).u8(2).i32(2).i32(1).i32(1);  // BinaryArray 3, rectangular, rank 2, 1 × 1
             s.u8(4).text("Tarnwick.Utils.StrKeyValuePair").i32(2).null().end();
         }),
         184, "the Pairs array has rank 2, expected 1"},  // written inline as the Pairs value
        {"Pairs is a string", after_root([](auto& s) { s.string(3, "no").end(); }), 184,
         "Pairs refers to object 3, a string, expected an array"},
    };
    for (const BadCase& c : cases) {
        const auto result = decode_string_pairs(c.bytes);
        ASSERT_FALSE(result.ok()) << c.name;
        // A failed decode must not hand back the pairs it had read before the error.
        EXPECT_TRUE(result.pairs.empty()) << c.name;
        EXPECT_NE(result.error->message.find(c.message), std::string::npos)
            << c.name << ": got \"" << result.error->message << "\"";
        EXPECT_EQ(result.error->offset, c.offset) << c.name << ": " << result.error->message;
    }
}

TEST(Decoder, DeepInlineNesting_IsRefusedWithoutRecursingFurther) {
    // Each element is an inline one-element object array holding the next one.
    stream_builder s;
    s.header(1).library(2, library_name).root_class(1, 2).ref(3).pair_array(3, 1, 2);
    // Each round adds a 9-byte record whose only element is the array of the next round, and no
    // end record follows. The decoder has to give up on the depth before it runs out of data,
    // since one recursive call per level could exhaust the stack.
    for (int i = 0; i < 100000; ++i)
        s.u8(16).i32(100 + i).i32(1);
    const auto result = decode_string_pairs(s.bytes());
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error->message.find("nested more than 64 deep"), std::string::npos)
        << result.error->message;
}

TEST(Decoder, SharedStringExpansion_IsBoundedByTheStreamSize) {
    // A single long string referenced by many pairs would expand a small stream into a huge table.
    const int pairs = 4000;
    stream_builder s;
    s.header(1).library(2, library_name).root_class(1, 2).ref(3).pair_array(3, pairs, 2);
    for (int i = 0; i < pairs; ++i)
        s.ref(4);
    // Key and Value both lead to the same 1000-byte string, so 4000 references to this pair stand
    // for 8,000,000 bytes of text. The stream itself has 21,308 bytes, and 16 times that is
    // 340,928, so the table is far over the limit.
    s.pair_class(4, 2).string(5, std::string(1000, 'x')).ref(5).end();
    const auto result = decode_string_pairs(s.bytes());
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error->message.find("more than 16 times the stream's size"), std::string::npos)
        << result.error->message;
}

}  // namespace
