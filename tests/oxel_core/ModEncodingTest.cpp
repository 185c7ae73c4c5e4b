// A mod's encoding: the forum decides it for a new mod, a command re-encodes every text, and
// a character the encoding can't hold is refused, never written as something else.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "oxel_core/Document.h"
#include "oxel_core/ModEncoding.h"

namespace {

using oxel::Document;
using oxel::Property;
using oxel::TextEncoding;

// The single-byte encoding of these cases is Latin1.
constexpr auto kUtf8 = TextEncoding::Utf8;
constexpr auto kSingle = TextEncoding::Latin1;

// start and startSettled are the state before anything happens. text goes into the id, a file
// name, a search text and an action text. forumFiles are offered in order, then the optional
// command runs. The last five fields are the expected outcome; modified tells whether any byte of
// the mod changed.
struct EncodingCase {
    const char* name;
    TextEncoding start;
    bool startSettled;
    std::string text;  // in every text of the mod: id, file name, search and action
    std::vector<std::string> forumFiles;
    std::optional<TextEncoding> command;  // the user's switch, after the forum files
    bool commandAccepted;
    TextEncoding encoding;
    bool settled;
    std::string expectedText;
    bool modified;
};

class ModEncoding : public ::testing::TestWithParam<EncodingCase> {};

// The mod is built first and then marked unmodified, so Modified() at the end reports only what
// the forum files or the command changed.
TEST_P(ModEncoding, ForumAndCommandDecideTheBytesOfEveryText) {
    const EncodingCase& c = GetParam();
    Document doc;
    doc.SetEncoding(c.start, c.startSettled);
    doc.SetValue(Property::Id, c.text);
    doc.AddAction(oxel::kKindEditFile);
    doc.SaveRightNow("Sources/" + c.text + ".pl", {}, {});
    // The replace step lands as the file node's first child, which is where the checks below look
    // for it.
    doc.AddAction(oxel::kKindReplace);
    doc.SaveRightNow({}, "print \"" + c.text + "\";", c.text);
    doc.SetModified(false);

    // Each forum text is offered in turn. Once one has settled the encoding, later ones change
    // nothing, as TheFirstTellingForumDecides shows.
    for (const std::string& forum : c.forumFiles) {
        doc.TakeForumEncoding(forum);
    }
    if (c.command) {
        EXPECT_EQ(doc.ChangeEncoding(*c.command), c.commandAccepted);
    }

    EXPECT_EQ(doc.Encoding(), c.encoding);
    EXPECT_EQ(doc.EncodingSettled(), c.settled);
    EXPECT_EQ(doc.Value(Property::Id), c.expectedText);
    const oxel::ActionNode* file = doc.Tree().Root()->Child(0);
    EXPECT_EQ(file->Item().FileToEdit, "Sources/" + c.expectedText + ".pl");
    EXPECT_EQ(file->Caption(), "<edit file>Sources/" + c.expectedText + ".pl");
    const oxel::ActionNode* action = file->Child(0);
    EXPECT_EQ(action->Item().SearchText, "print \"" + c.expectedText + "\";");
    EXPECT_EQ(action->Item().ActionText, c.expectedText);
    EXPECT_EQ(doc.Modified(), c.modified);
}

// "\xBB" is a right guillemet in single-byte text, "\xC2\xBB" the same in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModEncoding,
    ::testing::Values(
        EncodingCase{"NewModAgainstSingleByteForum",
                     kSingle,
                     false,
                     "\xBB",
                     {"a\r\n\xBB\r\n"},
                     {},
                     true,
                     kSingle,
                     true,
                     "\xBB",
                     false},
        EncodingCase{"NewModAgainstUtf8Forum",
                     kSingle,
                     false,
                     "\xBB",
                     {"a\r\n\xC2\xBB\r\n"},
                     {},
                     true,
                     kUtf8,
                     true,
                     "\xC2\xBB",
                     true},
        EncodingCase{"AsciiForumTellsNothingTheNextOneDecides",
                     kSingle,
                     false,
                     "\xBB",
                     {"print;\r\n", "\xC2\xBB"},
                     {},
                     true,
                     kUtf8,
                     true,
                     "\xC2\xBB",
                     true},
        EncodingCase{"TheFirstTellingForumDecides",
                     kSingle,
                     false,
                     "\xBB",
                     {"\xBB", "\xC2\xBB"},
                     {},
                     true,
                     kSingle,
                     true,
                     "\xBB",
                     false},
        EncodingCase{"BytesAfterANulTellNothing",
                     kSingle,
                     false,
                     "\xBB",
                     {std::string("a\0\xC2\xBB", 4)},
                     {},
                     true,
                     kSingle,
                     false,
                     "\xBB",
                     false},
        EncodingCase{"AModFromItsFileIgnoresTheForum",
                     kUtf8,
                     true,
                     "\xC2\xBB",
                     {"\xBB"},
                     {},
                     true,
                     kUtf8,
                     true,
                     "\xC2\xBB",
                     false},
        EncodingCase{"ReencodeToUtf8",
                     kSingle,
                     true,
                     "caf\xE9",
                     {},
                     kUtf8,
                     true,
                     kUtf8,
                     true,
                     "caf\xC3\xA9",
                     true},
        EncodingCase{"ReencodeToSingleByte",
                     kUtf8,
                     true,
                     "caf\xC3\xA9",
                     {},
                     kSingle,
                     true,
                     kSingle,
                     true,
                     "caf\xE9",
                     true},
        EncodingCase{"ReencodingAsciiChangesNoByte",
                     kSingle,
                     false,
                     "cafe",
                     {},
                     kUtf8,
                     true,
                     kUtf8,
                     true,
                     "cafe",
                     false},
        EncodingCase{
            "TheSwitchSettles", kSingle, false, "x", {}, kUtf8, true, kUtf8, true, "x", false},
        EncodingCase{"ACharacterSingleByteCannotHoldRefusesTheSwitch",
                     kUtf8,
                     true,
                     "\xE2\x82\xAC 5",
                     {},
                     kSingle,
                     false,
                     kUtf8,
                     true,
                     "\xE2\x82\xAC 5",
                     false}),
    [](const auto& row) { return std::string(row.param.name); });

