// The Check tab's run of a document against a forum in memory, and its advice per step.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "oxel_check/CheckRun.h"
#include "oxel_check/StepAdvice.h"

namespace {

using oxelcheck::CheckDocument;
using oxelcheck::CheckRow;
using oxelcheck::UninstallResult;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Appends a file node directly under the tree's root, captioned the way the reader shows a file.
// Actions for that file are then hung beneath the returned node.
oxel::ActionNode* AddFile(oxel::Document& doc, const std::string& name) {
    return doc.Tree().Append(doc.Tree().Root(), oxel::FileItem(name),
                             oxel::ReaderFileCaption(name));
}

// Appends one action of the given kind, with its search and action texts, under a file node. The
// caption is fixed because the check reads only the item.
oxel::ActionNode* AddAction(oxel::Document& doc, oxel::ActionNode* file, int kind,
                            const std::string& search, const std::string& action) {
    return doc.Tree().Append(file, oxel::ActionItem(kind, search, action), "action");
}

// The forum's main script, made when the test's forum has none: the check wants a forum.
std::string ForumScript(const TempDir& forum) {
    // The script is written only when absent, so a test that already wrote its own main script
    // with other content keeps it.
    if (!std::filesystem::exists(forum.path() / "YaBB.pl")) {
        WriteFile(forum.path() / "YaBB.pl", "# the forum\n");
    }
    return forum.file("YaBB.pl");
}

TEST(CheckRun, RowsForAGoodAMissingAndAPartOfALineStep) {
    TempDir forum;
    const std::string post = "sub Post {\n\tmy $msg = shift;\n\tprint $msg;\n}\n";
    WriteFile(forum.path() / "Post.pl", post);
    oxel::Document doc;
    oxel::ActionNode* file = AddFile(doc, "Post.pl");
    auto* good = AddAction(doc, file, oxel::kKindAddAfter, "\tmy $msg = shift;", "\tlog($msg);");
    auto* missing = AddAction(doc, file, oxel::kKindReplace, "\tprint $msg ;", "\tsay $msg;");
    auto* partial = AddAction(doc, file, oxel::kKindReplace, "print $msg;", "say $msg;");

    // There is one row per step, in document order, and each row points back at the action node it
    // came from.
    const std::vector<CheckRow> rows = CheckDocument(doc, ForumScript(forum)).rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].node, good);
    EXPECT_EQ(rows[0].code, modcommon::StepCode::Applied);
    EXPECT_EQ(rows[0].uninstall, UninstallResult::Restored);

    EXPECT_EQ(rows[1].node, missing);
    EXPECT_EQ(rows[1].code, modcommon::StepCode::NotFound);
    EXPECT_EQ(rows[1].message, "Search string could not be found");
    // The search's only line matches no line of the file. The hint names the closest file line
    // with its text, so the stray blank shows.
    EXPECT_EQ(rows[1].hint,
              "Its line 1 is no line of the file; the nearest is line 4: "
              "\"\tprint $msg;\".");
    // A step that never installed has nothing to take out, so its uninstall is not run.
    EXPECT_EQ(rows[1].uninstall, UninstallResult::NotRun);

    EXPECT_EQ(rows[2].node, partial);
    EXPECT_EQ(rows[2].code, modcommon::StepCode::PartOfLine);
    // A search found only inside a line gets PartOfLine, and the hint quotes the line that holds
    // it.
    EXPECT_EQ(rows[2].hint, "It stands in line 4: \"\tprint $msg;\", but not as whole lines.");
    // Nothing on disk changes.
    EXPECT_EQ(ReadFile(forum.path() / "Post.pl"), post);
}

