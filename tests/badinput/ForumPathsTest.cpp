// Which files a mod may edit: only files inside the forum folder, whatever its "<edit file>"
// says; symbolic links that the administrator put into the forum are followed and kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Installation.h"
#include "TestSupport.h"
#include "kestrune_core/ModFolders.h"
#include "kestrune_core/OpenFileToEdit.h"
#include "mod_engine/DataFiles.h"
#include "mod_engine/ErrorMessages.h"

namespace {

namespace fs = std::filesystem;
using hardening::CrLf;
using hardening::Installation;

// Checks the path function alone, with no files involved. A name is refused when it is absolute or
// when its ".." parts lead above the forum folder. An accepted name comes back as the folder
// string with the name appended unchanged, not normalised. For example, "a/b/../../../x" goes down
// two levels and up three, so it leaves; "Sources/.." goes down one and back up, so it stays.
// "..." and "..hidden" are ordinary names, not parent references.
TEST(ForumFilePath, OnlyNamesThatStayInsideTheForumFolder) {
    struct Case {
        std::string name;
        bool inside;
    };
    // An empty name counts as inside and yields the folder itself. "Sources//Post.pl" keeps its
    // doubled slash in the result, as the equality check below requires.
    const std::vector<Case> cases = {
        {"Sources/Post.pl", true},
        {"Sources//Post.pl", true},
        {"./Sources/../YaBB.pl", true},
        {"Sources/..", true},
        {"...", true},
        {"..hidden/x.pl", true},
        {"", true},
        {"..", false},
        {"../outside.pl", false},
        {"Sources/../../outside.pl", false},
        {"a/b/../../../x", false},
        {"./../x", false},
        {"/etc/passwd", false},
        {"//etc/passwd", false},
    };
    for (const Case& c : cases) {
        // The folder is passed with its trailing slash, so plain concatenation in the expectation
        // below gives a well-formed path.
        std::optional<std::string> path = kestrune::ForumFilePath("/srv/forum/", c.name);
        // Streaming the name labels which row failed, since every row runs inside this one test.
        EXPECT_EQ(path.has_value(), c.inside) << c.name;
        if (path) {
            EXPECT_EQ(*path, "/srv/forum/" + c.name);
        }
    }
}

// A file beside the forum, in the program folder: what a hostile mod would like to change.
class OutsideTheForum : public ::testing::Test {
  protected:
    // Writes a file in the program folder and builds m_relative as "../", then the program
    // folder's own name, then "secret.pl": a name that climbs out of the forum folder.
    void SetUp() override {
        m_secret = m_installation.ProgramFile("secret.pl");
        testsupport::WriteFile(m_secret, "my $password = 'secret';\r\n");
        m_relative = "../" +
                     fs::path(m_installation.ProgramFile("")).parent_path().filename().string() +
                     "/secret.pl";
    }
    // Builds a mod of two steps: a harmless replace in Sources/Post.pl, then a replace in editFile
    // whose search text matches the secret file. The first step alone would succeed, so an
    // unchanged Post.pl afterwards shows that the failing second step keeps the whole mod from
    // being written.
    std::string HostileMod(const std::string& editFile) const {
        using testsupport::ModStep;
        return CrLf(testsupport::Lines(
            {{"<id>", "Hostile", "</id>"},
             ModStep("Sources/Post.pl", "    print $form;", "replace",
                     "    print $form_with_reply;"),
             ModStep(editFile, "my $password = 'secret';", "replace", "my $password = 'known';")}));
    }

