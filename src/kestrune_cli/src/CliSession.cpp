// Opening the program folder for a command and finding the mod it names.
#include "kestrune_cli/CliSession.h"

#include <filesystem>

#include "kestrune_cli/TerminalText.h"
#include "kestrune_core/IniFile.h"
#include "kestrune_core/Installer.h"
#include "kestrune_core/KestruneSettings.h"
#include "kestrune_core/ModFolders.h"
#include "kestrune_core/ModInfoView.h"
#include "kestrune_core/ScriptDetection.h"
#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_engine/ErrorMessages.h"
#include "mod_engine/ModParser.h"

namespace kestrune::cli {
namespace fs = std::filesystem;

namespace {

// Adds a trailing slash unless there is one: "a" gives "a/", "a/" stays as it is, and "" gives
// "/".
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Makes the path absolute against the working folder and normalises it lexically, so "x/../a.mod"
// loses its "x/..". When absolute() fails, the given path is only normalised.
std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

// The settings file as it is before start-up opens it; nothing when it can't be read.
std::optional<IniFile> SettingsOnDisk(const std::string& settingsFolder) {
    // A true result from ReadRegularFile means the read failed, so a missing or unreadable file
    // gives no settings.
    const std::string path = settingsFolder + std::string(kSettingsFileName);
    std::string bytes;
    if (modcommon::ReadRegularFile(path, bytes)) {
        return std::nullopt;
    }
    return IniFile::FromText(path, bytes);
}

// True when the settings file exists and belongs to another version, so that start-up is
// about to replace it.
bool SettingsWillBeReplaced(const std::optional<IniFile>& onDisk) {
    // The default is the current version, so a file with no version entry counts as current and is
    // not about to be replaced.
    return onDisk && onDisk->ReadString(settings::kSection, settings::kVersion, kProgramVersion) !=
                         kProgramVersion;
}

// The forum folder the command works on: that of --script, else of kestrune.ini's Scriptpath.
std::string ForumFolderInUse(const std::optional<IniFile>& onDisk,
                             const std::optional<std::string>& script) {
    // --script wins over the saved Scriptpath. With neither, ForumFolderOf gets an empty path.
    std::string path;
    if (script) {
        path = AbsolutePath(*script);
    } else if (onDisk) {
        path = onDisk->ReadString(settings::kSection, settings::kScriptpath, "");
    }
    return ForumFolderOf(path);
}

// The recovery's account on one line of standard error.
std::string OneLine(std::string text) {
    // Each LF becomes a blank and trailing blanks are dropped. For example, "A\r\nB\r\n" gives
    // "A\r B\r", and ToTerminal at the caller then leaves out the CRs.
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Both paths are resolved with weakly_canonical and compared with a trailing slash each, so "x"
// equals "x/". The comparison is exact in letter case, and an error on either path makes the
// folders differ.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec1;
    std::error_code ec2;
    fs::path ca = fs::weakly_canonical(a, ec1);
    fs::path cb = fs::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && WithSlash(ca.string()) == WithSlash(cb.string());
}

}  // namespace

// A nonempty --home gives a layout rooted in it. Otherwise the layout is chosen from the folder of
// the running program, read from /proc/self/exe, or from the working folder when that link can't
// be read.
FolderLayout FolderLayoutFor(const std::string& home) {
    if (!home.empty()) {
        return FolderLayout(WithSlash(AbsolutePath(home)));
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ChooseFolderLayout(
        WithSlash(ec ? fs::current_path().string() : exe.parent_path().string()),
        modcommon::ProcessEnvironment());
}

CliSession::CliSession(CliOptions options, std::ostream& err)
    : m_options(std::move(options)), m_err(err), m_boxes(err) {}

// Sent through the same box function as the core's messages, as an error box with an OK button.
// The text uses CR LF breaks, like the core's own.
void CliSession::ReportFileFailure(std::string_view what, const modcommon::FileFailure& failure) {
    m_boxes.Fn()({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, "Error",
                  modcommon::FailureText(what, failure, "\r\n")});
}

// Prepares the session in an order that matters: program folder, installer, missing folders,
// recovery of an interrupted run, settings, install.log, then mod folder. Returns nothing when the
// session is ready, else the exit code.
std::optional<int> CliSession::Open() {
    const FolderLayout layout = FolderLayoutFor(m_options.home);
    const std::string& programFolder = layout.data;
    std::error_code ec;
    // Only a portable layout needs its folder to exist already; an installed layout's folders are
    // made below.
    if (layout.portable && !fs::is_directory(programFolder, ec)) {
        m_err << "kestrune-cli: the program folder " << programFolder << " does not exist\n";
        return kExitBadInput;
    }
    m_installer.emplace(ProgramFolder(layout));
    // A new user of an installed Kestrune has no folders yet.
    if (auto failure = folder().MakeMissingFolders()) {
        m_err << modcommon::FailureText("Could not make Kestrune's folders", *failure) << "\n";
        return kExitWriteFailed;
    }
    // Before anything reads install.log: a run on the forum in use that a kill or a stopped
    // machine interrupted is finished or undone first; one on another forum waits for it.
    // Read once before start-up opens it: it names the forum to recover and tells whether it
    // is about to be replaced.
    const std::optional<IniFile> settingsOnDisk = SettingsOnDisk(layout.settings);
    RecoveryNote recovery =
        m_installer->Recover(ForumFolderInUse(settingsOnDisk, m_options.script));
    if (!recovery.empty()) {
        m_err << "kestrune-cli: " << ToTerminal(OneLine(recovery.text)) << "\n";
    }

    // Decided from the copy read earlier, since after OpenSettings the file on disk may already be
    // the new one.
    const bool replacingSettings = SettingsWillBeReplaced(settingsOnDisk);
    OpenedSettings opened = folder().OpenSettings();
    m_settings = std::move(opened.ini);
    if (opened.readFailure) {
        ReportFileFailure("Could not read the settings file", *opened.readFailure);
    }
    if (opened.writeFailure) {
        ReportFileFailure("Could not write the settings file", *opened.writeFailure);
    }
    // The window keeps the old Scriptpath in memory and writes it at exit. The command line
    // has no exit that saves settings, so the replaced file gets it at once; else the user's
    // script path would be lost.
    const std::string savedScript =
        m_settings.ReadString(settings::kSection, settings::kScriptpath, "");
    // Written back only when the file is being replaced, a script path was saved, and the settings
    // were read without failure.
    if (replacingSettings && !savedScript.empty() && !opened.readFailure) {
        if (auto failure = m_settings.UpdateFile()) {
            m_err << modcommon::FailureText("Could not write the settings file", *failure) << "\n";
        }
    }

    m_log = InstallLog(folder().LogPath());
    if (auto failure = m_log.Load()) {
        ReportFileFailure("Could not read the installed-mods log", *failure);
    }
    // The terminal boxes answer a conversion question No. A close request from the log ends the
    // command with kExitBadInput.
    if (auto failure = m_log.ConvertOldFormatIfWanted(programFolder, m_boxes.Fn())) {
        ReportFileFailure("Could not save the installed-mods log", *failure);
    }
    if (m_log.closeRequested()) {
        return kExitBadInput;
    }

    m_scriptPath = m_options.script ? AbsolutePath(*m_options.script) : savedScript;
    m_folders = folder().ModFolders();
    const FolderChoice choice = FolderForScript(m_folders, m_scriptPath, m_settings);
    // The folder detected for the script does not exist, so the warning names it and the path
    // where it was expected.
    if (choice.detectedFolderMissing) {
        m_boxes.Fn()({modcommon::BoxKind::Warning, modcommon::BoxButtons::Ok, "Warning",
                      ErrorBoxText(5, {choice.detected, folder().ModsPath() + choice.detected + "/",
                                       choice.detected})});
    }
    // An index out of range leaves no folder selected and an empty mod list.
    SelectFolder(choice.index);

    if (m_options.folder) {
        // --folder is matched regardless of letter case, the first match wins, and it overrides
        // the detected folder; no match at all is bad input.
        int index = -1;
        for (size_t i = 0; i < m_folders.size() && index < 0; ++i) {
            if (modcommon::EqualIgnoringCase(m_folders[i], *m_options.folder)) {
                index = static_cast<int>(i);
            }
        }
        if (index < 0) {
            m_err << "kestrune-cli: there is no mod folder named \"" << *m_options.folder
                  << "\" in " << folder().ModsPath() << "\n";
            return kExitBadInput;
        }
        SelectFolder(index);
    }
    return std::nullopt;
}

std::string CliSession::ForumFolder() const {
    return ForumFolderOf(m_scriptPath);
}

std::string CliSession::DetectedScript() const {
    return DetectForumVersion(m_scriptPath, ReadDetectionTable(m_settings));
}

// --no-linebreak-check can only turn the setting off, never on.
bool CliSession::LinebreakCheck() const {
    return SettingIsOn(m_settings, settings::kLinebreakCheck) && !m_options.noLinebreakCheck;
}

std::string CliSession::selectedFolderName() const {
    return m_selectedFolder < 0 ? std::string() : m_folders[static_cast<size_t>(m_selectedFolder)];
}

// Any index outside the folder list becomes -1. The mod list is rebuilt against the current m_log,
// so a change to the log shows in the list only after this runs.
void CliSession::SelectFolder(int index) {
    m_selectedFolder = index >= 0 && index < static_cast<int>(m_folders.size()) ? index : -1;
    m_mods = m_selectedFolder < 0 ? std::vector<ListedMod>()
                                  : folder().ListMods(selectedFolderName(), m_log);
}

// Re-reads install.log from disk, keeping the old log on a read failure, and lists the selected
// folder again either way.
void CliSession::Refresh() {
    LoadedLog now = folder().ReadLog();
    if (!now.failure) {
        m_log = std::move(now.log);
    }
    SelectFolder(m_selectedFolder);
}

std::string CliSession::CounterText() const {
    return ModCounterText(m_mods.size(), m_log.size());
}

// Prints error text 8 with the path, sets the exit code to kExitBadInput and always returns
// nothing, so callers can return its result directly.
std::optional<ModRef> CliSession::NotFound(const std::string& path, std::optional<int>& exitCode) {
    m_err << ToTerminal(ErrorBoxText(8, {path})) << "\n";
    exitCode = kExitBadInput;
    return std::nullopt;
}

// A name without a slash is looked up only in the selected folder's list. A path must name an
// existing file; when its parent is a mod folder, that folder becomes selected for the rest of the
// session. Item -1 means the file is not in any folder's list.
std::optional<ModRef> CliSession::FindMod(std::optional<int>& exitCode) {
    const std::string& mod = m_options.mod;

    if (mod.find('/') == std::string::npos) {
        const int item = m_selectedFolder < 0 ? -1 : FindModNamed(m_mods, mod);
        if (item < 0) {
            return NotFound(folder().ModPath(selectedFolderName(), mod), exitCode);
        }
        return ModRef{
            item, folder().ModPath(selectedFolderName(), m_mods[static_cast<size_t>(item)].name)};
    }

    const std::string path = AbsolutePath(mod);
    if (!modcommon::IsExistingFile(path)) {
        return NotFound(path, exitCode);
    }
    const fs::path parent = fs::path(path).parent_path();
    for (size_t i = 0; i < m_folders.size(); ++i) {
        if (!SameFolder(parent, folder().ModsPath() + m_folders[i])) {
            continue;
        }
        // A path inside one mod folder, together with --folder naming another, is refused as
        // contradictory.
        if (m_options.folder && !modcommon::EqualIgnoringCase(*m_options.folder, m_folders[i])) {
            m_err << "kestrune-cli: " << path << " lies in the mod folder \"" << m_folders[i]
                  << "\", not in \"" << *m_options.folder << "\"\n";
            exitCode = kExitBadInput;
            return std::nullopt;
        }
        if (m_selectedFolder != static_cast<int>(i)) {
            SelectFolder(static_cast<int>(i));
        }
        const int item = FindModNamed(m_mods, fs::path(path).filename().string());
        if (item >= 0) {
            return ModRef{item, folder().ModPath(selectedFolderName(),
                                                 m_mods[static_cast<size_t>(item)].name)};
        }
        // The search stops at the first matching folder, whether or not the name is listed there.
        break;
    }
    return ModRef{-1, path};
}

// Like FindMod, but a file that is not listed is refused, with the add command to run first.
std::optional<ModRef> CliSession::FindListedMod(std::optional<int>& exitCode) {
    std::optional<ModRef> ref = FindMod(exitCode);
    if (ref && ref->item < 0) {
        m_err << "kestrune-cli: " << ToTerminal(ref->path) << " is not a mod of a mod folder in "
              << ToTerminal(folder().ModsPath())
              << "; only those can be recorded in install.log. Add it to the mod folder of its "
                 "forum version first: kestrune-cli add \""
              << ToTerminal(ref->path) << "\"\n";
        exitCode = kExitBadInput;
        return std::nullopt;
    }
    return ref;
}

std::optional<ModRef> CliSession::FindOrAddMod(std::optional<int>& exitCode) {
    std::optional<ModRef> ref = FindMod(exitCode);
    if (ref && ref->item < 0) {
        return AddMod(ref->path, exitCode);
    }
    return ref;
}

// Copies the file into the selected folder, replacing a different file of the same name only with
// --force, and returns the copy's listed entry. A file already there that does not differ counts
// as added, with no message.
std::optional<ModRef> CliSession::AddMod(const std::string& path, std::optional<int>& exitCode) {
    if (m_selectedFolder < 0) {
        m_err << "kestrune-cli: there is no mod folder in " << ToTerminal(folder().ModsPath())
              << " to add " << ToTerminal(path)
              << " to; make one named after the forum's version, or choose one with --folder\n";
        exitCode = kExitBadInput;
        return std::nullopt;
    }
    const AddedMod added = folder().AddModFile(selectedFolderName(), path, m_options.force);
    switch (added.outcome) {
        case AddedMod::Outcome::Failed:
            m_err << modcommon::FailureText("Could not add the mod file", *added.failure) << "\n";
            exitCode = kExitBadInput;
            return std::nullopt;
        case AddedMod::Outcome::DifferentFileThere:
            m_err << "kestrune-cli: " << ToTerminal(added.path)
                  << " is already there and differs from " << ToTerminal(path)
                  << "; nothing was changed. To replace it, add --force.\n";
            exitCode = kExitBadInput;
            return std::nullopt;
        case AddedMod::Outcome::AlreadyThere:
            break;
        case AddedMod::Outcome::Copied:
            m_err << "kestrune-cli: copied " << ToTerminal(path) << " to " << ToTerminal(added.path)
                  << "\n";
            break;
    }
    // Refresh relists the folder, so the new file is in m_mods before it is looked up by the name
    // it got there.
    Refresh();
    const int item = FindModNamed(m_mods, added.name);
    if (item < 0) {  // a name that lists otherwise (case), but never expected
        return NotFound(added.path, exitCode);
    }
    return ModRef{item,
                  folder().ModPath(selectedFolderName(), m_mods[static_cast<size_t>(item)].name)};
}

// Finds the mod by the chosen lookup and parses it, with the parser's faults shown through the
// boxes. A faulted parse is refused with kExitBadInput unless keepFaulted is set; a failed lookup
// has already set the exit code.
std::optional<ParsedMod> CliSession::FindParsedMod(std::optional<int>& exitCode, ModLookup lookup,
                                                   bool keepFaulted) {
    std::optional<ModRef> ref = lookup == ModLookup::Listed          ? FindListedMod(exitCode)
                                : lookup == ModLookup::ListedOrAdded ? FindOrAddMod(exitCode)
                                                                     : FindMod(exitCode);
    if (!ref) {
        return std::nullopt;
    }
    ParsedMod parsed{*ref, {}, {}};
    parsed.parse = ParseModFile(parsed.mod, ref->path, m_scriptPath, m_boxes.Fn());
    if (parsed.parse.faulted() && !keepFaulted) {
        exitCode = kExitBadInput;
        return std::nullopt;
    }
    return parsed;
}

// Looks the name up only in the selected folder's list, never as a path, and returns the parse
// even when it faulted; the caller decides what a fault means.
std::optional<ParsedMod> CliSession::ParseListedMod(const std::string& name,
                                                    std::optional<int>& exitCode) {
    const int item = m_selectedFolder < 0 ? -1 : FindModNamed(m_mods, name);
    if (item < 0) {
        NotFound(folder().ModPath(selectedFolderName(), name), exitCode);
        return std::nullopt;
    }
    ParsedMod parsed{
        {item, folder().ModPath(selectedFolderName(), m_mods[static_cast<size_t>(item)].name)},
        {},
        {}};
    parsed.parse = ParseModFile(parsed.mod, parsed.ref.path, m_scriptPath, m_boxes.Fn());
    return parsed;
}

// Returns nothing when the script file exists; otherwise prints error text 4 and gives
// kExitBadInput.
std::optional<int> CliSession::MissingScript() {
    if (modcommon::IsExistingFile(m_scriptPath)) {
        return std::nullopt;
    }
    m_err << ToTerminal(ErrorBoxText(4)) << "\n";
    return kExitBadInput;
}

ForumFiles CliSession::Forum() const {
    return ForumFiles(ForumFolder(), LinebreakCheck());
}

// Starts from the forum's run inputs, then sets the session's line-break check, the direction, and
// the mod's name and version. Only a listed mod gets its list name and install.log key; an
// unlisted one keeps what ForumRunInputs set.
RunInputs CliSession::MakeRunInputs(const ParsedMod& parsed, RunDirection direction) const {
    RunInputs inputs = ForumRunInputs(m_scriptPath, m_settings, selectedFolderName(), m_log);
    inputs.linebreakCheck = LinebreakCheck();
    inputs.direction = direction;
    const ModInfoView info = MakeModInfoView(parsed.mod);
    inputs.modName = info.name;
    inputs.modVersion = info.version;
    if (parsed.ref.item >= 0) {
        inputs.modListItem = m_mods[static_cast<size_t>(parsed.ref.item)].name;
        inputs.logKey = m_mods[static_cast<size_t>(parsed.ref.item)].key;
    }
    return inputs;
}

}  // namespace kestrune::cli
