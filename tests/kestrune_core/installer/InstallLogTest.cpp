// The installed-mods log: loading, conversion of the old format, recording and saving.
#include "kestrune_core/InstallLog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "InstallerTestSupport.h"
#include "TestSupport.h"

namespace {

using installertest::CrLf;
using kestrune::InstallLog;
using modcommon::BoxAnswer;
using testsupport::ScriptedBoxFn;

// Compared byte for byte with the box request, so the CR LF pairs and the blank line between the
// two sentences must match exactly.
const char* const kConvertQuestion =
    "An 'install.log' of an older Kestrune version was detected!\r\n\r\n"
    "Do you want that Kestrune tries to convert it?";

// Each test gets a fresh temporary folder holding install.log and a Mods/ tree, plus a scripted
// box that hands out the queued answers in order and keeps every request it was given.
class InstallLogTest : public ::testing::Test {
  protected:
    std::string LogPath() const { return m_dir.file("install.log"); }
    void WriteLog(const std::string& bytes) { testsupport::WriteFile(LogPath(), bytes); }
    std::string ReadLog() const { return testsupport::ReadFile(LogPath()); }
    // Conversion only needs the mod file to exist under Mods/, so the content is a fixed
    // placeholder; the relative path uses forward slashes while the log keys use backslashes.
    void AddMod(const std::string& relative) {
        testsupport::WriteFile(m_dir.file("Mods/" + relative), "<id>\r\nx\r\n</id>\r\n");
    }
    // Loading must succeed here, so a test that uses this helper starts from a log that was read
    // without a failure.
    InstallLog LoadedLog() {
        InstallLog log(LogPath());
        EXPECT_FALSE(log.Load());
        return log;
    }

    testsupport::TempDir m_dir;
    ScriptedBoxFn m_box;
};

TEST_F(InstallLogTest, LoadsLinesEndingInAnyBreak) {
    // The lines end in CR LF, LF, a lone CR and end of file. Each break splits once, so the CR LF
    // pair gives no empty entry and exactly four entries come back.
    WriteLog("YaBB 2.1\\a.mod\r\nYaBB 2.1\\b.mod\nYaBB 2.1\\c.mod\rYaBB 2.1\\d.mod");
    EXPECT_EQ(LoadedLog().entries(),
              (std::vector<std::string>{"YaBB 2.1\\a.mod", "YaBB 2.1\\b.mod", "YaBB 2.1\\c.mod",
                                        "YaBB 2.1\\d.mod"}));
}

TEST_F(InstallLogTest, MissingFileGivesAnEmptyLog) {
    InstallLog log(LogPath());
    EXPECT_FALSE(log.Load());
    EXPECT_EQ(log.size(), 0u);
}

// Only a log that is not there is a new one; whatever else stands in its place holds records we
// can't read, and is never written over.
TEST_F(InstallLogTest, AnythingInPlaceOfTheLogButAReadableFileIsUnreadable) {
    namespace fs = std::filesystem;
    // make builds whatever stands at the log path; reason is the failure text Load is expected to
    // give for it.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;  // empty: counts as missing
    };
    const std::vector<Case> cases = {
        {"missing", [](const std::string&) {}, ""},
        {"link to a missing file",
         [this](const std::string& path) { fs::create_symlink(m_dir.file("gone.log"), path); }, ""},
        {"folder", [](const std::string& path) { fs::create_directory(path); }, "Is a directory"},
        {"link that loops", [](const std::string& path) { fs::create_symlink(path, path); },
         "Too many levels of symbolic links"},
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path serves every case, so whatever the previous case made there is removed
        // first; a link is removed itself, not its target.
        fs::remove(LogPath());
        c.make(LogPath());
        InstallLog log(LogPath());

        const std::optional<modcommon::FileFailure> failure = log.Load();

        EXPECT_EQ(log.size(), 0u);
        // unreadable is expected exactly when the case names a reason, and never for a missing
        // file or a dangling link.
        EXPECT_EQ(log.unreadable(), *c.reason != '\0');
        if (*c.reason == '\0') {
            EXPECT_FALSE(failure);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->path, LogPath());
        EXPECT_EQ(failure->reason, c.reason);
        // Save on an unreadable log is expected to return a failure. symlink_status inspects the
        // link itself, so the folder, the looping link or the pipe must still stand there
        // untouched.
        log.Record("YaBB 2.1\\Polls.mod", true);
        EXPECT_TRUE(log.Save()) << "never written over";
        EXPECT_TRUE(fs::exists(fs::symlink_status(LogPath())));
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(LogPath())));
    }
}