// The mod names the main script yabb.cgi while the forum's main script is YaBB.pl. The row's file
// to edit takes the forum's name, and the step applies to that file.
TEST(CheckRun, TopLevelScriptNamesFollowTheForumsMainScript) {
    TempDir forum;
    WriteFile(forum.path() / "YaBB.pl", "require 'Subs.pl';\r\n");
    oxel::Document doc;
    AddAction(doc, AddFile(doc, "yabb.cgi"), oxel::kKindAddAfter, "require 'Subs.pl';", "# x");
    const std::vector<CheckRow> rows = CheckDocument(doc, ForumScript(forum)).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fileToEdit, "YaBB.pl");
    EXPECT_EQ(rows[0].code, modcommon::StepCode::Applied);
}

TEST(CheckRun, AnUninstallThatDoesNotGiveTheOriginalBack) {
    TempDir forum;
    WriteFile(forum.path() / "a.pl", "x\r\ny\r\nx\r\n");
    oxel::Document doc;
    oxel::ActionNode* file = AddFile(doc, "a.pl");
    // The added "x" stands above the place it goes, so the uninstall takes away the first "x".
    AddAction(doc, file, oxel::kKindAddAfter, "y", "x");
    // This search stands nowhere in a.pl, so the row gets NotFound.
    AddAction(doc, file, oxel::kKindAddAfter, "nowhere", "z");
    // This file is absent from the forum, so its step gets NoFile. The message gives the path
    // built from the forum's folder.
    oxel::ActionNode* other = AddFile(doc, "missing.pl");
    AddAction(doc, other, oxel::kKindReplace, "a", "b");

    const std::vector<CheckRow> rows = CheckDocument(doc, ForumScript(forum)).rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, modcommon::StepCode::Applied);
    EXPECT_EQ(rows[0].uninstall, UninstallResult::Differs);
    EXPECT_EQ(rows[0].uninstallLine, 1u);
    EXPECT_EQ(rows[0].cause,
              "The text of step 1 also stands at line 1, higher up, and taking it out finds that "
              "one first.");
    EXPECT_EQ(rows[1].code, modcommon::StepCode::NotFound);
    EXPECT_EQ(rows[2].code, modcommon::StepCode::NoFile);
    EXPECT_EQ(rows[2].message, "Could not find file to edit (" + forum.folder() + "missing.pl)");
}

// An unreadable file sets the row's unreadable flag, and the message names the file's full path.
TEST(CheckRun, AFileThatCantBeReadFailsEveryStepAndNamesIt) {
    TempDir forum;
    // A pipe is refused like an unreadable file: reading it would wait for a writer.
    ASSERT_EQ(::mkfifo(forum.file("Post.pl").c_str(), 0644), 0);
    oxel::Document doc;
    AddAction(doc, AddFile(doc, "Post.pl"), oxel::kKindReplace, "a", "b");
    const std::vector<CheckRow> rows = CheckDocument(doc, ForumScript(forum)).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].unreadable);
    EXPECT_NE(rows[0].message.find(forum.file("Post.pl")), std::string::npos) << rows[0].message;
}

// What the Check tab's cells say of each kind of result, and which rows count as problems.
TEST(CheckRowTexts, InstallAndUninstallResultsInWords) {
    using modcommon::StepCode;
    // Each case holds the row fields the text functions read, the cell texts expected for them,
    // and whether the row counts as a problem.
    struct Case {
        const char* name;
        bool unreadable;
        StepCode code;
        std::string message;
        UninstallResult uninstall;
        StepCode uninstallCode;
        std::string install;
        std::string uninstallText;
        bool problem;
    };
    // Applied shows "ok"; another code shows "error N: " and the message, as in codes 1 and 12
    // here. An unreadable row shows only its message. An uninstall that wasn't run shows "-", and
    // a failed one shows its own uninstallCode. Only Applied followed by Restored is free of
    // problems.
    const Case cases[] = {
        {"InstallsAndComesOut", false, StepCode::Applied, "", UninstallResult::Restored,
         StepCode::Applied, "ok", "gives the original back", false},
        {"SearchNotFound", false, StepCode::NotFound, "Search string could not be found",
         UninstallResult::NotRun, StepCode::Applied, "error 1: Search string could not be found",
         "-", true},
        {"PartOfALine", false, StepCode::PartOfLine, "The line is not complete.",
         UninstallResult::NotRun, StepCode::Applied, "error 12: The line is not complete.", "-",
         true},
        {"UninstallFails", false, StepCode::Applied, "", UninstallResult::Failed,
         StepCode::NotFound, "ok", "fails, code 1", true},
        {"UninstallLeavesOtherBytes", false, StepCode::Applied, "", UninstallResult::Differs,
         StepCode::Applied, "ok", "the file differs from the original", true},
        {"UnreadableFileGivesOnlyTheReason", true, StepCode::Applied,
         "Can't read Sources/Post.pl: Permission denied", UninstallResult::NotRun,
         StepCode::Applied, "Can't read Sources/Post.pl: Permission denied", "-", true},
    };
    // Only the fields these functions read are set; the rest keep CheckRow's defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckRow row;
        row.unreadable = c.unreadable;
        row.code = c.code;
        row.message = c.message;
        row.uninstall = c.uninstall;
        row.uninstallCode = c.uninstallCode;
        EXPECT_EQ(oxelcheck::InstallText(row), c.install);
        EXPECT_EQ(oxelcheck::UninstallText(row), c.uninstallText);
        EXPECT_EQ(row.HasProblem(), c.problem);
    }
}

