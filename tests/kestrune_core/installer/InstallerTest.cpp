// The installer service: what a run reports, the rules it checks before a run, the commit's
// refusals when a forum file is no longer the one that was read, and install.log changed as it
// is on disk, never from a copy read earlier.
#include "kestrune_core/Installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "PowerCutFileSystem.h"
#include "TestSupport.h"
#include "mod_common/ModTags.h"

namespace {

namespace fs = std::filesystem;
using kestrune::Installer;
using kestrune::RunDirection;
using kestrune::RunOptions;
using kestrune::RunRefusal;
using kestrune::RunReport;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The log key recorded for every ReplyMod run in these tests; the fixture's Log() compares against
// it followed by CR LF.
const std::string kKey = "YaBB 2.1\\Reply.mod";
// Post.pl uses CR LF and Subs.pl uses LF, so the tests can check that each file keeps its own line
// breaks after an edit.
const std::string kPost = "sub Post {\r\n    print $form;\r\n}\r\n";
const std::string kPostInstalled = "sub Post {\r\n    print $reply_form;\r\n}\r\n";
const std::string kSubs = "sub Subs {\n}\n";
const std::string kSubsInstalled = "sub Subs {\n}\n# reply\n";

// Step one replaces the print line in Post.pl, turning kPost into kPostInstalled. Step two adds "#
// reply" after the "}" line of Subs.pl, giving kSubsInstalled.
kestrune::TMod ReplyMod() {
    kestrune::TMod mod;
    mod.FileName = "Reply.mod";
    mod.Steps = {{"Sources/Post.pl", "    print $form;", modcommon::ActionKind::Replace,
                  "    print $reply_form;"},
                 {"Sources/Subs.pl", "}", modcommon::ActionKind::AddAfter, "# reply"}};
    return mod;
}

class InstallerTest : public ::testing::Test {
  protected:
    // Every test starts with the main script and both sources written fresh in the forum folder.
    InstallerTest() {
        WriteFile(m_forum.file("YaBB.pl"), "# the forum\n");
        WriteFile(m_forum.file("Sources/Post.pl"), kPost);
        WriteFile(m_forum.file("Sources/Subs.pl"), kSubs);
    }

    kestrune::RunInputs Inputs(RunDirection direction = RunDirection::Install) const {
        kestrune::RunInputs inputs;
        inputs.direction = direction;
        inputs.forumFolder = m_forum.folder();
        inputs.scriptPath = m_forum.file("YaBB.pl");
        inputs.logKey = kKey;
        return inputs;
    }

    // Builds the request from the mod, an empty second member and the inputs, and runs it through
    // the installer in one call.
    RunReport Run(RunDirection direction, const RunOptions& options = {}) {
        const kestrune::TMod mod = ReplyMod();
        return m_installer.Run({mod, {}, Inputs(direction)}, options);
    }

    std::string Log() const { return ReadFile(m_program.file("install.log")); }

    // A run of the install window whose files are tampered with between loading and the commit.
    kestrune::FinishResult RunTamperedWith(const std::function<void()>& tamper) {
        // The committer is set before Start, so the commit in Finish goes through this installer's
        // program folder. tamper runs after Start has read the files and before the commit.
        kestrune::InstallRun run;
        run.SetCommitter(m_installer.Committer());
        kestrune::RunInputs inputs = Inputs();
        const kestrune::TMod mod = ReplyMod();
        run.Start(mod, inputs);
        tamper();
        run.RequestClose();
        return run.Finish();
    }

