// The installer service: runs, their commit with the record, marks, clearing, and recovery.
#include "kestrune_core/Installer.h"

#include <filesystem>

#include "kestrune_core/KestruneSettings.h"
#include "kestrune_core/ProgramFolderLock.h"
#include "mod_common/Journal.h"
#include "mod_common/ReadFile.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune {
namespace {

using modcommon::RecoveryResult;

std::string RunTitle(bool install, const std::string& key) {
    return (install ? "installation of " : "uninstallation of ") + key;
}

// The main scripts that make a folder a forum's.
constexpr std::string_view kForumScripts[] = {"YaBB.pl", "YaBB.cgi", "index.php"};

std::string ForumScriptIn(const std::string& folder) {
    for (std::string_view script : kForumScripts) {
        if (modcommon::IsExistingFile(folder + std::string(script))) {
            return std::string(script);
        }
    }
    return {};
}

bool HoldsForumScript(const std::string& folder) {
    return !ForumScriptIn(folder).empty();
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
                           ShellQuoted(folder + ForumScriptIn(folder)) + " status");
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

Installer::Installer(std::string programFolder, InstallLog& log, modcommon::FileSystem& fs)
    : m_programFolder(std::move(programFolder)), m_log(log), m_fs(fs) {}

std::string Installer::JournalPath() const {
    return m_programFolder + std::string(kJournalFileName);
}

RecoveryNote Installer::Recover(const std::string& forumFolder) {
    ProgramFolderLock lock(m_programFolder);
    RecoveryNote note;
    note.result = modcommon::RecoverJournal(JournalPath(), RunRoots(m_programFolder, forumFolder),
                                            m_fs, HoldsForumScript);
    // What a killed single-file save of our own files leaves beside them.
    for (std::string_view name : {kInstallLogFileName, kSettingsFileName}) {
        modcommon::RemoveTemporaries(m_programFolder + std::string(name), m_fs,
                                     /*onlyOfEndedWriters=*/true);
    }
    note.text = RecoveryText(note.result);
    return note;
}

RunReport Installer::Install(const TMod& mod, RunInputs inputs, const RunOptions& options) {
    return Run(mod, std::move(inputs), true, options);
}

RunReport Installer::Uninstall(const TMod& mod, RunInputs inputs, const RunOptions& options) {
    return Run(mod, std::move(inputs), false, options);
}

RunReport Installer::Run(const TMod& mod, RunInputs inputs, bool install,
                         const RunOptions& options) {
    inputs.checked = install;
    inputs.manualMode = false;
    inputs.fast = true;
    RunReport report;
    bool commitTried = false;
    InstallRun run(m_fs);
    run.SetObserver(options.observer);
    run.SetCommitter([&](const DataFileList& buffers, const RunInputs& in) {
        commitTried = true;
        if (options.reportChanges) {
            report.changes = DataFileChanges(buffers, in.forumFolder, in.linebreakCheck);
        }
        if (!options.dryRun) {
            return CommitRun(buffers, in);
        }
        // A dry run still refuses what the real one would: a file replaced or made read-only.
        for (const TDataFile& file : buffers) {
            const std::string path = in.forumFolder + file.FileName;
            if (file.Identity) {
                if (auto why = modcommon::ReplaceRefusal(path, *file.Identity, m_fs)) {
                    return CommitOutcome{modcommon::FileFailure{path, *why, {}}, false};
                }
            }
        }
        return CommitOutcome{};
    });
    run.Start(mod, inputs);
    run.RequestClose();
    FinishResult finish = run.Finish();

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
    report.complete = commitTried;
    report.writeFailure = std::move(finish.writeFailure);
    report.wrote = finish.wrote && !options.dryRun;
    report.recorded = finish.recorded;
    return report;
}

CommitOutcome Installer::CommitRun(const DataFileList& buffers, const RunInputs& inputs) {
    const bool install = inputs.checked != inputs.manualMode;
    std::vector<modcommon::PendingWrite> writes =
        DataFileWrites(buffers, inputs.forumFolder, inputs.linebreakCheck);
    // The record goes with the forum files, so that the two can never disagree. A log that
    // could not be read is never replaced unseen; the files are then written alone.
    InstallLog changed = m_log;
    const bool record = !inputs.logKey.empty() && !m_log.unreadable() && !m_log.closeRequested();
    if (record) {
        changed.Record(inputs.logKey, install);
        writes.push_back({m_log.path(), changed.Text(), std::nullopt});
    }
    if (writes.empty()) {
        return {};
    }
    modcommon::JournalPlace place{JournalPath(), RunTitle(install, inputs.logKey),
                                  RunRoots(m_programFolder, inputs.forumFolder)};
    for (modcommon::PendingWrite& write : writes) {
        write.path = PlainPath(write.path);
    }
    ProgramFolderLock lock(m_programFolder);
    CommitOutcome outcome;
    outcome.failure = modcommon::CommitFiles(writes, place, m_fs);
    if (outcome.failure && outcome.failure->path == place.path) {
        if (auto other =
                modcommon::OtherForumRun(place.path, place.roots, HoldsForumScript, m_fs)) {
            outcome.failure->reason = OtherForumWaits(*other);
        }
    }
    if (outcome.failure) {
        // Name the file as the user knows it: the forum folder and the mod's own spelling, not
        // the normalised path the journal keeps.
        for (size_t i = 0; i < buffers.size(); ++i) {
            if (outcome.failure->path == writes[i].path) {
                outcome.failure->path = inputs.forumFolder + buffers[i].FileName;
            }
        }
        return outcome;
    }
    if (record) {
        m_log = std::move(changed);
        outcome.recorded = true;
    }
    return outcome;
}

RunCommitFn Installer::Committer() {
    return [this](const DataFileList& buffers, const RunInputs& inputs) {
        return CommitRun(buffers, inputs);
    };
}

// The change stays in memory even when the file can't take it, so the list shows what the user
// did; the failure says the file is behind.
std::optional<modcommon::FileFailure> Installer::SaveLog() {
    ProgramFolderLock lock(m_programFolder);
    return m_log.Save(m_fs);
}

std::optional<modcommon::FileFailure> Installer::Mark(const std::string& key) {
    m_log.Record(key, true);
    return SaveLog();
}

std::optional<modcommon::FileFailure> Installer::Unmark(const std::string& key) {
    m_log.Record(key, false);
    return SaveLog();
}

std::optional<modcommon::FileFailure> Installer::ClearLog() {
    m_log.Clear();
    return SaveLog();
}

std::string ForumWriteFailureText(const modcommon::FileFailure& failure) {
    return modcommon::FailureText("Could not write the forum file", failure) + "\n\n" +
           (failure.state.empty() ? "No file was changed and the mod was not recorded.\n"
                                  : failure.state + "The mod was not recorded.\n");
}

std::vector<FileChange> DataFileChanges(const DataFileList& buffers, const std::string& forumFolder,
                                        bool linebreakCheck) {
    std::vector<FileChange> changes;
    std::vector<modcommon::PendingWrite> writes =
        DataFileWrites(buffers, forumFolder, linebreakCheck);
    for (size_t i = 0; i < buffers.size(); ++i) {
        if (modcommon::ContentIdOf(writes[i].bytes) == buffers[i].ReadAs) {
            continue;
        }
        std::string before;
        modcommon::ReadRegularFile(writes[i].path, before);
        changes.push_back({buffers[i].FileName, std::move(writes[i].path), std::move(before),
                           std::move(writes[i].bytes)});
    }
    return changes;
}

}  // namespace kestrune
