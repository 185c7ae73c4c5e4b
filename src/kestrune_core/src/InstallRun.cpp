// The installation run: Start, Next, Previous, the fast loop, the close request and Finish.
#include "kestrune_core/InstallRun.h"
#include "mod_common/TextLines.h"

#include <algorithm>
#include <string>
#include <utility>

#include "mod_common/StepCode.h"
#include "mod_engine/ApplyStep.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune {
namespace {

// The log is built by concatenation, so its break is a std::string.
const std::string kLogBreak(modcommon::kCrLf);
// An 80-dash rule frames the name of the mod in the header.
const std::string kRule(80, '-');
// Failure hints need the file as a failing step saw it; a few are enough to explain a run.
constexpr int kKeptFailureTexts = 10;

// For example, "Step 2 of 5".
std::string StepCounterText(int step, int count) {
    return "Step " + std::to_string(step) + " of " + std::to_string(count);
}

std::string ErrorCounterText(int errors) {
    return std::to_string(errors) + " Errors";
}

}  // namespace

InstallRun::InstallRun(modcommon::FileSystem& fs) : m_fs(fs) {}

// Calls made while a run is starting or a step is busy are ignored. Start resets the view and
// counters and loads the buffers unless in manual mode. It then writes the header and sets up a
// run of zero, one or more steps. In a fast real run it loops through all the steps before
// returning.
void InstallRun::Start(const TMod& mod, const RunInputs& inputs) {
    if (m_busy || m_starting) {
        return;
    }
    // A caller that skipped Finish must not leave the last run's buffers for this one.
    FreeDataFiles(m_buffers);
    m_mod = &mod;
    m_inputs = inputs;
    m_stepCount = static_cast<int>(mod.Steps.size());
    m_loadFailure.reset();
    m_running = true;
    m_busy = true;
    // m_starting stays true until Start returns, so a RequestClose made during the fast loop only
    // marks the close as pending.
    m_starting = true;
    m_closePending = false;
    const bool manual = m_inputs.manualMode;

    m_view.label1Visible = m_view.label2Visible = true;
    m_view.memo1Visible = m_view.memo2Visible = true;
    m_view.actionPanelVisible = true;

    m_view.status = "Status: loading...";
    m_view.stepCounter = "Steps 0 of 0";
    // Manual mode shows the mod and changes nothing, so it counts no errors and the close button
    // always reads Exit.
    if (manual) {
        m_view.errorCounter = "-";
        m_view.closeCaption = "&Exit";
    } else {
        m_view.errorCounter = ErrorCounterText(0);
    }
    m_errorCount = 0;
    m_results.clear();
    m_view.modText = mod.FileName;
    m_view.openFileEnabled = manual;
    m_view.previousEnabled = false;
    Refresh();

    if (!manual) {
        // With a shared cache, buffers are taken from it (moved out unless originals are kept).
        // Without one, they are read straight from the forum folder.
        m_loadFailure = m_files != nullptr ? m_files->TakeBuffersFor(mod, m_buffers)
                                           : LoadDataFiles(m_buffers, mod, m_inputs.forumFolder,
                                                           m_inputs.linebreakCheck);
    }
    // The header replaces any log left by a previous run, and the load failure line is added after
    // it.
    WriteHeader();
    if (m_loadFailure) {
        // An unreadable forum file must stop the write-back, so it counts as a failure.
        AppendLog(kLogBreak + "> could not read file to edit (" + m_loadFailure->path +
                  "): " + m_loadFailure->reason);
        CountError();
        m_view.errorCounter = ErrorCounterText(m_errorCount);
    }

    const std::string title = (Installing() ? "Installing " : "Uninstalling ") + mod.FileName;
    // A mod with no steps applies nothing. Its current step stays 0, so OpenFileToEdit and
    // Previous do nothing.
    if (m_stepCount == 0) {
        m_currentStep = 0;
        if (FastRealRun()) {
            m_view.label1Visible = m_view.label2Visible = false;
            m_view.memo1Visible = m_view.memo2Visible = false;
        }
        m_view.action = NothingToDoDisplay();
        m_view.title = title;
        m_view.nextEnabled = false;
        m_view.previousEnabled = false;
        m_view.closeCaption = "&Exit";
        m_view.progressPosition = 0;
        m_view.status = "Status: done.";
        if (manual) {
            m_view.openFileEnabled = false;
        } else {
            AppendLog(kLogBreak + kLogBreak + "> finished." + kLogBreak +
                      "> note: this mod did not contain any actions so nothing has been done at "
                      "all");
        }
    } else {
        // In an automatic run, step 1 is applied here in Start, and Next applies each step after
        // it.
        m_currentStep = 1;
        m_view.title = title;
        if (FastRealRun()) {
            m_view.layout = RunLayout::Fast;
            m_view.label1Visible = m_view.label2Visible = false;
            m_view.actionPanelVisible = false;
        } else {
            m_view.layout = RunLayout::Step;
            ShowActionDisplay();
        }
        m_view.progressMax = m_stepCount;
        m_view.progressPosition = 1;
        m_view.stepCounter = StepCounterText(1, m_stepCount);
        if (!manual) {
            ApplyCurrentStep();
        }
        // A single-step run is already finished when Start returns: Next is disabled and the log
        // gets its closing line.
        if (m_stepCount == 1) {
            m_view.nextEnabled = false;
            m_view.previousEnabled = false;
            m_view.closeCaption = "&Exit";
            if (manual) {
                m_view.status = "Status: done.";
            } else {
                FinishLastStep();
            }
        } else {
            m_view.nextEnabled = true;
            m_view.nextCaption = "&Next Step";
            m_view.closeCaption = manual ? "&Exit" : "&Abort";
            m_view.status = "Status: ready";
        }
    }
    Refresh();

    if (FastRealRun()) {
        // A Next pressed while the window handles its events shares CurrentStep with this
        // loop, so it takes the next step in order and the loop goes on after it. A close
        // asked for meanwhile stops the loop after the current step: the run then ends short
        // of its last step, so Finish writes nothing.
        while (m_running && m_view.nextEnabled && !m_closePending) {
            DoNext();
            // m_busy is false only while events are processed, so a Next clicked then gets past
            // the guard in Next.
            m_busy = false;
            if (m_observer) {
                m_observer->ProcessEvents();
            }
            m_busy = true;
        }
        // If the close came after the last step, the run is complete and no abort note is written.
        if (m_closePending && m_currentStep < m_stepCount) {
            AppendLog(kLogBreak + kLogBreak + "> aborted after step " +
                      std::to_string(m_currentStep) + " of " + std::to_string(m_stepCount) +
                      ". No files will be modified.");
            m_view.nextEnabled = false;
            Refresh();
        }
    }
    m_busy = false;
    m_starting = false;
}

