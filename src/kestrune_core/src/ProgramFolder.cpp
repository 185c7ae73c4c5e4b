/*
 * Works out where the settings, install log, journal, mod files and editor live, and reads or
 * changes them. ChooseFolderLayout keeps everything in the program folder unless the program runs
 * installed, in which case it uses the XDG config and data folders. ProgramFolder builds every
 * path from that layout. ChangeSettings and ChangeLog hold ProgramFolderLock on the data folder
 * across read, change and write, so those steps never interleave with another holder of the lock,
 * and they write only when the change altered the text. The free functions pick the mod folder for
 * a forum script, gather run inputs and find a mod by name.
 */
#include "kestrune_core/ProgramFolder.h"

#include <filesystem>

#include "kestrune_core/ModFolders.h"
#include "kestrune_core/ProgramFolderLock.h"
#include "kestrune_core/ScriptDetection.h"
#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_common/SafeWrite.h"
#include "mod_engine/ModParser.h"

namespace kestrune {
namespace {

constexpr std::string_view kJournalName = "install.journal";
constexpr std::string_view kEditorName = "ModEditor/oxel";
// Installed, the editor is a program of its own beside the installer.
constexpr std::string_view kInstalledEditorName = "oxel";

}  // namespace

// Settings and data share `folder`, which needs a trailing "/" because file names are appended to
// it without a separator.
FolderLayout::FolderLayout(std::string folder)
    : settings(folder), data(folder), editor(folder + std::string(kEditorName)) {}

// With portable false, MakeMissingFolders creates these folders.
FolderLayout::FolderLayout(std::string settingsFolder, std::string dataFolder,
                           std::string editorPath)
    : settings(std::move(settingsFolder)),
      data(std::move(dataFolder)),
      editor(std::move(editorPath)),
      portable(false) {}

FolderLayout ChooseFolderLayout(const std::string& programFolder,
                                const modcommon::Environment& env) {
    if (!modcommon::RunsInstalled(programFolder)) {
        return FolderLayout(programFolder);
    }
    // The editor path is appended straight to programFolder, so it names a program beside the
    // installer.
    return FolderLayout(modcommon::XdgConfigHome(env) + "kestrune/",
                        modcommon::XdgDataHome(env) + "kestrune/",
                        programFolder + std::string(kInstalledEditorName));
}

ProgramFolder::ProgramFolder(FolderLayout layout, modcommon::FileSystem& fs)
    : m_layout(std::move(layout)), m_fs(fs) {}

std::string ProgramFolder::SettingsPath() const {
    return m_layout.settings + std::string(kSettingsFileName);
}

std::string ProgramFolder::LogPath() const {
    return m_layout.data + std::string(kInstallLogFileName);
}

std::string ProgramFolder::JournalPath() const {
    return m_layout.data + std::string(kJournalName);
}

std::string ProgramFolder::ModsPath() const {
    return ModsFolderPath(m_layout.data);
}

std::string ProgramFolder::EditorPath() const {
    return m_layout.editor;
}

// The portable layout returns at once. Otherwise the settings, data and mods folders are made in
// that order, stopping at the first failure.
std::optional<modcommon::FileFailure> ProgramFolder::MakeMissingFolders() const {
    if (m_layout.portable) {
        return std::nullopt;
    }
    for (const std::string& folder : {m_layout.settings, m_layout.data, ModsPath()}) {
        if (auto failure = modcommon::MakeFolders(folder)) {
            return failure;
        }
    }
    return std::nullopt;
}

OpenedSettings ProgramFolder::OpenSettings() const {
    return kestrune::OpenSettings(m_layout.settings, m_fs);
}

std::optional<modcommon::FileFailure> ProgramFolder::ChangeSettings(
    const std::function<void(IniFile&)>& change) const {
    // The lock is taken on the data folder, not the settings folder, and held until return.
    ProgramFolderLock lock(m_layout.data);
    const std::string path = SettingsPath();
    std::string bytes;
    // A missing settings file starts from the default text plus CR LF.
    if (!modcommon::IsExistingFile(path)) {
        bytes = std::string(DefaultSettingsText) + "\r\n";
    } else if (auto failure = modcommon::ReadRegularFile(path, bytes)) {
        return failure;
    }
    IniFile ini = IniFile::FromText(path, bytes);
    const std::string before = ini.ToText();
    change(ini);
    // Unchanged text is skipped only when the file exists, so a change against a missing file
    // writes the defaults out and creates it.
    if (ini.ToText() == before && modcommon::IsExistingFile(path)) {
        return std::nullopt;
    }
    return ini.UpdateFile(m_fs);
}

LoadedLog ProgramFolder::ReadLog() const {
    // `failure` comes from Load; the log keeps whatever Load left in it.
    LoadedLog loaded{InstallLog(LogPath()), std::nullopt};
    loaded.failure = loaded.log.Load();
    return loaded;
}

std::optional<modcommon::FileFailure> ProgramFolder::ChangeLog(
    const std::function<void(InstallLog&)>& change) const {
    ProgramFolderLock lock(m_layout.data);
    // A failed load returns before `change` runs, so a half-read log is never saved.
    LoadedLog now = ReadLog();
    if (now.failure) {
        return now.failure;
    }
    const std::string before = now.log.Text();
    change(now.log);
    if (now.log.Text() == before) {
        return std::nullopt;
    }
    return now.log.Save(m_fs);
}

std::vector<std::string> ProgramFolder::ModFolders() const {
    return ListModFolders(ModsPath());
}

std::vector<ListedMod> ProgramFolder::ListMods(const std::string& modFolder,
                                               const InstallLog& log) const {
    std::vector<ListedMod> mods;
    // Names are taken by non-const reference so they can be moved into the entries. A mod counts
    // as recorded when the log holds its ModLogKey.
    for (std::string& name : ListModFiles(ModsPath() + modFolder + "/")) {
        std::string key = ModLogKey(modFolder, name);
        const bool recorded = log.Contains(key);
        mods.push_back({std::move(name), std::move(key), recorded});
    }
    return mods;
}

std::string ProgramFolder::ModPath(const std::string& modFolder,
                                   const std::string& fileName) const {
    return ModFilePath(m_layout.data, modFolder, fileName);
}

AddedMod ProgramFolder::AddModFile(const std::string& modFolder, const std::string& source,
                                   bool replace) const {
    AddedMod added;
    // The copy keeps the source's last path component as its name.
    added.name = std::filesystem::path(source).filename().string();
    added.path = ModPath(modFolder, added.name);
    // Records the failure and returns `added` with name and path already filled.
    auto fail = [&](std::string file, std::string reason) {
        added.failure = modcommon::FileFailure(std::move(file), std::move(reason));
        return added;
    };
    // The mod folder must be one non-empty path component with no line break.
    if (modFolder.empty() || modFolder.find_first_of("/\r\n") != std::string::npos) {
        return fail(ModsPath() + modFolder, "not a mod folder");
    }
    if (!HasModExtension(added.name) || added.name.find_first_of("\r\n") != std::string::npos) {
        return fail(source, "a mod file's name must end in \".mod\" and hold no line break");
    }
    std::string bytes;
    if (auto failure = modcommon::ReadRegularFile(source, bytes)) {
        added.failure = std::move(failure);
        return added;
    }
    // A wrong download must not land among the mods at all.
    TMod mod;
    // Only a missing tag rejects the file; other parse problems do not stop the copy.
    if (ParseModText(mod, bytes, source, "", modcommon::AnswerOkQuietly).noTag) {
        return fail(source, "it " + std::string(kNotAModText));
    }
    std::string there;
    // A successful read means a file already sits at the destination. Identical bytes give
    // AlreadyThere without writing; different bytes without `replace` give DifferentFileThere. A
    // failed read falls through to the copy.
    if (!modcommon::ReadRegularFile(added.path, there)) {
        if (there == bytes) {
            added.outcome = AddedMod::Outcome::AlreadyThere;
            return added;
        }
        if (!replace) {
            added.outcome = AddedMod::Outcome::DifferentFileThere;
            return added;
        }
    }
    // The mod folder may not exist yet, so it is made before the atomic write.
    if (auto failure = modcommon::MakeFolders(ModsPath() + modFolder)) {
        added.failure = std::move(failure);
        return added;
    }
    if (auto failure = modcommon::WriteFileAtomically(added.path, bytes, m_fs)) {
        added.failure = std::move(failure);
        return added;
    }
    added.outcome = AddedMod::Outcome::Copied;
    return added;
}

FolderChoice FolderForScript(const std::vector<std::string>& folders, const std::string& scriptPath,
                             const IniFile& settings) {
    FolderChoice choice;
    choice.detected = DetectForumVersion(scriptPath, ReadDetectionTable(settings));
    if (!choice.detected.empty()) {
        for (size_t i = 0; i < folders.size(); ++i) {
            if (modcommon::EqualIgnoringCase(folders[i], choice.detected)) {
                choice.index = static_cast<int>(i);
                return choice;
            }
        }
        // A detected version with no matching folder is flagged only when auto-detection is on;
        // either way the choice falls back below.
        choice.detectedFolderMissing = SettingIsOn(settings, settings::kScriptAutoDetection);
    }
    // The first folder when there is one, else -1.
    choice.index = folders.empty() ? -1 : 0;
    return choice;
}

std::string ForumFolderOf(const std::string& scriptPath) {
    // "/srv/forum/index.cgi" gives "/srv/forum/"; a path with no "/" gives an empty folder.
    const size_t slash = scriptPath.rfind('/');
    return slash == std::string::npos ? std::string() : scriptPath.substr(0, slash + 1);
}

RunInputs ForumRunInputs(const std::string& scriptPath, const IniFile& settings,
                         const std::string& modFolder, const InstallLog& log) {
    RunInputs inputs;
    inputs.forumFolder = ForumFolderOf(scriptPath);
    inputs.linebreakCheck = SettingIsOn(settings, settings::kLinebreakCheck);
    inputs.scriptPath = scriptPath;
    // Detection reads the script file again through the table held in the settings.
    inputs.detectedScript = DetectForumVersion(scriptPath, ReadDetectionTable(settings));
    inputs.modFolderName = modFolder;
    inputs.installedMods = log.entries();
    return inputs;
}

// An exact match wins over a case-insensitive one: looking up "foo.mod" among "Foo.mod" and
// "foo.mod" gives the second. Returns -1 when neither matches.
int FindModNamed(const std::vector<ListedMod>& mods, const std::string& name) {
    for (size_t i = 0; i < mods.size(); ++i) {
        if (mods[i].name == name) {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < mods.size(); ++i) {
        if (modcommon::EqualIgnoringCase(mods[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace kestrune
