// The machine stops, or the process is killed, after any single operation of a run's commit;
// the next start's recovery must leave the forum and install.log either wholly before or wholly
// after the run, with no stray temporary, backup or journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Installation.h"
#include "PowerCutFileSystem.h"
#include "TestSupport.h"
#include "kestrune_core/Installer.h"
#include "mod_common/ModTags.h"
#include "mod_common/Recovery.h"

namespace {

using kestrune::Installer;
using kestrune::InstallLog;
using modcommon::RecoveryResult;
using testsupport::PowerCutFileSystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::string kKey = "YaBB 2.1\\Three.mod";
const std::string kOtherEntry = "YaBB 2.1\\Other.mod\r\n";

// Three files of a forum, one with LF line breaks, before and after the mod.
struct ForumFile {
    std::string name;
    std::string before;
    std::string after;
};
const std::vector<ForumFile> kFiles = {
    {"YaBB.pl", "#!/usr/bin/perl\r\nrequire Sources;\r\n",
     "#!/usr/bin/perl\r\nrequire Sources;\r\nrequire Extra;\r\n"},
    {"Sources/Post.pl", "sub Post {\n    print $form;\n}\n",
     "sub Post {\n    print $reply_form;\n}\n"},
    {"Sources/Display.pl", "sub Display {\r\n}\r\n", "# display\r\nsub Display {\r\n}\r\n"},
};

kestrune::TMod ThreeFileMod() {
    kestrune::TMod mod;
    mod.FileName = "Three.mod";
    mod.Steps = {
        {"YaBB.pl", "require Sources;", modcommon::ActionKind::AddAfter, "require Extra;"},
        {"Sources/Post.pl", "    print $form;", modcommon::ActionKind::Replace,
         "    print $reply_form;"},
        {"Sources/Display.pl", "sub Display {", modcommon::ActionKind::AddBefore, "# display"},
    };
    return mod;
}

class PowerCut {
  public:
    explicit PowerCut(bool installed) {
        for (const ForumFile& f : kFiles) {
            WriteFile(m_forum.file(f.name), installed ? f.after : f.before);
        }
        WriteFile(m_program.file("install.log"),
                  installed ? kOtherEntry + kKey + "\r\n" : kOtherEntry);
    }

    // The run through `fs`; `install` false: uninstall.
    kestrune::RunReport Run(modcommon::FileSystem& fs, bool install) {
        Installer installer{kestrune::ProgramFolder(m_program.folder(), fs)};
        kestrune::RunInputs inputs;
        inputs.direction =
            install ? kestrune::RunDirection::Install : kestrune::RunDirection::Uninstall;
        inputs.forumFolder = m_forum.folder();
        inputs.scriptPath = m_forum.file(kFiles[0].name);
        inputs.logKey = kKey;
        const kestrune::TMod mod = ThreeFileMod();
        return installer.Run({mod, {}, inputs});
    }

    // A transaction through `fs`: the three-file mod, then a second mod that edits what the
    // first one put in, committed together.
    kestrune::TransactionReport Apply(modcommon::FileSystem& fs) {
        Installer installer{kestrune::ProgramFolder(m_program.folder(), fs)};
        kestrune::RunInputs inputs;
        inputs.forumFolder = m_forum.folder();
        inputs.scriptPath = m_forum.file(kFiles[0].name);
        inputs.logKey = kKey;
        kestrune::RunInputs second = inputs;
        second.logKey = "YaBB 2.1\\More.mod";
        const kestrune::TMod three = ThreeFileMod();
        kestrune::TMod more;
        more.Steps = {
            {"YaBB.pl", "require Extra;", modcommon::ActionKind::AddAfter, "require More;"}};
        return installer.Apply({{three, {}, inputs}, {more, {}, second}});
    }