// The busy flag drops a click that comes in while another step or Start is running.
void InstallRun::Next() {
    if (m_busy) {
        return;
    }
    m_busy = true;
    DoNext();
    m_busy = false;
}

// DoNext does nothing when the run is over, Next is disabled, or the last step is already reached.
// Manual mode only moves the display forward and enables Previous. Other modes apply the step
// first.
void InstallRun::DoNext() {
    if (!m_running || !m_view.nextEnabled || m_currentStep >= m_stepCount) {
        return;
    }
    const int step = ++m_currentStep;
    if (m_inputs.manualMode) {
        m_view.previousEnabled = true;
    } else {
        ApplyCurrentStep();
    }
    if (!FastRealRun()) {
        ShowActionDisplay();
    }
    m_view.stepCounter = StepCounterText(step, m_stepCount);
    m_view.progressPosition = step;
    // Reaching the last step disables Next. In an automatic run it also writes the success or
    // failure line.
    if (step == m_stepCount) {
        m_view.nextEnabled = false;
        m_view.closeCaption = "&Exit";
        if (m_inputs.manualMode) {
            m_view.status = "Status: done.";
        } else {
            FinishLastStep();
        }
    } else {
        m_view.status = "Status: ready";
    }
    Refresh();
}

// Previous moves only the display back and undoes nothing. previousEnabled is set only by a manual
// DoNext, so Previous works only in manual mode, and never goes below step 1.
void InstallRun::Previous() {
    if (m_busy || !m_running || !m_view.previousEnabled || m_currentStep <= 1) {
        return;
    }
    m_busy = true;
    m_view.nextEnabled = true;
    m_view.nextCaption = "&Next Step";
    --m_currentStep;
    m_view.stepCounter = StepCounterText(m_currentStep, m_stepCount);
    m_view.status = "Status: ready";
    if (m_currentStep == 1) {
        m_view.previousEnabled = false;
    }
    m_view.progressPosition = m_currentStep;
    ShowActionDisplay();
    Refresh();
    m_busy = false;
}

