// The program folder that the window and kestrune-cli stand on: kestrune.ini, install.log,
// the journal, the mod folders and the mod editor. Several windows and commands may share one
// folder at once, so nothing here keeps a copy of a file: every read takes the file as it is
// on disk now, and every change of install.log is made to the log on disk, under the folder's
// lock.
//
// Portable, everything lies in one folder beside the program (or chosen with --home); installed,
// kestrune.ini lies in the user's config folder and the rest in the user's data folder (see
// FolderLayout).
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
#include "mod_common/UserFolders.h"

namespace kestrune {

// Where Kestrune's files lie. Every folder ends in "/".
struct FolderLayout {
    // Portable: everything in `folder`, the mod editor in its ModEditor folder. Tests and
    // --home give a folder this way.
    FolderLayout(std::string folder);  // NOLINT(google-explicit-constructor): a folder is a layout
    FolderLayout(std::string settingsFolder, std::string dataFolder, std::string editorPath);

    std::string settings;  // kestrune.ini
    std::string data;      // install.log, install.journal, Mods/; the lock is taken on it
    std::string editor;    // the mod editor's program
    bool portable = true;
};

// The layout of the program installed in `programFolder`: portable when it runs from a folder
// the user may write (the build's program folder), else kestrune.ini in
// $XDG_CONFIG_HOME/kestrune/, the rest in $XDG_DATA_HOME/kestrune/ and the editor "oxel" beside
// the program.
FolderLayout ChooseFolderLayout(const std::string& programFolder,
                                const modcommon::Environment& env);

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

// Why a file without any mod tag is refused, wherever it is: "<file> " + this.
inline constexpr std::string_view kNotAModText =
    "is not a mod: it holds none of the mod tags (<id>, <edit file>, <search for>, ...)";

// What became of adding a .mod file to a mod folder.
struct AddedMod {
    enum class Outcome {
        Copied,              // the file is in the mod folder now
        AlreadyThere,        // the same bytes were there under that name: nothing to do
        DifferentFileThere,  // another file of that name is there; nothing was changed
        Failed,              // see failure; nothing was changed
    };
    Outcome outcome = Outcome::Failed;
    std::string name;  // the file's name in the mod folder
    std::string path;  // where it lies there
    std::optional<modcommon::FileFailure> failure;
};

class ProgramFolder {
  public:
    // Every write goes through `fs`.
    explicit ProgramFolder(FolderLayout layout,
                           modcommon::FileSystem& fs = modcommon::DefaultFileSystem());

    // The data folder: install.log, the journal and Mods/ lie there, and the lock is its.
    const std::string& path() const { return m_layout.data; }
    modcommon::FileSystem& fs() const { return m_fs; }
    std::string SettingsPath() const;
    std::string LogPath() const;
    std::string JournalPath() const;
    std::string ModsPath() const;    // ends in "/"
    std::string EditorPath() const;  // the mod editor's program

    // Makes the folders of an installed layout that are missing (the first start of a new
    // user); a portable folder must exist already.
    std::optional<modcommon::FileFailure> MakeMissingFolders() const;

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

    // Copies the .mod file at `source` (a download, say) into `modFolder` under its own name,
    // making the folder when missing, so that it can be listed and recorded. A different file of
    // that name is replaced only with `replace`. Names the list could not show or install.log
    // could not record (no ".mod" ending, a line break) are refused, and so is a file without
    // any mod tag.
    AddedMod AddModFile(const std::string& modFolder, const std::string& source,
                        bool replace) const;

  private:
    FolderLayout m_layout;
    modcommon::FileSystem& m_fs;
};

// Which of `folders` (ModFolders()) suits the forum whose main script is `scriptPath`, as the
// settings' detection table finds it: the detected version's folder, else the first.
FolderChoice FolderForScript(const std::vector<std::string>& folders, const std::string& scriptPath,
                             const IniFile& settings);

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
