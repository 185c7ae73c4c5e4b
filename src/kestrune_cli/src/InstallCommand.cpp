// install / uninstall: a fast run through the installer service, the log printed as it grows,
// the files and the record committed together only when every step succeeded.
#include "kestrune_cli/Commands.h"
#include "kestrune_cli/FailureHint.h"
#include "kestrune_cli/RepeatRefusal.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_cli/UnifiedDiff.h"
#include "kestrune_core/Installer.h"
#include "kestrune_core/ModFolders.h"
#include "mod_common/ReadFile.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune::cli {
namespace {

class LogPrinter final : public RunObserver {
  public:
    explicit LogPrinter(std::ostream& out) : m_writer(out) {}
    void LogReplaced(const std::string& log) override { m_writer.Write(log); }
    void LogAppended(std::string_view added) override { m_writer.Write(added); }
    void EndLine() { m_writer.EndLine(); }

  private:
    TerminalWriter m_writer;
};

// The installer's refusal in the command line's words; the exit code.
int ReportRefusal(CliSession& cli, RunRefusal refusal, const ListedMod& item, bool install) {
    std::ostream& err = cli.err();
    switch (refusal) {
        case RunRefusal::ParseFaulted:
            return kExitBadInput;  // a mod read only in part must not touch the forum; box printed
        case RunRefusal::NotAMod:
            err << "kestrune-cli: "
                << ToTerminal(cli.folder().ModPath(cli.selectedFolderName(), item.name)) << " "
                << kNotAModText << ". Nothing was done.\n";
            return kExitBadInput;
        case RunRefusal::MainScriptMissing:
            err << ToTerminal(ErrorBoxText(4)) << "\n";
            return kExitBadInput;
        case RunRefusal::AlreadyRecorded:
            // Doing the same again would put a mod's additions in twice, or look for text that
            // is no longer there.
            err << "kestrune-cli: " << ToTerminal(item.key) << " is "
                << (install ? "already" : "not")
                << " recorded as installed. If install.log is wrong, correct it with "
                << (install ? "unmark" : "mark") << " first.\n";
            return kExitBadInput;
        case RunRefusal::FilesShowResult:
            return RepeatRefusal(cli, item.name, install);
    }
    return kExitBadInput;
}

}  // namespace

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
    // One load of the forum's files serves the check, the run and the diff.
    ForumFiles files = cli.Forum();
    RunOptions runOptions;
    runOptions.dryRun = options.dryRun;
    runOptions.reportChanges = options.diff;
    runOptions.observer = &log;
    runOptions.allowRepeat = options.force;
    runOptions.files = &files;
    RunReport report = cli.installer().Run(request, runOptions);
    if (report.refusal) {
        return ReportRefusal(cli, *report.refusal, item, install);
    }
    log.EndLine();

    if (report.writeFailure) {
        // The run's log ends in success before the commit; its last line must say what came of
        // it.
        const bool stuck = !report.writeFailure->state.empty();
        (options.diff ? err : out)
            << (stuck ? "> the files could not be written, and some could not be put back: see "
                        "below.\n"
                      : "> the files could not be written: nothing was changed.\n");
        err << RunWriteFailureText(*report.writeFailure, cli.folder());
        return stuck ? kExitWriteStuck : kExitWriteFailed;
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