// While Start is running, the close is only marked as pending and refused. The loop then stops
// after the current step, and the caller asks again later.
bool InstallRun::RequestClose() {
    if (m_starting) {
        m_closePending = true;
        return false;
    }
    m_closePending = false;
    return true;
}

// Calling Finish again after a run has ended returns an empty result. Files are written only in an
// automatic run that reached its last step with no errors. For example, stopping after step 3 of 5
// writes nothing and sets restoreTick.
FinishResult InstallRun::Finish() {
    FinishResult result;
    if (!m_running) {
        return result;
    }
    m_running = false;
    m_closePending = false;
    if (!m_inputs.manualMode) {
        if (m_currentStep == m_stepCount && m_errorCount == 0) {
            // The commit hook, if set, does the write and can report that it recorded the result.
            // Otherwise WriteDataFiles writes and nothing is recorded.
            CommitOutcome commit =
                m_commit ? m_commit(m_buffers, m_inputs)
                         : CommitOutcome{WriteDataFiles(m_buffers, m_inputs.forumFolder,
                                                        m_inputs.linebreakCheck, m_fs),
                                         false};
            result.writeFailure = std::move(commit.failure);
            result.recorded = commit.recorded;
            if (result.writeFailure) {
                // Counted, so that whoever reads the run state afterwards records nothing.
                CountError();
                m_view.errorCounter = ErrorCounterText(m_errorCount);
                result.restoreTick = true;
            } else {
                result.wrote = true;
                result.recordResult = true;
            }
        } else {
            result.restoreTick = true;
        }
        // Buffers are freed only in automatic runs, because manual mode never loads any.
        FreeDataFiles(m_buffers);
    }
    m_view.errorBadgeVisible = false;
    m_mod = nullptr;
    Refresh();
    return result;
}

// This applies only in manual mode and only while the current step is between 1 and the step
// count.
void InstallRun::OpenFileToEdit(const std::string& textEditor, const modcommon::MessageBoxFn& box,
                                const ProgramLauncher& launch) const {
    if (!m_view.openFileEnabled || m_mod == nullptr || m_currentStep < 1 ||
        m_currentStep > m_stepCount) {
        return;
    }
    OpenFileToEditClick(m_inputs.forumFolder, m_mod->Steps[m_currentStep - 1], textEditor, box,
                        launch);
}

