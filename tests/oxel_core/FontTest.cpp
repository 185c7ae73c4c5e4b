// Font strings and colour names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "oxel_core/Font.h"

namespace {

using oxel::Font;

// Fills every field, so the expected font compares with operator== against a parsed one.
Font MakeFont(const std::string& name, int size, bool b, bool i, bool u, bool s, int32_t color) {
    Font f;
    f.name = name;
    f.size = size;
    f.bold = b;
    f.italic = i;
    f.underline = u;
    f.strikeout = s;
    f.color = color;
    return f;
}

struct FontCase {
    const char* name;
    std::string text;
    Font font;
};

class FontStringTest : public ::testing::TestWithParam<FontCase> {};

// Each case must read to its font and write back to the identical text. The text is name, size,
// four style digits (bold, italic, underline, strikeout in that order) and a colour given as a cl
// name or "$" with eight hex digits.
TEST_P(FontStringTest, ReadsAndWrites) {
    EXPECT_EQ(oxel::StringToFont(GetParam().text), GetParam().font);
    EXPECT_EQ(oxel::FontToString(GetParam().font), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Valid, FontStringTest,
    ::testing::Values(FontCase{"BoldWindowText", "MS Sans Serif,8,1000,clWindowText",
                               MakeFont("MS Sans Serif", 8, true, false, false, false,
                                        oxel::clWindowText)},
                      FontCase{"AllStyles", "Courier New,12,1111,clRed",
                               MakeFont("Courier New", 12, true, true, true, true, oxel::clRed)},
                      FontCase{"ItalicUnnamedColour", "Arial,10,0100,$00A0B0C0",
                               MakeFont("Arial", 10, false, true, false, false, 0xA0B0C0)},
                      FontCase{"UnderlineStrikeout", "Mono,9,0011,clBtnFace",
                               MakeFont("Mono", 9, false, false, true, true, oxel::clBtnFace)},
                      FontCase{"EmptyName", ",8,0000,clBlack",
                               MakeFont("", 8, false, false, false, false, oxel::clBlack)}),
    [](const ::testing::TestParamInfo<FontCase>& row) { return std::string(row.param.name); });

// These spellings read but do not write back as given. $A is size 10, sizes may be negative, 255
// reads as clRed, $80000008 as clWindowText, clLtGray as clSilver, and colour names ignore case. A
// style digit of 2 reads as off.
TEST(FontString, AcceptsOtherSpellingsOfNumbersAndColours) {
    EXPECT_EQ(oxel::StringToFont("Arial,$A,0200,clwindow"),
              MakeFont("Arial", 10, false, false, false, false, oxel::clWindow));
    EXPECT_EQ(oxel::StringToFont("Arial,-11,0000,255"),
              MakeFont("Arial", -11, false, false, false, false, oxel::clRed));
    EXPECT_EQ(oxel::StringToFont("Arial,8,0000,$80000008"),
              MakeFont("Arial", 8, false, false, false, false, oxel::clWindowText));
    EXPECT_EQ(oxel::StringToFont("Arial,8,0000,clLtGray"),
              MakeFont("Arial", 8, false, false, false, false, oxel::clSilver));
}

struct BadCase {
    const char* name;
    std::string text;
};

class BadFontStringTest : public ::testing::TestWithParam<BadCase> {};

// A string that cannot be read gives an empty optional rather than a partial font.
TEST_P(BadFontStringTest, GivesNothing) {
    EXPECT_FALSE(oxel::StringToFont(GetParam().text).has_value());
}

// The style field must have exactly four digits. The size must be a number that fits. The colour
// must be a known name or at most eight hex digits, and may not be empty.
INSTANTIATE_TEST_SUITE_P(
    Invalid, BadFontStringTest,
    ::testing::Values(BadCase{"NoComma", "Arial"}, BadCase{"OneComma", "Arial,8"},
                      BadCase{"FiveStyleDigits", "Arial,8,10000,clRed"},
                      BadCase{"ThreeStyleDigits", "Arial,8,100,clRed"},
                      BadCase{"NoColourComma", "Arial,8,1000"},
                      BadCase{"SizeNotANumber", "Arial,big,1000,clRed"},
                      BadCase{"SizeOutOfRange", "Arial,99999999999,1000,clRed"},
                      BadCase{"UnknownColour", "Arial,8,1000,clRainbow"},
                      BadCase{"ColourTooLong", "Arial,8,1000,$123456789"},
                      BadCase{"EmptyColour", "Arial,8,1000,"}),
    [](const ::testing::TestParamInfo<BadCase>& row) { return std::string(row.param.name); });

// Every listed colour writes as a "cl" name that reads back to the same value. An unnamed colour
// writes as "$" with eight hex digits. clHighlight counts as a system colour and clWhite does not.
TEST(ColorNames, EveryWrittenIdentifierReadsBack) {
    for (int32_t color : {oxel::clBlack,        oxel::clMaroon,  oxel::clGreen,   oxel::clOlive,
                          oxel::clNavy,         oxel::clPurple,  oxel::clTeal,    oxel::clGray,
                          oxel::clSilver,       oxel::clRed,     oxel::clLime,    oxel::clYellow,
                          oxel::clBlue,         oxel::clFuchsia, oxel::clAqua,    oxel::clWhite,
                          oxel::clWindowText,   oxel::clWindow,  oxel::clBtnFace, oxel::clHighlight,
                          oxel::clHighlightText}) {
        const std::string name = oxel::ColorToString(color);
        EXPECT_EQ(name.substr(0, 2), "cl");
        EXPECT_EQ(oxel::StringToColor(name), color) << name;
    }
    EXPECT_EQ(oxel::ColorToString(oxel::clWindowText), "clWindowText");
    EXPECT_EQ(oxel::ColorToString(oxel::clBtnFace), "clBtnFace");
    EXPECT_EQ(oxel::ColorToString(0x0012AB34), "$0012AB34");
    EXPECT_TRUE(oxel::IsSystemColor(oxel::clHighlight));
    EXPECT_FALSE(oxel::IsSystemColor(oxel::clWhite));
}

}  // namespace