// Warnings come from the file's text and the search alone. Each case expects at most one warning.
TEST(StepAdvice, FragileStepWarnings) {
    struct Case {
        const char* content;
        const char* search;
        const char* warning;  // nullptr: no warning
    };
    // In the second case the later "}" is part of "}x", not a whole line, so "}" stands once. A
    // search ending in CR LF wants an empty line after its match, and the fifth case has one. A
    // difference only in trailing blanks is reported with the line numbers of both sides,
    // whichever side holds the blanks, and a tab counts as a blank.
    for (const Case& c : {
             Case{"}\r\nx\r\n}\r\n", "}",
                  "The search text stands more than once as whole lines; the first, at line 1, "
                  "is taken."},
             Case{"}\r\nx\r\n}x\r\n", "}", nullptr},
             Case{"a\r\nb\r\n", "b\r\n",
                  "The search text ends in an empty line that the file doesn't have there."},
             Case{"a\r\nb\r\nc\r\n", "b\r\n",
                  "The search text ends in an empty line that the file doesn't have there."},
             Case{"a\r\nb\r\n\r\nc\r\n", "b\r\n", nullptr},
             Case{"a\r\nb  \r\nc\r\n", "a\r\nb",
                  "Line 2 of the search text differs from line 2 of the file in its trailing "
                  "blanks."},
             // The line stands exactly as written further down: the blanks are not the fault.
             Case{"b \r\nx\r\nb\r\n", "b\r\ny", nullptr},
             Case{"a\r\nb\r\nc\r\n", "b\t",
                  "Line 1 of the search text differs from line 2 of the file in its trailing "
                  "blanks."},
         }) {
        // The content is printed escaped so that the CR LF breaks show in a failure message.
        SCOPED_TRACE(testing::PrintToString(std::string(c.content)) + " / " + c.search);
        const std::vector<std::string> warnings =
            oxelcheck::FragileStepWarnings(c.content, c.search);
        if (c.warning == nullptr) {
            // The streamed part is evaluated only when the expectation fails, that is, when
            // warnings holds an entry, so front() always has an element to print.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], c.warning);
        }
    }
}

// The search bytes are UTF-8 while the file's same word is in single bytes, and the hint for a
// NotFound step names that mismatch.
TEST(StepAdvice, EncodingMismatchIsTheHint) {
    // "Grüße" in UTF-8 in the mod, in Latin-1 in the file.
    EXPECT_EQ(oxelcheck::FailureHint("a\r\nGr\xfc\xdf"
                                     "e\r\n",
                                     "Gr\xc3\xbc\xc3\x9f"
                                     "e",
                                     modcommon::StepCode::NotFound),
              "The search text is in UTF-8, the file in a single-byte code page.");
}

}  // namespace

