// Damaged streams must give an error or a valid table, never a crash or an out-of-bounds read
// (this file is meant to run under the address and undefined-behaviour sanitizers too).
#include <gtest/gtest.h>

#include <random>

#include "engine/nrbf/decoder.h"
#include "engine/nrbf/encoder.h"
#include "tests/engine/nrbf/foreign_stream.h"

namespace {

using eng::nrbf::decode_result;
using eng::nrbf::decode_string_pairs;

std::vector<std::uint8_t> sample_stream() {
    return eng::nrbf::encode_string_pairs(
        {{"Tile_12.5state", "1"}, {"ratio", "0.75"}, {"", ""}, {"Grüße", std::string(200, 'x')}});
}

// A heap copy of exactly the bytes given, so the sanitizer sees any read past their end.
decode_result decode_exact(const std::vector<std::uint8_t>& bytes) {
    const auto copy = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return decode_string_pairs(std::span<const std::uint8_t>(copy.get(), bytes.size()));
}

void expect_error_or_table(const decode_result& r, std::size_t input_size, const std::string& what) {
    if (r.ok()) {
        EXPECT_LE(r.pairs.size(), input_size) << what;
    } else {
        EXPECT_FALSE(r.error->message.empty()) << what;
        ASSERT_TRUE(r.error->offset.has_value()) << what;
        EXPECT_LE(*r.error->offset, input_size) << what;
        EXPECT_TRUE(r.pairs.empty()) << what;
    }
}

TEST(DecoderCorruption, EveryTruncation_IsAnError) {
    for (const auto& stream : {sample_stream(), nrbf_test::foreign_stream().bytes()}) {
        for (std::size_t n = 0; n < stream.size(); ++n) {
            const std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + std::ptrdiff_t(n));
            const auto r = decode_exact(cut);
            ASSERT_FALSE(r.ok()) << "prefix of " << n << " bytes";
            EXPECT_LE(*r.error->offset, n);
        }
    }
}

TEST(DecoderCorruption, RandomByteChanges_GiveAnErrorOrAValidTable) {
    std::mt19937 rng(20240611);  // raw engine output only: the same sequence on every library
    int refused = 0;
    int runs = 0;
    for (const auto& stream : {sample_stream(), nrbf_test::foreign_stream().bytes()}) {
        for (int i = 0; i < 3000; ++i, ++runs) {
            auto bytes = stream;
            const int changes = 1 + static_cast<int>(rng() % 4);
            for (int c = 0; c < changes; ++c) {
                const std::size_t at = rng() % bytes.size();
                // Half the changes flip one bit, the others write an arbitrary byte.
                bytes[at] = (rng() & 1) ? std::uint8_t(bytes[at] ^ (1u << (rng() % 8))) : std::uint8_t(rng());
            }
            const auto r = decode_exact(bytes);
            refused += r.ok() ? 0 : 1;
            expect_error_or_table(r, bytes.size(), "run " + std::to_string(runs));
        }
    }
    // Most damage lands in lengths, ids and names, which a strict reader refuses.
    EXPECT_GT(refused, runs / 2);
}

}  // namespace
