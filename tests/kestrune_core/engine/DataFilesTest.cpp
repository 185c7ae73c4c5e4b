// Loading the files a mod edits, and writing them back all or nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "TestSupport.h"
#include "mod_engine/ApplyStep.h"
#include "mod_engine/DataFiles.h"

using kestrune::ApplyStep;
using kestrune::DataFileList;
using kestrune::FindDataFile;
using kestrune::LoadDataFiles;
using kestrune::TMod;
using kestrune::TStep;
using kestrune::WriteDataFiles;
using modcommon::StepCode;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace fs = std::filesystem;

namespace {

TMod StepsOn(std::vector<std::string> files, std::string search = "b", std::string action = "X") {
    TMod mod;
    for (auto& file : files) {
        mod.Steps.push_back(TStep{std::move(file), search, modcommon::ActionKind::Replace, action});
    }
    return mod;
}

std::vector<std::string> Names(const DataFileList& list) {
    std::vector<std::string> out;
    for (const auto& f : list) {
        out.push_back(f.FileName);
    }
    return out;
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        names.push_back(fs::relative(e.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Four steps name two distinct paths, and the list ends with exactly two buffers, in the order
// each path is first named. FindDataFile compares names exactly, so the fourth step's other
// spelling finds no buffer.
TEST(DataFiles, OneBufferPerNameRegardlessOfCaseSpeltAsTheFirstStep) {
    TempDir dir;
    WriteFile(dir.file("Sources/Post.pl"), "a\r\nb\r\nc");
    WriteFile(dir.file("YaBB.pl"), "b");
    TMod mod = StepsOn({"Sources/Post.pl", "YaBB.pl", "Sources/Post.pl", "sources/post.pl"});
    DataFileList list;
    // An empty optional means the load succeeded. The last argument is the line-break check, which
    // is off here, so the buffers hold the bytes as read.
    ASSERT_FALSE(LoadDataFiles(list, mod, dir.folder(), false));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Sources/Post.pl", "YaBB.pl"}));
    // The result is the buffer's index in the list, or -1 when no buffer has that exact name.
    // "YaBB.pl" is the second path named, so its index is 1.
    EXPECT_EQ(FindDataFile("YaBB.pl", list), 1);
    EXPECT_EQ(FindDataFile("yabb.pl", list), -1);
    // The fourth step names the file in other letters: it finds no buffer.
    EXPECT_EQ(ApplyStep(mod, 4, true, dir.folder(), list), StepCode::NoFile);
    // Step numbers count from 1. Step 1 finds the line "b" in "a\r\nb\r\nc" through the buffer for
    // "Sources/Post.pl".
    EXPECT_EQ(ApplyStep(mod, 1, true, dir.folder(), list), StepCode::Applied);
}

// A missing path and a folder each get no buffer, but the load still succeeds. Only the steps that
// name them fail.
TEST(DataFiles, AMissingFileGetsNoBufferAndOnlyItsStepsFail) {
    TempDir dir;
    WriteFile(dir.file("Post.pl"), "b\r\n");
    TMod mod = StepsOn({"Gone.pl", "Post.pl", "Sources"});
    // The folder is made before the load, so "Sources" exists on disk but is not a file.
    fs::create_directory(dir.file("Sources"));
    DataFileList list;
    ASSERT_FALSE(LoadDataFiles(list, mod, dir.folder(), true));
    EXPECT_EQ(Names(list), std::vector<std::string>{"Post.pl"});
    EXPECT_EQ(ApplyStep(mod, 1, true, dir.folder(), list), StepCode::NoFile);
    EXPECT_EQ(ApplyStep(mod, 2, true, dir.folder(), list), StepCode::Applied);
    EXPECT_EQ(ApplyStep(mod, 3, true, dir.folder(), list), StepCode::NoFile);
}

// A named pipe at one of the paths fails the whole load even though "Post.pl" came first. The list
// is left empty, and the failure carries the full path, so folder() must end with a separator.
TEST(DataFiles, AFileThatCannotBeReadFailsTheLoadAndNamesIt) {
    TempDir dir;
    WriteFile(dir.file("Post.pl"), "b\r\n");
    ASSERT_EQ(::mkfifo(dir.file("Pipe.pl").c_str(), 0644), 0);
    DataFileList list;
    auto failure = LoadDataFiles(list, StepsOn({"Post.pl", "Pipe.pl"}), dir.folder(), true);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, dir.folder() + "Pipe.pl");
    EXPECT_FALSE(failure->reason.empty());
    EXPECT_TRUE(list.empty());
}

// Each row holds a file's bytes, the buffer after loading with the check on and replacing "b" with
// "X", the style flag recorded at load, and the bytes written back.
struct StyleCase {
    const char* name;
    std::string original;
    std::string edited;  // the buffer after loading and installing "b" -> "X"
    // 1 when the file is taken as CR LF, 0 when it is taken as LF.
    uint8_t crlfStyle;
    std::string written;
};

// Lets gtest name a failing row by its label instead of dumping its bytes.
void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

class LineBreakCheckOn : public ::testing::TestWithParam<StyleCase> {};

TEST_P(LineBreakCheckOn, EditsWithCrLfAndWritesTheFileStyleBack) {
    const StyleCase& c = GetParam();
    TempDir dir;
    WriteFile(dir.file("f.pl"), c.original);
    TMod mod = StepsOn({"f.pl"});
    DataFileList list;
    ASSERT_FALSE(LoadDataFiles(list, mod, dir.folder(), true));
    ASSERT_EQ(list.size(), 1u);
    // The style is decided once at load, and it alone picks the breaks used when writing.
    EXPECT_EQ(list[0].CrLfStyle, c.crlfStyle);
    ASSERT_EQ(ApplyStep(mod, 1, true, dir.folder(), list), StepCode::Applied);
    // With the check on, the buffer holds CR LF breaks whatever the file used, so searches always
    // match CR LF text.
    EXPECT_EQ(list[0].Content, c.edited);
    // A commit takes the bytes converted where they lie; they must be what a copy gives.
    DataFileList taken = list;
    const std::vector<modcommon::PendingWrite> moved =
        kestrune::MoveDataFileWrites(taken, dir.folder(), true);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].bytes, c.written);
    EXPECT_EQ(moved[0].path, dir.file("f.pl"));
    // The pending write carries the Identity taken at load, unchanged.
    EXPECT_EQ(moved[0].expected, list[0].Identity);
    EXPECT_TRUE(taken[0].Content.empty());
    EXPECT_EQ(taken[0].FileName, "f.pl");
    // Writing the untouched list must give the same bytes on disk as the moved write, so the two
    // paths cannot drift apart.
    ASSERT_FALSE(WriteDataFiles(list, dir.folder(), true));
    EXPECT_EQ(ReadFile(dir.file("f.pl")), c.written);
}

// Traced rows: "ThreeCrLfFiveLfIsLf" has three CR LF against five LF, so it is LF and the whole
// file comes back with LF. Lone CRs count as CR LF style and are written as CR LF. A text with no
// break is CR LF, and its edited buffer "X\r\n" is written as is.
INSTANTIATE_TEST_SUITE_P(
    DataFiles, LineBreakCheckOn,
    ::testing::Values(StyleCase{"Lf", "a\nb\nc\n", "a\r\nX\r\nc\r\n", 0, "a\nX\nc\n"},
                      StyleCase{"CrLf", "a\r\nb\r\nc", "a\r\nX\r\nc", 1, "a\r\nX\r\nc"},
                      StyleCase{"LoneCr", "a\rb\rc", "a\r\nX\r\nc", 1, "a\r\nX\r\nc"},
                      StyleCase{"ThreeCrLfFiveLfIsLf", "1\r\n2\r\nb\r\n4\n5\n6\n7\n8\n",
                                "1\r\n2\r\nX\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", 0,
                                "1\n2\nX\n4\n5\n6\n7\n8\n"},
                      StyleCase{"NoBreakIsCrLf", "b", "X\r\n", 1, "X\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// With the check off, an LF file keeps its LF breaks. A one-line search then gives PartOfLine, and
// a multi-line CR LF search gives NotFound. Only the CR LF file takes the edit, and both files are
// written back byte for byte apart from that.
TEST(DataFiles, WithTheCheckOffBytesStayAsReadAndLfFilesDoNotMatch) {
    TempDir dir;
    const std::string lf = "a\nb\nc\n";
    // The explicit length of 10 keeps the NUL byte, which the plain char pointer constructor would
    // stop at.
    const std::string crlf = std::string("a\r\nb\r\n\xE9\0\r\n", 10);
    WriteFile(dir.file("lf.pl"), lf);
    WriteFile(dir.file("crlf.pl"), crlf);
    TMod mod = StepsOn({"lf.pl", "crlf.pl"});
    // The third step: a two-line search with CR LF on the LF file.
    mod.Steps.push_back(TStep{"lf.pl", "a\r\nb", modcommon::ActionKind::Replace, "X"});
    DataFileList list;
    ASSERT_FALSE(LoadDataFiles(list, mod, dir.folder(), false));
    EXPECT_EQ(list[0].Content, lf);
    EXPECT_EQ(list[1].Content, crlf);
    EXPECT_EQ(ApplyStep(mod, 1, true, dir.folder(), list),
              StepCode::PartOfLine);  // one line: part of a line
    EXPECT_EQ(ApplyStep(mod, 3, true, dir.folder(), list),
              StepCode::NotFound);  // several lines: not found
    ASSERT_EQ(ApplyStep(mod, 2, true, dir.folder(), list), StepCode::Applied);
    ASSERT_FALSE(WriteDataFiles(list, dir.folder(), false));
    EXPECT_EQ(ReadFile(dir.file("lf.pl")), lf);
    EXPECT_EQ(ReadFile(dir.file("crlf.pl")), std::string("a\r\nX\r\n\xE9\0\r\n", 10));
}

// Even with no step applied, the write replaces the file. A new inode with the same bytes shows
// that the old file was swapped out and not rewritten in place.
TEST(DataFiles, EveryBufferIsWrittenEvenIfNoStepChangedIt) {
    TempDir dir;
    WriteFile(dir.file("same.pl"), "keep\n");
    DataFileList list;
    ASSERT_FALSE(LoadDataFiles(list, StepsOn({"same.pl"}), dir.folder(), true));
    struct stat before {};
    ASSERT_EQ(::stat(dir.file("same.pl").c_str(), &before), 0);
    ASSERT_FALSE(WriteDataFiles(list, dir.folder(), true));
    struct stat after {};
    ASSERT_EQ(::stat(dir.file("same.pl").c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file took the old one's place
    EXPECT_EQ(ReadFile(dir.file("same.pl")), "keep\n");
}

// One fault row: which filesystem call fails, on which matching occurrence, and which file the
// failure must name.
struct WriteFault {
    const char* name;
    testsupport::FsCall call;
    int nth;                 // counted among the calls whose path holds `pathPart`
    const char* pathPart;    // empty: count every call of the kind
    const char* failedFile;  // the file the failure names
};

void PrintTo(const WriteFault& f, std::ostream* os) {
    *os << f.name;
}

class WriteFaults : public ::testing::TestWithParam<WriteFault> {};

// After all three edits, a write that fails at any call must leave each original with its old
// bytes. The directory listing must also match the snapshot exactly, so no temporary file is left
// behind.
TEST_P(WriteFaults, LeaveEveryOriginalAsItWasAndNothingBehind) {
    const WriteFault& f = GetParam();
    TempDir dir;
    WriteFile(dir.file("YaBB.pl"), "b\r\none\r\n");
    WriteFile(dir.file("Sources/Post.pl"), "b\ntwo\n");
    WriteFile(dir.file("Sources/Display.pl"), "three\rb");
    TMod mod = StepsOn({"YaBB.pl", "Sources/Post.pl", "Sources/Display.pl"});
    DataFileList list;
    ASSERT_FALSE(LoadDataFiles(list, mod, dir.folder(), true));
    // All three steps must apply, so every buffer differs from disk and any partial write would
    // show.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(ApplyStep(mod, n, true, dir.folder(), list), StepCode::Applied);
    }
    // Snapshot of every entry, taken before the write, for the leftover check.
    auto entries = Entries(dir.path());

    // The nth call of the chosen kind whose path holds pathPart fails with ENOSPC.
    testsupport::FaultyFileSystem faulty(f.call, f.nth, ENOSPC, f.pathPart);
    auto failure = WriteDataFiles(list, dir.folder(), true, faulty);

    // Guards against a row whose fault never struck, which would make the other checks pass
    // without testing anything.
    ASSERT_TRUE(faulty.fired());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, dir.folder() + f.failedFile);
    EXPECT_FALSE(failure->reason.empty());
    EXPECT_EQ(ReadFile(dir.file("YaBB.pl")), "b\r\none\r\n");
    EXPECT_EQ(ReadFile(dir.file("Sources/Post.pl")), "b\ntwo\n");
    EXPECT_EQ(ReadFile(dir.file("Sources/Display.pl")), "three\rb");
    EXPECT_EQ(Entries(dir.path()), entries);
}

using testsupport::FsCall;
// Write faults count over all files, and the third write is blamed on the third buffer,
// Sources/Display.pl. "RenameThird" fails after two renames have gone through, yet the test still
// demands all three originals.
INSTANTIATE_TEST_SUITE_P(
    DataFiles, WriteFaults,
    ::testing::Values(WriteFault{"OpenFirst", FsCall::Open, 1, "YaBB.pl", "YaBB.pl"},
                      WriteFault{"OpenSecond", FsCall::Open, 1, "Post.pl", "Sources/Post.pl"},
                      WriteFault{"OpenThird", FsCall::Open, 1, "Display.pl", "Sources/Display.pl"},
                      WriteFault{"WriteFirst", FsCall::Write, 1, "", "YaBB.pl"},
                      WriteFault{"WriteThird", FsCall::Write, 3, "", "Sources/Display.pl"},
                      WriteFault{"FlushFails", FsCall::SyncFileSystem, 1, "", "YaBB.pl"},
                      WriteFault{"RenameFirst", FsCall::Rename, 1, "YaBB.pl", "YaBB.pl"},
                      WriteFault{"RenameThird", FsCall::Rename, 1, "Display.pl",
                                 "Sources/Display.pl"}),
    [](const auto& row) { return std::string(row.param.name); });

// Brace-built entries need no files on disk; freeing must leave size zero.
TEST(DataFiles, FreeingEmptiesTheList) {
    DataFileList list = {{"a.pl", 1, "x", {}, std::nullopt}, {"b.pl", 0, "y", {}, std::nullopt}};
    kestrune::FreeDataFiles(list);
    EXPECT_TRUE(list.empty());
}

}  // namespace
