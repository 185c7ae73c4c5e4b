// The main window's logic driven without widgets: start-up, ticks, runs, log and exit.
#include "kestrune_viewmodel/InstallerSession.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PowerCutFileSystem.h"
#include "ScriptedBoxFn.h"
#include "TestSupport.h"
#include "kestrune_core/FolderStates.h"
#include "kestrune_core/Installer.h"
#include "kestrune_core/KestruneSettings.h"
#include "kestrune_viewmodel/RepeatRunQuestion.h"
#include "mod_common/ModTags.h"
#include "mod_engine/ErrorMessages.h"

namespace {

using kestrune::InstallerSession;
using kestrune::RunOutcome;
using kestrune::TickDecision;
using modcommon::BoxAnswer;
using modcommon::BoxKind;
using testsupport::CrLf;
using testsupport::ScriptedBoxFn;

// Two steps name the same file in different letter case. The info view therefore lists one file to
// edit while counting two steps.
const std::string kPollsMod = CrLf({"<id>",          "Polls",        "</id>",
                                    "<version>",     "1.2",          "</version>",
                                    "<mod info>",    "Adds polls.",  "Two lines.",
                                    "</mod info>",   "<author>",     "Ann",
                                    "</author>",     "<homepage>",   "http://example.org/polls",
                                    "</homepage>",   "<edit file>",  "Sources/Post.pl",
                                    "</edit file>",  "<search for>", "old",
                                    "</search for>", "<replace>",    "new",
                                    "</replace>",    "<edit file>",  "sources/post.pl",
                                    "</edit file>",  "<search for>", "a",
                                    "</search for>", "<add after>",  "b",
                                    "</add after>"});

// An action block that never closes: the parser reports it.
const std::string kBrokenMod =
    CrLf({"<id>", "Broken", "</id>", "<edit file>", "YaBB.pl", "</edit file>", "<search for>", "x",
          "</search for>", "<replace>", "y"});

// Each test gets fresh program and forum folders. The session is built on first use, so a test can
// write files first and reset m_session to start again from disk.
class InstallerSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The forum script holds the version line that start-up detects as "YaBB 2.1" once the
        // settings point at it.
        testsupport::WriteFile(m_forum.file("YaBB.pl"),
                               "#!/usr/bin/perl\n"
                               "$YaBBversion = 'YaBB 2.1';\n");
        // The mod folder is lower case while detection and install.log use "YaBB 2.1", so every
        // test that selects it checks case-blind matching. "Another" sorts first and holds a copy
        // of Polls under another name.
        AddMod("yabb 2.1", "Polls.mod", kPollsMod);
        AddMod("yabb 2.1", "Broken.mod", kBrokenMod);
        AddMod("Another", "Other.mod", kPollsMod);
    }

    void AddMod(const std::string& folder, const std::string& name, const std::string& text) {
        testsupport::WriteFile(m_program.path() / "Mods" / folder / name, text);
    }
    void WriteSettings(const std::vector<std::string>& lines) {
        // Each settings line is joined with CRLF, as the session itself writes them.
        testsupport::WriteFile(m_program.file("kestrune.ini"), CrLf(lines));
    }
    // Current settings naming our forum script.
    void UseForumScript() {
        // 11 is the length of "Scriptpath=", so the path goes in right after the key. The
        // default's value is empty (scriptPath() is "" after a bare start-up), so the line becomes
        // key and path only. A default without the key would make find return npos and replace
        // throw.
        std::string ini(kestrune::DefaultSettingsText);
        ini.replace(ini.find("Scriptpath="), 11, "Scriptpath=" + ScriptPath());
        // The trailing CRLF matches what start-up writes when it creates the settings, so the file
        // reads like one the program wrote.
        testsupport::WriteFile(m_program.file("kestrune.ini"), ini + "\r\n");
    }
    std::string ScriptPath() const { return m_forum.file("YaBB.pl"); }
    std::string ReadLog() const { return testsupport::ReadFile(m_program.file("install.log")); }

    // The scripted box answers questions from m_box's queue and records each request. Program
    // starts and opened documents are recorded instead of run. openDocument hands back
    // m_openResult, so a test chooses whether a page "opened".
    InstallerSession& Session() {
        if (!m_session) {
            kestrune::SessionServices services;
            services.box = m_box.fn();
            services.startProgram = [this](const std::string& program,
                                           const std::string& parameters) {
                m_started.push_back({program, parameters});
            };
            services.openDocument = [this](const std::string& document,
                                           const std::vector<std::string>& browsers) {
                m_opened.push_back(document);
                m_openedBrowsers = browsers;
                return m_openResult;
            };
            m_session = std::make_unique<InstallerSession>(m_program.folder(), services);
        }
        return *m_session;
    }
    // Startup runs on every call, so each test calls this once per session and resets m_session
    // before calling it again.
    InstallerSession& Started() {
        Session().Startup();
        return *m_session;
    }
    // FindMod gives a negative index for a mod that is not listed. The failure is recorded, but
    // that index is still returned to the caller.
    int ModIndex(const std::string& name) {
        int index = Session().FindMod(name);
        EXPECT_GE(index, 0) << name << " not listed";
        return index;
    }

    testsupport::TempDir m_program;
    testsupport::TempDir m_forum;
    ScriptedBoxFn m_box;
    std::vector<std::pair<std::string, std::string>> m_started;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_openedBrowsers;
    kestrune::LaunchResult m_openResult;  // what opening a page comes to
    std::unique_ptr<InstallerSession> m_session;
};

// With no kestrune.ini, start-up writes the default text plus CRLF, shows no box and creates no
// install.log. It selects "Another", the first of the two folders, whose one mod becomes current.
TEST_F(InstallerSessionTest, StartupWithoutSettingsCreatesThemAndSelectsTheFirstFolder) {
    InstallerSession& session = Started();
    EXPECT_TRUE(m_box.requests.empty());
    EXPECT_EQ(testsupport::ReadFile(m_program.file("kestrune.ini")),
              std::string(kestrune::DefaultSettingsText) + "\r\n");
    EXPECT_TRUE(session.skinned());
    EXPECT_TRUE(session.fastMode());
    EXPECT_EQ(session.scriptPath(), "");
    EXPECT_EQ(session.browsers(), (std::vector<std::string>{"mozilla", "netscape", "konqueror"}));
    EXPECT_EQ(session.folders(), (std::vector<std::string>{"Another", "yabb 2.1"}));
    EXPECT_EQ(session.selectedFolderName(), "Another");
    ASSERT_EQ(session.mods().size(), 1u);
    EXPECT_EQ(session.currentItem(), 0);
    // "1 Mods" is the selected folder's listing. "0 Installed" reflects an empty log.
    EXPECT_EQ(session.counterText(), "1 Mods, 0 Installed");
    EXPECT_FALSE(std::filesystem::exists(m_program.file("install.log")));
}

