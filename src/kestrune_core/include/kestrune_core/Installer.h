// The installer service: the one place that installs, uninstalls, marks and clears, and that
// commits a run's forum files together with its install.log change. The main window and
// kestrune-cli both call it and read its reports; neither learns an outcome any other way.
//
//   kestrune::InstallLog log(programFolder + "install.log");
//   kestrune::Installer installer(programFolder, log);
//   if (auto note = installer.Recover(forumFolder); !note.empty()) tell(note);  // every start
//   log.Load();
//   kestrune::RunReport report = installer.Install(mod, inputs);
//   if (report.writeFailure) ... else if (report.recorded) ...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestrune_core/InstallLog.h"
#include "kestrune_core/InstallRun.h"
#include "mod_common/FileSystem.h"
#include "mod_common/Recovery.h"
#include "mod_common/SafeWrite.h"
#include "mod_common/StepCode.h"
#include "mod_engine/Mod.h"

namespace kestrune {

// Where an interrupted run's journal waits for the next start: program folder + this.
inline constexpr std::string_view kJournalFileName = "install.journal";

struct StepReport {
    int step = 0;  // 1-based
    modcommon::StepCode code = modcommon::StepCode::Applied;
    std::string message;                  // the code's message; empty when applied
    std::optional<std::string> fileText;  // see StepResult
};

// A forum file whose content the run changes (or would, in a dry run).
struct FileChange {
    std::string name;    // as the mod names it, relative to the forum folder
    std::string path;    // forum folder + name
    std::string before;  // the bytes on disk when the run read them
    std::string after;   // the bytes written (or that would be)
};

struct RunReport {
    std::string log;  // the run log, exactly as the install window shows it
    std::vector<StepReport> steps;
    bool complete = false;            // every step was applied without error
    std::vector<FileChange> changes;  // filled for a complete run that asked for them
    std::optional<modcommon::FileFailure> writeFailure;  // nothing was changed, unless its state
    bool wrote = false;                                  // the forum files were written
    bool recorded = false;  // install.log was changed with them, in one commit
};

struct RunOptions {
    bool dryRun = false;              // run every step, report, write nothing
    bool reportChanges = false;       // fill RunReport::changes (costs a copy of every file)
    RunObserver* observer = nullptr;  // sees the log grow, as the install window does
};

// What the start-up's look for an interrupted run found, in words for the user.
struct RecoveryNote {
    modcommon::RecoveryResult result;
    std::string text;  // empty when nothing was interrupted
    bool empty() const { return text.empty(); }
};

class Installer {
  public:
    // `log` is the session's installed-mods log; the service records in it and commits it.
    Installer(std::string programFolder, InstallLog& log,
              modcommon::FileSystem& fs = modcommon::DefaultFileSystem());

    // Finishes or undoes a run on `forumFolder` that a killed process or a stopped machine left
    // half done; a run on another forum is left for a start there. Call before loading
    // install.log.
    RecoveryNote Recover(const std::string& forumFolder);

    // A fast run of `mod` with `inputs` (their `checked` is set to the direction), committed
    // with its record when every step succeeded and not a dry run.
    RunReport Install(const TMod& mod, RunInputs inputs, const RunOptions& options = {});
    RunReport Uninstall(const TMod& mod, RunInputs inputs, const RunOptions& options = {});

    // The commit of the install window's run: its buffers and the record of `inputs.logKey`,
    // as one unit. Give it to InstallRun::SetCommitter.
    CommitOutcome CommitRun(const DataFileList& buffers, const RunInputs& inputs);
    RunCommitFn Committer();

    // Changes to install.log alone (marking a mod applied by hand, clearing the log).
    std::optional<modcommon::FileFailure> Mark(const std::string& key);
    std::optional<modcommon::FileFailure> Unmark(const std::string& key);
    std::optional<modcommon::FileFailure> ClearLog();

    std::string JournalPath() const;

  private:
    RunReport Run(const TMod& mod, RunInputs inputs, bool install, const RunOptions& options);
    std::optional<modcommon::FileFailure> SaveLog();

    std::string m_programFolder;
    InstallLog& m_log;
    modcommon::FileSystem& m_fs;
};

// What a run whose commit failed says (LF lines): the file, the reason, and which files hold what
// when some could not be put back.
std::string ForumWriteFailureText(const modcommon::FileFailure& failure);

// The changes a run's buffers make to the files, in buffer order; unchanged files are left out.
// What each file held is read again: the commit makes sure it is still what was loaded.
std::vector<FileChange> DataFileChanges(const DataFileList& buffers, const std::string& forumFolder,
                                        bool linebreakCheck);

}  // namespace kestrune