    // A new Installation for each test, since Google Test builds a fresh fixture object per
    // TEST_F.
    Installation m_installation;
    // Absolute path of the file the hostile step aims at.
    std::string m_secret;
    std::string m_relative;  // the secret file, relative to the forum folder
};

// Tries four spellings of the outside file: the plain relative one, the same with backslashes, one
// that first enters Sources and then climbs out, and the absolute path. Each becomes its own mod,
// is ticked once and must fail with exactly one error.
TEST_F(OutsideTheForum, StepsOnFilesOutsideFailWithCodeTwoAndNothingIsWritten) {
    std::string backslashes = m_relative;
    std::replace(backslashes.begin(), backslashes.end(), '/', '\\');
    const std::vector<std::string> names = {m_relative, backslashes, "Sources/../" + m_relative,
                                            m_secret};
    for (size_t i = 0; i < names.size(); ++i) {
        // The index in the file name keeps the four mods apart, so each tick picks out one
        // spelling.
        m_installation.AddMod("Hostile" + std::to_string(i) + ".mod", HostileMod(names[i]));
    }
    m_installation.Start();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        hardening::TickResult run =
            m_installation.Tick("Hostile" + std::to_string(i) + ".mod", true);
        EXPECT_EQ(run.errorCount, 1);
        // The expected log line is built from the FileToEdit the parser stored for the second
        // step, not from names[i], so the check holds whatever form the parser gives the backslash
        // spelling.
        std::string named = m_installation.Session().currentMod().Steps[1].FileToEdit;
        EXPECT_NE(run.runLog.find(kestrune::ErrorLogText(2, m_installation.ForumFolder() + named)),
                  std::string::npos)
            << run.runLog;
    }
    // Checked only after all four runs, so any one of them writing the secret would show here.
    EXPECT_EQ(testsupport::ReadFile(m_secret), "my $password = 'secret';\r\n");
    EXPECT_EQ(testsupport::ReadFile(m_installation.ForumFile("Sources/Post.pl")),
              hardening::kPostOriginal);
}

// The manual display's open-file action gets a launcher callback that records each file it would
// open. For a name outside the forum the launcher must never be called; instead one error box with
// code 2 shows the forum folder joined to the relative name.
TEST_F(OutsideTheForum, TheManualDisplayDoesNotOpenThemInTheEditor) {
    testsupport::ScriptedBoxFn boxes;
    std::vector<std::string> launched;
    // Step fields in order: the file to edit, the search text, the action and the replacement
    // text.
    kestrune::TStep step{m_relative, "my $password = 'secret';", modcommon::ActionKind::Replace,
                         "x"};
    kestrune::OpenFileToEditClick(m_installation.ForumFolder(), step, "vi", boxes.fn(),
                                  [&](const std::string&, const std::string& file) {
                                      launched.push_back(file);
                                      // A default result; reaching this at all already fails the
                                      // emptiness check below.
                                      return kestrune::LaunchResult{};
                                  });
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(boxes.TakeTexts(),
              kestrune::ErrorBoxText(2, {m_installation.ForumFolder() + m_relative}));
}

TEST(OddFileToEdit, FoldersAndOverlongNamesFailTheRunAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::string editFile;
        std::string logMarker;
    };
    const std::vector<Case> cases = {
        {"folder", "Sources", "failed - ERR(2): "},
        {"file used as a folder", "Sources/Post.pl/x.pl", "failed - ERR(2): "},
        {"trailing slash", "Sources/Post.pl/", "failed - ERR(2): "},
        {"overlong", std::string(5000, 'n') + ".pl", "could not read file to edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installation per row, so one row's run cannot affect the next.
        Installation installation;
        installation.AddMod(
            "Odd.mod",
            CrLf({"<edit file>", "Sources/Post.pl", "</edit file>", "<search for>",
                  "    print $form;", "</search for>", "<replace>", "    print $form_with_reply;",
                  "</replace>", "<edit file>", c.editFile, "</edit file>", "<search for>", "a",
                  "</search for>", "<add after>", "b", "</add after>"}));
        installation.Start();
        hardening::TickResult run = installation.Tick("Odd.mod", true);
        EXPECT_GT(run.errorCount, 0);
        EXPECT_NE(run.runLog.find(c.logMarker), std::string::npos) << run.runLog;
        EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Post.pl")),
                  hardening::kPostOriginal);
        // The "folder" row names Sources itself; it must still be a folder afterwards, not
        // replaced by a written file.
        EXPECT_TRUE(fs::is_directory(installation.ForumFile("Sources")));
    }
}

