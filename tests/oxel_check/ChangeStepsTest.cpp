// Steps made from a file's changes, run on the text with the engine's own step application.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "mod_engine/ApplyStep.h"
#include "oxel_check/ChangeSteps.h"
#include "oxel_check/FolderChanges.h"

namespace {

using oxelcheck::ChangeStep;
using oxelcheck::StepsForChange;

kestrune::TStep EngineStep(const ChangeStep& s) {
    kestrune::TStep step;
    step.Kind = oxel::StepKindOf(s.kind);
    step.SearchText = s.searchText;
    step.ActionText = s.actionText;
    return step;
}

// The text after installing every step in order, then after uninstalling them in order.
struct RoundTrip {
    std::string installed;
    std::string uninstalled;
};

RoundTrip InstallThenUninstall(const std::vector<ChangeStep>& steps, const std::string& original) {
    RoundTrip r{original, {}};
    for (const ChangeStep& s : steps) {
        EXPECT_EQ(kestrune::ApplyStepToText(EngineStep(s), true, r.installed),
                  modcommon::StepCode::Applied);
    }
    r.uninstalled = r.installed;
    for (const ChangeStep& s : steps) {
        EXPECT_EQ(kestrune::ApplyStepToText(EngineStep(s), false, r.uninstalled),
                  modcommon::StepCode::Applied);
    }
    return r;
}

std::string Join(const std::vector<std::string>& lines, bool finalBreak) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || finalBreak) {
            out += "\r\n";
        }
    }
    return out;
}

// Few distinct lines, so that searches meet many look-alikes above and below them.
TEST(ChangeSteps, RandomEditsOfRepetitiveFilesRoundTrip) {
    const std::vector<std::string> pool = {"}", "", "\tmy $x = 1;", "sub a {", "1;", " }"};
    std::mt19937 random(20261212);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> original(1 + pick(14));
        for (std::string& line : original) {
            line = pool[pick(pool.size())];
        }
        std::vector<std::string> edited = original;
        for (size_t edits = 1 + pick(4); edits > 0; --edits) {
            const size_t at = pick(edited.size() + 1);
            switch (pick(3)) {
                case 0:
                    edited.insert(edited.begin() + static_cast<long>(at), pool[pick(pool.size())]);
                    break;
                case 1:
                    if (at < edited.size() && edited.size() > 1) {
                        edited.erase(edited.begin() + static_cast<long>(at));
                    }
                    break;
                default:
                    if (at < edited.size()) {
                        edited[at] = pool[pick(pool.size())] + "!";
                    }
            }
        }
        const bool finalBreak = pick(4) != 0;
        const std::string before = Join(original, finalBreak);
        const std::string after = Join(edited, finalBreak);
        SCOPED_TRACE(testing::PrintToString(before) + " -> " + testing::PrintToString(after));

        const oxelcheck::FileSteps made = StepsForChange(before, after);
        const RoundTrip r = InstallThenUninstall(made.steps, before);
        EXPECT_EQ(r.uninstalled, before);
        if (made.left.empty()) {
            EXPECT_EQ(r.installed, after);
        } else {
            // Only the last line of a file without a final break is out of reach, and a file
            // that is or becomes one empty line: its text as a search or action would be empty.
            EXPECT_TRUE(!finalBreak || before == "\r\n" || after == "\r\n") << made.left.front();
        }
        for (const ChangeStep& s : made.steps) {
            EXPECT_FALSE(s.searchText.empty());
            EXPECT_FALSE(s.actionText.empty());
        }
    }
}

