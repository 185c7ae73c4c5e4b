// "Open File To Edit": the boxes it shows and the editor it starts.
#include <gtest/gtest.h>

#include <optional>

#include "RunFixtures.h"
#include "kestrune_core/InstallRun.h"
#include "kestrune_core/OpenFileToEdit.h"
#include "mod_common/ModTags.h"

namespace {

using modcommon::BoxAnswer;
using modcommon::BoxKind;
using modcommon::BoxRequest;
using Strings = std::vector<std::string>;

// The expected warning in Recorder's "kind|caption|text" form; code 18 is shown for an LF-only
// file opened in notepad.
const std::string kUnixWarning =
    "Warning|Warning|Error Code 18:\r\n\r\nFile to edit is in UNIX format. Editing it with "
    "notepad may cause the file to become currupted. Please use a different editor like "
    "Ultraedit which is able to handle the UNIX format.";

// Boxes and program starts in the order they happen.
struct Recorder {
    // Boxes and editor starts share one list, so the tests check both their order and their
    // content.
    Strings events;
    // Records the box as "kind|caption|text" and always answers Ok.
    modcommon::MessageBoxFn box = [this](const BoxRequest& request) {
        const char* kind = request.kind == BoxKind::Error ? "Error" : "Warning";
        events.push_back(std::string(kind) + "|" + request.caption + "|" + request.text);
        return BoxAnswer::Ok;
    };
    // Left at its default unless a test sets it; the test at 740 sets it to a failure.
    kestrune::LaunchResult result;  // what every start reports
    kestrune::ProgramLauncher launch = [this](const std::string& program, const std::string& file) {
        events.push_back("start " + program + " " + file);
        return result;
    };
};

// The cases show that notepad is recognised regardless of case, folder or ".exe"; only LF files
// opened with notepad bring the warning, and a missing file stops before any start.
TEST(OpenFileToEditTest, ChecksTheFileAndItsLineBreaksBeforeStartingTheEditor) {
    struct Case {
        std::string name;
        std::optional<std::string> content;  // none: the file is missing
        std::string editor;
        Strings expected;  // "{path}" stands for the file's full path
    };
    const Case cases[] = {
        {"missing file",
         std::nullopt,
         "notepad.exe",
         {"Error|Error|Error Code 2:\r\n\r\nCould not find file to edit ({path})"}},
        {"LF file, notepad in any case",
         "a\nb\n",
         "C:/Windows/NotePad.EXE",
         {kUnixWarning, "start C:/Windows/NotePad.EXE {path}"}},
        {"CR LF file, notepad", "a\r\nb\r\n", "notepad", {"start notepad {path}"}},
        {"LF file, another editor", "a\nb\n", "/usr/bin/gedit", {"start /usr/bin/gedit {path}"}},
        {"no editor set", "a\r\n", "", {"start  {path}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtest::Forum forum;
        const auto step =
            runtest::Step("Sources/Board.pl", "a", modcommon::ActionKind::Replace, "b");
        // With no content the file is left absent, which gives the code-2 error box.
        if (c.content) {
            forum.write("Sources/Board.pl", *c.content);
        }
        Recorder recorder;

        kestrune::OpenFileToEditClick(forum.folder(), step, c.editor, recorder.box,
                                      recorder.launch);

        Strings expected;
        for (std::string event : c.expected) {
            if (auto at = event.find("{path}"); at != std::string::npos) {
                // 6 is the length of "{path}"; the forum folder ends in a slash.
                event.replace(at, 6, forum.folder() + "Sources/Board.pl");
            }
            expected.push_back(event);
        }
        EXPECT_EQ(recorder.events, expected);
    }
}

// Called directly on a missing path, the open shows a Warning box rather than an Error box, and
// nothing is started.
TEST(OpenFileToEditTest, AFileGoneBeforeTheEditorStartsGivesAWarning) {
    Recorder recorder;
    kestrune::OpenFileWithProgram("gedit", "/nonexistent/forum/Post.pl", recorder.box,
                                  recorder.launch);
    EXPECT_EQ(recorder.events,
              (Strings{"Warning|Warning|Error Code 2:\r\n\r\nCould not find file to edit "
                       "(/nonexistent/forum/Post.pl)"}));
}

// When the start reports failure, an error box follows the attempt and lists each program tried as
// "program: reason".
TEST(OpenFileToEditTest, NothingThatCouldOpenTheFileIsReportedWithEveryProgramTried) {
    runtest::Forum forum;
    forum.write("Sources/Board.pl", "a\nb\n");
    const auto step = runtest::Step("Sources/Board.pl", "a", modcommon::ActionKind::Replace, "b");
    Recorder recorder;
    recorder.result = {false,
                       {{"notepad.exe", "not found"},
                        {"the desktop's default application", "xdg-open is not installed"}}};

    kestrune::OpenFileToEditClick(forum.folder(), step, "notepad.exe", recorder.box,
                                  recorder.launch);

    const std::string path = forum.folder() + "Sources/Board.pl";
    EXPECT_EQ(recorder.events,
              (Strings{kUnixWarning, "start notepad.exe " + path,
                       "Error|Error|Could not open the file to edit:\r\n" + path +
                           "\r\n\r\nPrograms tried:\r\nnotepad.exe: not found\r\nthe desktop's "
                           "default application: xdg-open is not installed"}));
}

// In the manual display, after Next, the current step's file (Display.pl for step 2) is opened; in
// a real step-by-step run the call does nothing.
TEST(OpenFileToEditTest, RunOpensTheCurrentStepsFileOnlyInTheManualDisplay) {
    runtest::Forum forum;
    kestrune::TMod mod = runtest::QuickReplyMod();
    kestrune::InstallRun run;
    Recorder recorder;

    run.Start(mod, forum.ManualInputs(false));
    run.Next();
    run.OpenFileToEdit("gedit", recorder.box, recorder.launch);
    EXPECT_EQ(recorder.events, (Strings{"start gedit " + forum.file("Sources/Display.pl")}));
    // Finish ends the manual display before the same run object is started again.
    run.Finish();

    recorder.events.clear();
    run.Start(mod, forum.Inputs(true, false));
    run.OpenFileToEdit("gedit", recorder.box, recorder.launch);
    EXPECT_TRUE(recorder.events.empty());
    run.Finish();
}

}  // namespace
