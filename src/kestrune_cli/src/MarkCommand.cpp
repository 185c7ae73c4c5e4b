// mark / unmark / clear-log: changes to install.log alone, as the window's Ctrl-click and its
// "&Clear Install Log" button make them.
#include "kestrune_cli/Commands.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_core/ModFolders.h"
#include "mod_common/ReadFile.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune::cli {
namespace {

void WriteLogFailure(const modcommon::FileFailure& failure, std::ostream& err) {
    err << modcommon::FailureText("Could not save the installed-mods log", failure) << "\n";
}

}  // namespace

int MarkCommand(CliSession& cli, bool installed, std::ostream& out) {
    std::optional<int> exitCode;
    std::optional<ModRef> ref = cli.FindListedMod(exitCode);
    if (!ref) {
        return *exitCode;
    }
    const std::string key = cli.mods()[static_cast<size_t>(ref->item)].key;
    // As in the window: a mark needs the forum, though it changes none of its files.
    if (auto noScript = cli.MissingScript()) {
        return *noScript;
    }
    Installer& installer = cli.installer();
    if (auto failure = installed ? installer.Mark(key) : installer.Unmark(key)) {
        WriteLogFailure(*failure, cli.err());
        return kExitWriteFailed;  // install.log keeps its old content
    }
    cli.Refresh();
    out << ToTerminal(key) << (installed ? " marked as installed" : " marked as not installed")
        << "\n"
        << cli.CounterText() << "\n";
    return kExitOk;
}

int ClearLogCommand(CliSession& cli, std::ostream& out) {
    if (auto failure = cli.installer().ClearLog()) {
        WriteLogFailure(*failure, cli.err());
        return kExitWriteFailed;
    }
    cli.Refresh();
    out << "install.log cleared\n" << cli.CounterText() << "\n";
    return kExitOk;
}

}  // namespace kestrune::cli
