// install / uninstall: a fast run through the installer service, the log printed as it grows,
// the files and the record committed together only when every step succeeded.
#include "kestrune_cli/Commands.h"
#include "kestrune_cli/FailureHint.h"
#include "kestrune_cli/RunOutput.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_cli/UnifiedDiff.h"
#include "kestrune_core/Installer.h"

namespace kestrune::cli {

int InstallCommand(CliSession& cli, bool install, std::ostream& out) {
    std::optional<int> exitCode;
    // A downloaded mod is installed from the mod folder it is copied into; uninstalling or
    // recording needs one there already.
    std::optional<ParsedMod> parsed = cli.FindParsedMod(
        exitCode, install ? ModLookup::ListedOrAdded : ModLookup::Listed, /*keepFaulted=*/true);
    if (!parsed) {
        return *exitCode;
    }
    const CliOptions& options = cli.options();
    std::ostream& err = cli.err();
    const ListedMod item = cli.mods()[static_cast<size_t>(parsed->ref.item)];
    const RunDirection direction = install ? RunDirection::Install : RunDirection::Uninstall;
    const RunRequest request{parsed->mod, parsed->parse, cli.MakeRunInputs(*parsed, direction)};

    // With --diff the standard output carries the diff alone, ready for patch.
    LogPrinter log(options.diff ? err : out);
    RunOptions runOptions;
    runOptions.dryRun = options.dryRun;
    runOptions.reportChanges = options.diff;
    runOptions.observer = &log;
    runOptions.allowRepeat = options.force;
    RunReport report = cli.installer().Run(request, runOptions);
    if (report.refusal) {
        return ReportRefusal(cli, *report.refusal, item, install);
    }
    log.EndLine();

    if (report.writeFailure) {
        return ReportWriteFailure(cli, *report.writeFailure, options.diff ? err : out);
    }
    if (!report.complete) {
        err << ExplainFailures(parsed->mod, install, report.steps);
        return kExitStepFailed;
    }
    if (options.diff) {
        for (const FileChange& change : report.changes) {
            out << UnifiedDiff(change.name, change.before, change.after);
        }
    }
    if (!options.dryRun && !report.recorded) {
        err << "kestrune-cli: the forum files were changed, but install.log could not record "
               "it. Record it by hand with: kestrune-cli "
            << (install ? "mark" : "unmark") << " \"" << ToTerminal(item.name) << "\"\n";
        return kExitLogNotSaved;
    }
    return kExitOk;
}

}  // namespace kestrune::cli