    testsupport::TempDir m_program;
    testsupport::TempDir m_forum;
    // Members are built in declaration order, so m_program exists before the installer takes its
    // folder.
    Installer m_installer{kestrune::ProgramFolder(m_program.folder())};
};

// Step numbers count from 1, so steps[1] is the second step. changes holds each file's text before
// and after, and no journal remains after a complete commit.
TEST_F(InstallerTest, InstallReportsStepsChangesAndTheRecordMadeWithTheFiles) {
    RunOptions options;
    options.reportChanges = true;
    RunReport report = Run(RunDirection::Install, options);

    EXPECT_TRUE(report.complete);
    EXPECT_TRUE(report.wrote);
    EXPECT_TRUE(report.recorded);
    ASSERT_EQ(report.steps.size(), 2u);
    EXPECT_EQ(report.steps[1].step, 2);
    EXPECT_EQ(report.steps[1].code, modcommon::StepCode::Applied);
    ASSERT_EQ(report.changes.size(), 2u);
    EXPECT_EQ(report.changes[1].name, "Sources/Subs.pl");
    EXPECT_EQ(report.changes[1].before, kSubs);
    EXPECT_EQ(report.changes[1].after, kSubsInstalled);  // in the file's own LF style
    EXPECT_NE(report.log.find("> finished. modifications successful."), std::string::npos);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Subs.pl")), kSubsInstalled);
    EXPECT_EQ(Log(), kKey + "\r\n");
    EXPECT_FALSE(fs::exists(m_installer.JournalPath()));
}

TEST_F(InstallerTest, DryRunReportsTheSameAndWritesNothing) {
    RunOptions options;
    options.dryRun = true;
    options.reportChanges = true;
    RunReport report = Run(RunDirection::Install, options);

    EXPECT_TRUE(report.complete);
    // A dry run still produces the full report and the after texts, but the forum file keeps its
    // bytes and install.log is never created.
    EXPECT_FALSE(report.wrote || report.recorded);
    ASSERT_EQ(report.changes.size(), 2u);
    EXPECT_EQ(report.changes[0].after, kPostInstalled);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
    EXPECT_FALSE(fs::exists(m_program.file("install.log")));
}

TEST_F(InstallerTest, FailingStepIsReportedWithItsCodeMessageAndText) {
    WriteFile(m_forum.file("Sources/Post.pl"), "sub Post {\r\n}\r\n");
    WriteFile(m_program.file("install.log"), kKey + "\r\n");
    // Post.pl lacks the installed print line, so uninstalling cannot find it. The report still
    // holds both steps, and the first carries NotFound together with the file text it searched.
    RunReport report = Run(RunDirection::Uninstall);

    EXPECT_FALSE(report.complete || report.wrote || report.recorded);
    ASSERT_EQ(report.steps.size(), 2u);
    EXPECT_EQ(report.steps[0].code, modcommon::StepCode::NotFound);
    EXPECT_FALSE(report.steps[0].message.empty());
    EXPECT_EQ(report.steps[0].fileText, std::optional<std::string>("sub Post {\r\n}\r\n"));
    EXPECT_TRUE(report.changes.empty());
}

// Between reading and the commit, a forum file stops being the one that was read. The run
// fails, nothing is written, and the message names the file and why.
TEST_F(InstallerTest, FileNoLongerTheOneReadIsNeverReplaced) {
    // mode is empty where the tamper removes or renames the file, since no mode is checked there.
    struct Case {
        const char* name;
        std::function<void(const std::string& post, const std::string& outside)> tamper;
        const char* reason;
        std::optional<mode_t> mode;  // the file's mode afterwards, where the file is still there
    };
    const std::vector<Case> cases = {
        {"swapped for a symbolic link",
         [](const std::string& post, const std::string& outside) {
             fs::remove(post);
             fs::create_symlink(outside, post);
         },
         "the file was replaced by a symbolic link since it was read", std::nullopt},
        {"made read-only",
         [](const std::string& post, const std::string&) { ::chmod(post.c_str(), 0444); },
         "the file is read-only", 0444},
        {"changed by hand",
         [](const std::string& post, const std::string&) { WriteFile(post, kPost + "# edit\r\n"); },
         "the file was changed since it was read", 0640},
        {"replaced by a copy",
         [](const std::string& post, const std::string&) {
             fs::rename(post, post + ".old");
             WriteFile(post, kPost);
         },
         "the file was replaced by another since it was read", std::nullopt},
    };
    // Each case rewrites Post.pl with mode 0640, so the mode checks start from a known value. The
    // outside file sits in a separate folder as the link target that must stay unwritten.
    for (const Case& c : cases) {
        testsupport::TempDir elsewhere;
        const std::string outside = elsewhere.file("passwd");
        WriteFile(outside, kPost);
        WriteFile(m_forum.file("Sources/Post.pl"), kPost);
        ::chmod(m_forum.file("Sources/Post.pl").c_str(), 0640);
        const std::string post = m_forum.file("Sources/Post.pl");

        kestrune::FinishResult finish = RunTamperedWith([&] { c.tamper(post, outside); });

        ASSERT_TRUE(finish.writeFailure) << c.name;
        EXPECT_EQ(finish.writeFailure->path, post) << c.name;
        EXPECT_EQ(finish.writeFailure->reason, c.reason) << c.name;
        EXPECT_TRUE(finish.writeFailure->state.empty()) << c.name;
        EXPECT_FALSE(finish.recorded) << c.name;
        // The outside file still holding kPost shows that the commit did not write through the
        // link.
        EXPECT_EQ(ReadFile(outside), kPost) << c.name;
        // Subs.pl passed its own check but is still unchanged, so a refusal for one file stops the
        // writes to all of them.
        EXPECT_EQ(ReadFile(m_forum.file("Sources/Subs.pl")), kSubs) << c.name;
        EXPECT_FALSE(fs::exists(m_program.file("install.log"))) << c.name;
        EXPECT_FALSE(fs::exists(m_installer.JournalPath())) << c.name;
        if (c.mode) {
            // lstat reads the path itself without following links, and the 07777 mask keeps only
            // the permission and special bits.
            struct stat st {};
            ::lstat(post.c_str(), &st);
            EXPECT_EQ(st.st_mode & 07777, *c.mode) << c.name << ": the mode is left alone";
        }
        // Removes what the tamper left, including a renamed ".old" copy, so the next case starts
        // clean.
        fs::remove(post);
        fs::remove(post + ".old");
    }
}

TEST_F(InstallerTest, RunRefusesToCommitWhileAnInterruptedRunAwaitsRecovery) {
    // A journal left at the installer's journal path stands for a run that still awaits recovery.
    WriteFile(m_installer.JournalPath(), "left by a run that could not be put right");

    RunReport report = Run(RunDirection::Install);

    // The run is expected to fail at the journal's path, leave the forum file as it was, and keep
    // the journal's bytes.
    ASSERT_TRUE(report.writeFailure);
    EXPECT_EQ(report.writeFailure->path, m_installer.JournalPath());
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
    EXPECT_EQ(ReadFile(m_installer.JournalPath()), "left by a run that could not be put right");
}

// Marks are appended in order, Unmark removes only the matching line, and ClearLog leaves an empty
// file; the forum file is never touched.
TEST_F(InstallerTest, MarksAndClearingChangeTheLogAlone) {
    ASSERT_FALSE(m_installer.Mark(kKey));
    ASSERT_FALSE(m_installer.Mark("YaBB 2.1\\Other.mod"));
    EXPECT_EQ(Log(), kKey + "\r\nYaBB 2.1\\Other.mod\r\n");
    ASSERT_FALSE(m_installer.Unmark(kKey));
    EXPECT_EQ(Log(), "YaBB 2.1\\Other.mod\r\n");
    ASSERT_FALSE(m_installer.ClearLog());
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
}

// Each rule before a run has one home; a refused run reads and writes nothing.
TEST_F(InstallerTest, CheckRefusesWhatMustNotRun) {
    struct Case {
        const char* name;
        std::function<void(kestrune::RunRequest&)> arrange;
        RunDirection direction;
        // An empty refusal means the run is expected to go ahead and record.
        std::optional<RunRefusal> refusal;
    };
    const kestrune::TMod mod = ReplyMod();
    const std::vector<Case> cases = {
        {"nothing against it", [](kestrune::RunRequest&) {}, RunDirection::Install, std::nullopt},
        {"parse faulted", [](kestrune::RunRequest& r) { r.parse.faultCode = 9; },
         RunDirection::Install, RunRefusal::ParseFaulted},
        {"no mod tag in the file", [](kestrune::RunRequest& r) { r.parse.noTag = true; },
         RunDirection::Install, RunRefusal::NotAMod},
        {"main script missing", [](kestrune::RunRequest& r) { r.inputs.scriptPath += ".gone"; },
         RunDirection::Install, RunRefusal::MainScriptMissing},
        {"already recorded by another program",
         [&](kestrune::RunRequest&) { WriteFile(m_program.file("install.log"), kKey + "\r\n"); },
         RunDirection::Install, RunRefusal::AlreadyRecorded},
        {"uninstall of a mod not recorded", [](kestrune::RunRequest&) {}, RunDirection::Uninstall,
         RunRefusal::AlreadyRecorded},
        {"files show it installed",
         [&](kestrune::RunRequest&) {
             WriteFile(m_forum.file("Sources/Post.pl"), kPostInstalled);
             WriteFile(m_forum.file("Sources/Subs.pl"), kSubsInstalled);
         },
         RunDirection::Install, RunRefusal::FilesShowResult},
    };
    // Each case restores both sources and removes the log, so earlier cases leave nothing behind.
    for (const Case& c : cases) {
        WriteFile(m_forum.file("Sources/Post.pl"), kPost);
        WriteFile(m_forum.file("Sources/Subs.pl"), kSubs);
        fs::remove(m_program.file("install.log"));
        kestrune::RunRequest request{mod, {}, Inputs(c.direction)};
        c.arrange(request);
        kestrune::ForumFiles files(m_forum.folder(), true);
        // Check and Run get the same request, so the test also checks that Run refuses for the
        // same reason that Check gives.
        EXPECT_EQ(m_installer.Check(request, files), c.refusal) << c.name;

        // Post.pl is read before the run so a refused run can be shown to have left it byte for
        // byte.
        const std::string post = ReadFile(m_forum.file("Sources/Post.pl"));
        RunReport report = m_installer.Run(request);
        EXPECT_EQ(report.refusal, c.refusal) << c.name;
        if (c.refusal) {
            EXPECT_FALSE(report.wrote || report.recorded) << c.name;
            EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), post) << c.name;
        } else {
            EXPECT_TRUE(report.recorded) << c.name;
        }
    }
}

