// The installation run's outputs through fast, step-by-step, failing, manual and empty runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "RunFixtures.h"
#include "kestrune_core/InstallRun.h"
#include "mod_common/ModTags.h"

namespace {

using kestrune::FinishResult;
using kestrune::InstallRun;
using kestrune::RunLayout;
using kestrune::TMod;
using runtest::Forum;
using runtest::Lines;
using runtest::RecordingObserver;
using Strings = std::vector<std::string>;

// The closing log line of a run that ended without errors.
const std::string kSuccessLine = "> finished. modifications successful.";

// Builds the closing line of a run with errors; for example, 2 gives "> modifications failed! 2
// errors occured. No files will be modified. ..." exactly as the run writes it.
std::string FailureLine(int errors) {
    return "> modifications failed! " + std::to_string(errors) +
           " errors occured. No files will be modified. Please see readme for help on the "
           "error messages.";
}

// Takes head by value so the caller's vector is left unchanged; the tail is appended to the copy.
Strings Concat(Strings head, const Strings& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

using runtest::QuickReplyRun;

// Start with fast=true applies all three steps at once in memory; files change only when Finish is
// called.
TEST_F(QuickReplyRun, FastInstallAppliesEveryStepAndWritesOnlyAtFinish) {
    run.Start(mod, forum.Inputs(/*checked=*/true, /*fast=*/true));

    const auto& view = run.View();
    EXPECT_EQ(Lines(view.log),
              Concat(forum.HeaderLines(true),
                     {"Step 1 ... ok", "Step 2 ... ok", "Step 3 ... ok", "", kSuccessLine}));
    // The observer was sent the same log text that the view holds.
    EXPECT_EQ(observer.log(), view.log);
    // Each step brings a "working..." status; the last step ends in "finished" instead of "ready".
    EXPECT_EQ(observer.statuses(), (Strings{"Status: loading...", "Status: working...",
                                            "Status: ready", "Status: working...", "Status: ready",
                                            "Status: working...", "Status: finished"}));
    // The fast run hands control to the event loop twice during its three steps; the step-by-step
    // run below never does.
    EXPECT_EQ(observer.processEventsCalls(), 2);
    EXPECT_EQ(view.stepCounter, "Step 3 of 3");
    EXPECT_EQ(view.errorCounter, "0 Errors");
    EXPECT_EQ(view.modText, "quick_reply.mod");
    EXPECT_EQ(view.title, "Installing quick_reply.mod");
    EXPECT_EQ(view.progressMax, 3);
    EXPECT_EQ(view.progressPosition, 3);
    EXPECT_FALSE(view.nextEnabled);
    EXPECT_FALSE(view.previousEnabled);
    EXPECT_FALSE(view.openFileEnabled);
    EXPECT_EQ(view.closeCaption, "&Exit");
    EXPECT_FALSE(view.errorBadgeVisible);
    // The fast layout: the log fills the window.
    EXPECT_EQ(view.layout, RunLayout::Fast);
    EXPECT_FALSE(view.label1Visible);
    EXPECT_FALSE(view.label2Visible);
    EXPECT_FALSE(view.actionPanelVisible);

    // Before Finish, both files still hold their original text.
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostOriginal);
    EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayOriginal);

    // Finish writes the changed files and asks for the mod to be recorded; the tick stays as the
    // user set it.
    FinishResult result = run.Finish();
    EXPECT_TRUE(result.wrote);
    EXPECT_TRUE(result.recordResult);
    EXPECT_FALSE(result.restoreTick);
    EXPECT_FALSE(result.writeFailure);
    EXPECT_EQ(run.CurrentStep(), 3);
    EXPECT_EQ(run.StepCount(), 3);
    EXPECT_EQ(run.ErrorCount(), 0);
    EXPECT_FALSE(run.ManualMode());
    // Written back in the files' own LF style.
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostInstalled);
    EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayInstalled);
}

// The same InstallRun object is started twice, so Start must clear everything from the first run.
TEST_F(QuickReplyRun, UninstallWithTheSameRunObjectGivesTheForumBack) {
    run.Start(mod, forum.Inputs(true, true));
    ASSERT_TRUE(run.Finish().recordResult);

    // Unticking the mod turns the second run into an uninstallation, stepped through by Next until
    // Next is disabled.
    run.Start(mod, forum.Inputs(/*checked=*/false, /*fast=*/false));
    while (run.View().nextEnabled) {
        run.Next();
    }

    EXPECT_EQ(run.View().title, "Uninstalling quick_reply.mod");
    EXPECT_EQ(Lines(run.View().log),
              Concat(forum.HeaderLines(false),
                     {"Step 1 ... ok", "Step 2 ... ok", "Step 3 ... ok", "", kSuccessLine}));
    // The uninstall view of the last step, an addition: only the added text, to be removed.
    EXPECT_EQ(run.View().action.label1, "remove this in file Sources/Display.pl");
    EXPECT_EQ(run.View().action.memo1, "# quick reply");
    // The uninstall write-back returns both files to their exact original text.
    EXPECT_TRUE(run.Finish().recordResult);
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostOriginal);
    EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayOriginal);
}

