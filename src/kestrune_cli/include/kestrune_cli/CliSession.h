// What a command works on: the program folder (settings, install.log, mod folders) and the
// installer service, opened as the window opens them, then --script and --folder, and the mod
// that MOD names. Stands on the core's services alone, never on the window's model.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kestrune_cli/CliOptions.h"
#include "kestrune_cli/TerminalBoxes.h"
#include "kestrune_core/ForumFiles.h"
#include "kestrune_core/IniFile.h"
#include "kestrune_core/InstallLog.h"
#include "kestrune_core/Installer.h"
#include "kestrune_core/ProgramFolder.h"
#include "mod_engine/ModParser.h"

namespace kestrune::cli {

// The mod a command works on.
struct ModRef {
    int item = -1;     // its index in mods(); -1 when it lies in no mod folder
    std::string path;  // the mod file's full path
};

// Which mods a command takes: any .mod file, only one of a mod folder (a command that records
// it), or a file outside the folders copied into the selected one first (install).
enum class ModLookup { Any, Listed, ListedOrAdded };

// A mod found and parsed.
struct ParsedMod {
    ModRef ref;
    TMod mod;
    ParseReport parse;
};

class CliSession {
  public:
    CliSession(CliOptions options, std::ostream& err);

    // Opens the program folder. Returns an exit code when it can't be used; the reason is
    // printed.
    std::optional<int> Open();

    const CliOptions& options() const { return m_options; }
    std::ostream& err() { return m_err; }
    const ProgramFolder& folder() const { return m_installer->folder(); }
    Installer& installer() { return *m_installer; }

    const std::string& scriptPath() const { return m_scriptPath; }
    // The main script's folder, ending in "/".
    std::string ForumFolder() const;
    // The forum version the script's signature names; empty when none.
    std::string DetectedScript() const;
    // The settings' LinebreakCheck, unless --no-linebreak-check.
    bool LinebreakCheck() const;

    const std::vector<std::string>& folders() const { return m_folders; }
    int selectedFolder() const { return m_selectedFolder; }
    std::string selectedFolderName() const;
    // The selected folder's mods with what install.log records of them, as last read.
    const std::vector<ListedMod>& mods() const { return m_mods; }
    const InstallLog& log() const { return m_log; }
    // Reads install.log and the selected folder again (after a change of either).
    void Refresh();
    // "N Mods, M Installed".
    std::string CounterText() const;

    // Finds the mod that MOD names. A plain name is looked up in the selected folder; a path
    // to a file in one of the mod folders selects that folder. A missing mod prints error 8
    // and gives kExitBadInput.
    std::optional<ModRef> FindMod(std::optional<int>& exitCode);

    // The same for commands that record the mod in install.log: the mod must be in a mod
    // folder, because the log's key names the folder and the window must find the mod there.
    std::optional<ModRef> FindListedMod(std::optional<int>& exitCode);

    // The same, but a .mod file outside the mod folders is first copied into the selected one
    // (see AddMod), as a download is installed.
    std::optional<ModRef> FindOrAddMod(std::optional<int>& exitCode);

    // Copies the .mod file at `path` into the selected mod folder and lists it; says so on one
    // line of standard error. A different file of that name there is replaced only with --force.
    std::optional<ModRef> AddMod(const std::string& path, std::optional<int>& exitCode);

    // Finds the mod as `lookup` says, then parses it; the parser prints its faults. A faulted
    // parse gives kExitBadInput unless `keepFaulted`, for a caller that lets the installer
    // refuse it.
    std::optional<ParsedMod> FindParsedMod(std::optional<int>& exitCode,
                                           ModLookup lookup = ModLookup::Any,
                                           bool keepFaulted = false);

    // The mod of the selected folder that `name` names (exactly, else ignoring case), parsed;
    // the parser prints its faults and they are kept in `parse`. A missing mod prints error 8
    // and gives kExitBadInput.
    std::optional<ParsedMod> ParseListedMod(const std::string& name, std::optional<int>& exitCode);

    // kExitBadInput, with error 4 printed, when the forum's main script is missing: every
    // command that reads or records the forum needs it.
    std::optional<int> MissingScript();

    // The forum's files as the settings and --no-linebreak-check say to read them.
    ForumFiles Forum() const;

    // A run's inputs for `parsed` in `direction`, as the install window gathers them.
    RunInputs MakeRunInputs(const ParsedMod& parsed, RunDirection direction) const;

  private:
    std::optional<ModRef> NotFound(const std::string& path, std::optional<int>& exitCode);
    void ReportFileFailure(std::string_view what, const modcommon::FileFailure& failure);
    void SelectFolder(int index);

    CliOptions m_options;
    std::ostream& m_err;
    TerminalBoxes m_boxes;
    std::optional<Installer> m_installer;
    IniFile m_settings;
    InstallLog m_log;
    std::string m_scriptPath;
    std::vector<std::string> m_folders;
    int m_selectedFolder = -1;
    std::vector<ListedMod> m_mods;
};

// Where the files lie: the portable program folder --home names (absolute, ending in "/"), or
// without it the layout of the running executable (see ChooseFolderLayout).
FolderLayout FolderLayoutFor(const std::string& home);

}  // namespace kestrune::cli
