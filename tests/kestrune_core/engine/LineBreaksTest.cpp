// Line-break style detection and conversion.
#include <gtest/gtest.h>

#include <random>

#include "mod_engine/LineBreaks.h"

using kestrune::ConvertLineBreaks;
using kestrune::ConvertLineBreaksInPlace;
using kestrune::DetectLineBreakStyle;

namespace {

struct StyleCase {
    const char* name;
    std::string text;
    bool crlf;
};

class StyleTable : public ::testing::TestWithParam<StyleCase> {};

TEST_P(StyleTable, Detects) {
    EXPECT_EQ(DetectLineBreakStyle(GetParam().text), GetParam().crlf);
}

void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, StyleTable,
    ::testing::Values(StyleCase{"Empty", "", true}, StyleCase{"NoBreak", "print;", true},
                      StyleCase{"LoneCrs", "a\rb\r", true}, StyleCase{"Lf", "a\nb\n", false},
                      StyleCase{"CrLf", "a\r\nb\r\n", true},
                      StyleCase{"ThreeCrLfFiveLf", "1\r\n2\r\n3\r\n4\n5\n6\n7\n8\n", false},
                      StyleCase{"CrCrLfLfJoinsIntoTwo", "\r\r\n\n", true},
                      StyleCase{"EqualCountsAreCrLf", "a\r\nb\nc", true},
                      StyleCase{"CrThenTextThenLfDoNotJoin", "\rx\n", false},
                      StyleCase{"MoreLfThanCrLf", "\n\r\n\n", false}),
    [](const auto& row) { return std::string(row.param.name); });

// The counting done as described: take out the first CR LF while there is one, then count
// the LFs left. Quadratic, so for short texts only.
bool CountingByRemoval(std::string text) {
    if (text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos) {
        return false;
    }
    size_t removed = 0;
    for (size_t at; (at = text.find("\r\n")) != std::string::npos; ++removed) {
        text.erase(at, 2);
    }
    size_t lfs = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return removed >= lfs;
}

TEST(LineBreaks, OnePassAgreesWithCountingByRemoval) {
    std::mt19937 rng(99);
    const char alphabet[] = {'\r', '\n', 'x'};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (size_t n = rng() % 14; n > 0; --n) {
            text += alphabet[rng() % 3];
        }
        ASSERT_EQ(DetectLineBreakStyle(text), CountingByRemoval(text))
            << ::testing::PrintToString(text);
    }
}

// Forum-sized texts are counted sixteen bytes at a time: breaks across block edges, a text
// whose length is no multiple of sixteen, and more breaks of one kind than a lane holds
// before it is summed must all count, or a style near the balance would flip.
TEST(LineBreaks, LongTextsAgreeWithCountingByRemoval) {
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (size_t n = 17 + rng() % 400; n > 0; --n) {
            const unsigned pick = rng() % 16;
            text += pick == 0 ? '\r' : pick == 1 ? '\n' : pick == 2 ? '\r' : 'x';
            if (pick == 2) {
                text += '\n';
            }
        }
        ASSERT_EQ(DetectLineBreakStyle(text), CountingByRemoval(text))
            << ::testing::PrintToString(text);
        std::string loaded = text;
        ASSERT_EQ(kestrune::ConvertToCrLfKeepingStyle(loaded), CountingByRemoval(text));
        ASSERT_EQ(loaded, ConvertLineBreaks(text, "\r\n"));
    }
    for (const size_t pairs : {size_t{5000}, size_t{70000}}) {
        // As many CR LF pairs as lone LFs is CR LF; one lone LF more is LF.
        std::string balanced;
        for (size_t k = 0; k < pairs; ++k) {
            balanced += "ab\r\ncd\n";
        }
        EXPECT_TRUE(DetectLineBreakStyle(balanced)) << pairs;
        std::string loaded = balanced;
        EXPECT_TRUE(kestrune::ConvertToCrLfKeepingStyle(loaded)) << pairs;
        EXPECT_EQ(loaded, ConvertLineBreaks(balanced, "\r\n"));
        EXPECT_FALSE(DetectLineBreakStyle(balanced + "\n")) << pairs;
    }
}

TEST(LineBreaks, ConvertsEveryKindOfBreak) {
    struct Case {
        std::string text, toCrLf, toLf;
    };
    std::vector<Case> cases = {
        {"", "", ""},
        {"a", "a", "a"},
        {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd", "a\nb\nc\nd"},
        {"\r\r\n\n", "\r\n\r\n\r\n", "\n\n\n"},
        {"\n\r", "\r\n\r\n", "\n\n"},
        {"end\r", "end\r\n", "end\n"},
        {std::string("a\0\r\n", 4), std::string("a\0\r\n", 4), std::string("a\0\n", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertLineBreaks(c.text, "\r\n"), c.toCrLf) << ::testing::PrintToString(c.text);
        EXPECT_EQ(ConvertLineBreaks(c.text, "\n"), c.toLf) << ::testing::PrintToString(c.text);
        for (const auto& [lineBreak, expected] : {std::pair{"\r\n", c.toCrLf}, {"\n", c.toLf}}) {
            std::string inPlace = c.text;
            ConvertLineBreaksInPlace(inPlace, lineBreak);
            EXPECT_EQ(inPlace, expected) << ::testing::PrintToString(c.text);
        }
    }
}

// Converting where the text lies overwrites bytes it has read, and the quick ways taken when
// every CR stands in a CR LF pair must agree with the general ones: every mix of breaks must
// come out as the copying conversion gives it, with the style detection agrees on.
TEST(LineBreaks, InPlaceAgreesWithTheCopy) {
    std::mt19937 rng(7);
    const char alphabet[] = {'\r', '\n', 'x'};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (size_t n = rng() % 14; n > 0; --n) {
            text += alphabet[rng() % 3];
        }
        for (const char* lineBreak : {"\r\n", "\n"}) {
            std::string inPlace = text;
            ConvertLineBreaksInPlace(inPlace, lineBreak);
            ASSERT_EQ(inPlace, ConvertLineBreaks(text, lineBreak))
                << ::testing::PrintToString(text);
        }
        std::string loaded = text;
        ASSERT_EQ(kestrune::ConvertToCrLfKeepingStyle(loaded), DetectLineBreakStyle(text))
            << ::testing::PrintToString(text);
        ASSERT_EQ(loaded, ConvertLineBreaks(text, "\r\n")) << ::testing::PrintToString(text);
    }
}

}  // namespace