// Only lines starting with "Installed: " in that exact case are taken, and the key is what follows
// "Mods\". For example, "Installed: C:\Kestrune\Mods\YaBB 2.1\Polls.mod" becomes "YaBB
// 2.1\Polls.mod", and the lower-case line is dropped.
TEST_F(InstallLogTest, ConvertsOldFormatOnYesKeepingInstalledLinesInOrder) {
    AddMod("YaBB 2.1/Polls.mod");
    AddMod("YaBB SE 1.5.5/Karma.mod");
    WriteLog(CrLf({"Installed: C:\\Kestrune\\Mods\\YaBB 2.1\\Polls.mod",
                   "installed (lower case does not count): C:\\Kestrune\\Mods\\YaBB 2.1\\Gone.mod",
                   "Installed: C:\\Kestrune\\Mods\\YaBB SE 1.5.5\\Karma.mod"}));
    m_box.answers = {BoxAnswer::Yes};
    InstallLog log = LoadedLog();

    // The converted log is saved by the conversion itself, as the ReadLog check below shows, with
    // no separate Save call.
    EXPECT_FALSE(log.ConvertOldFormatIfWanted(m_dir.folder(), m_box.fn()));
    ASSERT_EQ(m_box.requests.size(), 1u);  // both mods exist: no further question
    EXPECT_EQ(m_box.requests[0].text, kConvertQuestion);
    EXPECT_EQ(m_box.requests[0].kind, modcommon::BoxKind::Information);
    EXPECT_EQ(m_box.requests[0].buttons, modcommon::BoxButtons::YesNo);
    EXPECT_EQ(m_box.requests[0].caption, "");
    EXPECT_EQ(ReadLog(), CrLf({"YaBB 2.1\\Polls.mod", "YaBB SE 1.5.5\\Karma.mod"}));
    // Contains is expected to ignore case in both the folder part and the extension.
    EXPECT_TRUE(log.Contains("yabb 2.1\\polls.MOD"));
}

TEST_F(InstallLogTest, NoToConversionKeepsTheOldLines) {
    const std::string old = CrLf({"Installed: C:\\K\\Mods\\YaBB 2.1\\Polls.mod", "other"});
    WriteLog(old);
    m_box.answers = {BoxAnswer::No};
    InstallLog log = LoadedLog();
    EXPECT_FALSE(log.ConvertOldFormatIfWanted(m_dir.folder(), m_box.fn()));
    // After a No, both old lines stay as entries, including "other", and the file bytes are
    // unchanged.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(log.closeRequested());
    EXPECT_EQ(ReadLog(), old);
}

TEST_F(InstallLogTest, MissingModAnsweredNoAbandonsAndNeverSaves) {
    const std::string old = CrLf({"Installed: C:\\K\\Mods\\YaBB 2.1\\Missing.mod"});
    WriteLog(old);
    m_box.answers = {BoxAnswer::Yes, BoxAnswer::No};
    InstallLog log = LoadedLog();
    // The first Yes starts the conversion; the missing mod then asks a second question, which is
    // answered No.
    EXPECT_FALSE(log.ConvertOldFormatIfWanted(m_dir.folder(), m_box.fn()));

    ASSERT_EQ(m_box.requests.size(), 2u);
    // The path in the question is the program folder, then "Mods/", then the key with its
    // backslashes turned into slashes.
    EXPECT_EQ(m_box.requests[1].text,
              "The Modfile '" + m_dir.folder() +
                  "Mods/YaBB 2.1/Missing.mod' was not found in the current mod-folder!\r\n\r\n"
                  "Do you want to continue converting? (if you choose NO Kestrune will close)");
    EXPECT_TRUE(log.closeRequested());
    // A truthy result from Save is a failure, so after an abandoned conversion Save refuses and
    // the old file keeps its bytes.
    EXPECT_FALSE(log.Save());
    EXPECT_EQ(ReadLog(), old);
}

