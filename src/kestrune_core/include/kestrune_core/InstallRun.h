// One installation, uninstallation or manual walk-through of a mod, without any widget.
//
//   kestrune::InstallRun run;            // lives as long as the main window
//   run.SetObserver(&installWindow);     // the window paints what Refresh gives it
//   run.Start(mod, inputs);              // when the window is shown
//   ...                                  // Next / Previous from the buttons
//   if (run.RequestClose()) { /* close the window */ }
//   FinishResult r = run.Finish();       // when the window has closed
//   if (r.restoreTick) { /* put the mod's check mark back */ }
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kestrune_core/ForumFiles.h"
#include "kestrune_core/OpenFileToEdit.h"
#include "kestrune_core/RunObserver.h"
#include "kestrune_core/RunView.h"
#include "mod_common/FileSystem.h"
#include "mod_common/SafeWrite.h"
#include "mod_common/StepCode.h"
#include "mod_engine/DataFiles.h"
#include "mod_engine/Mod.h"

namespace kestrune {

enum class RunDirection { Install, Uninstall };

// What the caller gathers from the main window, the settings, the installed-mods log and the
// script detection when the install window is shown.
struct RunInputs {
    // What the steps do: put the mod in or take it out. The manual display shows the mod the
    // way the user would apply it by hand: its installation when it is not installed.
    RunDirection direction = RunDirection::Install;
    bool manualMode = false;     // display only: nothing is loaded, applied or written
    bool fast = true;            // "Fast Installation (default)" is chosen
    std::string forumFolder;     // folder of the main script, ending in "/"
    bool linebreakCheck = true;  // the setting is exactly "on"
    // The log header of a real run.
    std::string scriptPath;
    std::string detectedScript;  // empty when detection found nothing
    std::string modFolderName;
    std::vector<std::string> installedMods;
    std::string modName;     // as the main window shows it
    std::string modVersion;  // as the main window shows it
    std::string modListItem;
    std::string logKey;  // the mod's entry in install.log, which the commit records
};

// One step of a real run, as applied.
struct StepResult {
    modcommon::StepCode code = modcommon::StepCode::Applied;
    // The step's file as it stood when the step failed with NotFound or PartOfLine, for the first
    // few such steps: what a hint about the failure has to look at.
    std::optional<std::string> fileText;
};

// What writing a run's buffers back gave.
struct CommitOutcome {
    std::optional<modcommon::FileFailure> failure;  // nothing was changed, unless its state says
    bool recorded = false;                          // install.log was changed in the same commit
};

// Writes a finished run's buffers back. The installer service commits them together with the
// change of install.log; without one, the buffers alone are written, all or nothing. The
// buffers are released after the commit, so it may take their bytes rather than copy them.
using RunCommitFn = std::function<CommitOutcome(DataFileList&, const RunInputs&)>;

struct FinishResult {
    bool wrote = false;        // every buffer was written back (none, for a mod without steps)
    bool restoreTick = false;  // the caller puts the current item's check mark back
    std::optional<modcommon::FileFailure> writeFailure;  // nothing was written; tell the user
    bool recordResult = false;  // the caller records the mod as installed or uninstalled
    bool recorded = false;      // the commit has recorded it in install.log already
};

// The run state outlives each showing of the window: the main window reads CurrentStep,
// ErrorCount and ManualMode afterwards. One object serves every run.
//
// The caller must not start a real run of a mod whose parse reported a fault: the mod may be
// cut short, and applying part of it is what the all-or-nothing rule forbids.
class InstallRun {
  public:
    // `fs` receives the writes of Finish; tests pass one that fails on purpose.
    explicit InstallRun(modcommon::FileSystem& fs = modcommon::DefaultFileSystem());
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;

    // Not owned; may be null. Stays attached across runs.
    void SetObserver(RunObserver* observer) { m_observer = observer; }
    // How Finish writes the buffers back; stays set across runs.
    void SetCommitter(RunCommitFn commit) { m_commit = std::move(commit); }
    // Where a real run takes its buffers from: files already loaded for a check before the run,
    // so that each file is read once. Not owned; null (the default): read from disk at Start.
    void SetForumFiles(ForumFiles* files) { m_files = files; }

    // The window was shown. `mod` must outlive the run (until Finish). A fast real run applies
    // every step before this returns, unless a close is asked for while it yields.
    void Start(const TMod& mod, const RunInputs& inputs);
    // "&Next Step". Ignored while Next is unavailable or another operation is running.
    void Next();
    // "&Previous Step", manual display only. Ignored while unavailable.
    void Previous();
    // "&Abort"/"&Exit" or the close box. True when the window may close now; false while Start
    // (and its fast loop) runs, in which case ClosePending() asks for the close afterwards.
    // The fast loop stops after its current step, so an aborted fast run writes nothing.
    bool RequestClose();
    bool ClosePending() const { return m_closePending; }
    // The window has closed: write back or discard, then release the buffers. Acts once per
    // run; a second call returns an empty result.
    FinishResult Finish();

    // "Open File To Edit" for the current step of the manual display (see OpenFileToEdit.h).
    // Does nothing while the command is unavailable.
    void OpenFileToEdit(const std::string& textEditor, const modcommon::MessageBoxFn& box,
                        const ProgramLauncher& launch) const;

    const RunView& View() const { return m_view; }
    int CurrentStep() const { return m_currentStep; }
    int ErrorCount() const { return m_errorCount; }
    // One entry per step applied so far, in step order; empty in the manual display.
    const std::vector<StepResult>& StepResults() const { return m_results; }
    bool ManualMode() const { return m_inputs.manualMode; }
    int StepCount() const { return m_stepCount; }  // of the last run started
    bool Installing() const { return m_inputs.direction == RunDirection::Install; }
    bool FastRealRun() const { return m_inputs.fast && !m_inputs.manualMode; }

  private:
    void DoNext();
    void ApplyCurrentStep();
    void FinishLastStep();
    void WriteHeader();
    void ShowActionDisplay();
    void ReplaceLog(std::string text);
    void AppendLog(const std::string& text);
    void CountError();
    void Refresh();

    modcommon::FileSystem& m_fs;
    RunCommitFn m_commit;
    ForumFiles* m_files = nullptr;
    RunObserver* m_observer = nullptr;
    RunView m_view;

    const TMod* m_mod = nullptr;
    RunInputs m_inputs;
    DataFileList m_buffers;
    std::optional<modcommon::FileFailure> m_loadFailure;
    int m_stepCount = 0;
    int m_currentStep = 0;
    int m_errorCount = 0;
    std::vector<StepResult> m_results;
    bool m_running = false;   // between Start and Finish
    bool m_busy = false;      // inside an operation, except while the fast loop yields
    bool m_starting = false;  // inside Start, fast loop included
    bool m_closePending = false;
};

}  // namespace kestrune
