/*
 * Compares the output of encode_string_pairs byte for byte with records assembled by
 * stream_builder, so these tests need no decoder. They pin the record order, the numbering of
 * objects, the length prefix and the repair of invalid UTF-8. Any change in layout fails here even
 * if the result would still decode to the same pairs.
 */
#include "engine/nrbf/encoder.h"

#include <gtest/gtest.h>

#include "tests/engine/nrbf/stream_builder.h"

namespace {

using eng::nrbf::encode_string_pairs;
using nrbf_test::library_name;
using nrbf_test::stream_builder;

TEST(Encoder, TwoPairs_WritesTheFixedRecordSequence) {
    stream_builder expected;
    // Ids run on in writing order: pairs follow the array's id 3, and strings follow the last
    // pair, so two pairs take 4 and 5 and their strings 6 to 9. Only the first pair carries the
    // class description; the second points to it through metadata id 4.
    expected.header(1)
        .library(2, library_name)
        .root_class(1, 2)
        .ref(3)
        .pair_array(3, 2, 2)
        .ref(4)
        .ref(5)
        .pair_class(4, 2)
        .string(6, "Tile_1state")
        .string(7, "1")
        .pair_with_id(5, 4)
        .string(8, "ratio")
        .string(9, "0.75")
        .end();
    EXPECT_EQ(encode_string_pairs({{"Tile_1state", "1"}, {"ratio", "0.75"}}), expected.bytes());
}

TEST(Encoder, EmptyTable_WritesAnEmptyArrayAndNoPairs) {
    stream_builder expected;
    expected.header(1).library(2, library_name).root_class(1, 2).ref(3).pair_array(3, 0, 2).end();
    EXPECT_EQ(encode_string_pairs({}), expected.bytes());
}

TEST(Encoder, StringLength_IsWrittenInSevenBitGroups) {
    // With an empty value, the key's length prefix sits 13 + 5 bytes before the end of a one-pair
    // stream with an empty key: [06 id×4 prefix key] [06 id×4 00] [0B].
    const std::size_t prefix_at = encode_string_pairs({{"", ""}}).size() - 13 + 5;
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    // Groups are written lowest first, and the high bit marks that another follows. 16384 is 2^14,
    // so its two low groups are zero and give 80 80, then 01.
    const Case cases[] = {{0, {0x00}},
                          {127, {0x7F}},
                          {128, {0x80, 0x01}},
                          {16383, {0xFF, 0x7F}},
                          {16384, {0x80, 0x80, 0x01}},
                          {2097152, {0x80, 0x80, 0x80, 0x01}}};
    for (const Case& c : cases) {
        const auto bytes = encode_string_pairs({{std::string(c.length, 'k'), ""}});
        // The 7 bytes are the empty value's string record (6) and the end record (1). The
        // assertion also keeps the iterators below within the data.
        ASSERT_EQ(bytes.size(), prefix_at + c.prefix.size() + c.length + 7) << c.length;
        const std::vector<std::uint8_t> prefix(bytes.begin() + std::ptrdiff_t(prefix_at),
                                               bytes.begin() + std::ptrdiff_t(prefix_at + c.prefix.size()));
        EXPECT_EQ(prefix, c.prefix) << c.length;
    }
}

TEST(Encoder, InvalidUtf8_IsWrittenAsReplacementCharacter) {
    stream_builder expected;
    expected.header(1)
        .library(2, library_name)
        .root_class(1, 2)
        .ref(3)
        .pair_array(3, 1, 2)
        .ref(4)
        .pair_class(4, 2);
    // The lone FF becomes one EF BF BD, and the cut-off sequence E2 82 becomes a single one for
    // both its bytes.
    expected
        .string(5,
                "a\xEF\xBF\xBD"
                "b")
        .string(6, "\xEF\xBF\xBD")
        .end();
    EXPECT_EQ(encode_string_pairs({{"a\xFF"
                                    "b",
                                    "\xE2\x82"}}),
              expected.bytes());
}

}  // namespace