TEST_F(InstallerTest, RepeatAllowedRunsWhenOnlyTheFilesShowTheResult) {
    WriteFile(m_forum.file("Sources/Subs.pl"), kSubsInstalled);
    kestrune::TMod mod;
    // Only the Subs.pl step is kept. The file already ends with "# reply", so the files show the
    // result and the run is refused.
    mod.Steps = {ReplyMod().Steps[1]};
    const kestrune::RunRequest request{mod, {}, Inputs(RunDirection::Install)};
    EXPECT_EQ(m_installer.Run(request).refusal, RunRefusal::FilesShowResult);

    RunOptions options;
    options.allowRepeat = true;
    RunReport report = m_installer.Run(request, options);
    EXPECT_FALSE(report.refusal);
    EXPECT_TRUE(report.recorded);
    // With allowRepeat the step applies again, so a second "# reply" line follows the first.
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Subs.pl")), kSubsInstalled + "# reply\n");
}

// Another program changes install.log while a run is under way: the run's record is added to
// the log as it is at the commit, so the other record stays.
TEST_F(InstallerTest, CommitRecordsIntoTheLogAsItIsOnDisk) {
    // The tamper writes Other.mod into the log between Start and the commit. Because the commit
    // reloads the log, Other.mod stays and kKey is added after it.
    kestrune::FinishResult finish = RunTamperedWith(
        [&] { WriteFile(m_program.file("install.log"), "YaBB 2.1\\Other.mod\r\n"); });
    ASSERT_FALSE(finish.writeFailure);
    EXPECT_TRUE(finish.recorded);
    EXPECT_EQ(Log(), "YaBB 2.1\\Other.mod\r\n" + kKey + "\r\n");

    // Mark also reads the log from disk each time, so the Fourth.mod line written by hand replaces
    // Third.mod, and Fifth.mod is added after it.
    ASSERT_FALSE(m_installer.Mark("YaBB 2.1\\Third.mod"));
    WriteFile(m_program.file("install.log"), "YaBB 2.1\\Fourth.mod\r\n");
    ASSERT_FALSE(m_installer.Mark("YaBB 2.1\\Fifth.mod"));
    EXPECT_EQ(Log(), "YaBB 2.1\\Fourth.mod\r\nYaBB 2.1\\Fifth.mod\r\n");
}