// The log spells both the folder and the file differently from the disk, yet Polls is ticked. "2
// Installed" counts both log entries, including Other.mod from the unselected "Another" folder.
TEST_F(InstallerSessionTest, StartupDetectsTheForumAndTicksInstalledMods) {
    UseForumScript();
    testsupport::WriteFile(m_program.file("install.log"),
                           CrLf({"YaBB 2.1\\POLLS.mod", "Another\\Other.mod"}));
    InstallerSession& session = Started();
    EXPECT_TRUE(m_box.requests.empty());
    EXPECT_EQ(session.selectedFolderName(), "yabb 2.1");  // folder matched ignoring case
    ASSERT_EQ(session.mods().size(), 2u);
    EXPECT_EQ(session.mods()[ModIndex("Polls.mod")].ticked, true);
    EXPECT_EQ(session.mods()[ModIndex("Broken.mod")].ticked, false);
    EXPECT_EQ(session.counterText(), "2 Mods, 2 Installed");
    EXPECT_EQ(session.DetectedScript(), "YaBB 2.1");
}

// The only "yabb 2.1" folder is renamed, so the detected version has no folder. The box names the
// path in the detected spelling and selection falls back to "Another".
TEST_F(InstallerSessionTest, DetectedVersionWithoutFolderWarnsWithErrorFive) {
    std::filesystem::rename(m_program.path() / "Mods" / "yabb 2.1",
                            m_program.path() / "Mods" / "Old");
    UseForumScript();
    InstallerSession& session = Started();
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].kind, BoxKind::Warning);
    EXPECT_EQ(m_box.requests[0].caption, "Warning");
    // The folder in the warning is built from the detected name, not from any folder on disk.
    const std::string folder = m_program.folder() + "Mods/YaBB 2.1/";
    EXPECT_EQ(m_box.requests[0].text,
              "Error Code 5:\r\n\r\nKestrune has detected the script you selected as\r\nYaBB "
              "2.1\r\nHowever there was no mod folder found with that name.\r\n\r\nTo solve "
              "this, please create the following folder:\r\n" +
                  folder +
                  "\r\n\r\nIf you already have a folder for such mods but which is named "
                  "different, please rename it to \"YaBB 2.1\" (type it exactly as displayed "
                  "here, with all it's spaces!).\r\n\r\n\r\nYou can ignore this warning but "
                  "Kestrune will no longer autodetect and select the proper script version. "
                  "You'd have to select it yourself as in Kestrune 2.5.\r\nTo disable this "
                  "warning, set ScriptAutoDetection=off in kestrune.ini");
    EXPECT_EQ(session.selectedFolderName(), "Another");
}

// With the matching folder gone, neither "off" nor "On" warns. Only the exact value start-up
// expects turns the detection warning on.
TEST_F(InstallerSessionTest, WarningOnlyWhenAutoDetectionIsExactlyOn) {
    std::filesystem::remove_all(m_program.path() / "Mods" / "yabb 2.1");
    for (const char* value : {"off", "On"}) {
        ScriptedBoxFn box;
        WriteSettings({"[Settings]", "Scriptpath=" + ScriptPath(),
                       std::string("ScriptAutoDetection=") + value, "[AutoDetectableScripts]",
                       "YaBB 2.1=$YaBBversion = 'YaBB 2.1';"});
        // Brace-initialised services: the scripted box, then null program-start and document-open
        // hooks, which this start-up never calls.
        InstallerSession session(m_program.folder(), {box.fn(), nullptr, nullptr});
        session.Startup();
        EXPECT_TRUE(box.requests.empty()) << value;
        EXPECT_EQ(session.selectedFolderName(), "Another") << value;
    }
}

// Info comes from the current mod. Description lines are rejoined with CRLF and steps counts both
// steps, while filesToEdit holds the header, the dashes and the single file.
TEST_F(InstallerSessionTest, ShowModInfoFillsFieldsAndDistinctFilesToEdit) {
    UseForumScript();
    InstallerSession& session = Started();
    session.SetCurrentItem(ModIndex("Polls.mod"));
    session.ShowModInfo();
    const kestrune::ModInfoView& info = session.info();
    EXPECT_EQ(info.name, "Polls");
    EXPECT_EQ(info.version, "1.2");
    EXPECT_EQ(info.description, "Adds polls.\r\nTwo lines.");
    EXPECT_EQ(info.author, "Ann");
    EXPECT_EQ(info.homepage, "http://example.org/polls");
    EXPECT_EQ(info.steps, "2");
    ASSERT_EQ(info.filesToEdit.size(), 3u);
    EXPECT_EQ(info.filesToEdit[0], "There is 1 file to edit");
    EXPECT_EQ(info.filesToEdit[1], "---------------------");

    // The homepage goes to openDocument together with the session's browser list, in the order the
    // settings give.
    session.OpenHomepage();
    EXPECT_EQ(m_opened, (std::vector<std::string>{"http://example.org/polls"}));
    EXPECT_EQ(m_openedBrowsers, session.browsers());
}

// Nothing could open a page: the box names it and every program tried, whichever link it was.
TEST_F(InstallerSessionTest, APageNothingOpensNamesEveryProgramTried) {
    UseForumScript();
    InstallerSession& session = Started();
    // A failed launch carries each program tried with its reason. The box lists them as "program:
    // reason", one per line, after the page address.
    m_openResult = {false,
                    {{"the desktop's default application", "xdg-open is not installed"},
                     {"mozilla", "not found on this system"}}};

    session.OpenPage("https://kestrune.example.org/mods/");

    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].kind, BoxKind::Error);
    EXPECT_EQ(m_box.requests[0].caption, "Error");
    EXPECT_EQ(m_box.requests[0].text,
              "Could not open the web page:\r\nhttps://kestrune.example.org/mods/\r\n\r\n"
              "Programs tried:\r\nthe desktop's default application: xdg-open is not "
              "installed\r\nmozilla: not found on this system");
    EXPECT_EQ(m_openedBrowsers, session.browsers());

    // The homepage goes through the same failure box. rfind with position 0 is a starts-with
    // check.
    session.SetCurrentItem(ModIndex("Polls.mod"));
    session.ShowModInfo();
    m_box.requests.clear();
    session.OpenHomepage();
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].text.rfind("Could not open the web page:\r\nhttp://example.org/"
                                           "polls\r\n",
                                           0),
              0u);

    // A browser further down the list opened it: nothing to say.
    m_openResult = {true, {{"mozilla", "not found on this system"}}};
    m_box.requests.clear();
    session.OpenHomepage();
    EXPECT_TRUE(m_box.requests.empty());
}

