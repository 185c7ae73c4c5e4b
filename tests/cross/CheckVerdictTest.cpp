// Oxel's check against what the installer really does: for each mod of the fixtures, on a copy
// of its forum, the check's verdict (every step installs, and taking the mod out gives the
// original bytes back) equals a real install followed by a real uninstall with the installer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "kestrune_core/Installer.h"
#include "kestrune_core/ProgramFolder.h"
#include "mod_common/TextLines.h"
#include "mod_engine/ModParser.h"
#include "oxel_check/CheckRun.h"
#include "oxel_core/ModReader.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::TestData;

// Keys are paths relative to folder and values are file bytes. Only regular files are included, so
// comparing two maps compares the set of names and every byte.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
        }
    }
    return files;
}

struct RealOutcome {
    std::vector<modcommon::StepCode> installCodes;
    bool installed = false;
    bool uninstalled = false;
    bool sameBytes = false;
    // A mod passes only when it installed, uninstalled and left identical bytes.
    bool Passes() const { return installed && uninstalled && sameBytes; }
};

// What the installer does with the mod on a copy of the forum: install, then uninstall.
RealOutcome InstallAndUninstall(const std::string& modPath, const TempDir& dir) {
    const std::string forum = dir.folder() + "forum/";
    // The caller must already have copied the forum here; this snapshot is the baseline for
    // sameBytes.
    const auto before = FilesUnder(forum);
    kestrune::TMod mod;
    // The box callback answers every request with Ok, so parsing never waits on a prompt.
    const kestrune::ParseReport parse = kestrune::ParseModFile(
        mod, modPath, forum + "YaBB.pl",
        [](const modcommon::BoxRequest&) { return modcommon::BoxAnswer::Ok; });
    // The installer's program folder is made empty, inside the temporary folder.
    fs::create_directories(dir.path() / "program");
    kestrune::Installer installer(kestrune::ProgramFolder(dir.folder() + "program/"));
    kestrune::RunInputs inputs;
    inputs.forumFolder = forum;
    inputs.scriptPath = forum + "YaBB.pl";
    inputs.logKey = "Tested\\" + mod.FileName;
    RealOutcome real;
    const kestrune::RunReport install = installer.Run({mod, parse, inputs});
    for (const kestrune::StepReport& step : install.steps) {
        real.installCodes.push_back(step.code);
    }
    // Installing counts only with no refusal, a complete run and files actually written.
    real.installed = !install.refusal && install.complete && install.wrote;
    // Uninstall runs only after a successful install; otherwise uninstalled stays false and Passes
    // fails.
    if (real.installed) {
        // The same inputs are reused with only the direction changed.
        inputs.direction = kestrune::RunDirection::Uninstall;
        const kestrune::RunReport uninstall = installer.Run({mod, parse, inputs});
        real.uninstalled = !uninstall.refusal && uninstall.complete;
    }
    // This is computed even when the install failed, so a refused install that changed nothing
    // still has sameBytes true, while Passes stays false.
    real.sameBytes = FilesUnder(forum) == before;
    return real;
}

struct VerdictCase {
    const char* name;
    std::string mod;    // below tests/data or, with a leading "demo/", the project's demo
    std::string forum;  // likewise
};

// Lets gtest print a row by its name in failure messages.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Source(const std::string& path) {
    // rfind with position 0 tests for the "demo/" prefix; such paths are reached two folders above
    // the test data.
    return TestData(path.rfind("demo/", 0) == 0 ? "../../" + path : path);
}

class CheckVerdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(CheckVerdict, EqualsARealInstallThenUninstall) {
    const VerdictCase& c = GetParam();
    TempDir dir;
    fs::copy(Source(c.forum), dir.path() / "forum", fs::copy_options::recursive);
    const std::string modPath = Source(c.mod);
    const std::string bytes = ReadFile(modPath);

    oxel::Document tree;
    oxel::ReadModText(tree, bytes,
                      [](const modcommon::BoxRequest&) { return modcommon::BoxAnswer::Ok; });
    // The check runs on the fresh copy before the real install, and InstallAndUninstall takes its
    // baseline from that same copy afterwards.
    const oxelcheck::CheckReport report =
        oxelcheck::CheckModBytes(bytes, modPath, tree, dir.file("forum/YaBB.pl"));
    const RealOutcome real = InstallAndUninstall(modPath, dir);

