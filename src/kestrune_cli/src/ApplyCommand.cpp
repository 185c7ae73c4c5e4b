// apply and upgrade: several installs and uninstalls as one transaction, committed only when
// every step of every entry succeeded.
#include <vector>

#include "kestrune_cli/Commands.h"
#include "kestrune_cli/FailureHint.h"
#include "kestrune_cli/RunOutput.h"
#include "kestrune_cli/UnifiedDiff.h"
#include "kestrune_core/ModVersions.h"

namespace kestrune::cli {
namespace {

// One +MOD or -MOD of a transaction: the mod parsed from its listed file, and whether it is
// installed (true) or uninstalled.
struct Entry {
    ParsedMod parsed;
    bool install = true;
};

// Gives the entry as the user wrote it, sign and listed name. parsed.ref.item is a valid index
// here, since ParseListedMod returns only mods it found in the list.
std::string EntryName(const Entry& entry, const CliSession& cli) {
    return std::string(entry.install ? "+" : "-") +
           ToTerminal(cli.mods()[static_cast<size_t>(entry.parsed.ref.item)].name);
}

int RunTransaction(CliSession& cli, const std::vector<Entry>& entries, std::ostream& out) {
    if (auto noScript = cli.MissingScript()) {
        return *noScript;
    }
    const CliOptions& options = cli.options();
    std::ostream& err = cli.err();
    // Each request's inputs are made from the session as it stands now, before any entry has run.
    std::vector<RunRequest> requests;
    for (const Entry& entry : entries) {
        requests.push_back(
            {entry.parsed.mod, entry.parsed.parse,
             cli.MakeRunInputs(entry.parsed,
                               entry.install ? RunDirection::Install : RunDirection::Uninstall)});
    }
    // With --diff the standard output carries the diff alone, ready for patch.
    std::ostream& logStream = options.diff ? err : out;
    LogPrinter log(logStream);
    RunOptions runOptions;
    runOptions.dryRun = options.dryRun;
    runOptions.reportChanges = options.diff;
    runOptions.observer = &log;
    // Without --force the installer refuses an entry whose result the forum files already show,
    // and the refusal comes back as failed.refusal.
    runOptions.allowRepeat = options.force;
    const TransactionReport report = cli.installer().Apply(requests, runOptions);
    // Ends the printed log with a line break, so the messages below start on a line of their own.
    log.EndLine();

    if (report.failed) {
        const size_t index = *report.failed;
        const Entry& entry = entries[index];
        // report.entries lines up with requests, and so with entries. For example, failed = 1 is
        // the second entry and is printed as "entry 2".
        const RunReport& failed = report.entries[index];
        err << "kestrune-cli: entry " << index + 1 << " (" << EntryName(entry, cli) << ") "
            << (failed.refusal ? "was refused" : "failed")
            << "; nothing of the transaction was written or recorded.\n";
        if (failed.refusal) {
            return ReportRefusal(cli, *failed.refusal,
                                 cli.mods()[static_cast<size_t>(entry.parsed.ref.item)],
                                 entry.install);
        }
        err << ExplainFailures(entry.parsed.mod, entry.install, failed.steps);
        return kExitStepFailed;
    }
    if (report.writeFailure) {
        return ReportWriteFailure(cli, *report.writeFailure, logStream);
    }
    // Reached only when no entry failed and the commit did not fail. The diffs of all changed
    // files follow one another on standard output.
    if (options.diff) {
        for (const FileChange& change : report.changes) {
            out << UnifiedDiff(change.name, change.before, change.after);
        }
    }
    // A dry run records nothing, so a missing record counts only in a real run. There the forum
    // files are already written, which kExitLogNotSaved reports.
    if (!options.dryRun && !report.recorded) {
        err << "kestrune-cli: the forum files were changed, but install.log could not record "
               "the transaction. Record each entry by hand with mark or unmark.\n";
        return kExitLogNotSaved;
    }
    // Each entry's log ends in "finished" before anything is written; say what the whole came to.
    logStream << "\n> " << (options.dryRun ? "dry run: " : "") << "all " << entries.size()
              << " entries succeeded; "
              << (options.dryRun ? "nothing was written.\n"
                                 : "the files and install.log were written in one commit.\n");
    return kExitOk;
}

}  // namespace

int ApplyCommand(CliSession& cli, std::ostream& out) {
    std::vector<Entry> entries;
    // Each word begins with + or - and has at least two characters, as TakePlanItems keeps it. The
    // sign is stripped for the lookup and decides the direction. The first name not in the list
    // ends the command before anything runs.
    for (const std::string& word : cli.options().plan) {
        std::optional<int> exitCode;
        std::optional<ParsedMod> parsed = cli.ParseListedMod(word.substr(1), exitCode);
        if (!parsed) {
            return *exitCode;
        }
        entries.push_back({std::move(*parsed), word.front() == '+'});
    }
    return RunTransaction(cli, entries, out);
}

int UpgradeCommand(CliSession& cli, std::ostream& out) {
    std::optional<int> exitCode;
    std::optional<ParsedMod> old = cli.ParseListedMod(cli.options().mod, exitCode);
    if (!old) {
        return *exitCode;
    }
    std::optional<ParsedMod> next = cli.ParseListedMod(cli.options().newMod, exitCode);
    if (!next) {
        return *exitCode;
    }
    // Two files are versions of one mod when their <id>s agree and their <version>s differ.
    if (!old->parse.faulted() && !next->parse.faulted() &&
        !AreVersionsOfOneMod(old->mod.Id, old->mod.Version, next->mod.Id, next->mod.Version)) {
        cli.err() << "kestrune-cli: " << ToTerminal(next->ref.path) << " is no other version of "
                  << ToTerminal(old->ref.path) << " (<id> \"" << ToTerminal(next->mod.Id)
                  << "\", version \"" << ToTerminal(next->mod.Version) << "\" against <id> \""
                  << ToTerminal(old->mod.Id) << "\", version \"" << ToTerminal(old->mod.Version)
                  << "\"); nothing was done. To replace one mod by another, use apply.\n";
        return kExitBadInput;
    }
    // The old version is uninstalled first and the new one installed after it, both in the same
    // transaction.
    return RunTransaction(cli, {{std::move(*old), false}, {std::move(*next), true}}, out);
}

}  // namespace kestrune::cli
