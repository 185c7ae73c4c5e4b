// The machine stops after any single operation of a run's commit; the next start's recovery
// must leave the forum and install.log either wholly before or wholly after the run, with no
// stray temporary, backup or journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Installation.h"
#include "PowerCutFileSystem.h"
#include "TestSupport.h"
#include "kestrune/Installer.h"
#include "modcommon/ModTags.h"
#include "modcommon/Recovery.h"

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
        InstallLog log(m_program.folder() + "install.log");
        log.Load();
        Installer installer(m_program.folder(), log, fs);
        kestrune::RunInputs inputs;
        inputs.forumFolder = m_forum.folder();
        inputs.logKey = kKey;
        const kestrune::TMod mod = ThreeFileMod();
        return install ? installer.Install(mod, inputs) : installer.Uninstall(mod, inputs);
    }

    RecoveryResult::Outcome Recover() {
        InstallLog log(m_program.folder() + "install.log");
        return Installer(m_program.folder(), log).Recover().result.outcome;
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
        std::vector<std::string> strays = hardening::LeftoverTemporaries(m_forum.folder());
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

class PowerCutTest : public ::testing::TestWithParam<bool> {};

TEST_P(PowerCutTest, EveryCutIsRecoveredToAllBeforeOrAllAfter) {
    const bool install = GetParam();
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
        disk.RestoreDurableState();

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
        EXPECT_EQ(machine.Strays(), std::vector<std::string>()) << "cut after " << k;
        // A second start finds nothing left to do.
        EXPECT_EQ(machine.Recover(), RecoveryResult::Outcome::Nothing) << "cut after " << k;
    }
    // Both ways out were taken somewhere along the commit.
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);
}

INSTANTIATE_TEST_SUITE_P(InstallAndUninstall, PowerCutTest, ::testing::Values(true, false),
                         [](const auto& row) { return row.param ? "Install" : "Uninstall"; });

}  // namespace
