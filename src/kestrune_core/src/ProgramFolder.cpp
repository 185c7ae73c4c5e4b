#include "kestrune_core/ProgramFolder.h"

#include "kestrune_core/ModFolders.h"
#include "kestrune_core/ProgramFolderLock.h"
#include "kestrune_core/ScriptDetection.h"
#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"

namespace kestrune {
namespace {

constexpr std::string_view kJournalName = "install.journal";
constexpr std::string_view kEditorName = "ModEditor/oxel";

}  // namespace

ProgramFolder::ProgramFolder(std::string folder, modcommon::FileSystem& fs)
    : m_folder(std::move(folder)), m_fs(fs) {}

std::string ProgramFolder::LogPath() const {
    return m_folder + std::string(kInstallLogFileName);
}

std::string ProgramFolder::JournalPath() const {
    return m_folder + std::string(kJournalName);
}

std::string ProgramFolder::ModsPath() const {
    return ModsFolderPath(m_folder);
}

std::string ProgramFolder::EditorPath() const {
    return m_folder + std::string(kEditorName);
}

OpenedSettings ProgramFolder::OpenSettings() const {
    return kestrune::OpenSettings(m_folder, m_fs);
}

std::optional<modcommon::FileFailure> ProgramFolder::ChangeSettings(
    const std::function<void(IniFile&)>& change) const {
    ProgramFolderLock lock(m_folder);
    const std::string path = m_folder + std::string(kSettingsFileName);
    std::string bytes;
    if (!modcommon::IsExistingFile(path)) {
        bytes = std::string(DefaultSettingsText) + "\r\n";
    } else if (auto failure = modcommon::ReadRegularFile(path, bytes)) {
        return failure;
    }
    IniFile ini = IniFile::FromText(path, bytes);
    const std::string before = ini.ToText();
    change(ini);
    if (ini.ToText() == before && modcommon::IsExistingFile(path)) {
        return std::nullopt;
    }
    return ini.UpdateFile(m_fs);
}

LoadedLog ProgramFolder::ReadLog() const {
    LoadedLog loaded{InstallLog(LogPath()), std::nullopt};
    loaded.failure = loaded.log.Load();
    return loaded;
}

std::optional<modcommon::FileFailure> ProgramFolder::ChangeLog(
    const std::function<void(InstallLog&)>& change) const {
    ProgramFolderLock lock(m_folder);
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
    for (std::string& name : ListModFiles(ModsPath() + modFolder + "/")) {
        std::string key = ModLogKey(modFolder, name);
        const bool recorded = log.Contains(key);
        mods.push_back({std::move(name), std::move(key), recorded});
    }
    return mods;
}

std::string ProgramFolder::ModPath(const std::string& modFolder,
                                   const std::string& fileName) const {
    return ModFilePath(m_folder, modFolder, fileName);
}

FolderChoice ProgramFolder::FolderForScript(const std::string& scriptPath,
                                            const IniFile& settings) const {
    FolderChoice choice;
    const std::vector<std::string> folders = ModFolders();
    choice.detected = DetectForumVersion(scriptPath, ReadDetectionTable(settings));
    if (!choice.detected.empty()) {
        for (size_t i = 0; i < folders.size(); ++i) {
            if (modcommon::EqualIgnoringCase(folders[i], choice.detected)) {
                choice.index = static_cast<int>(i);
                return choice;
            }
        }
        choice.detectedFolderMissing = SettingIsOn(settings, settings::kScriptAutoDetection);
    }
    choice.index = folders.empty() ? -1 : 0;
    return choice;
}

std::string ForumFolderOf(const std::string& scriptPath) {
    const size_t slash = scriptPath.rfind('/');
    return slash == std::string::npos ? std::string() : scriptPath.substr(0, slash + 1);
}

RunInputs ForumRunInputs(const std::string& scriptPath, const IniFile& settings,
                         const std::string& modFolder, const InstallLog& log) {
    RunInputs inputs;
    inputs.forumFolder = ForumFolderOf(scriptPath);
    inputs.linebreakCheck = SettingIsOn(settings, settings::kLinebreakCheck);
    inputs.scriptPath = scriptPath;
    inputs.detectedScript = DetectForumVersion(scriptPath, ReadDetectionTable(settings));
    inputs.modFolderName = modFolder;
    inputs.installedMods = log.entries();
    return inputs;
}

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