namespace {

const std::string kSearchEndsInEmptyLineHint =
    "Without its empty last line it stands as whole lines up to line 2, but the file follows that "
    "with line 3: \"c\", not with an empty line. Remove the empty last line of the search text.";

// EndsInEmptyLine is true only when the search itself ends in a break. For such a search, the
// PartOfLine hint is about that empty line and not about missing spaces.
TEST(StepAdvice, ASearchEndingInAnEmptyLineIsToldSoNotThatSpacesAreMissing) {
    EXPECT_TRUE(oxelcheck::EndsInEmptyLine("a\r\nb\r\nc\r\n", "b\r\n"));
    EXPECT_FALSE(oxelcheck::EndsInEmptyLine("a\r\nb\r\nc\r\n", "b"));
    EXPECT_EQ(oxelcheck::FailureHint("a\r\nb\r\nc\r\n", "b\r\n", modcommon::StepCode::PartOfLine),
              kSearchEndsInEmptyLineHint);
}

// A document typed in the editor, checked as Save writes it and the installer reads it.
TEST(CheckRun, TheInstallersReadingOfASavedTagInsideALineIsWhatIsChecked) {
    // The second line of the forum file holds the text "<add after>" literally, and the second
    // action searches for that line.
    TempDir forum;
    WriteFile(forum.path() / "Post.pl", "sub Post {\r\n# html like <add after> marker\r\n}\r\n");
    oxel::Document doc;
    oxel::ActionNode* file = AddFile(doc, "Post.pl");
    AddAction(doc, file, oxel::kKindAddAfter, "sub Post {", "# posting");
    oxel::ActionNode* tagged =
        AddAction(doc, file, oxel::kKindAddAfter, "# html like <add after> marker", "# marked");

    // Passes is false because one of the installer's steps fails.
    const oxelcheck::CheckReport report = CheckDocument(doc, ForumScript(forum));
    EXPECT_FALSE(report.Passes());
    // Two actions give three rows, because the installer splits the tagged action at the tag
    // inside its search text.
    ASSERT_EQ(report.rows.size(), 3u);
    EXPECT_TRUE(report.rows[0].Installed());
    // An empty reading means the installer read the step just as it was typed.
    EXPECT_TRUE(report.rows[0].reading.empty());
    // The installer makes two steps of the tagged action: both rows belong to it.
    EXPECT_EQ(report.rows[1].node, tagged);
    // The reading quotes the line and names the tag that the installer takes as a tag.
    EXPECT_NE(report.rows[1].reading.find("\"# html like <add after> marker\", holds the tag "
                                          "<add after>"),
              std::string::npos)
        << report.rows[1].reading;
    EXPECT_EQ(report.rows[2].node, tagged);
    // Step numbers count the installer's steps, not the document's actions. The third step is what
    // follows the tag, and its search is empty.
    EXPECT_EQ(report.rows[2].step, 3);
    EXPECT_EQ(report.rows[2].code, modcommon::StepCode::EmptySearch);
}

TEST(CheckRun, AFaultTheInstallerRefusesFailsEveryStepWithTheParsersMessage) {
    TempDir forum;
    WriteFile(forum.path() / "Post.pl", "a\r\n");
    oxel::Document doc;
    // An opening tag alone on a line opens a block whose closing tag never comes.
    AddAction(doc, AddFile(doc, "Post.pl"), oxel::kKindReplace, "a", "<mod info>");
    const oxelcheck::CheckReport report = CheckDocument(doc, ForumScript(forum));
    EXPECT_FALSE(report.Passes());
    // parseFault holds the installer's error code and its message word for word.
    EXPECT_EQ(report.parseFault,
              "Error Code 9: This mod seems to be incomplete, there is a </mod info> tag missing!");
    ASSERT_EQ(report.rows.size(), 1u);
    EXPECT_FALSE(report.rows[0].Installed());
    // A row that never ran gives the parser's message as its cause.
    EXPECT_NE(oxelcheck::CauseText(report.rows[0]).find(report.parseFault), std::string::npos);
}

TEST(CheckRun, AClosingTagInsideATextCutsTheInstallersStepShort) {
    TempDir forum;
    WriteFile(forum.path() / "Post.pl", "a\r\n");
    oxel::Document doc;
    // The action text begins with a closing tag of the step's own kind.
    AddAction(doc, AddFile(doc, "Post.pl"), oxel::kKindReplace, "a", "</replace> b");
    const oxelcheck::CheckReport report = CheckDocument(doc, ForumScript(forum));
    EXPECT_FALSE(report.Passes());
    ASSERT_EQ(report.rows.size(), 1u);
    EXPECT_FALSE(report.rows[0].Installed());
    // The closing tag inside the action ends it early: the installer reads "a" then nothing.
    EXPECT_NE(oxelcheck::CauseText(report.rows[0]).find("reads this step"), std::string::npos)
        << oxelcheck::CauseText(report.rows[0]);
}

// Without the main script no step runs at all. The report has no rows and still doesn't pass.
TEST(CheckRun, AMissingForumIsSaidOnceAndNoStepRuns) {
    TempDir forum;
    oxel::Document doc;
    AddAction(doc, AddFile(doc, "Post.pl"), oxel::kKindReplace, "a", "b");
    const oxelcheck::CheckReport report = CheckDocument(doc, forum.file("YaBB.pl"));
    EXPECT_TRUE(report.rows.empty());
    EXPECT_EQ(report.forumMissing, "The forum's main script " + forum.file("YaBB.pl") +
                                       " is missing, so there is no forum to check against.");
    EXPECT_FALSE(report.Passes());
}

// Steps that stand more than once are quiet once the edited copy they were made from shows that
// they land where they belong.
TEST(CheckRun, TheEditedCopyProvesARepeatedSearchLandsRight) {
    // The forum has "}" twice; the edited copy shows "y" added after the first "}", which is
    // exactly where the step puts it.
    TempDir dir;
    WriteFile(dir.path() / "forum/Post.pl", "}\r\nx\r\n}\r\n");
    WriteFile(dir.path() / "edited/Post.pl", "}\r\ny\r\nx\r\n}\r\n");
    oxel::Document doc;
    AddAction(doc, AddFile(doc, "Post.pl"), oxel::kKindAddAfter, "}", "y");
    const std::string script = dir.file("forum/YaBB.pl");
    WriteFile(script, "# forum\r\n");
    // Without the edited copy, the repeated "}" gives one warning. With it, the step's result
    // equals the edited file, and the warning is dropped.
    EXPECT_EQ(CheckDocument(doc, script).rows.at(0).warnings.size(), 1u);
    EXPECT_TRUE(CheckDocument(doc, script, dir.file("edited")).rows.at(0).warnings.empty());
    // Not what the edited copy holds: no proof, the warning stays.
    WriteFile(dir.path() / "edited/Post.pl", "}\r\nx\r\n}\r\ny\r\n");
    EXPECT_EQ(CheckDocument(doc, script, dir.file("edited")).rows.at(0).warnings.size(), 1u);
}

TEST(CheckRun, ForumScriptInTheOriginalFolder) {
    TempDir dir;
    // With no script in the folder, the result is the given script's file name inside the folder.
    // An existing YaBB.pl is taken instead. When both names exist, the given one wins, whether or
    // not the folder path ends in a separator.
    EXPECT_EQ(oxelcheck::ForumScriptIn(dir.folder(), "/srv/yabb/YaBB.cgi"), dir.file("YaBB.cgi"));
    WriteFile(dir.path() / "YaBB.pl", "#\n");
    EXPECT_EQ(oxelcheck::ForumScriptIn(dir.folder(), "/srv/yabb/YaBB.cgi"), dir.file("YaBB.pl"));
    WriteFile(dir.path() / "YaBB.cgi", "#\n");
    EXPECT_EQ(oxelcheck::ForumScriptIn(dir.path().string(), "/srv/yabb/YaBB.cgi"),
              dir.file("YaBB.cgi"));
}

}  // namespace
