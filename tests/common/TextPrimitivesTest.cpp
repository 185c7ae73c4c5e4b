// The byte-string primitives both programs read their files with.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_common/TextLines.h"

namespace {

using Lines = std::vector<std::string>;
using Views = std::vector<std::string_view>;

// SplitLines returns owned strings, while the other two splitters return views into text, so text
// must outlive the views it is compared with.
struct SplitCase {
    const char* name;
    std::string text;
    Lines anyBreak;  // SplitLines: CR LF, LF and lone CR end a line
    Views crLf;      // SplitCrLf: only CR LF does
    Views lf;        // SplitLf: LF does, a CR before it is dropped
};

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, EachRuleCutsAtItsOwnBreaks) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(modcommon::SplitLines(c.text), c.anyBreak);
    EXPECT_EQ(modcommon::SplitCrLf(c.text), c.crLf);
    EXPECT_EQ(modcommon::SplitLf(c.text), c.lf);
}

// The rows show the contrast: SplitLines gives no lines for empty text and drops the empty line
// after a final break, while SplitCrLf and SplitLf always give at least one element and keep that
// trailing empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitting,
    ::testing::Values(
        SplitCase{"Empty", "", {}, {""}, {""}}, SplitCase{"NoBreak", "a", {"a"}, {"a"}, {"a"}},
        SplitCase{"FinalCrLf", "a\r\nb\r\n", {"a", "b"}, {"a", "b", ""}, {"a", "b", ""}},
        SplitCase{"EmptyLinesInside", "a\r\n\r\nb", {"a", "", "b"}, {"a", "", "b"}, {"a", "", "b"}},
        SplitCase{"LoneLf", "a\nb", {"a", "b"}, {"a\nb"}, {"a", "b"}},
        SplitCase{"LoneCr", "a\rb", {"a", "b"}, {"a\rb"}, {"a\rb"}},
        SplitCase{"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}, {"a\r", "b"}, {"a\r", "b"}},
        SplitCase{
            "HighBytesStay", "\xE4\r\n\xFC", {"\xE4", "\xFC"}, {"\xE4", "\xFC"}, {"\xE4", "\xFC"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Walking the text by each span's next: "ab" ends at 2 and the next line starts at 4; "cd" runs 4
// to 6 with next 7; "e" ends at the lone CR and "f" starts at 9. The last span's next equals the
// text size, which ends the loop.
TEST(LineAt, GivesTheLineAndWhereTheNextBegins) {
    const std::string text = "ab\r\ncd\ne\rf";
    std::vector<modcommon::LineSpan> spans;
    for (size_t pos = 0; pos < text.size();) {
        spans.push_back(modcommon::LineAt(text, pos));
        pos = spans.back().next;
    }
    // Four spans means a lone CR counts as a break here, as it does for SplitLines.
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].end, 2u);
    EXPECT_EQ(spans[0].next, 4u);  // CR LF is one break
    EXPECT_EQ(spans[1].begin, 4u);
    EXPECT_EQ(spans[1].next, 7u);
    EXPECT_EQ(spans[3].begin, 9u);
    EXPECT_EQ(spans[3].end, text.size());
    EXPECT_EQ(spans[3].next, text.size());
}

TEST(LineNumberAt, CountsLineFeedsBeforeThePosition) {
    EXPECT_EQ(modcommon::LineNumberAt("a\r\nb\r\nc", 0), 1u);
    EXPECT_EQ(modcommon::LineNumberAt("a\r\nb\r\nc", 3), 2u);
    // A position past the end counts every LF in the text, so it gives the last line's number
    // instead of failing.
    EXPECT_EQ(modcommon::LineNumberAt("a\r\nb\r\nc", 99), 3u);
}

TEST(AsciiText, OnlyAsciiLettersChangeCase) {
    // Bytes above 0x7F stay as they are; only A to Z change.
    EXPECT_EQ(modcommon::AsciiLower("<Edit FILE>\xC4\xE4"), "<edit file>\xC4\xE4");
    EXPECT_TRUE(modcommon::EqualIgnoringCase("Polls.MOD", "polls.mod"));
    EXPECT_FALSE(modcommon::EqualIgnoringCase("\xC4", "\xE4"));  // Latin-1 Ä and ä
    EXPECT_FALSE(modcommon::EqualIgnoringCase("ab", "abc"));
}

TEST(AsciiText, TrimsBlanksOrControlsAsAsked) {
    // TrimBlanks strips only spaces and tabs, and only at the two ends.
    EXPECT_EQ(modcommon::TrimBlanks(" \t a b\t "), "a b");
    EXPECT_EQ(modcommon::TrimBlanks(" \t "), "");
    EXPECT_EQ(modcommon::TrimBlanks("\ra\r"), "\ra\r");  // a CR is content here
    EXPECT_EQ(modcommon::TrimRightBlanks("  a \t"), "  a");
    // CR, LF, tab and the trailing space go. The 0x01 is kept because it lies inside, and the high
    // byte is kept because it is not ASCII.
    EXPECT_EQ(modcommon::TrimSpaceAndControls("\r\n\t a\x01\xA0 "), "a\x01\xA0");
}

TEST(ReadRegularFile, ReadsEveryByteOrSaysWhyNot) {
    testsupport::TempDir dir;
    const std::string bytes("a\r\n\0\xFF", 5);
    testsupport::WriteFile(dir.file("f.pl"), bytes);
    std::string read = "old";
    // A false result means success. The old content of read is replaced by all five bytes,
    // including the NUL and the 0xFF, which the length-taking constructor keeps.
    EXPECT_FALSE(modcommon::ReadRegularFile(dir.file("f.pl"), read));
    EXPECT_EQ(read, bytes);

    // A failure names the file and leaves the caller's bytes alone.
    auto missing = modcommon::ReadRegularFile(dir.file("gone.pl"), read);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->path, dir.file("gone.pl"));
    EXPECT_EQ(missing->reason, "No such file or directory");
    // After the failed read, read still holds the bytes of the earlier successful one.
    EXPECT_EQ(read, bytes);

    auto folder = modcommon::ReadRegularFile(dir.folder(), read);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->reason, "Is a directory");

    // The FIFO has no writer, so opening it to read would block.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    auto pipe = modcommon::ReadRegularFile(dir.file("pipe"), read);
    ASSERT_TRUE(pipe);  // refused at once instead of waiting for a writer
    EXPECT_EQ(pipe->reason, "not a regular file");
    // IsExistingFile counts only regular files, so the FIFO does not count.
    EXPECT_FALSE(modcommon::IsExistingFile(dir.file("pipe")));
    EXPECT_TRUE(modcommon::IsExistingFile(dir.file("f.pl")));
}

}  // namespace