// With no detected script the third header line reads "autodetect failed".
TEST_F(QuickReplyRun, StepByStepRunClosedAfterStepTwoWritesNothingAndRestoresTheTick) {
    auto inputs = forum.Inputs(true, /*fast=*/false);
    inputs.detectedScript.clear();

    run.Start(mod, inputs);
    const auto& view = run.View();
    EXPECT_EQ(view.stepCounter, "Step 1 of 3");
    EXPECT_EQ(view.status, "Status: ready");
    EXPECT_TRUE(view.nextEnabled);
    EXPECT_EQ(view.nextCaption, "&Next Step");
    EXPECT_EQ(view.closeCaption, "&Abort");
    EXPECT_EQ(view.layout, RunLayout::Step);
    EXPECT_TRUE(view.memo1Visible && view.memo2Visible && view.actionPanelVisible);
    EXPECT_EQ(view.action.label1, "Search for this in file Sources/Post.pl");
    EXPECT_EQ(view.action.label2, "and replace it with this");
    EXPECT_EQ(view.action.memo1, "    print $form;");
    EXPECT_EQ(view.action.memo2, "    print $form_with_reply;");

    // Each Next applies the next step and moves the counter and the progress bar.
    run.Next();
    EXPECT_EQ(view.stepCounter, "Step 2 of 3");
    EXPECT_EQ(view.progressPosition, 2);
    EXPECT_EQ(view.action.label2, "and add this after it");
    // A step once applied is never taken back before the finish.
    EXPECT_FALSE(view.previousEnabled);
    EXPECT_FALSE(view.openFileEnabled);

    Strings expected = forum.HeaderLines(true);
    expected[2] = "detected script: autodetect failed";
    EXPECT_EQ(Lines(view.log), Concat(expected, {"Step 1 ... ok", "Step 2 ... ok"}));
    EXPECT_EQ(observer.statuses(),
              (Strings{"Status: loading...", "Status: working...", "Status: ready",
                       "Status: working...", "Status: ready"}));
    // In a step-by-step run the event loop is never called from inside the run.
    EXPECT_EQ(observer.processEventsCalls(), 0);

    // Closing after step two of three gives no write-back and asks for the tick to be put back;
    // the step counter stays at 2.
    ASSERT_TRUE(run.RequestClose());
    FinishResult result = run.Finish();
    EXPECT_TRUE(result.restoreTick);
    EXPECT_FALSE(result.wrote);
    EXPECT_FALSE(result.recordResult);
    EXPECT_EQ(run.CurrentStep(), 2);
    EXPECT_EQ(run.ErrorCount(), 0);
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostOriginal);
    EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayOriginal);
}

