// Refusing a run whose result the files already show.
#include "RepeatGuard.h"

#include "kestrune/FolderStates.h"

namespace kestrune::cli {

std::optional<int> GuardAgainstRepeat(CliSession& cli, int item, bool install) {
    // --force skips every check here. A std::nullopt result lets the run go on.
    if (cli.options().force) {
        return std::nullopt;
    }
    InstallerSession& session = cli.session();
    // The files are read with line-break conversion only when the session has it on and the option
    // does not turn it off.
    ForumFiles files(session.ForumFolder(),
                     session.LinebreakCheck() && !cli.options().noLinebreakCheck);
    // Only the one item is judged, so front() is that mod.
    const std::vector<ListedModState> judged = JudgeListedMods(session, files, item);
    // A faulty mod or a missing script is refused by the run itself, with its own message.
    if (judged.empty() || judged.front().parseFaulted ||
        !RunWouldRepeat(judged.front().status.state, install)) {
        return std::nullopt;
    }
    const std::string& name = judged.front().name;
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
    // The run is refused with the bad-input exit code after the explanation above has been
    // printed.
    return kExitBadInput;
}

}  // namespace kestrune::cli