// A switch by command settles the encoding. After that, TakeForumEncoding returns false and leaves
// the encoding alone, even for a text in UTF-8.
TEST(ModEncoding, AfterTheSwitchAForumFileDecidesNothing) {
    Document doc;
    ASSERT_TRUE(doc.ChangeEncoding(kSingle));
    EXPECT_FALSE(doc.TakeForumEncoding("\xC2\xBB"));
    EXPECT_EQ(doc.Encoding(), kSingle);
}

// ClearAllValue undoes an earlier switch, back to Latin1 and unsettled, so the next mod's forum
// decides again.
TEST(ModEncoding, ANewDocumentStartsSingleByteAndUnsettledAgain) {
    Document doc;
    ASSERT_TRUE(doc.ChangeEncoding(kUtf8));
    doc.ClearAllValue();
    EXPECT_EQ(doc.Encoding(), kSingle);
    EXPECT_FALSE(doc.EncodingSettled());
}

// The input is UTF-8. For Latin1, the two-byte sequence C2 BB becomes the single byte BB. A
// character outside Latin1 gives nullopt rather than a replacement.
TEST(EncodeText, GivesTheEncodingsBytesOrNothing) {
    EXPECT_EQ(oxel::EncodeText("\xC2\xBB Post", kSingle), "\xBB Post");
    EXPECT_EQ(oxel::EncodeText("\xC2\xBB Post", kUtf8), "\xC2\xBB Post");
    EXPECT_EQ(oxel::EncodeText("\xE2\x82\xAC", kSingle), std::nullopt);
    EXPECT_EQ(oxel::EncodeText("\xE2\x82\xAC", kUtf8), "\xE2\x82\xAC");
}