// A failing step does not stop the run; every failure is logged and counted, and nothing is
// written at the finish.
TEST(InstallRunTest, FailingStepsAreLoggedCountedAndBlockTheWriteBack) {
    // One failing case: the step that replaces step two, whether Display.pl is made read-only, the
    // expected step lines and the error count.
    struct Case {
        std::string name;
        kestrune::TStep stepTwo;
        bool displayReadOnly;
        Strings stepLines;  // with "{forum}" for the forum folder
        int errors;
    };
    // The read-only case fails both steps that edit Display.pl, giving 2 errors; the other cases
    // fail only step two.
    const Case cases[] = {
        {"search text missing",
         runtest::Step("Sources/Display.pl", "    print $threads;", modcommon::ActionKind::AddAfter,
                       "x"),
         false,
         {"Step 1 ... ok", "Step 2 ... failed - ERR(1): Search string could not be found",
          "Step 3 ... ok"},
         1},
        {"file missing",
         runtest::Step("Sources/Missing.pl", "a", modcommon::ActionKind::Replace, "b"),
         false,
         {"Step 1 ... ok",
          "Step 2 ... failed - ERR(2): Could not find file to edit ({forum}Sources/Missing.pl)",
          "Step 3 ... ok"},
         1},
        {"file read-only",
         runtest::QuickReplyMod().Steps[1],
         true,
         {"Step 1 ... ok",
          "Step 2 ... failed - ERR(17): File to edit is readonly ({forum}Sources/Display.pl)",
          "Step 3 ... failed - ERR(17): File to edit is readonly ({forum}Sources/Display.pl)"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh forum for each case keeps the read-only flag from carrying over to the next one.
        Forum forum;
        TMod mod = runtest::QuickReplyMod();
        mod.Steps[1] = c.stepTwo;
        if (c.displayReadOnly) {
            testsupport::MakeReadOnly(forum.file("Sources/Display.pl"));
        }
        InstallRun run;
        run.Start(mod, forum.Inputs(true, true));

        Strings stepLines;
        // 7 is the length of "{forum}"; the forum folder ends in a slash, so "Sources/..." follows
        // it directly.
        for (std::string line : c.stepLines) {
            if (auto at = line.find("{forum}"); at != std::string::npos) {
                line.replace(at, 7, forum.folder());
            }
            stepLines.push_back(line);
        }
        // The run goes on past failed steps, and the log ends with a blank line and the failure
        // line for that error count.
        EXPECT_EQ(Lines(run.View().log),
                  Concat(forum.HeaderLines(true), Concat(stepLines, {"", FailureLine(c.errors)})));
        EXPECT_EQ(run.View().errorCounter, std::to_string(c.errors) + " Errors");
        EXPECT_EQ(run.View().status, "Status: failed");
        EXPECT_TRUE(run.View().errorBadgeVisible);
        EXPECT_EQ(run.ErrorCount(), c.errors);

        // With errors, Finish writes nothing, asks for the tick to be put back, and hides the
        // error badge again.
        FinishResult result = run.Finish();
        EXPECT_TRUE(result.restoreTick);
        EXPECT_FALSE(result.wrote);
        EXPECT_FALSE(result.recordResult);
        EXPECT_FALSE(run.View().errorBadgeVisible);
        EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostOriginal);
        EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayOriginal);
    }
}

TEST_F(QuickReplyRun, ManualDisplayPagesWithNextAndPreviousAndTouchesNothing) {
    // A ticked (installed) mod is shown as its uninstallation.
    run.Start(mod, forum.ManualInputs(/*checked=*/true));

    const auto& view = run.View();
    // The manual log stays at these three lines while paging, as each row checks.
    const Strings log = {"starting log...", "manual uninstallation mode.",
                         "(note: this mode will only display the mod information, it will not "
                         "modify any files)"};
    EXPECT_EQ(Lines(view.log), log);
    EXPECT_EQ(observer.statuses(), (Strings{"Status: loading...", "Status: ready"}));
    EXPECT_EQ(view.title, "Uninstalling quick_reply.mod");
    EXPECT_EQ(view.closeCaption, "&Exit");
    EXPECT_TRUE(view.openFileEnabled);
    EXPECT_EQ(view.layout, RunLayout::Step);

    // Each row first applies its press and then gives the view expected after it.
    enum class Press { None, Next, Previous };
    struct Row {
        Press press;
        std::string stepCounter;
        std::string status;
        bool next;
        bool previous;
        std::string label1;
    };
    const std::string post = "Search for this in file Sources/Post.pl";
    const std::string display = "remove this in file Sources/Display.pl";
    // Next at step 3 and Previous at step 1 leave everything unchanged; only the last step shows
    // "done.", and step 1 (a replacement) keeps "Search for this" while the additions show "remove
    // this".
    const Row rows[] = {
        {Press::None, "Step 1 of 3", "Status: ready", true, false, post},
        {Press::Next, "Step 2 of 3", "Status: ready", true, true, display},
        {Press::Next, "Step 3 of 3", "Status: done.", false, true, display},
        {Press::Next, "Step 3 of 3", "Status: done.", false, true, display},  // unavailable
        {Press::Previous, "Step 2 of 3", "Status: ready", true, true, display},
        {Press::Previous, "Step 1 of 3", "Status: ready", true, false, post},
        {Press::Previous, "Step 1 of 3", "Status: ready", true, false, post},  // unavailable
    };
    int row = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(row++));
        if (r.press == Press::Next) {
            run.Next();
        } else if (r.press == Press::Previous) {
            run.Previous();
        }
        EXPECT_EQ(view.stepCounter, r.stepCounter);
        // stepCounter reads "Step N of 3"; substr(5) starts at N, and stoi stops at the blank, so
        // "Step 2 of 3" gives 2.
        EXPECT_EQ(view.progressPosition, std::stoi(r.stepCounter.substr(5)));
        EXPECT_EQ(run.CurrentStep(), view.progressPosition);
        EXPECT_EQ(view.status, r.status);
        EXPECT_EQ(view.nextEnabled, r.next);
        EXPECT_EQ(view.previousEnabled, r.previous);
        EXPECT_EQ(view.action.label1, r.label1);
        // The manual display keeps no error count and shows "-".
        EXPECT_EQ(view.errorCounter, "-");
        EXPECT_EQ(run.ErrorCount(), 0);
        EXPECT_EQ(Lines(view.log), log);
    }
    // The uninstall view of a replacement: the replacement text goes back to the search text.
    EXPECT_EQ(view.action.memo1, "    print $form_with_reply;");
    EXPECT_EQ(view.action.memo2, "    print $form;");

    ASSERT_TRUE(run.RequestClose());
    FinishResult result = run.Finish();
    // The manual display writes nothing, keeps the tick and records nothing.
    EXPECT_FALSE(result.wrote || result.restoreTick || result.recordResult);
    EXPECT_TRUE(run.ManualMode());
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostOriginal);
    EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayOriginal);
}

