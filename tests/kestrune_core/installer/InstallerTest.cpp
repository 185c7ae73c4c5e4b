// The installer service: what a run reports, and the commit's refusals when a forum file is no
// longer the one that was read.
#include "kestrune_core/Installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "PowerCutFileSystem.h"
#include "TestSupport.h"
#include "mod_common/ModTags.h"

namespace {

namespace fs = std::filesystem;
using kestrune::Installer;
using kestrune::InstallLog;
using kestrune::RunReport;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::string kKey = "YaBB 2.1\\Reply.mod";
const std::string kPost = "sub Post {\r\n    print $form;\r\n}\r\n";
const std::string kPostInstalled = "sub Post {\r\n    print $reply_form;\r\n}\r\n";
const std::string kSubs = "sub Subs {\n}\n";
const std::string kSubsInstalled = "sub Subs {\n}\n# reply\n";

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
    InstallerTest() : m_log(m_program.folder() + "install.log") {
        WriteFile(m_forum.file("Sources/Post.pl"), kPost);
        WriteFile(m_forum.file("Sources/Subs.pl"), kSubs);
    }

    kestrune::RunInputs Inputs() const {
        kestrune::RunInputs inputs;
        inputs.forumFolder = m_forum.folder();
        inputs.logKey = kKey;
        return inputs;
    }

    // A run of the install window whose files are tampered with between loading and the commit.
    kestrune::FinishResult RunTamperedWith(const std::function<void()>& tamper) {
        kestrune::InstallRun run;
        run.SetCommitter(m_installer.Committer());
        kestrune::RunInputs inputs = Inputs();
        inputs.checked = true;
        const kestrune::TMod mod = ReplyMod();
        run.Start(mod, inputs);
        tamper();
        run.RequestClose();
        return run.Finish();
    }

    testsupport::TempDir m_program;
    testsupport::TempDir m_forum;
    InstallLog m_log;
    Installer m_installer{m_program.folder(), m_log};
};

TEST_F(InstallerTest, InstallReportsStepsChangesAndTheRecordMadeWithTheFiles) {
    RunReport report = m_installer.Install(ReplyMod(), Inputs(), {false, true, nullptr});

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
    EXPECT_EQ(ReadFile(m_program.file("install.log")), kKey + "\r\n");
    EXPECT_TRUE(m_log.Contains(kKey));
    EXPECT_FALSE(fs::exists(m_installer.JournalPath()));
}

TEST_F(InstallerTest, DryRunReportsTheSameAndWritesNothing) {
    RunReport report = m_installer.Install(ReplyMod(), Inputs(),
                                           {/*dryRun=*/true, /*reportChanges=*/true, nullptr});

    EXPECT_TRUE(report.complete);
    EXPECT_FALSE(report.wrote || report.recorded);
    ASSERT_EQ(report.changes.size(), 2u);
    EXPECT_EQ(report.changes[0].after, kPostInstalled);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
    EXPECT_FALSE(fs::exists(m_program.file("install.log")));
}

TEST_F(InstallerTest, FailingStepIsReportedWithItsCodeMessageAndText) {
    WriteFile(m_forum.file("Sources/Post.pl"), "sub Post {\r\n}\r\n");
    RunReport report = m_installer.Uninstall(ReplyMod(), Inputs());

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
        EXPECT_EQ(ReadFile(outside), kPost) << c.name;
        EXPECT_EQ(ReadFile(m_forum.file("Sources/Subs.pl")), kSubs) << c.name;
        EXPECT_FALSE(fs::exists(m_program.file("install.log"))) << c.name;
        EXPECT_FALSE(fs::exists(m_installer.JournalPath())) << c.name;
        if (c.mode) {
            struct stat st {};
            ::lstat(post.c_str(), &st);
            EXPECT_EQ(st.st_mode & 07777, *c.mode) << c.name << ": the mode is left alone";
        }
        fs::remove(post);
        fs::remove(post + ".old");
    }
}

TEST_F(InstallerTest, RunRefusesToCommitWhileAnInterruptedRunAwaitsRecovery) {
    WriteFile(m_installer.JournalPath(), "left by a run that could not be put right");

    RunReport report = m_installer.Install(ReplyMod(), Inputs());

    ASSERT_TRUE(report.writeFailure);
    EXPECT_EQ(report.writeFailure->path, m_installer.JournalPath());
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
    EXPECT_EQ(ReadFile(m_installer.JournalPath()), "left by a run that could not be put right");
}

TEST_F(InstallerTest, MarksAndClearingChangeTheLogAlone) {
    ASSERT_FALSE(m_installer.Mark(kKey));
    ASSERT_FALSE(m_installer.Mark("YaBB 2.1\\Other.mod"));
    EXPECT_EQ(ReadFile(m_program.file("install.log")), kKey + "\r\nYaBB 2.1\\Other.mod\r\n");
    ASSERT_FALSE(m_installer.Unmark(kKey));
    EXPECT_EQ(ReadFile(m_program.file("install.log")), "YaBB 2.1\\Other.mod\r\n");
    ASSERT_FALSE(m_installer.ClearLog());
    EXPECT_EQ(ReadFile(m_program.file("install.log")), "");
    EXPECT_EQ(m_log.size(), 0u);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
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
    there.logKey = "YaBB 2.1\\Re\x1b[2Jply\r.mod";
    auto runThere = [&](int stopAfter) {
        InstallLog log(m_program.folder() + "install.log");
        testsupport::PowerCutFileSystem dying({}, stopAfter);
        Installer(m_program.folder(), log, dying).Install(ReplyMod(), there);
        return dying.operations();
    };
    const int operations = runThere(-1);
    WriteFile(other.file("Sources/Post.pl"), kPost);
    WriteFile(other.file("Sources/Subs.pl"), kSubs);
    fs::remove(m_program.file("install.log"));
    runThere(operations - 2);  // the journal's removal and its flush are left
    ASSERT_TRUE(fs::exists(m_installer.JournalPath()));
    const std::string folder = fs::canonical(other.path()).string() + "/";
    const std::string waits =
        "An interrupted installation of YaBB 2.1\\Re[2Jply.mod of the forum in " + folder +
        " waits to be finished; nothing was touched. Finish it with: "
        "kestrune-cli --script '" +
        folder + "YaBB.cgi' status";

    const kestrune::RecoveryNote here = m_installer.Recover(m_forum.folder());
    const RunReport report = m_installer.Install(ReplyMod(), Inputs());

    EXPECT_EQ(here.result.outcome, modcommon::RecoveryResult::Outcome::OtherForum);
    EXPECT_EQ(here.text, waits);
    ASSERT_TRUE(report.writeFailure);
    EXPECT_EQ(report.writeFailure->path, m_installer.JournalPath());
    EXPECT_EQ(report.writeFailure->reason, waits);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPost);
    EXPECT_TRUE(fs::exists(m_installer.JournalPath()));

    InstallLog log(m_program.folder() + "install.log");
    const kestrune::RecoveryNote atOther =
        Installer(m_program.folder(), log).Recover(other.folder());

    EXPECT_EQ(atOther.result.outcome, modcommon::RecoveryResult::Outcome::Finished) << atOther.text;
    EXPECT_EQ(ReadFile(other.file("Sources/Post.pl")), kPostInstalled);
    EXPECT_FALSE(fs::exists(m_installer.JournalPath()));
    EXPECT_FALSE(m_installer.Install(ReplyMod(), Inputs()).writeFailure);
    EXPECT_EQ(ReadFile(m_forum.file("Sources/Post.pl")), kPostInstalled);
}

}  // namespace
