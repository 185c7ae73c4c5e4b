// The .mod parser: blocks and single-line forms, values, steps, faults and hostile input.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <random>
#include <tuple>

#include "EngineTestSupport.h"
#include "ReferenceParser.h"
#include "ScriptedBoxFn.h"
#include "TestSupport.h"
#include "mod_engine/ModParser.h"

using enginetest::Lines;
using kestrune::ParseModFile;
using kestrune::ParseModText;
using kestrune::TMod;
using kestrune::TStep;
using modcommon::BoxAnswer;
using testsupport::ScriptedBoxFn;

namespace {

using StepTuple = std::tuple<std::string, std::string, int, std::string>;

// Flattening steps to tuples lets a whole step list be compared at once and printed on failure.
// The rows use 14 for replace, 16 for add before and 18 for add after.
std::vector<StepTuple> StepsOf(const TMod& mod) {
    std::vector<StepTuple> out;
    for (const TStep& s : mod.Steps) {
        // The format's own numbers, as a mod's author reads them.
        out.emplace_back(s.FileToEdit, s.SearchText, static_cast<int>(s.Kind), s.ActionText);
    }
    return out;
}

// One parser row: the .mod text, the steps, box codes, Id and ModInfo expected. Empty defaults
// mean none.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<StepTuple> steps;
    // A Closed answer lets parsing go on, so every fault in a row is reached.
    std::vector<int> boxes = {};  // codes shown, each answered "closed" (go on)
    std::string id = "";
    std::string modInfo = "";
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// The main script's extension decides how top-level script names in the rows are rewritten, so
// "yabb.cgi" becomes "YaBB.pl".
const std::string kScript = "/srv/forum/YaBB.pl";

std::vector<ParseCase> ParseCases() {
    // For nested blocks of one tag, the inner block's line also reaches the outer one, so "a"
    // appears twice. After a NUL no text is read, so the id block never closes and gives code 9.
    return {
        {"TagsInAnyLetterCase",
         Lines({"<ID>", "Mod", "</Id>", "<Edit File>", "a.pl", "</EDIT FILE>", "<SEARCH FOR>", "s",
                "</Search For>", "<RePlace>", "r", "</REPLACE>"}),
         {{"a.pl", "s", 14, "r"}},
         {},
         "Mod"},
        {"BlankAfterIdTagIsCode15AndOpensNoBlock", Lines({"<id> ", "Mod", "</id>"}), {}, {15}},
        {"ValueOnIdLineIsCode15", Lines({"<id>Mod</id>"}), {}, {15}},
        {"SingleLineSearchAndActions",
         Lines({"<search for>old();</search for>", "<replace>new();</replace>",
                "<search for>a</search for>", "<add before>b</add before>",
                "<search for>c</search for>", "<add after>d</add after>"}),
         {{"", "old();", 14, "new();"}, {"", "a", 16, "b"}, {"", "c", 18, "d"}}},
        {"SingleLineActionWithoutClosingTagRunsToLineEndAndMakesStepAtOnce",
         Lines({"<search for>s</search for>", "<add after>  tail text ", "not collected",
                "</add after>"}),
         {{"", "s", 18, "  tail text "}}},
        {"SearchTagWithTrailingBlankCollectsNothing",
         Lines({"<search for> ", "s", "</search for>", "<replace>", "r", "</replace>"}),
         {{"", "", 14, "r"}}},
        {"SingleLineContentIsCutByPositionAfterTheTagLength",
         Lines({"  <replace>x</replace>"}),
         {{"", "", 14, "e>x"}}},
        {"EmptyLinesOpeningASearchBlockAreKept",
         Lines({"<search for>", "", "", "x", "</search for>", "<replace>", "r", "</replace>"}),
         {{"", "\r\n\r\nx", 14, "r"}}},
        {"EmptyLinesOpeningTheDescriptionAreDropped",
         Lines({"<mod info>", "", "", "x", "", "y", "</mod info>"}),
         {},
         {},
         "",
         "x\r\n\r\ny"},
        {"EmptyLinesInsideAndAtTheEndOfAnActionAreKept",
         Lines({"<search for>", "s", "</search for>", "<replace>", "a", "", "b", "", "</replace>"}),
         {{"", "s", 14, "a\r\n\r\nb\r\n"}}},
        {"TwoSearchBlocksJoinAndTheNextActionStartsEmpty",
         Lines({"<search for>", "a", "</search for>", "<search for>", "b", "</search for>",
                "<replace>", "r", "</replace>", "<add after>", "x", "</add after>"}),
         {{"", "a\r\nb", 14, "r"}, {"", "", 18, "x"}}},
        {"SingleLineSearchAppendsWithoutSeparator",
         Lines({"<search for>", "a", "</search for>", "<search for>b</search for>", "<replace>r"}),
         {{"", "ab", 14, "r"}}},
        {"TheLastLineOfAValueBlockCounts",
         Lines({"<id>", "first", "second", "</id>"}),
         {},
         {},
         "second"},
        {"AnEmptyValueBlockKeepsTheEarlierValue",
         Lines({"<id>", "A", "</id>", "<id>", "</id>"}),
         {},
         {},
         "A"},
        {"TwoDescriptionBlocksJoin",
         Lines({"<mod info>", "one", "</mod info>", "<mod info>", "two", "</mod info>"}),
         {},
         {},
         "",
         "one\r\ntwo"},
        {"ContentLineHoldingAnIdTagIsCode15",
         Lines({"<search for>", "s", "</search for>", "<replace>", "print '<id>';", "</replace>"}),
         {{"", "s", 14, "print '<id>';"}},
         {15}},
        {"ClosingTagAnywhereOnALineEndsTheBlock",
         Lines({"<search for>", "s", "x </search for> y", "<replace>", "r", "</replace> z"}),
         {{"", "s", 14, "r"}}},
        {"TagLineAsLastLineOpensNothing",
         Lines({"<search for>", "s", "</search for>", "<replace>"}),
         {}},
        {"TagLineWithBreakAsLastLineOpensNothing",
         Lines({"<search for>", "s", "</search for>", "<replace>", ""}),
         {}},
        {"UnclosedActionIsCode9AndKeepsEarlierSteps",
         Lines({"<search for>", "a", "</search for>", "<replace>", "b", "</replace>",
                "<search for>", "c", "</search for>", "<replace>", "d"}),
         {{"", "a", 14, "b"}},
         {9}},
        {"LfBreaksReadLikeCrLf",
         Lines({"<id>", "M", "</id>", "<search for>", "a", "b", "</search for>", "<replace>", "r",
                "</replace>"},
               "\n"),
         {{"", "a\r\nb", 14, "r"}},
         {},
         "M"},
        {"LoneCrBreaksReadLikeCrLf",
         Lines({"<search for>", "a", "", "b", "</search for>", "<replace>", "r", "</replace>"},
               "\r"),
         {{"", "a\r\n\r\nb", 14, "r"}}},
        {"EditFileServesTheStepsAfterIt",
         Lines({"<search for>a</search for>", "<replace>b", "<edit file>", "Sources\\Post.pl",
                "</edit file>", "<search for>c</search for>", "<replace>d", "<edit file>",
                "yabb.cgi", "</edit file>", "<search for>e</search for>", "<add after>f"}),
         {{"", "a", 14, "b"}, {"Sources/Post.pl", "c", 14, "d"}, {"YaBB.pl", "e", 18, "f"}}},
        {"EmptyActionBlockMakesAStep",
         Lines({"<search for>", "s", "</search for>", "<replace>", "</replace>"}),
         {{"", "s", 14, ""}}},
        {"TextEndsAtTheFirstNul",
         Lines({"<id>", "A"}) + std::string("\0B", 2) + Lines({"", "</id>", "<replace>x"}),
         {},
         {9},
         "A"},
        {"BlocksOfOneTagInsideEachOtherEachCollectTheirLines",
         Lines({"<search for>", "<search for>", "a", "</search for>", "<replace>", "r",
                "</replace>"}),
         {{"", "<search for>\r\na\r\na", 14, "r"}}},
    };
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

// Every row is answered Closed, so report.stopped stays false and faultCode is the first box code,
// or 0 when no box was shown.
TEST_P(ParseTable, GivesTheModAndTheFaults) {
    const ParseCase& c = GetParam();
    TMod mod;
    ScriptedBoxFn box(BoxAnswer::Closed);
    // Only the part of the mod path after the last separator becomes FileName.
    auto report = ParseModText(mod, c.text, "/x/Mods/YaBB 2/test.mod", kScript, box.fn());
    EXPECT_EQ(StepsOf(mod), c.steps);
    EXPECT_EQ(box.codes(), c.boxes);
    EXPECT_EQ(mod.Id, c.id);
    EXPECT_EQ(mod.ModInfo, c.modInfo);
    EXPECT_EQ(mod.FileName, "test.mod");
    EXPECT_EQ(report.faultCode, c.boxes.empty() ? 0 : c.boxes.front());
    EXPECT_FALSE(report.stopped);
}

INSTANTIATE_TEST_SUITE_P(Parser, ParseTable, ::testing::ValuesIn(ParseCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// A file laid out as the editor writes it gives no box. Its backslash paths and script name come
// out in the forms the steps expect.
TEST(ModParser, ReadsTheLayoutTheEditorWritesFromAFile) {
    TMod mod;
    ScriptedBoxFn box(BoxAnswer::Closed);
    auto report =
        ParseModFile(mod, testsupport::TestData("engine/two-files.mod"), kScript, box.fn());
    EXPECT_FALSE(report.faulted());
    EXPECT_TRUE(box.requests.empty());
    EXPECT_EQ(mod.FileName, "two-files.mod");
    EXPECT_EQ(mod.Id, "Quick Reply Box");
    EXPECT_EQ(mod.Version, "1.2");
    EXPECT_EQ(mod.ModInfo, "Adds a reply box under each thread.\r\nWritten for the demo forum.");
    EXPECT_EQ(mod.Author, "Demo Author");
    EXPECT_EQ(mod.Homepage, "http://example.org/mods");
    std::vector<StepTuple> expected = {
        {"Sources/Display.pl", "    &template_footer;", 16, "    &quick_reply_box;"},
        {"YaBB.pl", "require \"$sourcedir/Display.pl\";", 18,
         "require \"$sourcedir/QuickReply.pl\";"},
        {"YaBB.pl", "$quickreply = 0;", 14, "$quickreply = 1;"},
    };
    EXPECT_EQ(StepsOf(mod), expected);
}

// A parse fault is shown as an error box with only an OK button, the caption "Error" and the full
// coded message.
TEST(ModParser, FaultBoxesAreErrorBoxesWithTheCodeAndMessage) {
    TMod mod;
    ScriptedBoxFn box(BoxAnswer::Closed);
    // An action block that is never closed gives code 9.
    ParseModText(mod, Lines({"<replace>", "x"}), "a.mod", kScript, box.fn());
    ASSERT_EQ(box.requests.size(), 1u);
    EXPECT_EQ(box.requests[0].kind, modcommon::BoxKind::Error);
    EXPECT_EQ(box.requests[0].buttons, modcommon::BoxButtons::Ok);
    EXPECT_EQ(box.requests[0].caption, "Error");
    EXPECT_EQ(box.requests[0].text,
              "Error Code 9:\r\n\r\nThis mod seems to be incomplete, there is a </replace> tag "
              "missing!");
}

// Answering Ok stops the parse at the fault: steps finished before it are kept and nothing after
// it is read.
TEST(ModParser, OkStopsAtTheFaultAndKeepsWhatWasRead) {
    struct Case {
        const char* name;
        std::string text;
        size_t stepsKept;
        int code;
    };
    // In the second case, the unclosed mod info block reaches the end with code 9. The search and
    // replace on the next line therefore add no step, even though they stand on one line.
    std::vector<Case> cases = {
        {"code 15",
         Lines({"<search for>a</search for>", "<replace>b", "<author>x",
                "<search for>c</search for>", "<replace>d"}),
         1, 15},
        {"code 9 stops before the next tag on the line",
         Lines({"<search for>a</search for>", "<replace>b", "<mod info>", "x"}) + "\r\n" +
             "<search for>c</search for><replace>d",
         1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMod mod;
        ScriptedBoxFn box(BoxAnswer::Ok);
        auto report = ParseModText(mod, c.text, "a.mod", kScript, box.fn());
        EXPECT_EQ(mod.Steps.size(), c.stepsKept);
        EXPECT_EQ(box.codes(), std::vector<int>{c.code});
        EXPECT_TRUE(report.stopped);
        EXPECT_EQ(report.faultCode, c.code);
    }
}

// A missing mod file gives code 8 with either answer. Ok also stops before FileName is set, while
// Closed records "gone.mod". There are no steps either way.
TEST(ModParser, MissingModFileIsCode8AndOkLeavesTheModEmpty) {
    for (BoxAnswer answer : {BoxAnswer::Ok, BoxAnswer::Closed}) {
        TMod mod;
        ScriptedBoxFn box(answer);
        std::string path = "/nonexistent/Mods/YaBB 2/gone.mod";
        auto report = ParseModFile(mod, path, kScript, box.fn());
        ASSERT_EQ(box.requests.size(), 1u);
        EXPECT_EQ(box.requests[0].text,
                  "Error Code 8:\r\n\r\nThe following mod file could not be found:\r\n" + path);
        EXPECT_EQ(report.faultCode, 8);
        EXPECT_EQ(report.stopped, answer == BoxAnswer::Ok);
        EXPECT_EQ(mod.FileName, answer == BoxAnswer::Ok ? "" : "gone.mod");
        EXPECT_TRUE(mod.Steps.empty());
    }
}

// Only a text without a single opening tag counts as no mod; a closing tag, a tag inside a
// line or a mod without steps is still one.
TEST(ModParser, ReportsATextWithoutAnyOpeningTag) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"\x01\xfe noise\r\nmore noise</id>\r\n", true},
        {"<id>\r\nNo steps\r\n</id>\r\n", false},
        {"text <edit file>Post.pl</edit file>\r\n", false},
    };
    for (const auto& [text, noTag] : cases) {
        TMod mod;
        ScriptedBoxFn box(BoxAnswer::Closed);
        // noTag is set only by the first two texts: an empty text, and noise whose only tag is a
        // closing one.
        EXPECT_EQ(ParseModText(mod, text, "x.mod", kScript, box.fn()).noTag, noTag) << text;
    }
}

// A folder at the mod path is treated like a missing file and gives code 8.
TEST(ModParser, AFolderAtTheModPathIsNoModFile) {
    TMod mod;
    ScriptedBoxFn box(BoxAnswer::Closed);
    ParseModFile(mod, testsupport::TestData("engine"), kScript, box.fn());
    EXPECT_EQ(box.codes(), std::vector<int>{8});
}

// A slash, a backslash or a drive colon all end the folder part. A path ending in a separator
// gives an empty name.
TEST(ModParser, FileNameIsThePartAfterTheLastSeparator) {
    std::vector<std::pair<std::string, std::string>> cases = {
        {"/prog/Mods/YaBB 2/a.mod", "a.mod"},
        {"C:\\prog\\Mods\\YaBB 2\\b.mod", "b.mod"},
        {"C:c.mod", "c.mod"},
        {"d.mod", "d.mod"},
        {"/prog/Mods/", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(kestrune::FileNamePart(path), name) << path;
    }
}

// Top-level names are matched regardless of letter case and spelt in one fixed form with the main
// script's extension in lower case. A name that already has that extension stays as written. Names
// in a subfolder, names with a leading blank, and scripts that are neither .pl nor .cgi leave the
// name unchanged; backslashes become slashes.
TEST(ModParser, TopLevelScriptNamesTakeTheFormOfTheMainScript) {
    struct Case {
        const char* written;
        const char* script;
        const char* becomes;
    };
    std::vector<Case> cases = {
        {"yabb.cgi", "/srv/forum/YaBB.pl", "YaBB.pl"},
        {"yabb.cgi", "/srv/forum/YaBB.cgi", "yabb.cgi"},
        {"YaBB.pl", "C:\\forum\\yabb.CGI", "YaBB.cgi"},
        {"ADMININDEX.PL", "yabb.cgi", "AdminIndex.cgi"},
        {"adminindex.cgi", "YaBB.pl", "AdminIndex.pl"},
        {"FixFile.cgi", "YaBB.pl", "FixFile.pl"},
        {"paths.pl", "YaBB.cgi", "Paths.cgi"},
        {"Setup.cgi", "YaBB.pl", "Setup.pl"},
        {"Setup.cgi", "index.php", "Setup.cgi"},
        {"cgi-bin/yabb.cgi", "YaBB.pl", "cgi-bin/yabb.cgi"},
        {"Sources\\Sub\\Post.pl", "YaBB.pl", "Sources/Sub/Post.pl"},
        {" yabb.cgi", "YaBB.pl", " yabb.cgi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kestrune::AdaptFileName(c.written, c.script), c.becomes)
            << c.written << " for " << c.script;
    }
}

// Random mixtures of tags, content and line breaks must give exactly what the plain
// line-by-line reading gives, boxes and their order included.
TEST(ModParser, MatchesThePlainReadingOnRandomMods) {
    // Tags in mixed letter case, tags with a trailing blank, several tags on one line, and closing
    // tags inside text reach the edge cases of the rows above in random orders.
    const std::vector<std::string> vocabulary = {"<id>",
                                                 "</id>",
                                                 "<version>",
                                                 "</version>",
                                                 "<mod info>",
                                                 "</mod info>",
                                                 "<author>",
                                                 "</author>",
                                                 "<homepage>",
                                                 "</homepage>",
                                                 "<edit file>",
                                                 "</edit file>",
                                                 "<search for>",
                                                 "</search for>",
                                                 "<replace>",
                                                 "</replace>",
                                                 "<add before>",
                                                 "</add before>",
                                                 "<add after>",
                                                 "</add after>",
                                                 "<SEARCH for>",
                                                 "</Replace>",
                                                 "",
                                                 "",
                                                 "text",
                                                 " indented",
                                                 "yabb.cgi",
                                                 "Sources\\a.pl",
                                                 "<id> ",
                                                 "<search for>x</search for>",
                                                 "<replace>y",
                                                 "<add after>z</add after>",
                                                 "<search for> ",
                                                 "a <replace>",
                                                 "<replace><add before>w",
                                                 "</search for><search for>q",
                                                 "<edit file>f",
                                                 "x </add after> y"};
    // All three break kinds can mix in one text.
    const std::vector<std::string> breaks = {"\r\n", "\n", "\r"};
    // A fixed seed makes any failing text repeat from run to run.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        int lines = static_cast<int>(rng() % 24);
        for (int i = 0; i < lines; ++i) {
            text += vocabulary[rng() % vocabulary.size()];
            // Half the texts end without a break after their last line.
            if (i + 1 < lines || rng() % 2 == 0) {
                text += breaks[rng() % breaks.size()];
            }
        }
        // One text in twenty gets a NUL at a random place, so the rule of ending at the first NUL
        // is checked against the plain reading.
        if (rng() % 20 == 0) {
            text.insert(rng() % (text.size() + 1), 1, '\0');
        }
        // Both parsers get the same list of answers. About one in eight is Ok, so some runs stop
        // early and the stopping point must match as well.
        std::deque<BoxAnswer> answers;
        for (int i = 0; i < 30; ++i) {
            answers.push_back(rng() % 8 == 0 ? BoxAnswer::Ok : BoxAnswer::Closed);
        }
        TMod expected, actual;
        ScriptedBoxFn expectedBox(BoxAnswer::Closed, answers),
            actualBox(BoxAnswer::Closed, answers);
        // ReferenceParse is the plain line-by-line reading that the test compares against.
        auto want = enginetest::ReferenceParse(expected, text, "m.mod", kScript, expectedBox.fn());
        auto got = ParseModText(actual, text, "m.mod", kScript, actualBox.fn());
        SCOPED_TRACE(::testing::PrintToString(text));
        ASSERT_EQ(StepsOf(actual), StepsOf(expected));
        ASSERT_EQ(actual.Id, expected.Id);
        ASSERT_EQ(actual.Version, expected.Version);
        ASSERT_EQ(actual.ModInfo, expected.ModInfo);
        ASSERT_EQ(actual.Author, expected.Author);
        ASSERT_EQ(actual.Homepage, expected.Homepage);
        ASSERT_EQ(actualBox.codes(), expectedBox.codes());
        ASSERT_EQ(got.faultCode, want.faultCode);
        ASSERT_EQ(got.stopped, want.stopped);
    }
}

// Builds a long input by copying one line many times, with room reserved up front.
std::string Repeat(std::string_view line, size_t times) {
    std::string out;
    out.reserve((line.size()) * times);
    for (size_t i = 0; i < times; ++i) {
        out.append(line);
    }
    return out;
}

// Inputs that make a line-by-line reading with a forward scan per block take quadratic time.
struct HostileCase {
    // Used only to label the case in a failure trace.
    const char* name;
    std::function<std::string()> make;
    // Each case checks its own outcome. The time limit is checked separately for all cases.
    std::function<void(const TMod&, const kestrune::ParseReport&, const ScriptedBoxFn&)> check;
};

TEST(ModParser, HostileInputParsesInLinearTime) {
    // 200000 lines is enough for a quadratic reading to take minutes.
    constexpr size_t kLines = 200000;
    std::vector<HostileCase> cases = {
        {"opening search lines without a closing tag: the text grows quadratically",
         [] { return Repeat("<search for>\n", kLines); },
         [](const TMod&, const kestrune::ParseReport& report, const ScriptedBoxFn& box) {
             // Each opening line repeats all the text before it, so the collected text passes the
             // size limit. The parse then stops with a final box of code -1 and the caption
             // "Error".
             EXPECT_TRUE(report.textLimitReached);
             EXPECT_TRUE(report.stopped);
             EXPECT_TRUE(report.faulted());
             EXPECT_EQ(box.codes().back(), -1);
             EXPECT_EQ(box.requests.back().caption, "Error");
         }},
        {"opening id lines without a closing tag", [] { return Repeat("<id>\r\n", kLines); },
         [](const TMod& mod, const kestrune::ParseReport& report, const ScriptedBoxFn& box) {
             // The first line opens the block, and each of the other 199999 lines holds an id tag,
             // giving a code-15 box. The last line is "<id>", and it becomes the Id.
             EXPECT_EQ(mod.Id, "<id>");
             EXPECT_EQ(box.requests.size(), kLines - 1);
             EXPECT_FALSE(report.textLimitReached);
         }},
        {"edit file blocks inside each other with a long name, then many steps",
         [] {
             // The collected text passes the size limit, but the first step's file name is still
             // exactly the 1 MiB name line.
             return Repeat("<edit file>\n", kLines) + std::string(1 << 20, 'n') +
                    "\n</edit file>\n" + Repeat("<search for>s</search for><replace>r\n", kLines);
         },
         [](const TMod& mod, const kestrune::ParseReport& report, const ScriptedBoxFn&) {
             EXPECT_TRUE(report.textLimitReached);
             ASSERT_FALSE(mod.Steps.empty());
             EXPECT_EQ(mod.Steps.front().FileToEdit.size(), size_t{1} << 20);
         }},
        {"one 16 MB line without a break full of tags",
         [] { return Repeat("<replace><search for>x</search for>", 1 << 19); },
         [](const TMod& mod, const kestrune::ParseReport& report, const ScriptedBoxFn&) {
             EXPECT_FALSE(report.faulted());
             ASSERT_EQ(mod.Steps.size(), 1u);
             // Content is cut by position: it starts right after the first nine bytes.
             EXPECT_EQ(mod.Steps[0].SearchText, "arch for>x");
             EXPECT_EQ(mod.Steps[0].ActionText.size(), (size_t{35} << 19) - 9);
         }},
        {"16 MB of random bytes",
         [] {
             // Bytes run from 1 to 255, so no NUL cuts the text short and the whole 16 MiB is
             // read. Only the time matters here.
             std::mt19937 rng(7);
             std::string text(16 << 20, ' ');
             for (char& c : text) {
                 c = static_cast<char>(1 + rng() % 255);
             }
             return text;
         },
         [](const TMod&, const kestrune::ParseReport&, const ScriptedBoxFn&) {}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.make();
        TMod mod;
        ScriptedBoxFn box(BoxAnswer::Closed);
        // Only the parse is timed, not the building of the input or the checks.
        auto start = std::chrono::steady_clock::now();
        auto report = ParseModText(mod, text, "h.mod", kScript, box.fn());
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        c.check(mod, report, box);
        // A quadratic reading needs many minutes for these; a linear one about a second.
        EXPECT_LT(seconds.count(), 20.0);
    }
}

// 1500 nested opening lines collect over 10 MiB through their repeats. The text stays under the
// limit, so no fault is raised, and the result must equal the plain reading byte for byte.
TEST(ModParser, BlocksInsideEachOtherGiveTheExactTextWhileItStaysWithinTheLimit) {
    std::string text = Repeat("<search for>\r\n", 1500) +
                       Lines({"</search for>", "<add after>", "r", "</add after>"});
    TMod expected, actual;
    ScriptedBoxFn box1(BoxAnswer::Closed), box2(BoxAnswer::Closed);
    enginetest::ReferenceParse(expected, text, "m.mod", kScript, box1.fn());
    auto report = ParseModText(actual, text, "m.mod", kScript, box2.fn());
    EXPECT_FALSE(report.faulted());
    ASSERT_EQ(actual.Steps.size(), 1u);
    EXPECT_GT(actual.Steps[0].SearchText.size(), size_t{10} << 20);
    EXPECT_EQ(StepsOf(actual), StepsOf(expected));
}

}  // namespace