TEST(InstallRunTest, ModWithoutStepsShowsNothingToDo) {
    struct Case {
        std::string name;
        bool manual;
        bool fast;
        Strings logTail;  // after the header of a real run; the whole log of a manual one
        bool panesVisible;
        bool recorded;
    };
    const std::string note =
        "> note: this mod did not contain any actions so nothing has been done at all";
    // Real runs record the empty mod and log "> finished." and the note; the manual display
    // records nothing and shows only its three-line log. Only the fast layout hides the panes.
    const Case cases[] = {
        {"fast real run", false, true, {"", "> finished.", note}, false, true},
        {"step-by-step real run", false, false, {"", "> finished.", note}, true, true},
        {"manual display",
         true,
         true,
         {"starting log...", "manual installation mode.",
          "(note: this mode will only display the mod information, it will not modify any "
          "files)"},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Forum forum;
        TMod mod;
        mod.FileName = "empty.mod";
        InstallRun run;
        auto inputs = c.manual ? forum.ManualInputs(false) : forum.Inputs(true, c.fast);
        // The mod has no steps and no details, so the file name shown comes from the list item.
        inputs.modListItem = "empty.mod";
        run.Start(mod, inputs);

        const auto& view = run.View();
        if (c.manual) {
            EXPECT_EQ(Lines(view.log), c.logTail);
            EXPECT_EQ(view.errorCounter, "-");
        } else {
            Strings header = forum.HeaderLines(true);
            // Index 9 is the "now installing" line; only its parenthesised file name differs from
            // the Quick Reply header.
            header[9] = "now installing: Quick Reply 1.2 (empty.mod)";
            EXPECT_EQ(Lines(view.log), Concat(header, c.logTail));
            EXPECT_EQ(view.errorCounter, "0 Errors");
        }
        EXPECT_EQ(view.title, "Installing empty.mod");
        EXPECT_EQ(view.status, "Status: done.");
        // A mod without steps uses the plural "Steps 0 of 0" and sets progress to 0.
        EXPECT_EQ(view.stepCounter, "Steps 0 of 0");
        EXPECT_EQ(view.progressPosition, 0);
        EXPECT_EQ(view.closeCaption, "&Exit");
        EXPECT_FALSE(view.nextEnabled);
        EXPECT_FALSE(view.previousEnabled);
        EXPECT_FALSE(view.openFileEnabled);
        EXPECT_EQ(view.action, kestrune::NothingToDoDisplay());
        EXPECT_EQ(view.label1Visible, c.panesVisible);
        EXPECT_EQ(view.memo1Visible, c.panesVisible);
        EXPECT_EQ(view.memo2Visible, c.panesVisible);
        EXPECT_EQ(run.CurrentStep(), 0);

        FinishResult result = run.Finish();
        EXPECT_EQ(result.recordResult, c.recorded);
        EXPECT_EQ(result.wrote, c.recorded);
        // No case asks for the tick to be put back, because nothing failed or was cut short.
        EXPECT_FALSE(result.restoreTick);
    }
}

// A fast run of an empty mod hides the panes; the next step-by-step Start must show them again,
// together with the first step's description.
TEST(InstallRunTest, StepTextsComeBackAfterAFastRunOfAnEmptyMod) {
    Forum forum;
    TMod empty;
    empty.FileName = "empty.mod";
    TMod mod = runtest::QuickReplyMod();
    InstallRun run;
    run.Start(empty, forum.Inputs(true, true));
    run.Finish();
    ASSERT_FALSE(run.View().memo1Visible);

    run.Start(mod, forum.Inputs(true, false));

    const auto& view = run.View();
    EXPECT_TRUE(view.label1Visible && view.label2Visible && view.actionPanelVisible);
    EXPECT_TRUE(view.memo1Visible && view.memo2Visible);
    EXPECT_EQ(view.layout, RunLayout::Step);
    EXPECT_EQ(view.action, kestrune::DescribeStep(mod.Steps[0], true));
    EXPECT_EQ(view.progressMax, 3);
}

// With a single step, Start already reaches the end: Next is disabled, Exit replaces Abort, and
// Finish writes the file.
TEST(InstallRunTest, OneStepModEndsAtOnce) {
    Forum forum;
    TMod mod = runtest::QuickReplyMod();
    mod.Steps.resize(1);
    InstallRun run;
    run.Start(mod, forum.Inputs(true, /*fast=*/false));

    const auto& view = run.View();
    EXPECT_FALSE(view.nextEnabled);
    EXPECT_EQ(view.status, "Status: finished");
    EXPECT_EQ(view.closeCaption, "&Exit");
    EXPECT_EQ(view.stepCounter, "Step 1 of 1");
    EXPECT_EQ(Lines(view.log).back(), kSuccessLine);
    EXPECT_TRUE(run.Finish().recordResult);
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostInstalled);
}