// A .mod file dropped on the list lands in the selected folder and becomes the current mod; one
// that would replace a different file of its name asks first, No being the default.
TEST_F(InstallerSessionTest, DroppedModJoinsTheSelectedFolderAndReplacesOnlyOnYes) {
    // Two small mods: a new id, and a Polls file whose bytes differ from the one already in the
    // folder.
    const std::string reply = CrLf({"<id>", "Reply", "</id>"});
    const std::string newPolls = CrLf({"<id>", "Polls 2", "</id>"});
    struct Case {
        const char* name;
        std::string dropped;  // file name in the downloads folder
        std::string bytes;
        const char* log;  // install.log before the drop
        std::vector<BoxAnswer> answers;
        bool changed;
        std::string question;  // the start of the question asked; empty: none asked
        std::string pollsAfter;
        const char* shown;  // the id of the mod shown afterwards when the list changed
    };
    // The full path of the Polls.mod already in the folder, which the replace question names.
    const std::string there = m_program.folder() + "Mods/yabb 2.1/Polls.mod";
    // Same bytes count as a change without any question. A different file asks first, and the
    // wording differs when install.log records the mod. Only Yes replaces the file.
    const std::vector<Case> cases = {
        {"new mod", "Reply.mod", reply, "", {}, true, "", kPollsMod, "Reply"},
        {"the same file again", "Polls.mod", kPollsMod, "", {}, true, "", kPollsMod, "Polls"},
        {"different file, No",
         "Polls.mod",
         newPolls,
         "",
         {BoxAnswer::No},
         false,
         "The mod folder already holds a different file of this name:\r\n" + there +
             "\r\n\r\nDo you want to replace it with",
         kPollsMod,
         ""},
        {"different file, Yes",
         "Polls.mod",
         newPolls,
         "",
         {BoxAnswer::Yes},
         true,
         "The mod folder already holds",
         newPolls,
         "Polls 2"},
        {"different file of an installed mod",
         "Polls.mod",
         newPolls,
         "yabb 2.1\\Polls.mod\r\n",
         {BoxAnswer::No},
         false,
         "The mod folder already holds a different file of this name:\r\n" + there +
             "\r\n\r\ninstall.log records this mod as installed",
         kPollsMod,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores Polls.mod, removes the Reply.mod the first case added and sets the
        // log. A fresh session then lists the folder from disk.
        testsupport::WriteFile(m_program.file("Mods/yabb 2.1/Polls.mod"), kPollsMod);
        std::filesystem::remove(m_program.file("Mods/yabb 2.1/Reply.mod"));
        testsupport::WriteFile(m_program.file("install.log"), c.log);
        testsupport::TempDir downloads;
        testsupport::WriteFile(downloads.file(c.dropped), c.bytes);
        UseForumScript();
        m_session.reset();
        InstallerSession& session = Started();
        // Broken.mod is made current, so whether the drop moved the current item is visible
        // afterwards.
        session.SetCurrentItem(ModIndex("Broken.mod"));
        m_box.requests.clear();
        // The box takes its answers from this queue in order. An empty queue fits the cases where
        // no question may be asked.
        m_box.answers = {c.answers.begin(), c.answers.end()};

        EXPECT_EQ(session.AddDroppedMod(downloads.file(c.dropped)), c.changed);

        if (c.question.empty()) {
            EXPECT_TRUE(m_box.requests.empty());
        } else {
            ASSERT_EQ(m_box.requests.size(), 1u);
            EXPECT_EQ(m_box.requests[0].kind, BoxKind::Warning);
            EXPECT_EQ(m_box.requests[0].buttons, modcommon::BoxButtons::YesNo);
            EXPECT_EQ(m_box.requests[0].defaultButton, BoxAnswer::No);
            // The question must start with the case's text and name the dropped file's path
            // followed by "?".
            EXPECT_EQ(m_box.requests[0].text.rfind(c.question, 0), 0u) << m_box.requests[0].text;
            EXPECT_NE(m_box.requests[0].text.find(downloads.file(c.dropped) + "?"),
                      std::string::npos);
        }
        EXPECT_EQ(testsupport::ReadFile(m_program.file("Mods/yabb 2.1/Polls.mod")), c.pollsAfter);
        const int current = session.currentItem();
        if (c.changed) {
            // A change makes the dropped file the current item and shows its id in the info view.
            EXPECT_EQ(session.mods()[current].name, c.dropped);
            EXPECT_EQ(session.info().name, c.shown);
        } else {
            EXPECT_EQ(session.mods()[current].name, "Broken.mod") << "nothing moved";
        }
    }
}

// The first reason comes from the session's own name check. The other two are the system's texts
// for a missing file and for a folder, passed into the box.
TEST_F(InstallerSessionTest, ADropThatCannotBeAddedSaysWhyAndChangesNothing) {
    testsupport::TempDir downloads;
    testsupport::WriteFile(downloads.file("notes.txt"), "not a mod\r\n");
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no .mod ending", downloads.file("notes.txt"),
         "a mod file's name must end in \".mod\" and hold no line break"},
        {"gone before it was read", downloads.file("Gone.mod"), "No such file or directory"},
        {"a folder", downloads.folder() + "Folder.mod", "Is a directory"},
    };
    // The folder is created before any drop. A folder ending in ".mod" passes the name check and
    // fails only when read.
    std::filesystem::create_directory(downloads.file("Folder.mod"));
    UseForumScript();
    InstallerSession& session = Started();
    const std::vector<kestrune::ModItem> before = session.mods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_box.requests.clear();
        EXPECT_FALSE(session.AddDroppedMod(c.path));
        ASSERT_EQ(m_box.requests.size(), 1u);
        EXPECT_EQ(m_box.requests[0].kind, BoxKind::Error);
        EXPECT_EQ(m_box.requests[0].text,
                  "Could not add the mod file\r\n" + c.path + "\r\n" + c.reason);
        // Every failed drop leaves the listing as it was.
        EXPECT_EQ(session.mods().size(), before.size());
    }
}

// Files are counted case-blind, keep their first spelling and step order, and choose "is"/"are" by
// count. steps stays the raw step count, so the third case gives four steps over three files.
TEST(ModInfoViewTest, FilesToEditHeader) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no steps", {}, {"There are no files to edit", "---------------------"}},
        {"same file in other letters counts once",
         {"Sources/Post.pl", "sources/POST.pl"},
         {"There is 1 file to edit", "---------------------", "Sources/Post.pl"}},
        {"several files in step order",
         {"b.pl", "a.pl", "b.pl", "c.pl"},
         {"There are 3 files to edit", "---------------------", "b.pl", "a.pl", "c.pl"}},
    };
    for (const Case& c : cases) {
        kestrune::TMod mod;
        for (const std::string& file : c.files) {
            // Each step is built as file, search text, action kind and action text. Only the file
            // matters to this view.
            mod.Steps.push_back({file, "s", modcommon::ActionKind::Replace, "a"});
        }
        kestrune::ModInfoView view = kestrune::MakeModInfoView(mod);
        EXPECT_EQ(view.filesToEdit, c.expected) << c.name;
        EXPECT_EQ(view.steps, std::to_string(c.files.size())) << c.name;
    }
}