// Each step adds "Step n ... " to the log and then either "ok" or the error text for its file. A
// failure adds to the error count.
void InstallRun::ApplyCurrentStep() {
    const int step = m_currentStep;
    AppendLog(kLogBreak + "Step " + std::to_string(step) + " ... ");
    m_view.status = "Status: working...";
    Refresh();
    const modcommon::StepCode code =
        ApplyStep(*m_mod, step, Installing(), m_inputs.forumFolder, m_buffers);
    StepResult result;
    result.code = code;
    // A failing step leaves its buffer as it found it.
    const int failuresKept = static_cast<int>(std::count_if(
        m_results.begin(), m_results.end(), [](const StepResult& r) { return r.fileText; }));
    if (modcommon::IsSearchFailure(code) && failuresKept < kKeptFailureTexts) {
        const int index = FindDataFile(m_mod->Steps[step - 1].FileToEdit, m_buffers);
        if (index >= 0) {
            result.fileText = m_buffers[static_cast<size_t>(index)].Content;
        }
    }
    // Step n's result is stored at index n-1. The resize drops any results past this step and
    // makes room for it.
    m_results.resize(static_cast<size_t>(step));
    m_results[static_cast<size_t>(step - 1)] = std::move(result);
    if (code == modcommon::StepCode::Applied) {
        AppendLog("ok");
    } else {
        AppendLog(ErrorLogText(modcommon::MessageNumber(code),
                               m_inputs.forumFolder + m_mod->Steps[step - 1].FileToEdit));
        CountError();
    }
    // The counter is refreshed after every step, including steps that succeed.
    m_view.errorCounter = ErrorCounterText(m_errorCount);
}

void InstallRun::FinishLastStep() {
    if (m_errorCount == 0) {
        AppendLog(kLogBreak + kLogBreak + "> finished. modifications successful.");
        m_view.status = "Status: finished";
    } else {
        AppendLog(kLogBreak + kLogBreak + "> modifications failed! " +
                  std::to_string(m_errorCount) +
                  " errors occured. No files will be modified. Please see readme for help on "
                  "the error messages.");
        m_view.status = "Status: failed";
    }
}

// The manual header only names the mode. The automatic header lists the script path, the detected
// and selected scripts, every installed mod and the mod being processed.
void InstallRun::WriteHeader() {
    const std::string prefix = Installing() ? "" : "un";
    std::string log = "starting log...";
    if (m_inputs.manualMode) {
        log += kLogBreak + "manual " + prefix + "installation mode." + kLogBreak +
               "(note: this mode will only display the mod information, it will not modify any "
               "files)";
    } else {
        log += kLogBreak + "script path: " + m_inputs.scriptPath;
        log += kLogBreak + "detected script: " +
               (m_inputs.detectedScript.empty() ? "autodetect failed" : m_inputs.detectedScript);
        log += kLogBreak + "selected script: " + m_inputs.modFolderName;
        log += kLogBreak + "installed mods: " + std::to_string(m_inputs.installedMods.size()) +
               kLogBreak;
        for (const std::string& entry : m_inputs.installedMods) {
            log += entry + kLogBreak;
        }
        log += kLogBreak + kRule + kLogBreak + "now " + prefix + "installing: " + m_inputs.modName +
               " " + m_inputs.modVersion + " (" + m_inputs.modListItem + ")" + kLogBreak + kRule +
               kLogBreak;
    }
    ReplaceLog(std::move(log));
}

// The current step must be 1 or more here, because the step is looked up at index m_currentStep -
// 1.
void InstallRun::ShowActionDisplay() {
    m_view.action = DescribeStep(m_mod->Steps[m_currentStep - 1], Installing());
}

// The observer gets the whole new text, while AppendLog passes it only the added piece.
void InstallRun::ReplaceLog(std::string text) {
    m_view.log = std::move(text);
    if (m_observer) {
        m_observer->LogReplaced(m_view.log);
    }
}

void InstallRun::AppendLog(const std::string& text) {
    m_view.log += text;
    if (m_observer) {
        m_observer->LogAppended(text);
    }
}

// The badge shown here stays visible until Finish hides it.
void InstallRun::CountError() {
    ++m_errorCount;
    m_view.errorBadgeVisible = true;
}

// Without an observer the view is still updated, but nothing is told about it.
void InstallRun::Refresh() {
    if (m_observer) {
        m_observer->Refresh(m_view);
    }
}

}  // namespace kestrune