// install.log reads but can't be replaced: the record can't go with the files, so neither does.
// (A folder in its place is no readable log, which is never replaced: see InstallLog.)
TEST_F(InstallerTest, LogThatCannotBeWrittenFailsTheWholeCommit) {
    const std::string records = "YaBB 2.1\\Other.mod\r\n";
    WriteFile(m_program.file("install.log"), records);
    // A rename is set to fail with EACCES for install.log only, so the forum files' own writes are
    // not the ones that fail.
    testsupport::FaultyFileSystem failing(testsupport::FsCall::Rename, 1, EACCES, "install.log");
    Installer installer(kestrune::ProgramFolder(m_program.folder(), failing));
    kestrune::InstallRun run;
    run.SetCommitter(installer.Committer());
    const kestrune::TMod mod = ReplyMod();
    run.Start(mod, Inputs());
    run.RequestClose();
    kestrune::FinishResult finish = run.Finish();
    // fired shows that the failing call was actually reached, so the results below come from that
    // failure.
    ASSERT_TRUE(failing.fired());
    ASSERT_TRUE(finish.writeFailure);
    EXPECT_EQ(finish.writeFailure->path, m_program.file("install.log"));
    EXPECT_FALSE(finish.recorded);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Subs.pl")), kSubs);
    EXPECT_EQ(Log(), records);
}