// The script path points at a missing file. Whatever the run flag, the tick is refused with error
// 4, put back, and no install.log is made.
TEST_F(InstallerSessionTest, TickWithMissingScriptShowsErrorFourAndPutsTheTickBack) {
    WriteSettings({"[Settings]", "Scriptpath=" + m_forum.file("Gone.pl")});
    InstallerSession& session = Started();
    for (bool runFlag : {true, false}) {
        m_box.requests.clear();
        EXPECT_EQ(session.OnTickChanged(0, true, runFlag), TickDecision::PutBack);
        EXPECT_FALSE(session.mods()[0].ticked);
        ASSERT_EQ(m_box.requests.size(), 1u);
        EXPECT_EQ(m_box.requests[0].kind, BoxKind::Error);
        EXPECT_EQ(m_box.requests[0].caption, "Error");
        EXPECT_EQ(m_box.requests[0].text,
                  "Error Code 4:\r\n\r\nCould not find selected script file. Please check your "
                  "path setting");
    }
    EXPECT_FALSE(std::filesystem::exists(m_program.file("install.log")));
}

// A ctrl-held press leaves runFlag false, so the tick only marks. The log is saved at once, giving
// "2 Mods, 1 Installed". Unticking empties the file without deleting it.
TEST_F(InstallerSessionTest, MarkByHandRecordsAndSavesAtOnce) {
    UseForumScript();
    InstallerSession& session = Started();
    EXPECT_FALSE(session.runFlag());  // a tick before any press is a mark by hand
    int polls = ModIndex("Polls.mod");

    session.OnListMousePress(/*ctrlHeld=*/true);
    EXPECT_EQ(session.OnTickChanged(polls, true, session.runFlag()), TickDecision::Marked);
    EXPECT_TRUE(session.mods()[polls].ticked);
    EXPECT_EQ(ReadLog(), "yabb 2.1\\Polls.mod\r\n");
    EXPECT_EQ(session.counterText(), "2 Mods, 1 Installed");

    EXPECT_EQ(session.OnTickChanged(polls, false, false), TickDecision::Marked);
    EXPECT_EQ(ReadLog(), "");
    EXPECT_TRUE(m_box.requests.empty());
}

// The list shows install.log as it is on disk: a mark the file could not take is reported and
// not shown as made, and the next mark goes through.
TEST_F(InstallerSessionTest, FailedLogSaveIsReportedAndTheListShowsTheFile) {
    UseForumScript();
    // The rename that replaces install.log fails read-only. The second tick goes through, so only
    // the first save is hit.
    testsupport::FaultyFileSystem fs(testsupport::FsCall::Rename, 1, EROFS, "install.log");
    // The fourth service is the file system the session saves through.
    InstallerSession session(m_program.folder(), {m_box.fn(), nullptr, nullptr, &fs});
    session.Startup();
    EXPECT_EQ(session.OnTickChanged(0, true, false), TickDecision::Marked);
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].kind, BoxKind::Error);
    EXPECT_EQ(m_box.requests[0].text.rfind("Could not save the installed-mods log\r\n" +
                                               m_program.file("install.log") + "\r\n",
                                           0),
              0u);
    // After the failed save neither the in-memory log nor the tick shows the mark, so the list
    // matches the file on disk.
    EXPECT_EQ(session.log().size(), 0u);
    EXPECT_FALSE(session.mods()[0].ticked);
    EXPECT_EQ(session.OnTickChanged(0, true, false), TickDecision::Marked);
    EXPECT_TRUE(session.mods()[0].ticked);
    EXPECT_EQ(ReadLog(), "yabb 2.1\\" + session.mods()[0].name + "\r\n");
}

// Another program changes install.log while the window is open: the window's ticks follow the
// file, a tick for what the log already records runs nothing, and the exit writes no log.
TEST_F(InstallerSessionTest, LogChangedByAnotherProgramIsFollowedAndNeverOverwritten) {
    // ReloadLog reports true only when the file changed since the session last read it.
    UseForumScript();
    InstallerSession& session = Started();
    const int polls = ModIndex("Polls.mod");
    ASSERT_FALSE(session.mods()[polls].ticked);
    const std::string key = "yabb 2.1\\Polls.mod";

    testsupport::WriteFile(m_program.file("install.log"), key + "\r\nyabb 2.1\\Other.mod\r\n");
    EXPECT_TRUE(session.ReloadLog());
    EXPECT_TRUE(session.mods()[polls].ticked);
    EXPECT_FALSE(session.ReloadLog()) << "nothing changed since";

    // The list still showed it unticked when the user ticked it.
    testsupport::WriteFile(m_program.file("install.log"), "yabb 2.1\\Other.mod\r\n");
    // The reload makes the session see Polls as not recorded. The file is then rewritten without
    // reloading, so the list is stale when the tick comes.
    session.ReloadLog();
    testsupport::WriteFile(m_program.file("install.log"), key + "\r\nyabb 2.1\\Other.mod\r\n");
    m_box.requests.clear();
    // The tick asks for a run, but the log on disk already records Polls. Nothing runs, the tick
    // takes the log's state, and the box names the key.
    EXPECT_EQ(session.OnTickChanged(polls, true, true), TickDecision::PutBack);
    EXPECT_TRUE(session.mods()[polls].ticked) << "the tick follows the log";
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_NE(m_box.requests[0].text.find("already records " + key + " as installed"),
              std::string::npos)
        << m_box.requests[0].text;

    // Another program rewrites the log just before exit. Shutdown succeeds and leaves the file
    // exactly as that program wrote it.
    testsupport::WriteFile(m_program.file("install.log"), "yabb 2.1\\Third.mod\r\n");
    EXPECT_TRUE(session.Shutdown());
    EXPECT_EQ(ReadLog(), "yabb 2.1\\Third.mod\r\n");
}

// The mod's last action block never closes. The tick is put back and the box shows the parser's
// report built by ErrorBoxText with the unclosed tag, and nothing is logged.
TEST_F(InstallerSessionTest, ModWithParseFaultIsNeverRun) {
    UseForumScript();
    InstallerSession& session = Started();
    int broken = ModIndex("Broken.mod");
    session.OnListMousePress(false);
    EXPECT_EQ(session.OnTickChanged(broken, true, session.runFlag()), TickDecision::PutBack);
    EXPECT_FALSE(session.mods()[broken].ticked);
    ASSERT_EQ(m_box.requests.size(), 1u);  // the parser's own report
    EXPECT_EQ(m_box.requests[0].text, kestrune::ErrorBoxText(9, {"</replace>"}));
    EXPECT_EQ(session.log().size(), 0u);
}

