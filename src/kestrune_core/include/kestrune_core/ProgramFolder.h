// The program folder that the window and kestrune-cli stand on: kestrune.ini, install.log,
// the journal, the mod folders and the mod editor. Several windows and commands may share one
// folder at once, so nothing here keeps a copy of a file: every read takes the file as it is
// on disk now, and every change of install.log is made to the log on disk, under the folder's
// lock.
//
//   kestrune::ProgramFolder folder("/home/ann/kestrune/");
//   kestrune::LoadedLog now = folder.ReadLog();
//   folder.ChangeLog([](kestrune::InstallLog& log) { log.Record("YaBB 2.1\\Polls.mod", true); });
//   for (const kestrune::ListedMod& mod : folder.ListMods("YaBB 2.1", now.log)) ...
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kestrune_core/IniFile.h"
#include "kestrune_core/InstallLog.h"
#include "kestrune_core/InstallRun.h"
#include "kestrune_core/KestruneSettings.h"
#include "mod_common/FileFailure.h"
#include "mod_common/FileSystem.h"

namespace kestrune {

// A mod file of a mod folder and what install.log records of it.
struct ListedMod {
    std::string name;  // the file's name, as the list shows it
    std::string key;   // its install.log key
    bool recorded = false;
};

// install.log as read from disk: an existing file that could not be read gives no entries and
// its failure.
struct LoadedLog {
    InstallLog log;
    std::optional<modcommon::FileFailure> failure;
};

// The mod folder a forum's main script calls for.
struct FolderChoice {
    int index = -1;        // into ModFolders(); -1 when there are none
    std::string detected;  // the forum version the script's signature names; empty when none
    // The script names a version for which there is no mod folder, and the settings ask to be
    // told (ScriptAutoDetection is "on"): the first folder was chosen instead.
    bool detectedFolderMissing = false;
};

class ProgramFolder {
  public:
    // `folder` ends in "/". Every write goes through `fs`.
    explicit ProgramFolder(std::string folder,
                           modcommon::FileSystem& fs = modcommon::DefaultFileSystem());

    const std::string& path() const { return m_folder; }
    modcommon::FileSystem& fs() const { return m_fs; }
    std::string LogPath() const;
    std::string JournalPath() const;
    std::string ModsPath() const;    // ends in "/"
    std::string EditorPath() const;  // the mod editor's program

    // kestrune.ini as at start-up (see OpenSettings).
    OpenedSettings OpenSettings() const;

    // Applies `change` to kestrune.ini as it is on disk now, holding the folder's lock, and
    // writes it only when the change made a difference. A missing file starts from the default
    // text; one that can't be read is left as it is.
    std::optional<modcommon::FileFailure> ChangeSettings(
        const std::function<void(IniFile&)>& change) const;

    LoadedLog ReadLog() const;

    // Applies `change` to install.log as it is on disk now, holding the folder's lock, and
    // writes the result. A log that exists but can't be read is left as it is: its records are
    // not ours to replace unseen.
    std::optional<modcommon::FileFailure> ChangeLog(
        const std::function<void(InstallLog&)>& change) const;

    // The mod folders, sorted as the list shows them.
    std::vector<std::string> ModFolders() const;
    // The mod files of `modFolder`, each with what `log` records of it.
    std::vector<ListedMod> ListMods(const std::string& modFolder, const InstallLog& log) const;
    std::string ModPath(const std::string& modFolder, const std::string& fileName) const;

    // The folder for the forum whose main script is `scriptPath`, as the settings' detection
    // table finds it: the detected version's folder, else the first.
    FolderChoice FolderForScript(const std::string& scriptPath, const IniFile& settings) const;

  private:
    std::string m_folder;
    modcommon::FileSystem& m_fs;
};

// The folder of the forum whose main script is `scriptPath`, up to and including its last "/";
// empty for a path without one.
std::string ForumFolderOf(const std::string& scriptPath);

// What a run's inputs say of the forum and the mod folder, as the install window's log header
// shows them: forum folder, line-break check, script, detected version, folder, installed mods.
// The caller adds the direction, the mode and the mod.
RunInputs ForumRunInputs(const std::string& scriptPath, const IniFile& settings,
                         const std::string& modFolder, const InstallLog& log);

// The entry of `mods` named exactly `name`, else the first one ignoring ASCII case; -1 when none.
int FindModNamed(const std::vector<ListedMod>& mods, const std::string& name);

}  // namespace kestrune