// One program folder, two forums: a run on the other one, killed once its files were switched,
// waits for a start there. Here nothing is touched, no run commits, and both say how to finish
// it; the run's title, which the mod names, reaches no terminal with its control characters.
TEST_F(InstallerTest, ARunOnAnotherForumWaitsForAStartThere) {
    WriteFile(m_forum.file("YaBB.pl"), "#!/usr/bin/perl\r\n");
    testsupport::TempDir other;
    WriteFile(other.file("YaBB.cgi"), "#!/usr/bin/perl\r\n");
    WriteFile(other.file("Sources/Post.pl"), kPost);
    WriteFile(other.file("Sources/Subs.pl"), kSubs);
    kestrune::RunInputs there = Inputs();
    there.forumFolder = other.folder();
    // The key holds an ESC byte and a CR; the expected text below shows both dropped while "[2J"
    // remains.
    there.logKey = "YaBB 2.1\\Re\x1b[2Jply\r.mod";
    there.scriptPath = other.file("YaBB.cgi");
    const kestrune::TMod mod = ReplyMod();
    // The power-cut file system stops after stopAfter operations; -1 lets the run finish and count
    // every operation it made.
    auto runThere = [&](int stopAfter) {
        testsupport::PowerCutFileSystem dying({}, stopAfter);
        Installer(kestrune::ProgramFolder(m_program.folder(), dying)).Run({mod, {}, there});
        return dying.operations();
    };
    const int operations = runThere(-1);
    // The full run installed the other forum and recorded it, so its sources and the log are reset
    // before the interrupted run.
    WriteFile(other.file("Sources/Post.pl"), kPost);
    WriteFile(other.file("Sources/Subs.pl"), kSubs);
    fs::remove(m_program.file("install.log"));
    runThere(operations - 2);  // the journal's removal and its flush are left
    ASSERT_TRUE(fs::exists(m_installer.JournalPath()));
    // The expected message names the other forum by its canonical path with a trailing slash.
    const std::string folder = fs::canonical(other.path()).string() + "/";
    const std::string waits =
        "An interrupted installation of YaBB 2.1\\Re[2Jply.mod of the forum in " + folder +
        " waits to be finished; nothing was touched. Finish it with: "
        "kestrune-cli --script '" +
        folder + "YaBB.cgi' status";

    // Recovering this forum leaves the other forum's journal alone, and the run that follows is
    // refused with the same text at the journal's path.
    const kestrune::RecoveryNote here = m_installer.Recover(m_forum.folder());
    const RunReport report = Run(RunDirection::Install);

    EXPECT_EQ(here.result.outcome, modcommon::RecoveryResult::Outcome::OtherForum);
    EXPECT_EQ(here.text, waits);
    ASSERT_TRUE(report.writeFailure);
    EXPECT_EQ(report.writeFailure->path, m_installer.JournalPath());
    EXPECT_EQ(report.writeFailure->reason, waits);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
    EXPECT_TRUE(fs::exists(m_installer.JournalPath()));

    // Recovery at the right forum finishes the interrupted install there and removes the journal,
    // after which this forum can run again.
    const kestrune::RecoveryNote atOther = m_installer.Recover(other.folder());

    EXPECT_EQ(atOther.result.outcome, modcommon::RecoveryResult::Outcome::Finished) << atOther.text;
    EXPECT_EQ(ReadFile(other.file("Sources/Post.pl")), kPostInstalled);
    EXPECT_FALSE(fs::exists(m_installer.JournalPath()));
    EXPECT_FALSE(Run(RunDirection::Install).writeFailure);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPostInstalled);
}

