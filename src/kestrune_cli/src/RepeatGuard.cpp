// Refusing a run whose result the files already show.
#include "kestrune_cli/RepeatGuard.h"

#include "kestrune_core/ForumFiles.h"
#include "kestrune_core/ModState.h"

namespace kestrune::cli {

std::optional<int> GuardAgainstRepeat(CliSession& cli, int item, const TMod& mod, bool install) {
    // With --force nothing is checked and the caller goes on with the run.
    if (cli.options().force) {
        return std::nullopt;
    }
    InstallerSession& session = cli.session();
    ForumFiles files = cli.Forum();
    // Judged on the forum files as they are now; when the run would not repeat a result already
    // there, nullopt lets the caller proceed.
    if (!RunWouldRepeat(mod, files, install)) {
        return std::nullopt;
    }
    // item indexes the session's mod list and must be in range; the name printed and suggested is
    // that entry's name.
    const std::string& name = session.mods()[static_cast<size_t>(item)].name;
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
    // A refusal always gives kExitBadInput, which the caller returns as its own exit code.
    return kExitBadInput;
}

}  // namespace kestrune::cli