TEST(ChangeSteps, KindFollowsTheShapeOfTheChange) {
    struct Case {
        const char* original;
        const char* edited;
        int32_t kind;
        const char* search;
        const char* action;
    };
    for (const Case& c : {
             Case{"a\r\nb\r\n", "a\r\nnew\r\nb\r\n", oxel::kKindAddAfter, "a", "new"},
             Case{"a\r\nb\r\n", "new\r\na\r\nb\r\n", oxel::kKindAddBefore, "a", "new"},
             Case{"a\r\nb\r\nc\r\n", "a\r\nX\r\nc\r\n", oxel::kKindReplace, "b", "X"},
             // An empty replacement can't be installed: the removal keeps a line of context.
             Case{"a\r\nb\r\nc\r\n", "a\r\nc\r\n", oxel::kKindReplace, "a\r\nb", "a"},
             // "x" stands above the place already: added after "z" it would be taken back there.
             Case{"x\r\nz\r\n", "x\r\nz\r\nx\r\n", oxel::kKindReplace, "z", "z\r\nx"},
             // The first "b" is no longer unique: context grows upwards.
             Case{"b\r\nc\r\nb\r\nd\r\n", "b\r\nc\r\nb\r\nnew\r\nd\r\n", oxel::kKindAddAfter,
                  "c\r\nb", "new"},
         }) {
        SCOPED_TRACE(c.edited);
        const oxelcheck::FileSteps made = StepsForChange(c.original, c.edited);
        ASSERT_EQ(made.steps.size(), 1u);
        EXPECT_EQ(made.steps[0].kind, c.kind);
        EXPECT_EQ(made.steps[0].searchText, c.search);
        EXPECT_EQ(made.steps[0].actionText, c.action);
        EXPECT_TRUE(made.left.empty());
    }
}

TEST(ChangeSteps, ABlockAddedAtOnceIsOneActionWhereverTheDiffSplitsIt) {
    // Four edits of routines whose lines repeat; the first adds "\t}" and an empty line after
    // the empty line that ends a routine. The diff pairs the added empty line with the old one
    // and leaves "\t}" a region of its own, though both are one edit.
    const std::string folder = testsupport::TestData("oxel_check/split-block/");
    const std::string original = testsupport::ReadFile(folder + "original.pl");
    const std::string edited = testsupport::ReadFile(folder + "edited.pl");
    const oxelcheck::FileSteps made = StepsForChange(original, edited);
    EXPECT_EQ(made.steps.size(), 4u);
    EXPECT_EQ(InstallThenUninstall(made.steps, original).installed, edited);
}

TEST(ChangeSteps, LinesHoldingAModTagAreLeftOut) {
    const oxelcheck::FileSteps made =
        StepsForChange("a\r\nb\r\nc\r\nd\r\n", "a\r\nprint '<Replace>';\r\nc\r\nD\r\n");
    ASSERT_EQ(made.left.size(), 1u);
    EXPECT_EQ(made.left[0], "line 2: a line holds a mod tag, which a mod can't carry");
    ASSERT_EQ(made.steps.size(), 1u);
    EXPECT_EQ(made.steps[0].actionText, "D");
}

