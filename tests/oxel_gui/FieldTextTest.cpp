// The bytes of a mod's texts as the fields show them, and typed text back to bytes.
#include "oxel_gui/FieldText.h"

#include <gtest/gtest.h>

namespace {

using modcommon::TextEncoding;

// One round-trip row: the bytes as stored in the mod, their encoding, and the text the field
// shows.
struct FieldCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    QString text;
};

class FieldTextRoundTrip : public ::testing::TestWithParam<FieldCase> {};

// Each row checks both directions, so FieldBytes must undo FieldText exactly.
TEST_P(FieldTextRoundTrip, ShowsTheTextAndGivesTheSameBytesBack) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(oxelgui::FieldText(c.bytes, c.encoding), c.text);
    EXPECT_EQ(oxelgui::FieldBytes(c.text, c.encoding), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTextRoundTrip,
    ::testing::Values(FieldCase{"CrLfIsOneLineBreak", "a\r\nb", TextEncoding::Latin1, "a\nb"},
                      FieldCase{"SingleByteAccent", "caf\xe9", TextEncoding::Latin1,
                                QString::fromUtf8("caf\xc3\xa9")},
                      FieldCase{"Utf8Accent", "caf\xc3\xa9", TextEncoding::Utf8,
                                QString::fromUtf8("caf\xc3\xa9")},
                      FieldCase{"EmptyLinesKept", "\r\n\r\nx\r\n", TextEncoding::Utf8, "\n\nx\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// A character the encoding cannot hold gives no bytes at all rather than a substitute, and in
// UTF-8 the same character gives its three bytes.
TEST(FieldBytes, ACharacterTheEncodingCannotHoldGivesNothing) {
    EXPECT_EQ(oxelgui::FieldBytes(QString::fromUtf8("\xe2\x82\xac"), TextEncoding::Latin1),
              std::nullopt);
    EXPECT_EQ(oxelgui::FieldBytes(QString::fromUtf8("\xe2\x82\xac"), TextEncoding::Utf8),
              "\xe2\x82\xac");
}

// A Unicode paragraph separator in the field is written as CRLF, like "\n".
TEST(FieldBytes, AParagraphSeparatorIsALineBreak) {
    EXPECT_EQ(oxelgui::FieldBytes(QString("a") + QChar(QChar::ParagraphSeparator) + "b",
                                  TextEncoding::Utf8),
              "a\r\nb");
}

// ViewText takes no encoding. CR, LF and CRLF each become one break, and in these cases valid
// UTF-8 is decoded as UTF-8 while other bytes are read as single-byte.
TEST(ViewText, EveryLineBreakOfAForumFileIsShownAsOne) {
    EXPECT_EQ(oxelgui::ViewText("a\r\nb\nc\rd"), "a\nb\nc\nd");
    EXPECT_EQ(oxelgui::ViewText("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(oxelgui::ViewText("caf\xe9"), QString::fromUtf8("caf\xc3\xa9"));
}

}  // namespace