    // Every file of the forum and install.log, by name.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const ForumFile& f : kFiles) {
            files[f.name] = ReadFile(m_forum.file(f.name));
        }
        files["install.log"] = ReadFile(m_program.file("install.log"));
        return files;
    }

    RecoveryResult::Outcome Recover(modcommon::FileSystem& fs = modcommon::DefaultFileSystem()) {
        return Installer(kestrune::ProgramFolder(m_program.folder(), fs))
            .Recover(m_forum.folder())
            .result.outcome;
    }

    std::vector<std::string> Folders() const { return {m_program.path(), m_forum.path()}; }

    // "before", "after", or what is mixed up.
    std::string State() const {
        bool allBefore = true;
        bool allAfter = true;
        for (const ForumFile& f : kFiles) {
            const std::string now = ReadFile(m_forum.file(f.name));
            allBefore = allBefore && now == f.before;
            allAfter = allAfter && now == f.after;
        }
        const std::string log = ReadFile(m_program.file("install.log"));
        if (allBefore && log == kOtherEntry) {
            return "before";
        }
        if (allAfter && log == kOtherEntry + kKey + "\r\n") {
            return "after";
        }
        return "mixed: log " + log;
    }

    std::vector<std::string> Strays() const {
        std::vector<std::string> strays = testsupport::LeftoverTemporaries(m_forum.folder());
        for (const auto& entry : std::filesystem::directory_iterator(m_program.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "install.log") {
                strays.push_back(name);
            }
        }
        return strays;
    }

  private:
    testsupport::TempDir m_program;
    testsupport::TempDir m_forum;
};

// A power cut keeps only what was flushed; a killed process leaves everything it wrote.
enum class Stop { PowerCut, Kill };

class PowerCutTest : public ::testing::TestWithParam<std::tuple<bool, Stop>> {};

TEST_P(PowerCutTest, EveryCutIsRecoveredToAllBeforeOrAllAfter) {
    const auto [install, stop] = GetParam();
    const char* before = install ? "before" : "after";
    const char* after = install ? "after" : "before";
    int operations = 0;
    {
        PowerCut clean(!install);
        PowerCutFileSystem counter(clean.Folders(), -1);
        ASSERT_TRUE(clean.Run(counter, install).recorded);
        operations = counter.operations();
        ASSERT_GT(operations, 10);
    }
    int finished = 0;
    int undone = 0;
    for (int k = 0; k <= operations; ++k) {
        PowerCut machine(!install);
        PowerCutFileSystem disk(machine.Folders(), k);
        machine.Run(disk, install);
        if (stop == Stop::PowerCut) {
            disk.RestoreDurableState();
        }

        const RecoveryResult::Outcome outcome = machine.Recover();
        const std::string state = machine.State();
        EXPECT_TRUE(state == "before" || state == "after") << "cut after " << k << ": " << state;
        if (outcome == RecoveryResult::Outcome::Finished) {
            ++finished;
            EXPECT_EQ(state, after) << "cut after " << k;
        } else if (outcome == RecoveryResult::Outcome::Undone) {
            ++undone;
            EXPECT_EQ(state, before) << "cut after " << k;
        } else {
            EXPECT_EQ(outcome, RecoveryResult::Outcome::Nothing) << "cut after " << k;
        }
        if (k == operations) {
            // The commit's last flush made the journal's removal durable.
            EXPECT_EQ(outcome, RecoveryResult::Outcome::Nothing) << "no cut";
        }
        EXPECT_EQ(machine.Strays(), std::vector<std::string>()) << "cut after " << k;
        // A second start finds nothing left to do.
        EXPECT_EQ(machine.Recover(), RecoveryResult::Outcome::Nothing) << "cut after " << k;
    }
    // A journal is only durable together with every new content, so after a power cut there is
    // only ever something to finish; a killed process can leave a journal with half-written
    // temporaries, which must be undone.
    EXPECT_GT(finished, 0);
    if (stop == Stop::Kill) {
        EXPECT_GT(undone, 0);
    }
}

// The recovery itself is killed after each of its operations; the start after that finishes the
// job all the same.
TEST(PowerCutRecoveryTest, KilledRecoveryIsPutRightByTheNextStart) {
    int commitOperations = 0;
    {
        PowerCut clean(false);
        PowerCutFileSystem counter(clean.Folders(), -1);
        clean.Run(counter, true);
        commitOperations = counter.operations();
    }
    int recoveriesCut = 0;
    for (int k = 0; k < commitOperations; ++k) {
        int recoveryOperations = 0;
        {
            PowerCut machine(false);
            PowerCutFileSystem disk(machine.Folders(), k);
            machine.Run(disk, true);
            PowerCutFileSystem counter(machine.Folders(), -1);
            machine.Recover(counter);
            recoveryOperations = counter.operations();
        }
        for (int j = 0; j < recoveryOperations; ++j) {
            PowerCut machine(false);
            PowerCutFileSystem disk(machine.Folders(), k);
            machine.Run(disk, true);
            PowerCutFileSystem dying(machine.Folders(), j);
            machine.Recover(dying);
            ++recoveriesCut;

            machine.Recover();
            const std::string state = machine.State();
            EXPECT_TRUE(state == "before" || state == "after")
                << "commit cut after " << k << ", recovery after " << j << ": " << state;
            EXPECT_EQ(machine.Strays(), std::vector<std::string>())
                << "commit cut after " << k << ", recovery after " << j;
        }
    }
    EXPECT_GT(recoveriesCut, 0);
}