// A file without a single mod tag is no mod: the window says so and runs nothing.
TEST_F(InstallerSessionTest, FileWithoutAnyModTagIsNeverRun) {
    // Bytes that hold none of the mod tags, so the file lists as a mod but cannot be run.
    AddMod("yabb 2.1", "Noise.mod", "\x01\xfe noise \x7f\r\n");
    UseForumScript();
    InstallerSession& session = Started();
    const int noise = ModIndex("Noise.mod");
    session.OnListMousePress(false);
    EXPECT_EQ(session.OnTickChanged(noise, true, session.runFlag()), TickDecision::PutBack);
    EXPECT_FALSE(session.mods()[noise].ticked);
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].kind, BoxKind::Error);
    EXPECT_NE(m_box.requests[0].text.find("Noise.mod is not a mod: it holds none of the mod tags"),
              std::string::npos);
    EXPECT_EQ(session.log().size(), 0u);
}

// An outcome gives the steps reached, the error count and any write failure. Polls has two steps,
// so only {2, 0, none} records. A write failure also shows a box saying nothing changed.
TEST_F(InstallerSessionTest, RunIsRecordedOnlyWhenCompleteAndErrorFree) {
    struct Case {
        const char* name;
        RunOutcome outcome;
        bool recorded;
        size_t boxes;
    };
    const std::vector<Case> cases = {
        {"complete", {2, 0, std::nullopt}, true, 0},
        {"aborted after step 1", {1, 0, std::nullopt}, false, 0},
        {"a step failed", {2, 1, std::nullopt}, false, 0},
        {"forum files could not be written",
         {2, 1, modcommon::FileFailure{"/forum/Sources/Post.pl", "No space left on device"}},
         false,
         1},
    };
    for (const Case& c : cases) {
        m_session.reset();
        m_box.requests.clear();
        std::filesystem::remove(m_program.file("install.log"));
        UseForumScript();
        InstallerSession& session = Started();
        int polls = ModIndex("Polls.mod");
        // A tick with the run flag set opens the install window and makes Polls the current mod
        // for the run.
        ASSERT_EQ(session.OnTickChanged(polls, true, true), TickDecision::OpenInstallWindow)
            << c.name;
        EXPECT_EQ(session.currentMod().Id, "Polls") << c.name;
        session.AfterRun(c.outcome);
        EXPECT_EQ(session.mods()[polls].ticked, c.recorded) << c.name;
        EXPECT_EQ(session.log().Contains("YaBB 2.1\\Polls.mod"), c.recorded) << c.name;
        EXPECT_EQ(std::filesystem::exists(m_program.file("install.log")), c.recorded) << c.name;
        ASSERT_EQ(m_box.requests.size(), c.boxes) << c.name;
        if (c.boxes == 1) {
            EXPECT_EQ(m_box.requests[0].text,
                      "Could not write the forum file\r\n/forum/Sources/Post.pl\r\nNo space left "
                      "on device\r\n\r\nNo file was changed and the mod was not recorded.");
        }
    }
}

// A real InstallRun works with the session's committer, so its Finish writes the forum file and
// install.log in one commit. Install then uninstall must leave Post.pl as it started and the log
// empty.
TEST_F(InstallerSessionTest, InstallAndUninstallThroughTheRunReachForumAndLog) {
    AddMod("yabb 2.1", "Clean.mod",
           CrLf({"<id>", "Clean", "</id>", "<version>", "3", "</version>", "<edit file>",
                 "Sources/Post.pl", "</edit file>", "<search for>", "old line", "</search for>",
                 "<replace>", "new line", "</replace>"}));
    const std::string original = "first\r\nold line\r\nlast\r\n";
    testsupport::WriteFile(m_forum.file("Sources/Post.pl"), original);
    UseForumScript();
    InstallerSession& session = Started();
    const int clean = ModIndex("Clean.mod");
    kestrune::InstallRun run;
    // Sharing the session installer's committer makes the run write the same install.log the
    // session reads afterwards.
    run.SetCommitter(session.installer().Committer());

    for (bool install : {true, false}) {
        session.OnListMousePress(false);
        ASSERT_EQ(session.OnTickChanged(clean, install, session.runFlag()),
                  TickDecision::OpenInstallWindow);
        // The run's inputs come from the session: the forum folder from the script path, the
        // detected version and the listed file name.
        kestrune::RunInputs inputs = session.MakeRunInputs();
        EXPECT_EQ(inputs.forumFolder, m_forum.folder());
        EXPECT_EQ(inputs.detectedScript, "YaBB 2.1");
        EXPECT_EQ(inputs.modListItem, "Clean.mod");
        run.Start(session.currentMod(), inputs);
        kestrune::FinishResult finish = run.Finish();
        EXPECT_TRUE(finish.recorded);  // in the same commit as the forum file
        // The outcome carries finish.recorded, so AfterRun follows the commit that already
        // happened rather than writing the log again.
        session.AfterRun(
            {run.CurrentStep(), run.ErrorCount(), finish.writeFailure, finish.recorded});

        EXPECT_EQ(session.mods()[clean].ticked, install);
        EXPECT_EQ(ReadLog(), install ? "yabb 2.1\\Clean.mod\r\n" : "");
        EXPECT_EQ(testsupport::ReadFile(m_forum.file("Sources/Post.pl")),
                  install ? "first\r\nnew line\r\nlast\r\n" : original);
    }
    EXPECT_TRUE(m_box.requests.empty());
}