// A failed commit names the file that failed as what it is.
TEST_F(InstallerTest, WriteFailureTextNamesWhatCouldNotBeWritten) {
    const kestrune::ProgramFolder& folder = m_installer.folder();
    // Each path is paired with the heading its failure text is expected to start with.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder.JournalPath(), "Could not write the run's journal\n"},
        {folder.LogPath(), "Could not write install.log\n"},
        {m_forum.file("Sources/Post.pl"), "Could not write the forum file\n"},
    };
    for (const auto& [path, heading] : cases) {
        // The text is the heading, then the path, then the reason, then a fixed closing sentence,
        // each separated by line breaks as shown.
        const std::string text =
            kestrune::RunWriteFailureText({path, "No space left on device"}, folder);
        EXPECT_EQ(text, heading + path +
                            "\nNo space left on device\n\nNo file was changed and the mod was "
                            "not recorded.\n");
    }
}

// A mod that edits what Reply.mod put into Post.pl.
kestrune::TMod ReplyExtraMod() {
    // Its search text exists only after ReplyMod has run, so it can apply only once Reply's edit
    // is in place.
    kestrune::TMod mod;
    mod.FileName = "ReplyExtra.mod";
    mod.Steps = {{"Sources/Post.pl", "    print $reply_form;", modcommon::ActionKind::AddAfter,
                  "    print $extra;"}};
    return mod;
}

// A transaction gives the same bytes and records as its entries run one by one, in one commit.
TEST_F(InstallerTest, ApplyGivesWhatTheEntriesOneByOneGive) {
    const kestrune::TMod reply = ReplyMod();
    const kestrune::TMod extra = ReplyExtraMod();
    kestrune::RunInputs second = Inputs();
    second.logKey = "YaBB 2.1\\ReplyExtra.mod";

    // Two separate runs give the reference bytes and log, and the files are then reset for the
    // transaction.
    ASSERT_TRUE(m_installer.Run({reply, {}, Inputs()}).recorded);
    ASSERT_TRUE(m_installer.Run({extra, {}, second}).recorded);
    const std::string post = ReadFile(m_forum.file("Sources/Post.pl"));
    const std::string subs = ReadFile(m_forum.file("Sources/Subs.pl"));
    const std::string log = Log();
    EXPECT_EQ(post, "sub Post {\r\n    print $reply_form;\r\n    print $extra;\r\n}\r\n");

    WriteFile(m_forum.file("Sources/Post.pl"), kPost);
    WriteFile(m_forum.file("Sources/Subs.pl"), kSubs);
    fs::remove(m_program.file("install.log"));
    // The second entry finds Reply's line, so it sees the first entry's edit before anything is
    // written; the single commit must give the same bytes.
    const kestrune::TransactionReport report =
        m_installer.Apply({{reply, {}, Inputs()}, {extra, {}, second}});

    EXPECT_TRUE(report.complete && report.wrote && report.recorded);
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), post);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Subs.pl")), subs);
    EXPECT_EQ(Log(), log);
    EXPECT_FALSE(fs::exists(m_installer.JournalPath()));
}

