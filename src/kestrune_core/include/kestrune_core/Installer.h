// The installer service: the one place that installs, uninstalls, marks and clears, and that
// commits a run's forum files together with its install.log change. The main window and
// kestrune-cli both call it and read its reports; neither learns an outcome any other way.
//
// It also decides: a run starts only when Check finds nothing against it, and Run checks
// first itself.
//
//   kestrune::Installer installer(kestrune::ProgramFolder(programFolder));
//   if (auto note = installer.Recover(forumFolder); !note.empty()) tell(note);  // every start
//   kestrune::RunReport report = installer.Run({mod, parse, inputs});
//   if (report.refusal) ... else if (report.writeFailure) ... else if (report.recorded) ...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestrune_core/ForumFiles.h"
#include "kestrune_core/InstallRun.h"
#include "kestrune_core/ProgramFolder.h"
#include "mod_common/FileSystem.h"
#include "mod_common/Recovery.h"
#include "mod_common/SafeWrite.h"
#include "mod_common/StepCode.h"
#include "mod_engine/Mod.h"
#include "mod_engine/ModParser.h"

namespace kestrune {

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

// Why a run may not start. Each front end words these itself; the rules live in Check alone.
enum class RunRefusal {
    ParseFaulted,       // the mod was read only in part: its reverse would not match
    NotAMod,            // the file holds no mod tag at all (random bytes, a wrong file)
    MainScriptMissing,  // error 4: no forum to work on
    AlreadyRecorded,    // install.log already records what the run would record
    FilesShowResult,    // the forum files already show what the run would do
};

// A run of one mod: the mod, how its parse went, and the run's inputs (direction, forum,
// install.log key and the log header).
struct RunRequest {
    const TMod& mod;
    ParseReport parse;
    RunInputs inputs;
};

struct RunReport {
    std::optional<RunRefusal> refusal;  // set: the run never started and nothing was read
    std::string log;                    // the run log, exactly as the install window shows it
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
    // Run even when the files already show the result (the user was asked, or --force).
    bool allowRepeat = false;
};

// What the start-up's look for an interrupted run found, in words for the user.
struct RecoveryNote {
    modcommon::RecoveryResult result;
    std::string text;  // empty when nothing was interrupted
    bool empty() const { return text.empty(); }
};

// A change of install.log that goes with a commit.
struct LogRecord {
    std::string key;
    bool installed = true;
};

// Several runs as one transaction: what each entry did, and the one commit of them all.
struct TransactionReport {
    std::vector<RunReport> entries;   // one per entry tried, in order
    std::optional<size_t> failed;     // the entry refused or whose steps failed; nothing written
    bool complete = false;            // every step of every entry succeeded
    std::vector<FileChange> changes;  // with reportChanges: the whole transaction's
    std::optional<modcommon::FileFailure> writeFailure;  // nothing was changed, unless its state
    bool wrote = false;
    bool recorded = false;  // every entry's record went into install.log with the files
};

// A transaction run in memory and not yet committed: a window shows its runs first and commits
// when it closes. Nothing of it is on disk until Installer::Commit.
struct PreparedTransaction {
    TransactionReport report;  // complete: Commit may write
    DataFileList buffers;      // each file the entries changed, as the last one left it
    std::vector<LogRecord> records;
    std::string title;  // the journal's name for the run: "transaction -A.mod +B.mod"
    std::string forumFolder;
    bool linebreakCheck = true;
};

class Installer {
  public:
    explicit Installer(ProgramFolder folder);

    // Finishes or undoes a run on `forumFolder` that a killed process or a stopped machine left
    // half done; a run on another forum is left for a start there. Call before reading
    // install.log.
    RecoveryNote Recover(const std::string& forumFolder);

    // Why `request` may not run now, judged on install.log as it is on disk and on `files`
    // (the forum's files, loaded once for the whole command); nothing when it may. The files
    // showing the result already is checked last, so a caller that asks the user about it
    // knows that nothing else stands in the way.
    std::optional<RunRefusal> Check(const RunRequest& request, ForumFiles& files) const;

    // A fast run in the request's direction, checked first, and committed with its record
    // when every step succeeded and not a dry run.
    RunReport Run(const RunRequest& request, const RunOptions& options = {});

    // Runs `entries` in order, each on the buffers the earlier ones left (a file touched by
    // several is read once), each checked as Run checks it against the files and the records
    // the earlier entries leave. Only when every step of every entry succeeded are the files
    // and all the records written, in one journaled commit; a refused or failing entry changes
    // nothing. Every entry must name the same forum.
    TransactionReport Apply(const std::vector<RunRequest>& entries, const RunOptions& options = {});
    // Apply in two halves: every entry run and checked in memory (options.dryRun is not looked
    // at), then the one commit, which writes only a complete transaction and only once. The
    // files on disk may change in between: the commit refuses any file that is no longer the
    // one read.
    PreparedTransaction Prepare(const std::vector<RunRequest>& entries,
                                const RunOptions& options = {});
    TransactionReport Commit(PreparedTransaction& prepared);

    // The commit of the install window's run: its buffers and the record of `inputs.logKey`,
    // as one unit, with install.log as it is on disk at the moment of the commit. Give it to
    // InstallRun::SetCommitter. The buffers' bytes move into the commit (the run releases them
    // right after it), so that the files are held once while they are written.
    CommitOutcome CommitRun(DataFileList& buffers, const RunInputs& inputs);
    RunCommitFn Committer();

    // Changes to install.log alone (marking a mod applied by hand, clearing the log), each
    // made to the log on disk under the program folder's lock.
    std::optional<modcommon::FileFailure> Mark(const std::string& key);
    std::optional<modcommon::FileFailure> Unmark(const std::string& key);
    std::optional<modcommon::FileFailure> ClearLog();

    const ProgramFolder& folder() const { return m_folder; }
    std::string JournalPath() const { return m_folder.JournalPath(); }

  private:
    std::optional<RunRefusal> CheckAgainst(const RunRequest& request, ForumFiles& files,
                                           const InstallLog& log) const;
    std::optional<modcommon::FileFailure> DryRunRefusal(const DataFileList& buffers,
                                                        const std::string& forumFolder) const;
    CommitOutcome CommitBuffers(DataFileList& buffers, const std::string& forumFolder,
                                bool linebreakCheck, const std::vector<LogRecord>& records,
                                const std::string& title);

    ProgramFolder m_folder;
};

// What a run whose commit failed says (LF lines): which file could not be written (a forum
// file, install.log or the run's journal in `folder`), the reason, and which files hold what
// when some could not be put back.
std::string RunWriteFailureText(const modcommon::FileFailure& failure, const ProgramFolder& folder);

// The changes a run's buffers make to the files, in buffer order; unchanged files are left out.
// What each file held comes from `files`, which the buffers were loaded from.
std::vector<FileChange> DataFileChanges(const DataFileList& buffers, ForumFiles& files);

}  // namespace kestrune