TEST_F(InstallLogTest, MissingModAnsweredYesKeepsTheConvertedLine) {
    WriteLog(CrLf({"Installed: C:\\K\\Mods\\YaBB 2.1\\Missing.mod"}));
    m_box.answers = {BoxAnswer::Yes, BoxAnswer::Yes};
    InstallLog log = LoadedLog();
    EXPECT_FALSE(log.ConvertOldFormatIfWanted(m_dir.folder(), m_box.fn()));
    EXPECT_EQ(ReadLog(), CrLf({"YaBB 2.1\\Missing.mod"}));
}

// The first line has no "Installed: " prefix, so the log counts as new format and no question is
// asked, even though a later line looks old.
TEST_F(InstallLogTest, OnlyTheFirstLineDecidesTheFormat) {
    WriteLog(CrLf({"YaBB 2.1\\Polls.mod", "Installed: C:\\K\\Mods\\YaBB 2.1\\Old.mod"}));
    InstallLog log = LoadedLog();
    EXPECT_FALSE(log.ConvertOldFormatIfWanted(m_dir.folder(), m_box.fn()));
    EXPECT_TRUE(m_box.requests.empty());
}

TEST_F(InstallLogTest, RecordComparesKeysIgnoringCase) {
    WriteLog(CrLf({"YaBB 2.1\\Polls.MOD", "yabb 2.1\\polls.mod"}));
    InstallLog log = LoadedLog();

    // Both loaded entries differ only in case; Record with true finds a match and adds nothing.
    log.Record("YaBB 2.1\\Polls.mod", true);  // already there in other letters
    EXPECT_EQ(log.size(), 2u);

    // Removal drops the first entry that matches ignoring case, leaving the lower-case one.
    log.Record("YABB 2.1\\POLLS.MOD", false);  // removes the first only
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"yabb 2.1\\polls.mod"}));
    EXPECT_TRUE(log.Contains("YaBB 2.1\\Polls.mod"));

    log.Record("YaBB 2.1\\Karma.mod", true);
    EXPECT_EQ(log.entries().back(), "YaBB 2.1\\Karma.mod");
    // Removing a key that is not in the log leaves the size unchanged.
    log.Record("YaBB 2.1\\Unknown.mod", false);
    EXPECT_EQ(log.size(), 2u);
}

// Save returns no value on success. Every entry, the last one included, is followed by CR LF, and
// an empty log writes zero bytes rather than a lone break.
TEST_F(InstallLogTest, SaveWritesCrLfAfterEveryEntryAndEmptyLogAsZeroBytes) {
    InstallLog log(LogPath());
    log.Record("A\\a.mod", true);
    log.Record("B\\b.mod", true);
    ASSERT_FALSE(log.Save());
    EXPECT_EQ(ReadLog(), "A\\a.mod\r\nB\\b.mod\r\n");
    log.Clear();
    ASSERT_FALSE(log.Save());
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(InstallLogTest, FailedSaveNamesTheFileAndKeepsItsContent) {
    WriteLog("A\\a.mod\r\n");
    InstallLog log = LoadedLog();
    log.Record("B\\b.mod", true);
    // This file system is set to fail an fsync with EIO. The old content surviving shows that the
    // new bytes never took the file's place.
    testsupport::FaultyFileSystem fs(testsupport::FsCall::Fsync, 1, EIO);
    auto failure = log.Save(fs);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, LogPath());
    EXPECT_FALSE(failure->reason.empty());
    EXPECT_EQ(ReadLog(), "A\\a.mod\r\n");
}

// Both counts go into the text as plain decimals; the initial text has a different form from what
// ModCounterText produces.
TEST(ModCounterTextTest, CountsModsAndAllInstalledEntries) {
    EXPECT_EQ(kestrune::ModCounterText(0, 0), "0 Mods, 0 Installed");
    EXPECT_EQ(kestrune::ModCounterText(12, 3), "12 Mods, 3 Installed");
    EXPECT_EQ(kestrune::kModCounterInitialText, "0 Mods available");
}

}  // namespace
