// From the arguments to the command's exit code.
#include "kestrune_cli/Commands.h"

namespace kestrune::cli {

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // When parsing yields no options, the command stops with the exit code the parser chose.
    ParsedCommandLine parsed = ParseCommandLine(argc, argv, out, err);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    CliSession cli(*parsed.options, err);
    // A value from Open ends the command with that code before any command runs.
    if (auto exitCode = cli.Open()) {
        return *exitCode;
    }
    switch (cli.options().command) {
        case Command::List:
            return ListCommand(cli, out);
        case Command::Info:
            return InfoCommand(cli, out);
        case Command::Install:
            // Paired commands share one function, and the bool picks the direction: true installs
            // or marks, false uninstalls or unmarks.
            return InstallCommand(cli, true, out);
        case Command::Uninstall:
            return InstallCommand(cli, false, out);
        case Command::Show:
            return ShowCommand(cli, out);
        case Command::Mark:
            return MarkCommand(cli, true, out);
        case Command::Unmark:
            return MarkCommand(cli, false, out);
        case Command::ClearLog:
            return ClearLogCommand(cli, out);
        case Command::Status:
            return StatusCommand(cli, out);
        case Command::Plan:
            return PlanCommand(cli, out);
        case Command::Add:
            return AddCommand(cli, out);
        case Command::Apply:
            return ApplyCommand(cli, out);
        case Command::Upgrade:
            return UpgradeCommand(cli, out);
    }
    // Reached only when the command matches none of the cases above.
    return kExitBadInput;
}

}  // namespace kestrune::cli
