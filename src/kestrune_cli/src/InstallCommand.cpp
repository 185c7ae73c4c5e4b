// install / uninstall: a fast run through the installer service, the log printed as it grows,
// the files and the record committed together only when every step succeeded.
#include "kestrune_cli/Commands.h"
#include "kestrune_cli/FailureHint.h"
#include "kestrune_cli/RepeatGuard.h"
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

}  // namespace

int InstallCommand(CliSession& cli, bool install, std::ostream& out) {
    std::optional<int> exitCode;
    std::optional<ModRef> ref = cli.FindListedMod(exitCode);
    if (!ref) {
        return *exitCode;
    }
    const CliOptions& options = cli.options();
    InstallerSession& session = cli.session();
    std::ostream& err = cli.err();
    const ModItem& item = session.mods()[static_cast<size_t>(ref->item)];
    const std::string key = ModLogKey(session.selectedFolderName(), item.name);
    // The window offers only the opposite of the tick; doing the same again would put a mod's
    // additions in twice, or look for text that is no longer there.
    if (item.ticked == install) {
        err << "kestrune-cli: " << key << " is " << (install ? "already" : "not")
            << " recorded as installed. If install.log is wrong, correct it with "
            << (install ? "unmark" : "mark") << " first.\n";
        return kExitBadInput;
    }
    if (auto noScript = cli.MissingScript()) {
        return *noScript;
    }
    session.ShowModInfo();
    if (session.lastParse().faulted()) {
        return kExitBadInput;  // a mod read only in part must not touch the forum; box printed
    }
    if (auto refused = GuardAgainstRepeat(cli, ref->item, session.currentMod(), install)) {
        return *refused;
    }
    RunInputs inputs = session.MakeRunInputs();
    if (options.noLinebreakCheck) {
        inputs.linebreakCheck = false;
    }

    // With --diff the standard output carries the diff alone, ready for patch.
    LogPrinter log(options.diff ? err : out);
    const RunOptions runOptions{options.dryRun, options.diff, &log};
    Installer& installer = session.installer();
    const TMod& mod = session.currentMod();
    RunReport report = install ? installer.Install(mod, inputs, runOptions)
                               : installer.Uninstall(mod, inputs, runOptions);
    log.EndLine();

    if (report.writeFailure) {
        err << ForumWriteFailureText(*report.writeFailure);
        return kExitWriteFailed;
    }
    if (!report.complete) {
        err << ExplainFailures(mod, install, report.steps);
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
            << (install ? "mark" : "unmark") << " \"" << item.name << "\"\n";
        return kExitLogNotSaved;
    }
    return kExitOk;
}

}  // namespace kestrune::cli
