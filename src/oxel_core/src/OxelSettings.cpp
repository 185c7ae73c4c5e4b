// Loading and saving the editor's settings file and reading "path.cfg".
#include "oxel_core/OxelSettings.h"

#include "mod_common/SafeWrite.h"

#include <sys/stat.h>

#include <map>
#include <span>
#include <type_traits>
#include <variant>

#include "mod_common/AsciiText.h"
#include "oxel_core/IniPlus.h"
#include "oxel_core/Paths.h"

namespace oxel {
namespace {

// One key of section General. The member it holds gives its type: a string, an integer, a
// flag (written "1"/"0"), a font, or the recent files' maximum (an integer).
struct SettingKey {
    using Member =
        std::variant<std::string OxelSettings::*, int32_t OxelSettings::*, bool OxelSettings::*,
                     Font OxelSettings::*, RecentFiles OxelSettings::*>;
    // A missing key gives `defaultValue` (strings "", flags false, the font the caller's new
    // font) unless it keeps what the caller put in first: the window's own geometry.
    enum class Missing { GivesDefault, KeepsCurrent };

    std::string_view name;
    Member member;
    int32_t defaultValue = 0;
    Missing missing = Missing::GivesDefault;
};

// Every key of section General, in the order they are written.
std::span<const SettingKey> GeneralSettingKeys() {
    using S = OxelSettings;
    using enum SettingKey::Missing;
    static const SettingKey keys[] = {
        {"YaBB", &S::forumScriptPath},
        {"Kestrune", &S::installerPath},
        {"Tree_Width", &S::treeWidth, kDefaultTreeWidth},
        {"Your_Name", &S::yourName},
        {"Your_Homepage", &S::yourHomepage},
        {"Editor_Font", &S::editorFont},
        {"MRU_Max_Number", &S::recentFiles, kDefaultMruMax},
        {"Association", &S::association},
        {"Left", &S::left, 0, KeepsCurrent},
        {"Top", &S::top, 0, KeepsCurrent},
        {"Width", &S::width, 0, KeepsCurrent},
        {"Height", &S::height, 0, KeepsCurrent},
        {"State", &S::state, 0},
    };
    return keys;
}

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kMru = "MRU";

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The index of a key spelled "MRU<n>" in the canonical decimal form that the loader's
// "MRU" + i look-up would match, or -1.
int64_t MruIndex(std::string_view lowerName) {
    if (lowerName.size() < 4 || lowerName.substr(0, 3) != "mru" || lowerName.size() > 13) {
        return -1;
    }
    const std::string_view digits = lowerName.substr(3);
    if (digits.size() > 1 && digits[0] == '0') {
        return -1;
    }
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string SettingsPathFor(const std::string& programPath, const modcommon::Environment& env) {
    const std::string beside = ChangeFileExt(programPath, ".ini");
    if (!modcommon::RunsInstalled(ProgramFolderOf(programPath))) {
        return beside;
    }
    return modcommon::XdgConfigHome(env) + "oxel/" + ExtractFileName(beside);
}

std::string ProgramFolderOf(const std::string& programPath) {
    const std::string folder = ExtractFilePath(programPath);
    return folder.empty() ? "./" : IncludeDelimiter(folder);
}

void LoadSettings(const std::string& iniPath, OxelSettings& s, const Font& newFont) {
    const TIniPlus ini(iniPath);
    for (const SettingKey& key : GeneralSettingKeys()) {
        const bool keep = key.missing == SettingKey::Missing::KeepsCurrent;
        std::visit(
            [&](auto member) {
                auto& value = s.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    value = ini.ReadString(kGeneral, key.name, "");
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    value = ini.ReadInteger(kGeneral, key.name, keep ? value : key.defaultValue);
                } else if constexpr (std::is_same_v<T, bool>) {
                    value = ini.ReadBool(kGeneral, key.name, false);
                } else if constexpr (std::is_same_v<T, Font>) {
                    Font font = newFont;
                    ini.ReadFont(kGeneral, key.name, font);
                    value = font;
                } else {
                    value.SetMax(ini.ReadInteger(kGeneral, key.name, key.defaultValue));
                }
            },
            key.member);
    }

    // The same as reading "MRU0" to "MRU<max-1>" one by one, without walking up to two
    // billion absent keys when the maximum is huge.
    const int32_t max = s.recentFiles.Max();
    std::map<int64_t, std::string> entries;
    for (const std::string& key : ini.KeysOf(kMru)) {
        const int64_t index = MruIndex(modcommon::AsciiLower(key));
        if (index >= 0 && index < max && entries.count(index) == 0) {
            entries[index] = ini.ReadString(kMru, key, "");
        }
    }
    for (auto& [index, path] : entries) {
        if (!path.empty()) {
            s.recentFiles.AppendLoaded(std::move(path));
        }
    }
}

std::optional<modcommon::FileFailure> SaveSettings(const std::string& iniPath,
                                                   const OxelSettings& s,
                                                   modcommon::FileSystem& fs) {
    TIniPlus ini(iniPath);
    for (const SettingKey& key : GeneralSettingKeys()) {
        std::visit(
            [&](auto member) {
                const auto& value = s.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    ini.WriteString(kGeneral, key.name, value);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    ini.WriteInteger(kGeneral, key.name, value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    ini.WriteBool(kGeneral, key.name, value);
                } else if constexpr (std::is_same_v<T, Font>) {
                    ini.WriteFont(kGeneral, key.name, value);
                } else {
                    ini.WriteInteger(kGeneral, key.name, value.Max());
                }
            },
            key.member);
    }
    // Rewritten whole: entries beyond the list's length must not linger.
    ini.EraseSection(kMru);
    const auto& items = s.recentFiles.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        ini.WriteString(kMru, "MRU" + std::to_string(i), items[i]);
    }
    // An installed editor's first save makes its folder in the user's config folder.
    if (const std::string folder = ExtractFilePath(iniPath); !folder.empty()) {
        if (auto failure = modcommon::MakeFolders(folder)) {
            return failure;
        }
    }
    return ini.UpdateFile(fs);
}

std::optional<std::string> LoadFrom_path_cfg(const std::string& programFolder) {
    const std::string folder = programFolder.empty() ? "./" : IncludeDelimiter(programFolder);
    std::string text;
    if (modcommon::ReadRegularFile(folder + "path.cfg", text) || text.empty()) {
        return std::nullopt;
    }
    return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
}

void LoadStartupSettings(const std::string& programPath, OxelSettings& settings,
                         const Font& newFont) {
    const std::string iniPath = SettingsPathFor(programPath);
    if (Exists(iniPath)) {
        LoadSettings(iniPath, settings, newFont);
    } else if (auto path = LoadFrom_path_cfg(ProgramFolderOf(programPath))) {
        settings.forumScriptPath = *path;
    }
}

}  // namespace oxel
