// One step installed or uninstalled on its buffer: the results, and the codes in their order.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "mod_engine/ApplyStep.h"

using kestrune::ApplyStep;
using kestrune::DataFileList;
using kestrune::TMod;
using kestrune::TStep;
using modcommon::StepCode;
using testsupport::TempDir;

namespace {

using modcommon::ActionKind;

// Three CR LF lines with no break after the last, so "b" is the whole middle line.
const std::string kText = "a\r\nb\r\nc";

// A forum folder holding Sources/Post.pl, and its buffer holding `content`.
struct Forum {
    // The file on disk exists so that ApplyStep's read-only check has something to look at. The
    // buffer holds its own copy, so a test can chmod or delete the file while the buffer stays as
    // it was.
    TempDir dir;
    DataFileList list;

    explicit Forum(const std::string& content) {
        testsupport::WriteFile(dir.file("Sources/Post.pl"), content);
        list.push_back({"Sources/Post.pl", 1, content, {}, std::nullopt});
    }
    // Always the first and only buffer entry.
    std::string& content() { return list[0].Content; }
};

// The mod has exactly one step, so 1 is its only valid step number; 0 and 2 give NoFile further
// down.
TMod OneStep(ActionKind kind, std::string search, std::string action,
             std::string file = "Sources/Post.pl") {
    TMod mod;
    mod.Steps.push_back(TStep{std::move(file), std::move(search), kind, std::move(action)});
    return mod;
}

// `installed` is the buffer expected after installing action "X" against search "b" in kText.
struct KindCase {
    const char* name;
    ActionKind kind;
    std::string installed;
};

// Lets gtest show the case's name instead of its bytes in failure messages.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class KindTable : public ::testing::TestWithParam<KindCase> {};

// Uninstalling the same step must give back kText for each kind. For example, AddAfter turns
// "a\r\nb\r\nc" into "a\r\nb\r\nX\r\nc", and the uninstall finds "X" and removes that line again.
TEST_P(KindTable, InstallsAndUninstallingGivesTheTextBack) {
    Forum forum(kText);
    TMod mod = OneStep(GetParam().kind, "b", "X");
    ASSERT_EQ(ApplyStep(mod, 1, true, forum.dir.folder(), forum.list), StepCode::Applied);
    EXPECT_EQ(forum.content(), GetParam().installed);
    ASSERT_EQ(ApplyStep(mod, 1, false, forum.dir.folder(), forum.list), StepCode::Applied);
    EXPECT_EQ(forum.content(), kText);
}

INSTANTIATE_TEST_SUITE_P(
    ApplyStep, KindTable,
    ::testing::Values(KindCase{"Replace", ActionKind::Replace, "a\r\nX\r\nc"},
                      KindCase{"AddBefore", ActionKind::AddBefore, "a\r\nX\r\nb\r\nc"},
                      KindCase{"AddAfter", ActionKind::AddAfter, "a\r\nb\r\nX\r\nc"}),
    [](const auto& row) { return std::string(row.param.name); });

// Both texts span several lines, and the action holds an empty line, which must survive the round
// trip.
TEST(ApplyStep, MultiLineTextsRoundTrip) {
    const std::string text = "sub a {\r\n  one();\r\n  two();\r\n}\r\n";
    Forum forum(text);
    TMod mod = OneStep(ActionKind::Replace, "  one();\r\n  two();", "  three();\r\n\r\n  four();");
    ASSERT_EQ(ApplyStep(mod, 1, true, forum.dir.folder(), forum.list), StepCode::Applied);
    EXPECT_EQ(forum.content(), "sub a {\r\n  three();\r\n\r\n  four();\r\n}\r\n");
    ASSERT_EQ(ApplyStep(mod, 1, false, forum.dir.folder(), forum.list), StepCode::Applied);
    EXPECT_EQ(forum.content(), text);
}

// The last line has no break of its own, yet the result ends in "\r\n": "c" becomes "X\r\n".
TEST(ApplyStep, ReplacingTheLastLineEndsTheTextWithABreak) {
    Forum forum(kText);
    ASSERT_EQ(
        ApplyStep(OneStep(ActionKind::Replace, "c", "X"), 1, true, forum.dir.folder(), forum.list),
        StepCode::Applied);
    EXPECT_EQ(forum.content(), "a\r\nb\r\nX\r\n");
}

// Each install adds another "X" line. One uninstall takes out only the first match, leaving a
// single "X".
TEST(ApplyStep, AddingTwiceAndUninstallingOnceRemovesOnlyTheFirst) {
    Forum forum(kText);
    TMod mod = OneStep(ActionKind::AddAfter, "b", "X");
    ASSERT_EQ(ApplyStep(mod, 1, true, forum.dir.folder(), forum.list), StepCode::Applied);
    ASSERT_EQ(ApplyStep(mod, 1, true, forum.dir.folder(), forum.list), StepCode::Applied);
    EXPECT_EQ(forum.content(), "a\r\nb\r\nX\r\nX\r\nc");
    ASSERT_EQ(ApplyStep(mod, 1, false, forum.dir.folder(), forum.list), StepCode::Applied);
    EXPECT_EQ(forum.content(), "a\r\nb\r\nX\r\nc");
}

// NoBuffer is made by naming the step's file in lower case, which matches no buffer entry because
// the names differ in letter case.
enum class FileState { Writable, ReadOnly, Deleted, NoBuffer };

struct CodeCase {
    const char* name;
    FileState state;
    bool install;
    std::string search;
    std::string action;
    StepCode code;
    // Defaults to kText; only the PartOfLine cases replace it.
    std::string content = kText;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class CodeTable : public ::testing::TestWithParam<CodeCase> {};

// Whatever the code, the buffer must still equal the content it started with.
TEST_P(CodeTable, FailsWithTheFirstCodeAndLeavesTheBufferAlone) {
    const CodeCase& c = GetParam();
    Forum forum(c.content);
    TMod mod = OneStep(ActionKind::Replace, c.search, c.action,
                       c.state == FileState::NoBuffer ? "sources/post.pl" : "Sources/Post.pl");
    if (c.state == FileState::ReadOnly) {
        testsupport::MakeReadOnly(forum.dir.file("Sources/Post.pl"));
    } else if (c.state == FileState::Deleted) {
        std::filesystem::remove(forum.dir.file("Sources/Post.pl"));
    }
    EXPECT_EQ(ApplyStep(mod, 1, c.install, forum.dir.folder(), forum.list), c.code);
    EXPECT_EQ(forum.content(), c.content);
}

// The order of checks is: no buffer, then read-only, then empty texts, then the search. When
// uninstalling, the empty-text codes swap: an empty search field gives EmptyAction, and an empty
// action field gives EmptySearch. With both fields empty, the search field is reported in both
// directions. "b" inside "bb" or " b" is PartOfLine, since only whole lines match. A file deleted
// after loading counts as ReadOnly because a missing file is read-only (see the last test).
INSTANTIATE_TEST_SUITE_P(
    ApplyStep, CodeTable,
    ::testing::Values(
        CodeCase{"NoBufferComesFirst", FileState::NoBuffer, true, "", "", StepCode::NoFile},
        CodeCase{"ReadOnlyComesBeforeEmptyTexts", FileState::ReadOnly, true, "", "",
                 StepCode::ReadOnly},
        CodeCase{"DeletedAfterLoadingIsReadOnly", FileState::Deleted, true, "b", "X",
                 StepCode::ReadOnly},
        CodeCase{"EmptySearchInstalling", FileState::Writable, true, "", "X",
                 StepCode::EmptySearch},
        CodeCase{"EmptySearchUninstalling", FileState::Writable, false, "", "X",
                 StepCode::EmptyAction},
        CodeCase{"EmptyActionInstalling", FileState::Writable, true, "b", "",
                 StepCode::EmptyAction},
        CodeCase{"EmptyActionUninstalling", FileState::Writable, false, "b", "",
                 StepCode::EmptySearch},
        CodeCase{"BothEmptyInstalling", FileState::Writable, true, "", "", StepCode::EmptySearch},
        CodeCase{"BothEmptyUninstalling", FileState::Writable, false, "", "",
                 StepCode::EmptyAction},
        CodeCase{"LetterCaseCounts", FileState::Writable, true, "B", "X", StepCode::NotFound},
        CodeCase{"UninstallLooksForTheActionText", FileState::Writable, false, "b", "X",
                 StepCode::NotFound},
        CodeCase{"PartOfALine", FileState::Writable, true, "b", "X", StepCode::PartOfLine,
                 "a\r\nbb\r\nc"},
        CodeCase{"IndentedLine", FileState::Writable, true, "b", "X", StepCode::PartOfLine,
                 "a\r\n b\r\nc"}),
    [](const auto& row) { return std::string(row.param.name); });

// Step numbers start at 1; 0 and any number past the last step find no file.
TEST(ApplyStep, AStepNumberOutsideTheModFindsNoFile) {
    Forum forum(kText);
    TMod mod = OneStep(ActionKind::Replace, "b", "X");
    EXPECT_EQ(ApplyStep(mod, 0, true, forum.dir.folder(), forum.list), StepCode::NoFile);
    EXPECT_EQ(ApplyStep(mod, 2, true, forum.dir.folder(), forum.list), StepCode::NoFile);
}

// A file counts as read-only only when it has no write bit at all. A group write bit alone is
// enough to make it writable, and a file that doesn't exist counts as read-only.
TEST(ApplyStep, ReadOnlyMeansNoWriteBitAtAll) {
    TempDir dir;
    std::string path = dir.file("f.pl");
    testsupport::WriteFile(path, "x");
    namespace fs = std::filesystem;
    EXPECT_FALSE(kestrune::IsReadOnlyFile(path));
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_write);
    EXPECT_FALSE(kestrune::IsReadOnlyFile(path));
    testsupport::MakeReadOnly(path);
    EXPECT_TRUE(kestrune::IsReadOnlyFile(path));
    EXPECT_TRUE(kestrune::IsReadOnlyFile(dir.file("gone.pl")));
}

}  // namespace