// The record says one thing, the files the other: ticking asks before anything runs.
TEST_F(InstallerSessionTest, TickThatWouldRepeatTheFilesStateAsksFirst) {
    // Clean.mod replaces "old line" with "new line", so the forum file alone shows whether it is
    // in.
    AddMod(
        "yabb 2.1", "Clean.mod",
        CrLf({"<id>", "Clean", "</id>", "<edit file>", "Sources/Post.pl", "</edit file>",
              "<search for>", "old line", "</search for>", "<replace>", "new line", "</replace>"}));
    UseForumScript();
    struct Case {
        const char* name;
        bool install;
        const char* post;  // what the files show: the opposite of what the tick asks for
        BoxAnswer answer;
        TickDecision expected;
    };
    const std::vector<Case> cases = {
        {"install, No", true, "new line\r\n", BoxAnswer::No, TickDecision::PutBack},
        {"install, Yes", true, "new line\r\n", BoxAnswer::Yes, TickDecision::OpenInstallWindow},
        {"uninstall, No", false, "old line\r\n", BoxAnswer::No, TickDecision::PutBack},
        {"uninstall, closed", false, "old line\r\n", BoxAnswer::Closed, TickDecision::PutBack},
    };
    // Each case writes files that show the opposite of what the tick asks for. The question
    // appears before anything runs, and only Yes opens the install window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile(m_forum.file("Sources/Post.pl"), c.post);
        // Only a mod the log records can be unticked.
        testsupport::WriteFile(m_program.file("install.log"),
                               c.install ? "" : "yabb 2.1\\Clean.mod\r\n");
        m_box.requests.clear();
        m_box.answers = {c.answer};
        m_session.reset();
        InstallerSession& session = Started();
        const int clean = ModIndex("Clean.mod");
        EXPECT_EQ(session.OnTickChanged(clean, c.install, true), c.expected);
        ASSERT_EQ(m_box.requests.size(), 1u);
        EXPECT_EQ(m_box.requests[0].buttons, modcommon::BoxButtons::YesNo);
        // A reflex Return must not run the mod again.
        EXPECT_EQ(m_box.requests[0].defaultButton, BoxAnswer::No);
        EXPECT_EQ(m_box.requests[0].kind, BoxKind::Warning);
        EXPECT_EQ(m_box.requests[0].text, kestrune::RepeatRunQuestionText(c.install));
        EXPECT_NE(m_box.requests[0].text.find("Ctrl+click the tick"), std::string::npos);
        const bool putBack = c.expected == TickDecision::PutBack;
        // A put-back tick returns to its previous state. The log is unchanged in every case, since
        // opening the window records nothing yet.
        EXPECT_EQ(session.mods()[clean].ticked, putBack ? !c.install : c.install);
        EXPECT_EQ(session.log().Contains("yabb 2.1\\Clean.mod"), !c.install);
    }

    // Files that agree with the tick: no question.
    testsupport::WriteFile(m_forum.file("Sources/Post.pl"), "old line\r\n");
    testsupport::WriteFile(m_program.file("install.log"), "");
    m_box.requests.clear();
    m_session.reset();
    InstallerSession& session = Started();
    EXPECT_EQ(session.OnTickChanged(ModIndex("Clean.mod"), true, true),
              TickDecision::OpenInstallWindow);
    EXPECT_TRUE(m_box.requests.empty());
}

// "Upgrade to ...": the old version out and the new one in, written only by FinishUpgrade.
TEST_F(InstallerSessionTest, AnUpgradeRunsBothVersionsAndCommitsThemAtTheEnd) {
    // Builds a Clean version whose one step replaces "old line" with `replacement`, so each
    // version leaves a distinct line in Post.pl.
    const auto clean = [](const char* id, const char* version, const char* replacement) {
        return CrLf({"<id>", id, "</id>", "<version>", version, "</version>", "<edit file>",
                     "Sources/Post.pl", "</edit file>", "<search for>", "old line", "</search for>",
                     "<replace>", replacement, "</replace>"});
    };
    AddMod("yabb 2.1", "Clean.mod", clean("Clean", "1", "new line"));
    UseForumScript();
    struct Case {
        const char* name;
        const char* post;  // Post.pl before
        const char* next;  // Clean 2.mod
        std::vector<BoxAnswer> answers;
        bool prepared;          // the install window opens
        const char* postAfter;  // Post.pl after FinishUpgrade
        const char* logAfter;
    };
    // Version 2 writes "newer line". An upgrade from "new line" must first give back "old line",
    // which version 2 then replaces.
    const std::string v2 = clean("Clean", "2", "newer line");
    // The upgrade case changes both files. Without the old version in the files a question comes
    // first: No prepares nothing, and Yes runs but its uninstall finds no "new line", so nothing
    // is written. A different id shows an Ok box and prepares nothing.
    const std::vector<Case> cases = {
        {"upgrade",
         "new line\r\n",
         v2.c_str(),
         {},
         true,
         "newer line\r\n",
         "yabb 2.1\\Clean 2.mod\r\n"},
        // The files don't show the old version: the question first, No stops.
        {"old one not in the files, No",
         "old line\r\n",
         v2.c_str(),
         {BoxAnswer::No},
         false,
         "old line\r\n",
         "yabb 2.1\\Clean.mod\r\n"},
        // Yes runs it; taking out what is not there fails, so nothing is written.
        {"old one not in the files, Yes",
         "old line\r\n",
         v2.c_str(),
         {BoxAnswer::Yes},
         true,
         "old line\r\n",
         "yabb 2.1\\Clean.mod\r\n"},
        {"no longer a version",
         "new line\r\n",
         "<id>\r\nSomething else\r\n</id>\r\n<version>\r\n2\r\n</version>\r\n",
         {BoxAnswer::Ok},
         false,
         "new line\r\n",
         "yabb 2.1\\Clean.mod\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clean 2.mod is rewritten each case, as each case brings its own next version.
        AddMod("yabb 2.1", "Clean 2.mod", c.next);
        testsupport::WriteFile(m_forum.file("Sources/Post.pl"), c.post);
        testsupport::WriteFile(m_program.file("install.log"), "yabb 2.1\\Clean.mod\r\n");
        m_box.requests.clear();
        m_box.answers.assign(c.answers.begin(), c.answers.end());
        m_session.reset();
        InstallerSession& session = Started();
        const int old = ModIndex("Clean.mod");

        // Preparing shows exactly as many boxes as the case answers and writes no forum file. Only
        // FinishUpgrade writes, and it writes nothing when nothing was prepared.
        EXPECT_EQ(session.PrepareUpgrade(old, "Clean 2.mod"), c.prepared);
        EXPECT_EQ(m_box.requests.size(), c.answers.size());
        EXPECT_EQ(testsupport::ReadFile(m_forum.file("Sources/Post.pl")), c.post);
        session.FinishUpgrade();
        EXPECT_EQ(testsupport::ReadFile(m_forum.file("Sources/Post.pl")), c.postAfter);
        EXPECT_EQ(ReadLog(), c.logAfter);
        // "Clean 2.mod" does not contain "Clean.mod", so the old row is ticked only while the log
        // still names the old file.
        EXPECT_EQ(session.mods()[old].ticked,
                  std::string(c.logAfter).find("Clean.mod") != std::string::npos);
    }
}

// The log spells the folder "YaBB 2.1" and the disk "yabb 2.1". A complete uninstall run still
// removes that entry, leaving an empty file.
TEST_F(InstallerSessionTest, UninstallRunRemovesTheEntry) {
    UseForumScript();
    testsupport::WriteFile(m_program.file("install.log"), "YaBB 2.1\\Polls.mod\r\n");
    InstallerSession& session = Started();
    int polls = ModIndex("Polls.mod");
    ASSERT_EQ(session.OnTickChanged(polls, false, true), TickDecision::OpenInstallWindow);
    session.AfterRun({2, 0, std::nullopt});
    EXPECT_FALSE(session.mods()[polls].ticked);
    EXPECT_EQ(ReadLog(), "");
}

// In manual mode even a complete, error-free outcome leaves the tick and the log untouched.
TEST_F(InstallerSessionTest, ManualInstallationChangesNoTickAndNoLog) {
    UseForumScript();
    InstallerSession& session = Started();
    int polls = ModIndex("Polls.mod");
    session.SetCurrentItem(polls);
    ASSERT_TRUE(session.ManualInstallation());
    EXPECT_TRUE(session.manualMode());
    EXPECT_EQ(session.currentMod().Id, "Polls");
    session.AfterRun({2, 0, std::nullopt});
    EXPECT_FALSE(session.mods()[polls].ticked);
    EXPECT_EQ(session.log().size(), 0u);
}

// With no Mods folder the list is empty, so manual installation refuses with error 13 and the mode
// stays off.
TEST_F(InstallerSessionTest, ManualInstallationOfAnEmptyListIsErrorThirteen) {
    std::filesystem::remove_all(m_program.path() / "Mods");
    InstallerSession& session = Started();
    EXPECT_FALSE(session.ManualInstallation());
    EXPECT_FALSE(session.manualMode());
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].kind, BoxKind::Warning);
    EXPECT_EQ(m_box.requests[0].caption, "Warning");
    EXPECT_EQ(m_box.requests[0].text,
              "Error Code 13:\r\n\r\nNo Mod choosen!\r\nPlease choose a Mod in the Mod-List!");
    EXPECT_EQ(session.counterText(), "0 Mods, 0 Installed");
}

