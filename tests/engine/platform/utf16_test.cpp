#include "engine/platform/utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, CodeUnitsOfValidText) {
    EXPECT_EQ(eng::text::to_utf16("Root/a1"), u"Root/a1");
    EXPECT_EQ(eng::text::to_utf16("\xC3\xA9\xE2\x82\xAC"), u"\u00E9\u20AC");
    EXPECT_EQ(eng::text::to_utf16("\xF0\x9F\x98\x80"), std::u16string({0xD83D, 0xDE00}));  // a surrogate pair
    EXPECT_EQ(eng::text::to_utf16(""), u"");
}

TEST(Utf16, EachBadByteBecomesOneReplacementCharacter) {
    struct Case {
        const char* utf8;
        std::u16string units;
    };
    const Case cases[] = {
        {"a\xFF" "b", u"a\uFFFD" "b"},              // never valid
        {"\xE2\x82", u"\uFFFD\uFFFD"},              // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\x80x", u"\uFFFDx"},                      // a lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(eng::text::to_utf16(c.utf8), c.units);
}

}  // namespace
