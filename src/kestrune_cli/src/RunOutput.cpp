// What install, uninstall and apply print of a run beside its log.
#include "kestrune_cli/RunOutput.h"

#include "kestrune_cli/RepeatRefusal.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune::cli {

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

int ReportWriteFailure(CliSession& cli, const modcommon::FileFailure& failure,
                       std::ostream& logStream) {
    const bool stuck = !failure.state.empty();
    logStream << (stuck ? "> the files could not be written, and some could not be put back: "
                          "see below.\n"
                        : "> the files could not be written: nothing was changed.\n");
    // The text names forum files as the mod spells them: no bytes of it may steer the terminal.
    cli.err() << ToTerminal(RunWriteFailureText(failure, cli.folder()));
    return stuck ? kExitWriteStuck : kExitWriteFailed;
}

}  // namespace kestrune::cli
