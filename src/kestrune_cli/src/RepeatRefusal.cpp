// The words for a run refused because the files already show its result.
#include "kestrune_cli/RepeatRefusal.h"

#include "kestrune_cli/TerminalText.h"

namespace kestrune::cli {

int RepeatRefusal(CliSession& cli, const std::string& shownName, bool install) {
    // Control bytes are dropped from the name once, so both the message and the suggested mark or
    // unmark command are printed without them.
    const std::string name = ToTerminal(shownName);
    std::ostream& err = cli.err();
    if (install) {
        err << "kestrune-cli: the forum files show " << name
            << " as installed already, though install.log does not record it. Installing it "
               "again would put its lines in twice; nothing was changed.\n"
            << "To bring install.log in line: kestrune-cli mark \"" << name << "\"\n";
    } else {
        err << "kestrune-cli: the forum files show " << name
            << " as not installed, though install.log records it. There is nothing of it to "
               "take out; nothing was changed.\n"
            << "To bring install.log in line: kestrune-cli unmark \"" << name << "\"\n";
    }
    err << "To " << (install ? "install" : "uninstall") << " it all the same, add --force.\n";
    // Always kExitBadInput, so a caller can return this value directly as the command's exit code.
    return kExitBadInput;
}

}  // namespace kestrune::cli