// A failing last entry, or one the checks refuse, leaves the files and the log as they were.
TEST_F(InstallerTest, ApplyWithAFailingEntryChangesNothing) {
    const kestrune::TMod reply = ReplyMod();
    kestrune::TMod broken = ReplyExtraMod();
    // This search text is not present, so the second entry's only step gets NotFound.
    broken.Steps[0].SearchText = "    print $nowhere;";
    kestrune::RunInputs second = Inputs();
    second.logKey = "YaBB 2.1\\Broken.mod";
    WriteFile(m_program.file("install.log"), "YaBB 2.1\\Other.mod\r\n");

    const kestrune::TransactionReport failing =
        m_installer.Apply({{reply, {}, Inputs()}, {broken, {}, second}});
    EXPECT_FALSE(failing.complete || failing.wrote || failing.recorded);
    // failed is the zero-based index of the entry that stopped the transaction, here the second
    // one.
    EXPECT_EQ(failing.failed, std::optional<size_t>(1));
    ASSERT_EQ(failing.entries.size(), 2u);
    EXPECT_EQ(failing.entries[1].steps[0].code, modcommon::StepCode::NotFound);

    // Installing the same mod twice in one transaction is refused at its second entry.
    const kestrune::TransactionReport twice =
        m_installer.Apply({{reply, {}, Inputs()}, {reply, {}, Inputs()}});
    EXPECT_EQ(twice.failed, std::optional<size_t>(1));
    EXPECT_EQ(twice.entries[1].refusal, RunRefusal::AlreadyRecorded);

    // After both transactions the sources and the hand-written log are exactly as before.
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Subs.pl")), kSubs);
    EXPECT_EQ(Log(), "YaBB 2.1\\Other.mod\r\n");
    EXPECT_FALSE(fs::exists(m_installer.JournalPath()));
}

// The window shows a transaction before it commits: nothing is written until the one commit, a
// second commit writes nothing, and a file changed in between is refused.
TEST_F(InstallerTest, APreparedTransactionWritesOnlyAtItsOneCommit) {
    const kestrune::TMod reply = ReplyMod();
    const kestrune::TMod extra = ReplyExtraMod();
    kestrune::RunInputs second = Inputs();
    second.logKey = "YaBB 2.1\\ReplyExtra.mod";
    const std::string postPath = m_forum.file("Sources/Post.pl");

    // Prepare computes the whole transaction without writing: Post.pl keeps kPost and no log
    // appears.
    kestrune::PreparedTransaction prepared =
        m_installer.Prepare({{reply, {}, Inputs()}, {extra, {}, second}});
    ASSERT_TRUE(prepared.report.complete);
    EXPECT_EQ(ReadFile(postPath), kPost);
    EXPECT_FALSE(fs::exists(m_program.file("install.log")));

    const kestrune::TransactionReport committed = m_installer.Commit(prepared);
    EXPECT_TRUE(committed.wrote && committed.recorded);
    EXPECT_EQ(ReadFile(postPath),
              "sub Post {\r\n    print $reply_form;\r\n    print $extra;\r\n}\r\n");
    EXPECT_EQ(Log(), "YaBB 2.1\\Reply.mod\r\nYaBB 2.1\\ReplyExtra.mod\r\n");

    // Post.pl is reset by hand; a second Commit of the same prepared transaction must leave it
    // that way.
    WriteFile(postPath, kPost);
    m_installer.Commit(prepared);
    EXPECT_EQ(ReadFile(postPath), kPost);

    fs::remove(m_program.file("install.log"));
    WriteFile(m_forum.file("Sources/Subs.pl"), kSubs);
    // A fresh preparation is made, then Subs.pl is edited. Commit refuses and names Subs.pl, and
    // Post.pl stays unwritten as well.
    kestrune::PreparedTransaction stale = m_installer.Prepare({{reply, {}, Inputs()}});
    ASSERT_TRUE(stale.report.complete);
    WriteFile(m_forum.file("Sources/Subs.pl"), "sub Subs {\n    # edited meanwhile\n}\n");
    const kestrune::TransactionReport refused = m_installer.Commit(stale);
    ASSERT_TRUE(refused.writeFailure.has_value());
    EXPECT_EQ(refused.writeFailure->path, m_forum.file("Sources/Subs.pl"));
    EXPECT_FALSE(refused.wrote || refused.recorded);
    EXPECT_EQ(ReadFile(postPath), kPost);
    EXPECT_FALSE(fs::exists(m_program.file("install.log")));
}

}  // namespace
