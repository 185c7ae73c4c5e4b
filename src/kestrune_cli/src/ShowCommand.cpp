// show: the manual display. Each step as the install window's labels and panes show it, in
// the direction the window would show (an installed mod as its uninstallation). Nothing is
// loaded or written.
#include "kestrune_cli/Commands.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_core/InstallRun.h"

namespace kestrune::cli {
namespace {

void WritePane(std::ostream& out, const std::string& label, const std::string& memo) {
    out << "[" << label << "]\n";
    if (!memo.empty()) {
        out << ToTerminal(memo) << "\n";
    }
}

void WriteStep(const RunView& view, std::ostream& out) {
    out << "\n" << view.stepCounter << "\n";
    WritePane(out, view.action.label1, view.action.memo1);
    // Taking an addition out again has nothing to put in: the window leaves that pane empty.
    if (!view.action.label2.empty() || !view.action.memo2.empty()) {
        WritePane(out, view.action.label2, view.action.memo2);
    }
}

}  // namespace

int ShowCommand(CliSession& cli, std::ostream& out) {
    std::optional<int> exitCode;
    std::optional<ParsedMod> parsed = cli.FindParsedMod(exitCode);
    if (!parsed) {
        return *exitCode;
    }
    // What the user would do by hand: take an installed mod out, put any other in (a mod
    // outside the list is never recorded).
    const bool recorded =
        parsed->ref.item >= 0 && cli.mods()[static_cast<size_t>(parsed->ref.item)].recorded;
    RunInputs inputs =
        cli.MakeRunInputs(*parsed, recorded ? RunDirection::Uninstall : RunDirection::Install);
    inputs.manualMode = true;

    InstallRun run;
    run.Start(parsed->mod, inputs);
    out << run.View().title << "\n" << ToTerminal(run.View().log) << "\n";
    if (run.StepCount() == 0) {
        WriteStep(run.View(), out);
    }
    for (int step = 1; step <= run.StepCount(); ++step) {
        WriteStep(run.View(), out);
        run.Next();
    }
    run.Finish();
    return kExitOk;
}

}  // namespace kestrune::cli
