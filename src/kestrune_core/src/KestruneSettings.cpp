// Kestrune's settings file: default text, opening at start-up, and the lists taken from it.
#include "kestrune_core/KestruneSettings.h"

#include "mod_common/ReadFile.h"

namespace kestrune {

// Default settings, written by OpenSettings when the file is missing or its Version differs from
// kProgramVersion. Every line ends in CRLF except the last, which DefaultFileBytes completes.
const std::string_view DefaultSettingsText =
    "[Settings]\r\n"
    "Version=v2.5.6\r\n"
    "Scriptpath=\r\n"
    "Installmode=Fast mode\r\n"
    "ScriptAutoDetection=on\r\n"
    "LinebreakCheck=on\r\n"
    "EnableSkin=on\r\n"
    "TextEditor=notepad.exe\r\n"
    "\r\n"
    "[LinuxBrowsers]\r\n"
    "browser1=mozilla\r\n"
    "browser2=netscape\r\n"
    "browser3=konqueror\r\n"
    "\r\n"
    "[AutoDetectableScripts]\r\n"
    "YaBB 1 Final=$YaBBversion=\"1 Final\";\r\n"
    "YaBB 1 Gold - Release=$YaBBversion='1 Gold - Release';\r\n"
    "YaBB 1 Gold - SP 1=$YaBBversion = '1 Gold - SP1';\r\n"
    "YaBB 1 Gold - SP 1.1=$YaBBversion = '1 Gold - SP 1.1';\r\n"
    "YaBB 1 Gold - SP 1.2=$YaBBversion = '1 Gold - SP 1.2';\r\n"
    "YaBB 1 Gold - SP 1.3=$YaBBversion = '1 Gold - SP 1.3';\r\n"
    "YaBB 1 Gold - SP 1.3.1=$YaBBversion = '1 Gold - SP 1.3.1';\r\n"
    "YaBB 1 Gold - SP 1.3.2=$YaBBversion = '1 Gold - SP 1.3.2';\r\n"
    "YaBB 1 Gold - SP 1.4=$YaBBversion = '1 Gold - SP 1.4';\r\n"
    "YaBB 2 RC1=$YaBBversion = 'YaBB 2 RC 1';\r\n"
    "YaBB 2 RC2=$YaBBversion = 'YaBB 2 RC 2';\r\n"
    "YaBB 2 RC3=$YaBBversion = 'YaBB 2 RC 3';\r\n"
    "YaBB 2.0=$YaBBversion = 'YaBB 2.0';\r\n"
    "YaBB 2.1=$YaBBversion = 'YaBB 2.1';\r\n"
    "YaBB 2.2=$YaBBversion = 'YaBB 2.2';\r\n"
    "YaBB SE 1.0.0=$YaBBversion = 'YaBB SE 1.0.0';\r\n"
    "YaBB SE 1.1.0=$YaBBversion = 'YaBB SE 1.1.0';\r\n"
    "YaBB SE 1.3.0=$YaBBversion = 'YaBB SE 1.3.0';\r\n"
    "YaBB SE 1.4.0=$YaBBversion = 'YaBB SE 1.4.0';\r\n"
    "YaBB SE 1.4.1=$YaBBversion = 'YaBB SE 1.4.1';\r\n"
    "YaBB SE 1.5.0=$YaBBversion = 'YaBB SE 1.5.0';\r\n"
    "YaBB SE 1.5.1=$YaBBversion = 'YaBB SE 1.5.1';\r\n"
    "YaBB SE 1.5.5=$YaBBversion = 'YaBB SE 1.5.5';";

namespace {

// Adds the final CRLF so the written file ends with a line break, and so the in-memory IniFile
// starts from the same bytes that go to disk.
std::string DefaultFileBytes() {
    return std::string(DefaultSettingsText) + "\r\n";
}

}  // namespace

// Starts from the defaults in memory, so callers always get usable settings, with readFailure or
// writeFailure set beside them. There are four cases: a missing file gets the defaults written; an
// unreadable file keeps the in-memory defaults; a current-version file is used as read; any other
// version is replaced, keeping only Scriptpath.
OpenedSettings OpenSettings(const std::string& programFolder, modcommon::FileSystem& fs) {
    const std::string path = programFolder + std::string(kSettingsFileName);
    OpenedSettings opened{IniFile::FromText(path, DefaultFileBytes()), std::nullopt, std::nullopt};

    if (!modcommon::IsExistingFile(path)) {
        // A failed write is only reported; the defaults already in opened.ini are still returned.
        opened.writeFailure = modcommon::WriteFileAtomically(path, DefaultFileBytes(), fs);
        return opened;
    }

    std::string bytes;
    // An unreadable file returns the defaults without writing, so a file that can't be read is
    // never overwritten.
    if ((opened.readFailure = modcommon::ReadRegularFile(path, bytes))) {
        return opened;
    }
    IniFile current = IniFile::FromText(path, bytes);
    // The default passed here is kProgramVersion itself, so a file with no Version key counts as
    // current and is kept unchanged.
    if (current.ReadString(settings::kSection, settings::kVersion, kProgramVersion) ==
        kProgramVersion) {
        opened.ini = std::move(current);
        return opened;
    }

    // Another version's file: only the forum script survives the replacement.
    std::string scriptPath = current.ReadString(settings::kSection, settings::kScriptpath, "");
    // The default bytes go to disk first, then the kept script path is set on opened.ini, which
    // already holds those defaults.
    opened.writeFailure = modcommon::WriteFileAtomically(path, DefaultFileBytes(), fs);
    opened.ini.WriteString(settings::kSection, settings::kScriptpath, scriptPath);
    return opened;
}

// kOn is also the default here, so a missing key reads as on and any other stored value as off.
bool SettingIsOn(const IniFile& ini, std::string_view key) {
    return ini.ReadString(settings::kSection, key, settings::kOn) == settings::kOn;
}

// A missing key reads as fast mode, since kFastMode is the default; any other stored value means
// not fast.
bool InstallModeIsFast(const IniFile& ini) {
    return ini.ReadString(settings::kSection, settings::kInstallmode, settings::kFastMode) ==
           settings::kFastMode;
}

std::vector<std::string> ReadDetectionTable(const IniFile& ini) {
    return ini.ReadSectionValues(settings::kDetectionSection);
}

// Keeps the values of lines EntryKey accepts, in section order; other lines are skipped.
std::vector<std::string> ReadBrowserList(const IniFile& ini) {
    std::vector<std::string> browsers;
    for (const std::string& line : ini.ReadSectionValues(settings::kBrowsersSection)) {
        if (EntryKey(line)) {
            browsers.emplace_back(EntryValue(line));
        }
    }
    return browsers;
}

}  // namespace kestrune