    EXPECT_EQ(report.Passes(), real.Passes())
        << "installed " << real.installed << ", uninstalled " << real.uninstalled << ", same bytes "
        << real.sameBytes;
    // With no parse fault, the codes of the check's numbered steps are compared with the
    // installer's; rows with step 0 are left out of the comparison.
    if (report.parseFault.empty()) {
        // Each step's install code as the installer's run gave it.
        std::vector<modcommon::StepCode> checked;
        for (const oxelcheck::CheckRow& row : report.rows) {
            if (row.step != 0) {
                checked.push_back(row.code);
            }
        }
        // When the installer reported no steps, there is nothing to compare the codes against.
        if (!real.installCodes.empty()) {
            EXPECT_EQ(checked, real.installCodes);
        }
    } else {
        // A parse fault in the check must mean the installer did not install either.
        EXPECT_FALSE(real.installed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckVerdict,
    testing::Values(
        VerdictCase{"DemoFooterNote", "demo/Mods/YaBB 2.0/Footer note.mod",
                    "demo/forum/cgi-bin/yabb"},
        VerdictCase{"DemoBoardMotto", "demo/Mods/YaBB 2.1/Board motto.mod",
                    "demo/forum/cgi-bin/yabb"},
        VerdictCase{"DemoBroken", "demo/Mods/YaBB 2.1/Broken demo - missing line.mod",
                    "demo/forum/cgi-bin/yabb"},
        VerdictCase{"DemoPostCounter", "demo/Mods/YaBB 2.1/Post counter.mod",
                    "demo/forum/cgi-bin/yabb"},
        VerdictCase{"DemoQuickReply", "demo/Mods/YaBB 2.1/Quick Reply box.mod",
                    "demo/forum/cgi-bin/yabb"},
        VerdictCase{"CliLegacy", "cli/program/Mods/YaBB 2.0/legacy.mod", "cli/forum"},
        VerdictCase{"CliBroken", "cli/program/Mods/YaBB 2.1/broken.mod", "cli/forum"},
        VerdictCase{"CliMisfit", "cli/program/Mods/YaBB 2.1/misfit.mod", "cli/forum"},
        VerdictCase{"CliPolls", "cli/program/Mods/YaBB 2.1/polls.mod", "cli/forum"},
        VerdictCase{"Good", "check/mods/good.mod", "check/forum"},
        VerdictCase{"TagInsideALine", "check/mods/tag-inside-line.mod", "check/forum"},
        VerdictCase{"RemovalLandsHigherUp", "check/mods/wrong-place.mod", "check/forum"},
        VerdictCase{"LastLineWithoutLineBreak", "check/mods/last-line.mod", "check/forum"},
        VerdictCase{"SearchEndsInAnEmptyLine", "check/mods/empty-line-end.mod", "check/forum"},
        VerdictCase{"MixedLineBreaks", "check/mods/mixed-breaks.mod", "check/forum"},
        VerdictCase{"Unclosed", "check/mods/unclosed.mod", "check/forum"},
        VerdictCase{"MissingFile", "check/mods/missing-file.mod", "check/forum"},
        VerdictCase{"TwoFilesOnTheDemo", "engine/two-files.mod", "demo/forum/cgi-bin/yabb"}),
    [](const testing::TestParamInfo<VerdictCase>& param) { return std::string(param.param.name); });

// The two traps in detail: the step at fault is named, and only that one.
TEST(CheckVerdictDetail, OnlyTheStepWhoseRemovalLandsElsewhereIsBlamed) {
    TempDir dir;
    fs::copy(TestData("check/forum"), dir.path() / "forum", fs::copy_options::recursive);
    const std::string bytes = ReadFile(TestData("check/mods/wrong-place.mod"));
    oxel::Document tree;
    oxel::ReadModText(tree, bytes,
                      [](const modcommon::BoxRequest&) { return modcommon::BoxAnswer::Ok; });
    const oxelcheck::CheckReport report =
        oxelcheck::CheckModBytes(bytes, "wrong-place.mod", tree, dir.file("forum/YaBB.pl"));
    // wrong-place.mod gives two rows: the first restores the original and the second does not.
    ASSERT_EQ(report.rows.size(), 2u);
    EXPECT_TRUE(report.rows[0].Restores());
    EXPECT_FALSE(report.rows[1].Restores());
    EXPECT_EQ(report.rows[1].uninstallLine, 6u);

    // The real uninstall changed line 6, where the same text stood higher up.
    const RealOutcome real = InstallAndUninstall(TestData("check/mods/wrong-place.mod"), dir);
    ASSERT_TRUE(real.uninstalled);
    const std::string after = ReadFile(dir.path() / "forum/Sources/Post.pl");
    EXPECT_EQ(modcommon::SplitLf(after).at(5), "\t$text = 'preview';");
}

}  // namespace