// A commit killed after its k-th operation leaves what it wrote to be flushed some time later;
// the next start's recovery then loses power after its j-th operation. Whatever k and j, the
// start after the power comes back finds everything before or everything after: no file holding
// bytes that never reached the disk, as a recovery renaming unflushed temporaries in would leave.
TEST(PowerCutRecoveryTest, PowerCutDuringTheRecoveryOfAKilledCommitLosesNothing) {
    int commitOperations = 0;
    {
        PowerCut clean(false);
        PowerCutFileSystem counter(clean.Folders(), -1);
        clean.Run(counter, true);
        commitOperations = counter.operations();
    }
    int finished = 0;
    for (int k = 0; k <= commitOperations; ++k) {
        int recoveryOperations = 0;
        {
            PowerCut machine(false);
            PowerCutFileSystem killed(machine.Folders(), k);
            machine.Run(killed, true);
            PowerCutFileSystem counter(killed, -1);
            finished += machine.Recover(counter) == RecoveryResult::Outcome::Finished;
            recoveryOperations = counter.operations();
        }
        for (int j = 0; j <= recoveryOperations; ++j) {
            PowerCut machine(false);
            PowerCutFileSystem killed(machine.Folders(), k);
            machine.Run(killed, true);
            PowerCutFileSystem disk(killed, j);
            machine.Recover(disk);
            disk.RestoreDurableState();

            machine.Recover();
            const std::string state = machine.State();
            EXPECT_TRUE(state == "before" || state == "after")
                << "commit killed after " << k << ", power lost after " << j << ": " << state;
            EXPECT_EQ(machine.Strays(), std::vector<std::string>())
                << "commit killed after " << k << ", power lost after " << j;
        }
    }
    EXPECT_GT(finished, 0);
}

INSTANTIATE_TEST_SUITE_P(InstallAndUninstall, PowerCutTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Stop::PowerCut, Stop::Kill)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param) ? "Install" : "Uninstall") +
                                    (std::get<1>(row.param) == Stop::PowerCut ? "PowerCut"
                                                                              : "Kill");
                         });

// A transaction of two mods, the second editing what the first put in, stopped after each
// operation of its one commit: the next start leaves all before or all after, both records
// included.
TEST(PowerCutTransactionTest, EveryCutOfATwoModTransactionIsAllBeforeOrAllAfter) {
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
    int operations = 0;
    {
        PowerCut clean(false);
        before = clean.Snapshot();
        PowerCutFileSystem counter(clean.Folders(), -1);
        const kestrune::TransactionReport report = clean.Apply(counter);
        ASSERT_TRUE(report.complete && report.recorded);
        operations = counter.operations();
        after = clean.Snapshot();
        ASSERT_EQ(after["install.log"], kOtherEntry + kKey + "\r\nYaBB 2.1\\More.mod\r\n");
        ASSERT_EQ(after["YaBB.pl"], kFiles[0].after + "require More;\r\n");
    }
    for (Stop stop : {Stop::PowerCut, Stop::Kill}) {
        for (int k = 0; k < operations; ++k) {
            PowerCut machine(false);
            PowerCutFileSystem disk(machine.Folders(), k);
            machine.Apply(disk);
            if (stop == Stop::PowerCut) {
                disk.RestoreDurableState();
            }
            machine.Recover();
            const std::map<std::string, std::string> now = machine.Snapshot();
            EXPECT_TRUE(now == before || now == after) << "stopped after " << k;
            EXPECT_EQ(machine.Strays(), std::vector<std::string>()) << "stopped after " << k;
        }
    }
}

}  // namespace