// The editor is started with the current mod's path in double quotes. In the empty folder it is
// started with no parameters, and no box is shown.
TEST_F(InstallerSessionTest, EditorGetsTheQuotedModPathOrNothing) {
    testsupport::WriteFile(m_program.file("ModEditor/oxel"), "");
    std::filesystem::create_directories(m_program.path() / "Mods" / "Empty");
    UseForumScript();
    InstallerSession& session = Started();
    session.SetCurrentItem(ModIndex("Polls.mod"));
    session.StartEditor();
    const std::string editor = m_program.folder() + "ModEditor/oxel";
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].first, editor);
    EXPECT_EQ(m_started[0].second, "\"" + m_program.folder() + "Mods/yabb 2.1/Polls.mod\"");

    // Folder 1 is "Empty", between "Another" and "yabb 2.1" in the folder list.
    session.SelectFolder(1);
    ASSERT_EQ(session.selectedFolderName(), "Empty");
    session.StartEditor();
    ASSERT_EQ(m_started.size(), 2u);
    EXPECT_EQ(m_started[1].second, "");
    EXPECT_TRUE(m_box.requests.empty());
}

// No editor file exists in a fresh program folder, so nothing starts and error 14 is shown.
TEST_F(InstallerSessionTest, MissingEditorIsErrorFourteen) {
    InstallerSession& session = Started();
    session.StartEditor();
    EXPECT_TRUE(m_started.empty());
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].kind, BoxKind::Warning);
    EXPECT_EQ(m_box.requests[0].text,
              "Error Code 14:\r\n\r\nMod-editor can not be started!\r\n'OXEL.EXE' not found!");
}

// Choosing a script asks about clearing the log only when an earlier, different path was set. No
// keeps the log, and Yes empties it and unticks everything.
TEST_F(InstallerSessionTest, ChoosingAnotherScriptOffersToClearTheLog) {
    const char* const question =
        "Do you want to clear the log file? This will remove all old install/uninstall "
        "information";
    testsupport::WriteFile(m_program.file("install.log"), "YaBB 2.1\\Polls.mod\r\n");
    InstallerSession& session = Started();

    session.ChooseScript(ScriptPath());  // no earlier path: no question
    EXPECT_TRUE(m_box.requests.empty());
    EXPECT_EQ(session.selectedFolderName(), "yabb 2.1");
    EXPECT_EQ(session.counterText(), "2 Mods, 1 Installed");

    session.ChooseScript(ScriptPath());  // the same path again: no question
    EXPECT_TRUE(m_box.requests.empty());

    testsupport::WriteFile(m_forum.file("index.php"), "<?php\n");
    m_box.answers = {BoxAnswer::No};
    // index.php holds no detectable version line, so the selection falls back to "Another", while
    // No keeps the log as it was.
    session.ChooseScript(m_forum.file("index.php"));
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].text, question);
    EXPECT_EQ(m_box.requests[0].kind, BoxKind::Information);
    EXPECT_EQ(m_box.requests[0].buttons, modcommon::BoxButtons::YesNo);
    EXPECT_EQ(session.selectedFolderName(), "Another");
    EXPECT_EQ(ReadLog(), "YaBB 2.1\\Polls.mod\r\n");

    m_box.answers = {BoxAnswer::Yes};
    session.ChooseScript(ScriptPath());
    // The count includes the earlier No question, so Yes was the only new box.
    EXPECT_EQ(m_box.requests.size(), 2u);
    EXPECT_EQ(ReadLog(), "");
    EXPECT_EQ(session.counterText(), "2 Mods, 0 Installed");
    EXPECT_FALSE(session.mods()[ModIndex("Polls.mod")].ticked);
}

// A closed box counts as No, which is also the default button. Only Yes clears, leaving an empty
// install.log rather than none.
TEST_F(InstallerSessionTest, ClearLogAsksAndLeavesAnEmptyFile) {
    UseForumScript();
    const std::string log = "YaBB 2.1\\Polls.mod\r\n";
    testsupport::WriteFile(m_program.file("install.log"), log);
    InstallerSession& session = Started();

    m_box.answers = {BoxAnswer::Closed};
    session.ClearLog();
    ASSERT_EQ(m_box.requests.size(), 1u);
    EXPECT_EQ(m_box.requests[0].text,
              "Do you really want to clear the log file? This will remove all install/uninstall "
              "information!");
    EXPECT_EQ(m_box.requests[0].defaultButton, BoxAnswer::No);
    EXPECT_EQ(ReadLog(), log);

    m_box.answers = {BoxAnswer::Yes};
    session.ClearLog();
    EXPECT_EQ(ReadLog(), "");
    EXPECT_FALSE(session.mods()[ModIndex("Polls.mod")].ticked);
    EXPECT_EQ(session.counterText(), "2 Mods, 0 Installed");
}

// "EnableSkin = On" and "Installmode=fast mode" load as unskinned and not fast. Shutdown rewrites
// the section without the comment, in the session's own spelling, and then writes the log.
TEST_F(InstallerSessionTest, ShutdownWritesSettingsThenLog) {
    WriteSettings({"; my settings", "[Settings]", "Version=v2.5.6", "EnableSkin = On",
                   "Installmode=fast mode"});
    InstallerSession& session = Started();
    EXPECT_FALSE(session.skinned());
    EXPECT_FALSE(session.fastMode());
    session.ChooseScript(ScriptPath());
    // The selection stayed on "Another", as the saved key shows, so mod 0 there is Other.mod.
    ASSERT_EQ(session.OnTickChanged(0, true, false), TickDecision::Marked);

    EXPECT_TRUE(session.Shutdown());
    EXPECT_EQ(testsupport::ReadFile(m_program.file("kestrune.ini")),
              CrLf({"[Settings]", "Version=v2.5.6", "EnableSkin=On",
                    "Installmode=Step by step mode", "Scriptpath=" + ScriptPath(), ""}));
    EXPECT_EQ(ReadLog(), "Another\\Other.mod\r\n");
}