// Both the link and its target lie inside the forum folder. The edit must land in the target file,
// and the link itself must stay a link rather than become a regular file.
TEST(SymlinkedForumFiles, ALinkIsWrittenThroughAndStaysALink) {
    Installation installation;
    // The administrator keeps the real script in a folder of the forum of their own.
    const std::string real = installation.ForumFile("Shared/Post.pl");
    testsupport::WriteFile(real, hardening::kPostOriginal);
    // create_symlink fails when the link path already exists, so the regular file is removed
    // first.
    fs::remove(installation.ForumFile("Sources/Post.pl"));
    fs::create_symlink(real, installation.ForumFile("Sources/Post.pl"));
    installation.Start();

    EXPECT_EQ(installation.Tick(std::string(hardening::kQuickReply), true).errorCount, 0);
    EXPECT_TRUE(fs::is_symlink(installation.ForumFile("Sources/Post.pl")));
    EXPECT_EQ(testsupport::ReadFile(real), hardening::kPostInstalled);
    // An empty text means no message box was shown.
    EXPECT_EQ(installation.Boxes().TakeTexts(), "");
}

// A recovery only acts inside the forum and program folders: a run through a link that leads
// out of them could not be put right after a crash, so it is not written at all.
TEST(SymlinkedForumFiles, ALinkLeadingOutOfTheForumIsRefusedAndNothingIsWritten) {
    Installation installation;
    testsupport::TempDir elsewhere;
    testsupport::WriteFile(elsewhere.file("Post.pl"), hardening::kPostOriginal);
    fs::remove(installation.ForumFile("Sources/Post.pl"));
    // The link target lies in a temporary folder outside the forum.
    fs::create_symlink(elsewhere.file("Post.pl"), installation.ForumFile("Sources/Post.pl"));
    installation.Start();

    // The tick's result is not checked here; the refusal is seen through the box text and the
    // files below.
    installation.Tick(std::string(hardening::kQuickReply), true);

    EXPECT_NE(installation.Boxes().TakeTexts().find(
                  "the file is reached through a symbolic link that leads outside the forum "
                  "folder; a run there could not be put right after a crash"),
              std::string::npos);
    EXPECT_TRUE(fs::is_symlink(installation.ForumFile("Sources/Post.pl")));
    EXPECT_EQ(testsupport::ReadFile(elsewhere.file("Post.pl")), hardening::kPostOriginal);
    // Display.pl is the mod's other file and has no link. It stays original too, so the refusal
    // covers the whole mod, not only the linked file.
    EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Display.pl")),
              hardening::kDisplayOriginal);
    // The mod is not recorded as installed.
    EXPECT_FALSE(installation.Session().log().Contains(kestrune::ModLogKey(
        std::string(hardening::kModFolder), std::string(hardening::kQuickReply))));
    // No temporary file is left behind, either in the forum folder or in the folder the link
    // points to.
    EXPECT_EQ(testsupport::LeftoverTemporaries(installation.ForumFolder()),
              std::vector<std::string>());
    EXPECT_EQ(testsupport::LeftoverTemporaries(elsewhere.folder()), std::vector<std::string>());
}

// Sources/Display.pl becomes a link that cannot be followed: "Gone.pl" names no file, and
// "Display.pl" points back at the link itself. The mod also edits Post.pl, which stays original,
// so neither case writes part of the run. The dangling link is logged with ERR(2), the loop as
// unreadable.
TEST(SymlinkedForumFiles, DanglingAndLoopingLinksFailTheRunAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::string target;     // relative to the link's folder
        std::string logMarker;  // what the run's log says
    };
    const std::vector<Case> cases = {
        {"dangling", "Gone.pl", "failed - ERR(2): "},
        {"looping", "Display.pl", "could not read file to edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation;
        const std::string display = installation.ForumFile("Sources/Display.pl");
        fs::remove(display);
        // A relative target, resolved against Sources, the folder holding the link.
        fs::create_symlink(c.target, display);
        installation.Start();

        hardening::TickResult run = installation.Tick(std::string(hardening::kQuickReply), true);
        EXPECT_GT(run.errorCount, 0);
        EXPECT_NE(run.runLog.find(c.logMarker), std::string::npos) << run.runLog;
        EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Post.pl")),
                  hardening::kPostOriginal);
        EXPECT_TRUE(fs::is_symlink(display));
        // read_symlink returns the stored target text, so this shows the link was neither
        // rewritten nor replaced.
        EXPECT_EQ(fs::read_symlink(display), c.target);
    }
}

}  // namespace