// The forum's bytes decide the new mod's encoding; what the user typed follows it, so a name
// typed as UTF-8 is single-byte in a mod for a single-byte forum.
TEST(FillDocument, TheForumTextsDecideTheEncodingAndTheTypedTextsFollow) {
    struct Case {
        const char* name;
        std::string actionText;
        modcommon::TextEncoding encoding;
        bool settled;
        std::string id;
    };
    const Case cases[] = {
        {"SingleByteForum", "print 'Caf\xe9';", modcommon::TextEncoding::Latin1, true,
         "Caf\xe9 box"},
        {"Utf8Forum", "print 'Caf\xc3\xa9';", modcommon::TextEncoding::Utf8, true,
         "Caf\xc3\xa9 box"},
        {"AsciiForumLeavesItOpen", "print 'Cafe';", modcommon::TextEncoding::Latin1, false,
         "Caf\xe9 box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oxelcheck::FolderChanges changes;
        changes.files.push_back(
            {"Sources/Post.pl", {{oxel::kKindReplace, "print 'x';", c.actionText, 1}}});
        oxel::Document doc;
        oxelcheck::FillDocument(doc, changes, "Caf\xc3\xa9 box", "1.0", "Ann");
        EXPECT_EQ(doc.Encoding(), c.encoding);
        EXPECT_EQ(doc.EncodingSettled(), c.settled);
        EXPECT_EQ(doc.Value(oxel::Property::Id), c.id);
        EXPECT_EQ(doc.Value(oxel::Property::Author), "Ann");
        EXPECT_TRUE(doc.Modified());
    }
}

// A name the forum's single-byte text can't hold is found before the mod is made; made anyway
// (the author chose UTF-8), the whole mod is UTF-8, never UTF-8 bytes among single-byte ones.
TEST(FillDocument, APropertyTheEncodingCantHoldIsNamedAndThenMakesTheModUtf8) {
    struct Case {
        const char* name;
        std::string actionText;  // the forum's bytes
        std::string id, version, author;
        std::optional<oxel::Property> notHeld;
        bool shownByForum;
        std::string modActionText;
        modcommon::TextEncoding encoding;
        std::string modId;  // the name as the mod holds it, in its encoding
    };
    const std::string euro = "\xE2\x82\xAC";
    const Case cases[] = {
        {"PriceOnASingleByteForum", "print 'Caf\xe9';", "Price " + euro, "1", "Ann",
         oxel::Property::Id, true, "print 'Caf\xc3\xa9';", modcommon::TextEncoding::Utf8,
         "Price " + euro},
        {"CafeFits", "print 'Caf\xe9';", "Caf\xc3\xa9", "1", "Ann", std::nullopt, true,
         "print 'Caf\xe9';", modcommon::TextEncoding::Latin1, "Caf\xe9"},
        {"VersionOnAnAsciiForum", "print 'x';", "Box", "1 " + euro, "Ann", oxel::Property::Version,
         false, "print 'x';", modcommon::TextEncoding::Utf8, "Box"},
        {"Author", "print 'Caf\xe9';", "Box", "1", euro, oxel::Property::Author, true,
         "print 'Caf\xc3\xa9';", modcommon::TextEncoding::Utf8, "Box"},
        {"AUtf8ForumHoldsIt", "print 'Caf\xc3\xa9';", "Price " + euro, "1", "Ann", std::nullopt,
         true, "print 'Caf\xc3\xa9';", modcommon::TextEncoding::Utf8, "Price " + euro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oxelcheck::FolderChanges changes;
        changes.files.push_back(
            {"Sources/Post.pl", {{oxel::kKindReplace, "print 'x';", c.actionText, 1}}});
        const auto notHeld = oxelcheck::FirstPropertyNotHeld(changes, c.id, c.version, c.author);
        ASSERT_EQ(notHeld.has_value(), c.notHeld.has_value());
        if (notHeld) {
            EXPECT_EQ(notHeld->property, *c.notHeld);
            EXPECT_EQ(notHeld->character, euro);
            EXPECT_EQ(notHeld->shownByForum, c.shownByForum);
        }
        oxel::Document doc;
        oxelcheck::FillDocument(doc, changes, c.id, c.version, c.author);
        EXPECT_EQ(doc.Encoding(), c.encoding);
        EXPECT_EQ(doc.Tree().Root()->Child(0)->Child(0)->Item().ActionText, c.modActionText);
        EXPECT_EQ(doc.FirstTextNotHeld(doc.Encoding()).has_value(), false)
            << "every text is bytes of the mod's encoding";
        EXPECT_EQ(doc.Value(oxel::Property::Id), c.modId);
        if (c.encoding == modcommon::TextEncoding::Utf8) {
            EXPECT_EQ(doc.Value(oxel::Property::Id), c.id);
            EXPECT_EQ(doc.Value(oxel::Property::Version), c.version);
            EXPECT_EQ(doc.Value(oxel::Property::Author), c.author);
        }
    }
}

}  // namespace