TEST(InstallRunTest, WriteFailureAtFinishChangesNoFileAndIsReported) {
    Forum forum;
    TMod mod = runtest::QuickReplyMod();
    // The second file's switch into place fails, after the first one's succeeded.
    testsupport::FaultyFileSystem fs(testsupport::FsCall::Rename, 2, EIO);
    InstallRun run(fs);
    run.Start(mod, forum.Inputs(true, true));
    // The run itself succeeds; the failure comes only from the write-back in Finish.
    ASSERT_EQ(run.View().status, "Status: finished");

    FinishResult result = run.Finish();

    EXPECT_TRUE(fs.fired());
    ASSERT_TRUE(result.writeFailure);
    // The failure names the file whose rename failed and carries a non-empty reason.
    EXPECT_EQ(result.writeFailure->path, forum.file("Sources/Display.pl"));
    EXPECT_FALSE(result.writeFailure->reason.empty());
    EXPECT_FALSE(result.wrote);
    EXPECT_FALSE(result.recordResult);
    EXPECT_TRUE(result.restoreTick);
    // Whoever reads the run state afterwards must not record the mod either.
    EXPECT_EQ(run.ErrorCount(), 1);
    // Post.pl is original again even though its own rename went through, so a failed write-back
    // leaves no file half changed.
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostOriginal);
    EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayOriginal);
}

// A FIFO stands in place of Display.pl, so loading the files to edit fails during Start.
TEST(InstallRunTest, UnreadableFileAtStartFailsTheRunSoundly) {
    Forum forum;
    std::filesystem::remove(forum.file("Sources/Display.pl"));
    // A pipe exists but is no file that can be read whole.
    ASSERT_EQ(::mkfifo(forum.file("Sources/Display.pl").c_str(), 0644), 0);
    TMod mod = runtest::QuickReplyMod();
    InstallRun run;

    run.Start(mod, forum.Inputs(true, true));

    const Strings lines = Lines(run.View().log);
    const Strings header = forum.HeaderLines(true);
    // The log is the normal header, then a line starting with "> could not read file to edit
    // (path): " and a reason; rfind with position 0 checks only that prefix.
    ASSERT_GT(lines.size(), header.size());
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + header.size()), header);
    const std::string& loadLine = lines[header.size()];
    EXPECT_EQ(loadLine.rfind(
                  "> could not read file to edit (" + forum.file("Sources/Display.pl") + "): ", 0),
              0u)
        << loadLine;
    EXPECT_GT(run.ErrorCount(), 0);
    EXPECT_EQ(run.View().status, "Status: failed");
    EXPECT_TRUE(run.View().errorBadgeVisible);
    // However many errors the load gave, the log still ends with the matching failure line.
    EXPECT_EQ(lines.back(), FailureLine(run.ErrorCount()));

    ASSERT_TRUE(run.RequestClose());
    FinishResult result = run.Finish();
    EXPECT_TRUE(result.restoreTick);
    EXPECT_FALSE(result.wrote || result.recordResult);
    // Post.pl stays original even though it could be read.
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostOriginal);
}

}  // namespace
