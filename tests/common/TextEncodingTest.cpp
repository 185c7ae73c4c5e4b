/*
 * Tests the UTF-8 validator and the encoding detector against a table of valid and malformed byte
 * sequences, then the conversions between Latin-1 and UTF-8. Detection must pick UTF-8 exactly
 * when the text validates and Latin-1 otherwise, with empty text counting as UTF-8. Latin-1 to
 * UTF-8 is checked over all 256 byte values by decoding its output by hand. DisplayUtf8 is checked
 * for deciding on the whole text at once, and Utf8ToLatin1 for refusing anything one byte cannot
 * hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "mod_common/TextEncoding.h"

using modcommon::DetectTextEncoding;
using modcommon::DisplayUtf8;
using modcommon::IsValidUtf8;
using modcommon::Latin1ToUtf8;
using modcommon::TextEncoding;
using modcommon::Utf8ToLatin1;

namespace {

// bytes is a std::string so that a row built with an explicit length keeps its embedded NUL; name
// becomes the test's name.
struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, MatchesTheStrictRules) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    // Any byte string can be read as Latin-1, so detection falls back to it for every invalid
    // input.
    EXPECT_EQ(DetectTextEncoding(c.bytes), c.valid ? TextEncoding::Utf8 : TextEncoding::Latin1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Validity,
                         ::testing::Values(Utf8Case{"Empty", "", true},
                                           Utf8Case{"AsciiWithCrLfAndNul",
                                                    std::string("a\r\nb\0c", 6), true},
                                           Utf8Case{"TwoByte", "gr\xC3\xBC\xC3\x9F", true},
                                           Utf8Case{"ThreeByteEuro", "\xE2\x82\xAC", true},
                                           Utf8Case{"FourByteEmoji", "\xF0\x9F\x98\x80", true},
                                           Utf8Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                                           Utf8Case{"Latin1Umlaut", "gr\xFC\xDF", false},
                                           Utf8Case{"LoneContinuation", "a\x80", false},
                                           Utf8Case{"OverlongSlash", "\xC0\xAF", false},
                                           Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", false},
                                           Utf8Case{"OverlongFourByte", "\xF0\x80\x80\xAF", false},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                                           Utf8Case{"AboveU10FFFF", "\xF4\x90\x80\x80", false},
                                           Utf8Case{"CutOffAtEnd", "ok\xE2\x82", false},
                                           Utf8Case{"CutOffBeforeAscii", "\xE2\x82z", false},
                                           Utf8Case{"InvalidLeadFF", "\xFF", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Latin1ToUtf8, MapsEveryByteToItsCodePointAndBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = Latin1ToUtf8(all);
    ASSERT_TRUE(IsValidUtf8(utf8));
    // Bytes below 0x80 stay one byte each and the other 128 become two bytes each: 128 + 256 =
    // 384.
    EXPECT_EQ(utf8.size(), 128u + 2u * 128u);

    // Decode by hand: one character per input byte, same value.
    std::string back;
    // The ++i inside the loop consumes the continuation byte. This is only safe because the checks
    // above show the output holds nothing but one- and two-byte sequences.
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            back.push_back(static_cast<char>(c));
        } else {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            // The lead byte's low five bits, shifted up by six, are joined with the continuation's
            // low six bits to rebuild the original byte value.
            back.push_back(static_cast<char>(((c & 0x1F) << 6) | (next & 0x3F)));
        }
    }
    EXPECT_EQ(back, all);
}

TEST(DisplayUtf8, KeepsValidUtf8AndReadsAnythingElseAsLatin1) {
    EXPECT_EQ(DisplayUtf8("Caf\xC3\xA9\r\n"), "Caf\xC3\xA9\r\n");
    // The lone high byte is not valid UTF-8, so the whole text is read as Latin-1 and comes out
    // equal to the first line's input.
    EXPECT_EQ(DisplayUtf8("Caf\xE9\r\n"), "Caf\xC3\xA9\r\n");
    // One stray byte makes the whole text Latin-1, so already encoded characters show as
    // their bytes rather than being half decoded.
    EXPECT_EQ(DisplayUtf8("\xC3\xA9\xE9"), "\xC3\x83\xC2\xA9\xC3\xA9");
}

TEST(Utf8ToLatin1, UndoesLatin1ToUtf8AndRefusesWhatOneByteCannotHold) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // Every byte value survives the round trip.
    EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
    // The CR LF and the ASCII text pass through; only the two-byte sequence shrinks to one byte.
    EXPECT_EQ(Utf8ToLatin1("\xC2\xBB Post\r\n"), "\xBB Post\r\n");
    EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC"), std::nullopt) << "the euro sign is U+20AC";
    EXPECT_EQ(Utf8ToLatin1("\xC4\x80"), std::nullopt) << "U+0100, just above";
    // Input that is not valid UTF-8 gives nullopt rather than having its byte passed through.
    EXPECT_EQ(Utf8ToLatin1("\xBB"), std::nullopt) << "not UTF-8 at all";
}

}  // namespace
