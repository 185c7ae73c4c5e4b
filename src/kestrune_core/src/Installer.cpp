// The installer service: runs, their commit with the record, marks, clearing, and recovery.
#include "kestrune_core/Installer.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "kestrune_core/KestruneSettings.h"
#include "kestrune_core/ModState.h"
#include "kestrune_core/ProgramFolderLock.h"
#include "mod_common/Journal.h"
#include "mod_common/ReadFile.h"
#include "mod_engine/ErrorMessages.h"
#include "mod_engine/ModFileNames.h"

namespace kestrune {
namespace {

using modcommon::RecoveryResult;

std::string RunTitle(bool install, const std::string& key) {
    return (install ? "installation of " : "uninstallation of ") + key;
}

bool HoldsForumScript(const std::string& folder) {
    return !MainScriptIn(folder).empty();
}

// A journal's text goes to a terminal and a box: no escape sequence or carriage return of its
// own may go with it.
std::string WithoutControls(std::string text) {
    std::erase_if(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f;
    });
    return text;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// What waits for a start on the other forum, and the command that makes one.
std::string OtherForumWaits(const RecoveryResult& result) {
    const std::string run = result.title.empty() ? std::string("run") : result.title;
    const std::string& folder = result.otherFolder;
    return WithoutControls("An interrupted " + run + " of the forum in " + folder +
                           " waits to be finished; nothing was touched. Finish it with: "
                           "kestrune-cli --script " +
                           ShellQuoted(folder + MainScriptIn(folder)) + " status");
}

std::string RecoveryText(const RecoveryResult& result) {
    const std::string run = WithoutControls(result.title.empty() ? "run" : result.title);
    switch (result.outcome) {
        case RecoveryResult::Outcome::Nothing:
            return {};
        case RecoveryResult::Outcome::Finished:
            return "An interrupted " + run +
                   " was completed: every file it changes holds its new content, "
                   "install.log among them.";
        case RecoveryResult::Outcome::Undone:
            return "An interrupted " + run +
                   " was undone: every file it changes holds its old content again, "
                   "install.log among them.";
        case RecoveryResult::Outcome::Untrusted:
            return "A journal of an interrupted run was found, but " +
                   WithoutControls(result.detail);
        case RecoveryResult::Outcome::Stuck:
            return "An interrupted " + run + " could not be put right.\n" +
                   WithoutControls(result.detail);
        case RecoveryResult::Outcome::OtherForum:
            return OtherForumWaits(result);
    }
    return {};
}

// A folder as the journal keeps it: its real path, ending in "/" (absolute, without "." or ".."
// parts, when it can't be resolved).
std::string PlainFolder(const std::string& folder) {
    if (auto real = modcommon::RealFolder(folder)) {
        return *real;
    }
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(folder, ec).lexically_normal();
    std::string text = p.string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

std::string PlainPath(const std::string& path) {
    std::error_code ec;
    return std::filesystem::absolute(path, ec).lexically_normal().string();
}

// The folders a run on `forumFolder` writes in, and the only ones its recovery acts in.
std::vector<std::string> RunRoots(const std::string& programFolder,
                                  const std::string& forumFolder) {
    std::vector<std::string> roots = {PlainFolder(programFolder)};
    if (!forumFolder.empty()) {
        roots.push_back(PlainFolder(forumFolder));
    }
    return roots;
}

}  // namespace

Installer::Installer(ProgramFolder folder) : m_folder(std::move(folder)) {}

RecoveryNote Installer::Recover(const std::string& forumFolder) {
    const std::string& programFolder = m_folder.path();
    ProgramFolderLock lock(programFolder);
    RecoveryNote note;
    note.result = modcommon::RecoverJournal(JournalPath(), RunRoots(programFolder, forumFolder),
                                            m_folder.fs(), HoldsForumScript);
    // What a killed single-file save of our own files leaves beside them.
    for (const std::string& file : {m_folder.LogPath(), m_folder.SettingsPath()}) {
        modcommon::RemoveTemporaries(file, m_folder.fs(), /*onlyOfEndedWriters=*/true);
    }
    note.text = RecoveryText(note.result);
    return note;
}

std::optional<RunRefusal> Installer::Check(const RunRequest& request, ForumFiles& files) const {
    return CheckAgainst(request, files, m_folder.ReadLog().log);
}

std::optional<RunRefusal> Installer::CheckAgainst(const RunRequest& request, ForumFiles& files,
                                                  const InstallLog& log) const {
    if (!modcommon::IsExistingFile(request.inputs.scriptPath)) {
        return RunRefusal::MainScriptMissing;
    }
    if (request.parse.faulted()) {
        return RunRefusal::ParseFaulted;
    }
    if (request.parse.noTag) {
        return RunRefusal::NotAMod;
    }
    const bool install = request.inputs.direction == RunDirection::Install;
    // The log as it is now: another window or command may have recorded the mod meanwhile.
    if (!request.inputs.logKey.empty() && log.Contains(request.inputs.logKey) == install) {
        return RunRefusal::AlreadyRecorded;
    }
    if (RunWouldRepeat(request.mod, files, install)) {
        return RunRefusal::FilesShowResult;
    }
    return std::nullopt;
}

namespace {

// The refusal that stops a run: the files showing the result already only when the user did not
// ask to run all the same.
std::optional<RunRefusal> Binding(std::optional<RunRefusal> refusal, const RunOptions& options) {
    if (refusal == RunRefusal::FilesShowResult && options.allowRepeat) {
        return std::nullopt;
    }
    return refusal;
}

// The run's log and each step's code and message, as a report gives them.
void ReportSteps(const InstallRun& run, RunReport& report) {
    report.log = run.View().log;
    const std::vector<StepResult>& results = run.StepResults();
    for (size_t i = 0; i < results.size(); ++i) {
        const modcommon::StepCode code = results[i].code;
        report.steps.push_back({static_cast<int>(i) + 1, code,
                                code == modcommon::StepCode::Applied
                                    ? std::string()
                                    : FormatErrorMessage(modcommon::MessageNumber(code)),
                                results[i].fileText});
    }
}

}  // namespace

RunReport Installer::Run(const RunRequest& request, const RunOptions& options) {
    RunInputs inputs = request.inputs;
    inputs.manualMode = false;
    inputs.fast = true;
    RunReport report;
    // One load of the forum's files serves the check, the run and the report of changes.
    ForumFiles files(inputs.forumFolder, inputs.linebreakCheck);
    files.KeepOriginals(options.reportChanges);
    if (auto refusal = Binding(Check(request, files), options)) {
        report.refusal = refusal;
        return report;
    }
    bool commitTried = false;
    InstallRun run(m_folder.fs());
    run.SetObserver(options.observer);
    run.SetForumFiles(&files);
    run.SetCommitter([&](DataFileList& buffers, const RunInputs& in) {
        commitTried = true;
        if (options.reportChanges) {
            report.changes = DataFileChanges(buffers, files);
        }
        if (!options.dryRun) {
            return CommitRun(buffers, in);
        }
        return CommitOutcome{DryRunRefusal(buffers, in.forumFolder), false};
    });
    run.Start(request.mod, inputs);
    run.RequestClose();
    FinishResult finish = run.Finish();

    ReportSteps(run, report);
    report.complete = commitTried;
    report.writeFailure = std::move(finish.writeFailure);
    report.wrote = finish.wrote && !options.dryRun;
    report.recorded = finish.recorded;
    return report;
}

std::optional<modcommon::FileFailure> Installer::DryRunRefusal(
    const DataFileList& buffers, const std::string& forumFolder) const {
    // A dry run still refuses what the real one would: a file replaced or made read-only.
    for (const TDataFile& file : buffers) {
        const std::string path = forumFolder + file.FileName;
        if (file.Identity) {
            if (auto why = modcommon::ReplaceRefusal(path, *file.Identity, m_folder.fs())) {
                return modcommon::FileFailure{path, *why, {}};
            }
        }
    }
    return std::nullopt;
}

TransactionReport Installer::Apply(const std::vector<RunRequest>& entries,
                                   const RunOptions& options) {
    PreparedTransaction prepared = Prepare(entries, options);
    if (options.dryRun) {
        TransactionReport& report = prepared.report;
        if (report.complete && !report.writeFailure) {
            report.writeFailure = DryRunRefusal(prepared.buffers, prepared.forumFolder);
        }
        return std::move(report);
    }
    return Commit(prepared);
}

PreparedTransaction Installer::Prepare(const std::vector<RunRequest>& entries,
                                       const RunOptions& options) {
    PreparedTransaction prepared;
    TransactionReport& report = prepared.report;
    if (entries.empty()) {
        report.complete = true;
        return prepared;
    }
    const std::string& forumFolder = entries.front().inputs.forumFolder;
    const bool linebreakCheck = entries.front().inputs.linebreakCheck;
    prepared.forumFolder = forumFolder;
    prepared.linebreakCheck = linebreakCheck;
    prepared.title = "transaction";
    // Each entry runs on the buffers the earlier ones left, each file read once; the originals
    // stay on disk until the one commit, and a diff reads them back from there.
    ForumFiles files(forumFolder, linebreakCheck);
    InstallLog log = m_folder.ReadLog().log;  // as the entries so far would leave it
    std::vector<std::string> touched;
    for (size_t i = 0; i < entries.size(); ++i) {
        const RunRequest& request = entries[i];
        const bool install = request.inputs.direction == RunDirection::Install;
        RunReport& entry = report.entries.emplace_back();
        if (auto refusal = Binding(CheckAgainst(request, files, log), options)) {
            entry.refusal = refusal;
            report.failed = i;
            return prepared;
        }
        RunInputs inputs = request.inputs;
        inputs.manualMode = false;
        inputs.fast = true;
        inputs.installedMods = log.entries();
        bool done = false;
        InstallRun run(m_folder.fs());
        run.SetObserver(options.observer);
        run.SetForumFiles(&files);
        // A complete entry's buffers become the files the next entries see.
        run.SetCommitter([&](const DataFileList& buffers, const RunInputs&) {
            done = true;
            files.Replace(buffers);
            for (const TDataFile& file : buffers) {
                if (std::find(touched.begin(), touched.end(), file.FileName) == touched.end()) {
                    touched.push_back(file.FileName);
                }
            }
            return CommitOutcome{};
        });
        run.Start(request.mod, inputs);
        run.RequestClose();
        run.Finish();
        ReportSteps(run, entry);
        entry.complete = done;
        if (!done) {
            report.failed = i;
            return prepared;
        }
        if (!request.inputs.logKey.empty()) {
            log.Record(request.inputs.logKey, install);
            prepared.records.push_back({request.inputs.logKey, install});
        }
        prepared.title += (install ? " +" : " -") + request.inputs.logKey;
    }
    report.complete = true;

    std::set<std::string> paths;
    for (const std::string& name : touched) {
        if (const TDataFile* file = files.Find(name)) {
            // Two spellings of one file would each carry only their own entries' changes.
            if (!paths.insert(PlainPath(forumFolder + name)).second) {
                report.writeFailure = modcommon::FileFailure{
                    forumFolder + name, "the mods name this file in two ways; nothing was changed"};
                prepared.buffers.clear();
                return prepared;
            }
            prepared.buffers.push_back(*file);
        }
    }
    if (options.reportChanges) {
        report.changes = DataFileChanges(prepared.buffers, files);
    }
    return prepared;
}

TransactionReport Installer::Commit(PreparedTransaction& prepared) {
    TransactionReport& report = prepared.report;
    if (!report.complete || report.writeFailure || report.wrote) {
        return report;
    }
    CommitOutcome outcome =
        CommitBuffers(prepared.buffers, prepared.forumFolder, prepared.linebreakCheck,
                      prepared.records, prepared.title);
    report.writeFailure = std::move(outcome.failure);
    report.wrote = !report.writeFailure;
    report.recorded = outcome.recorded;
    // Committed once: a second call must not write the same buffers over newer files.
    prepared.buffers.clear();
    return report;
}

CommitOutcome Installer::CommitRun(DataFileList& buffers, const RunInputs& inputs) {
    const bool install = inputs.direction == RunDirection::Install;
    std::vector<LogRecord> records;
    if (!inputs.logKey.empty()) {
        records.push_back({inputs.logKey, install});
    }
    return CommitBuffers(buffers, inputs.forumFolder, inputs.linebreakCheck, records,
                         RunTitle(install, inputs.logKey));
}

CommitOutcome Installer::CommitBuffers(DataFileList& buffers, const std::string& forumFolder,
                                       bool linebreakCheck, const std::vector<LogRecord>& records,
                                       const std::string& title) {
    std::vector<modcommon::PendingWrite> writes =
        MoveDataFileWrites(buffers, forumFolder, linebreakCheck);
    const std::string& programFolder = m_folder.path();
    modcommon::JournalPlace place{JournalPath(), title, RunRoots(programFolder, forumFolder)};
    for (modcommon::PendingWrite& write : writes) {
        write.path = PlainPath(write.path);
    }
    // The record goes with the forum files, so that the two can never disagree. It is made to
    // install.log as it is on disk now, under the lock: another window or command may have
    // changed it since this run began. A log that can't be read is never replaced unseen; the
    // files are then written alone.
    ProgramFolderLock lock(programFolder);
    bool record = false;
    if (!records.empty()) {
        LoadedLog now = m_folder.ReadLog();
        if (!now.failure) {
            record = true;
            for (const LogRecord& change : records) {
                now.log.Record(change.key, change.installed);
            }
            writes.push_back({PlainPath(now.log.path()), now.log.Text(), std::nullopt});
        }
    }
    if (writes.empty()) {
        return {};
    }
    CommitOutcome outcome;
    outcome.failure = modcommon::CommitFiles(writes, place, m_folder.fs());
    if (outcome.failure && outcome.failure->path == place.path) {
        if (auto other = modcommon::OtherForumRun(place.path, place.roots, HoldsForumScript,
                                                  m_folder.fs())) {
            outcome.failure->reason = OtherForumWaits(*other);
        }
    }
    if (outcome.failure) {
        // Name the file as the user knows it: the forum folder and the mod's own spelling, not
        // the normalised path the journal keeps.
        for (size_t i = 0; i < buffers.size(); ++i) {
            if (outcome.failure->path == writes[i].path) {
                outcome.failure->path = forumFolder + buffers[i].FileName;
            }
        }
        if (record && outcome.failure->path == writes.back().path) {
            outcome.failure->path = m_folder.LogPath();
        }
        return outcome;
    }
    outcome.recorded = record;
    return outcome;
}

RunCommitFn Installer::Committer() {
    return [this](DataFileList& buffers, const RunInputs& inputs) {
        return CommitRun(buffers, inputs);
    };
}

std::optional<modcommon::FileFailure> Installer::Mark(const std::string& key) {
    return m_folder.ChangeLog([&](InstallLog& log) { log.Record(key, true); });
}

std::optional<modcommon::FileFailure> Installer::Unmark(const std::string& key) {
    return m_folder.ChangeLog([&](InstallLog& log) { log.Record(key, false); });
}

std::optional<modcommon::FileFailure> Installer::ClearLog() {
    return m_folder.ChangeLog([](InstallLog& log) { log.Clear(); });
}

std::string RunWriteFailureText(const modcommon::FileFailure& failure,
                                const ProgramFolder& folder) {
    const std::string what = failure.path == folder.JournalPath()
                                 ? "Could not write the run's journal"
                             : failure.path == folder.LogPath() ? "Could not write install.log"
                                                                : "Could not write the forum file";
    return modcommon::FailureText(what, failure) + "\n\n" +
           (failure.state.empty() ? "No file was changed and the mod was not recorded.\n"
                                  : failure.state + "The mod was not recorded.\n");
}

std::vector<FileChange> DataFileChanges(const DataFileList& buffers, ForumFiles& files) {
    std::vector<FileChange> changes;
    std::vector<modcommon::PendingWrite> writes =
        DataFileWrites(buffers, files.forumFolder(), files.linebreakCheck());
    for (size_t i = 0; i < buffers.size(); ++i) {
        if (modcommon::ContentIdOf(writes[i].bytes) == buffers[i].ReadAs) {
            continue;
        }
        changes.push_back({buffers[i].FileName, std::move(writes[i].path),
                           files.OriginalBytes(buffers[i].FileName), std::move(writes[i].bytes)});
    }
    return changes;
}

}  // namespace kestrune