// Toggling back to fast mode saves "Fast mode". The exit creates no install.log, as nothing was
// marked.
TEST_F(InstallerSessionTest, FastModeIsWrittenAsFastMode) {
    InstallerSession& session = Started();
    session.SetFastMode(false);
    session.SetFastMode(true);
    ASSERT_TRUE(session.Shutdown());
    kestrune::IniFile ini =
        kestrune::IniFile::FromText("k.ini", testsupport::ReadFile(m_program.file("kestrune.ini")));
    EXPECT_EQ(ini.ReadString("Settings", "Installmode", ""), "Fast mode");
    EXPECT_FALSE(std::filesystem::exists(m_program.file("install.log")))
        << "the exit has nothing of the log to write";
}

// A log in the older "Installed:" form sets off a conversion. Yes then No abandons it and asks the
// window to close. Shutdown still writes the settings but leaves the old log exactly as it was.
TEST_F(InstallerSessionTest, AbandonedConversionRequestsCloseAndNeverSavesTheLog) {
    const std::string old = CrLf({"Installed: C:\\K\\Mods\\YaBB 2.1\\Missing.mod"});
    testsupport::WriteFile(m_program.file("install.log"), old);
    m_box.answers = {BoxAnswer::Yes, BoxAnswer::No};
    InstallerSession& session = Started();
    EXPECT_TRUE(session.closeRequested());
    EXPECT_TRUE(session.Shutdown());
    EXPECT_EQ(ReadLog(), old);
    EXPECT_TRUE(std::filesystem::exists(m_program.file("kestrune.ini")));
}

}  // namespace

namespace {

// A run killed in the middle of its commit: the window's next start finishes or undoes it before
// it reads install.log, and says so in a box that names the mod.
TEST_F(InstallerSessionTest, StartUpPutsRightARunKilledDuringItsCommit) {
    // The mod edits two forum files, so an interrupted commit can leave one written and the other
    // not, and start-up must bring them back together.
    const std::string post = "sub Post {\r\n    old line\r\n}\r\n";
    const std::string subs = "sub Subs {\r\n}\r\n";
    auto freshForum = [&] {
        testsupport::WriteFile(m_forum.file("Sources/Post.pl"), post);
        testsupport::WriteFile(m_forum.file("Sources/Subs.pl"), subs);
        std::filesystem::remove(m_program.file("install.log"));
    };
    freshForum();
    kestrune::TMod mod;
    mod.Steps = {
        {"Sources/Post.pl", "    old line", modcommon::ActionKind::Replace, "    new line"},
        {"Sources/Subs.pl", "sub Subs {", modcommon::ActionKind::AddAfter, "# subs"}};
    kestrune::RunInputs inputs;
    inputs.forumFolder = m_forum.folder();
    inputs.scriptPath = ScriptPath();
    inputs.logKey = "yabb 2.1\\Polls.mod";

    struct Case {
        int stopAfter;  // operations of the commit before the process dies; -1: never
        const char* outcome;
        bool installed;
    };
    // Runs the Installer straight through a file system that stops after stopAfter operations, as
    // if the process died. It returns how many operations it did, so -1 gives the full count.
    auto commit = [&](int stopAfter) {
        testsupport::PowerCutFileSystem dying({}, stopAfter);
        kestrune::Installer(kestrune::ProgramFolder(m_program.folder(), dying))
            .Run({mod, {}, inputs});
        return dying.operations();
    };
    // The uninterrupted count lets a case stop just before the journal's removal, whatever the
    // total is.
    const int operations = commit(-1);
    // Six operations put the journal in place, two more write the first temporary; the last
    // two remove the journal and flush its removal.
    for (const Case& c : {Case{8, "was undone", false}, Case{operations - 2, "was completed", true},
                          Case{-1, "", true}}) {
        m_session.reset();
        m_box.requests.clear();
        freshForum();
        commit(c.stopAfter);
        UseForumScript();
        if (c.stopAfter >= 0) {
            // A cut run leaves its journal behind for the next start-up to find.
            ASSERT_TRUE(std::filesystem::exists(m_program.file("install.journal")));
        }
        InstallerSession& session = Started();

        const std::vector<std::string> texts = m_box.texts();
        if (c.stopAfter >= 0) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(m_box.requests[0].kind, modcommon::BoxKind::Information);
            EXPECT_NE(texts[0].find("An interrupted installation of yabb 2.1\\Polls.mod " +
                                    std::string(c.outcome)),
                      std::string::npos)
                << texts[0];
        } else {
            EXPECT_TRUE(texts.empty());
        }
        // Start-up always removes the journal. Both forum files and the log entry end in or out
        // together.
        EXPECT_FALSE(std::filesystem::exists(m_program.file("install.journal")));
        EXPECT_EQ(session.log().Contains("yabb 2.1\\Polls.mod"), c.installed);
        EXPECT_EQ(testsupport::ReadFile(m_forum.file("Sources/Post.pl")) == post, !c.installed);
        EXPECT_EQ(testsupport::ReadFile(m_forum.file("Sources/Subs.pl")) == subs, !c.installed);
    }
}

// The list's states come from each mod's files: a mod put in by hand shows as installed although
// install.log does not record it, and a mod whose file has faults is not judged.
TEST_F(InstallerSessionTest, ListedModsAreJudgedByTheirFiles) {
    // Reply.mod's replacement is already in Post.pl although the log does not record it. Judging
    // sees it as installed and not agreeing with the log.
    UseForumScript();
    AddMod("yabb 2.1", "Reply.mod",
           CrLf(testsupport::Lines(
               {{"<id>", "Reply", "</id>"},
                testsupport::ModStep("Sources/Post.pl", "old", "replace", "new")})));
    testsupport::WriteFile(m_forum.file("Sources/Post.pl"), "new\r\n");
    InstallerSession& session = Started();
    session.SelectFolder(session.FindFolder("yabb 2.1"));

    const std::vector<kestrune::ListedModState> states = session.JudgeMods();

    // Three listings in the folder's order: Broken, Polls, Reply. Broken's parse fault leaves its
    // state Unknown.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].name, "Broken.mod");
    EXPECT_TRUE(states[0].parseFaulted);
    EXPECT_EQ(states[0].status.state, kestrune::ModState::Unknown);
    EXPECT_EQ(states[2].name, "Reply.mod");
    EXPECT_EQ(states[2].key, "yabb 2.1\\Reply.mod");
    EXPECT_EQ(states[2].status.state, kestrune::ModState::Installed);
    EXPECT_FALSE(states[2].recorded);
    EXPECT_FALSE(states[2].agrees());
    EXPECT_EQ(testsupport::ReadFile(m_forum.file("Sources/Post.pl")), "new\r\n")
        << "judging changes no file";
}

}  // namespace