// The result is the UTF-8 bytes of the first character the encoding cannot hold, or nullopt.
// Characters before it that fit are passed over, as in TheFirstOfTwo. A byte that does not start
// valid UTF-8, or a sequence cut short, is reported alone as its first byte, whatever the
// encoding.
TEST(FirstCharacterNotHeld, NamesTheFirstCharacterTheEncodingCannotHold) {
    struct Case {
        const char* name;
        std::string utf8;
        TextEncoding encoding;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"AsciiFitsBoth", "Price", kSingle, std::nullopt},
        {"LatinLetterFitsSingleByte", "Caf\xC3\xA9", kSingle, std::nullopt},
        {"EuroSignDoesNot", "Price \xE2\x82\xAC", kSingle, "\xE2\x82\xAC"},
        {"TheFirstOfTwo", "\xC3\xA9 \xE2\x84\xA2 \xE2\x82\xAC", kSingle, "\xE2\x84\xA2"},
        {"FourBytes", "a\xF0\x9F\x98\x80", kSingle, "\xF0\x9F\x98\x80"},
        {"UnicodeHoldsAll", "\xE2\x82\xAC\xF0\x9F\x98\x80", kUtf8, std::nullopt},
        {"AStrayByteIsNoUtf8", "ok\xE9!", kUtf8, "\xE9"},
        {"ACutOffSequence", "ok\xE2\x82", kSingle, "\xE2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(oxel::FirstCharacterNotHeld(c.utf8, c.encoding), c.expected);
    }
}

// The refusal to switch names the first text that stands in the way, numbered as the status
// bar numbers steps.
TEST(FirstTextNotHeld, NamesThePropertyOrStepAndItsCharacter) {
    // put adds the text under test to a prepared document. expected is the field label and the
    // character the refusal should name, or nullopt.
    struct Case {
        const char* name;
        std::function<void(Document&)> put;
        std::optional<oxel::TextNotHeld> expected;
    };
    const std::string euro = "\xE2\x82\xAC";
    // Selects the root's file child at index file and adds a replace step under it, after the step
    // already there.
    auto step = [](Document& doc, int file, const std::string& search, const std::string& action) {
        doc.Select(doc.Tree().Root()->Child(file));
        doc.AddAction(oxel::kKindReplace);
        doc.SaveRightNow({}, search, action);
    };
    // Steps count only actions, across files in tree order. Post.pl's add-after is step 1, so a
    // new step under Post.pl is step 2. A new step under Display.pl follows Display.pl's add-after
    // (step 2) as step 3.
    const Case cases[] = {
        {"NothingInTheWay", [](Document&) {}, std::nullopt},
        {"Author", [&](Document& doc) { doc.SetValue(Property::Author, "Ann " + euro); },
         oxel::TextNotHeld{"Author", euro}},
        {"PropertiesComeFirst",
         [&](Document& doc) {
             // The step is added before the property, yet the property is named, so properties are
             // checked before any step.
             step(doc, 1, euro, "x");
             doc.SetValue(Property::Homepage, "http://" + euro);
         },
         oxel::TextNotHeld{"Homepage", euro}},
        {"LastStepsSearchText", [&](Document& doc) { step(doc, 1, "a" + euro, "x"); },
         oxel::TextNotHeld{"step 3's search text", euro}},
        {"ActionText", [&](Document& doc) { step(doc, 0, "s", "\xE2\x84\xA2"); },
         oxel::TextNotHeld{"step 2's action text", "\xE2\x84\xA2"}},
        {"FileName",
         [&](Document& doc) {
             // Selecting the second file and saving without adding a step renames that file. Files
             // are counted from 1, so index 1 is "file 2".
             doc.Select(doc.Tree().Root()->Child(1));
             doc.SaveRightNow(euro + ".pl", {}, {});
         },
         oxel::TextNotHeld{"the name of file 2", euro}},
    };
    // Every case starts from UTF-8 with two files. Each holds one add-after step whose action text
    // has a character Latin1 can hold, so only what put adds can stand in the way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        ASSERT_TRUE(doc.ChangeEncoding(kUtf8));
        for (const char* file : {"Post.pl", "Display.pl"}) {
            doc.AddAction(oxel::kKindEditFile);
            doc.SaveRightNow(file, {}, {});
            doc.AddAction(oxel::kKindAddAfter);
            doc.SaveRightNow({}, "s", "a \xC3\xA9");
        }
        c.put(doc);
        const std::optional<oxel::TextNotHeld> found = doc.FirstTextNotHeld(kSingle);
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->field, c.expected->field);
            EXPECT_EQ(found->character, c.expected->character);
        }
        // The switch itself must succeed exactly when FirstTextNotHeld finds nothing, and fail
        // when it names a text.
        EXPECT_EQ(doc.ChangeEncoding(kSingle), !c.expected.has_value());
    }
}

}  // namespace
