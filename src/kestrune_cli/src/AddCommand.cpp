// add: a downloaded .mod file copied into the selected mod folder, ready to install.
#include <filesystem>

#include "kestrune_cli/Commands.h"
#include "kestrune_cli/TerminalText.h"
#include "mod_common/ReadFile.h"

namespace kestrune::cli {

int AddCommand(CliSession& cli, std::ostream& out) {
    std::optional<int> exitCode;
    // A bare name is the download in the working folder when there is one.
    const std::string& name = cli.options().mod;
    std::optional<ModRef> ref =
        name.find('/') == std::string::npos && modcommon::IsExistingFile(name)
            ? cli.AddMod(std::filesystem::absolute(name).lexically_normal().string(), exitCode)
            : cli.FindMod(exitCode);
    if (!ref) {
        return *exitCode;
    }
    if (ref->item < 0) {
        ref = cli.AddMod(ref->path, exitCode);
        if (!ref) {
            return *exitCode;
        }
    }
    const ListedMod& mod = cli.mods()[static_cast<size_t>(ref->item)];
    out << ToTerminal(mod.name) << " is in the mod folder \""
        << ToTerminal(cli.selectedFolderName()) << "\"; install it with: kestrune-cli install \""
        << ToTerminal(mod.name) << "\"\n";
    return kExitOk;
}

}  // namespace kestrune::cli
