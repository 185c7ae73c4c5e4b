// The installer main window's logic without its widgets.
#include "kestrune_viewmodel/InstallerSession.h"

#include "kestrune_core/KestruneSettings.h"
#include "kestrune_core/ModFolders.h"
#include "kestrune_core/ScriptDetection.h"
#include "kestrune_viewmodel/RepeatRunQuestion.h"
#include "kestrune_viewmodel/WindowMessages.h"
#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_common/TextLines.h"
#include "mod_engine/ErrorMessages.h"
#include "mod_engine/LineBreaks.h"

namespace kestrune {
namespace {

using modcommon::BoxAnswer;
using modcommon::BoxButtons;
using modcommon::BoxKind;
using modcommon::BoxRequest;

// The list showed an old state of install.log: another window or kestrune-cli changed it.
std::string AlreadyRecordedText(const std::string& key, bool install) {
    // `install` is the direction the tick asked for. `key` is the folder/name key as install.log
    // holds it.
    return "install.log already records " + key +
           (install ? " as installed" : " as not installed") +
           ": another Kestrune window or kestrune-cli has changed it meanwhile.\r\n\r\n"
           "The list now shows install.log as it is; nothing was run.";
}

}  // namespace

// m_installer is declared before m_log, so folder() already gives LogPath when m_log is built. A
// null fs falls back to the default file system for the program folder.
InstallerSession::InstallerSession(FolderLayout layout, SessionServices services)
    : m_services(std::move(services)),
      m_installer(ProgramFolder(std::move(layout),
                                m_services.fs ? *m_services.fs : modcommon::DefaultFileSystem())),
      m_log(folder().LogPath()),
      m_counterText(kModCounterInitialText) {
    // The null is also replaced in the stored services, so later uses such as
    // ConvertOldFormatIfWanted dereference fs without a check.
    if (m_services.fs == nullptr) {
        m_services.fs = &modcommon::DefaultFileSystem();
    }
}

void InstallerSession::Startup() {
    // The order is needed: StartupModList reads m_settings and m_scriptPath, which the first half
    // fills.
    StartupSettings();
    StartupModList();
}

void InstallerSession::StartupSettings() {
    ClearInformation();
    // A new user of an installed Kestrune has no folders yet.
    if (auto failure = folder().MakeMissingFolders()) {
        ReportFileFailure("Could not make Kestrune's folders", *failure);
    }

    // A read failure sets m_settingsUnreadable, which later stops Shutdown from writing the file.
    // A write failure is only reported, and start-up goes on with what was opened.
    OpenedSettings opened = folder().OpenSettings();
    m_settings = std::move(opened.ini);
    if (opened.readFailure) {
        m_settingsUnreadable = true;
        ReportFileFailure("Could not read the settings file", *opened.readFailure);
    }
    if (opened.writeFailure) {
        ReportFileFailure("Could not write the settings file", *opened.writeFailure);
    }
    // An absent Script_Path leaves the path empty. ChooseScript then sees no earlier path and does
    // not ask about the log.
    m_scriptPath = m_settings.ReadString(settings::kSection, settings::kScriptpath, "");
    m_fastMode = InstallModeIsFast(m_settings);
    m_skinned = SettingIsOn(m_settings, settings::kEnableSkin);
}

void InstallerSession::StartupModList() {
    // Before the log is read: the interrupted run's record is part of what gets put right.
    // After the look, so that the box stands over the placed window.
    RecoveryNote recovery = m_installer.Recover(ForumFolder());
    // Stuck, Untrusted and OtherForum are shown as warnings, and every other outcome as
    // information. The text's line breaks become CRLF for the box.
    if (!recovery.empty()) {
        using Outcome = modcommon::RecoveryResult::Outcome;
        const Outcome outcome = recovery.result.outcome;
        const bool bad = outcome == Outcome::Stuck || outcome == Outcome::Untrusted ||
                         outcome == Outcome::OtherForum;
        m_services.box({bad ? BoxKind::Warning : BoxKind::Information, BoxButtons::Ok,
                        bad ? "Warning" : "Information",
                        ConvertLineBreaks(recovery.text, modcommon::kCrLf)});
    }
    m_browsers = ReadBrowserList(m_settings);

    // The conversion offer works on the log just loaded. Both kinds of failure are reported, and
    // start-up continues with the log as it stands.
    if (auto failure = m_log.Load()) {
        ReportFileFailure("Could not read the installed-mods log", *failure);
    }
    if (auto failure =
            m_log.ConvertOldFormatIfWanted(folder().path(), m_services.box, *m_services.fs)) {
        ReportFileFailure("Could not save the installed-mods log", *failure);
    }

    // The folders and the detection table must be in place before SelectModFolderForScript, which
    // matches the detected version against m_folders and fills the list.
    m_folders = folder().ModFolders();
    m_detectionTable = ReadDetectionTable(m_settings);
    SelectModFolderForScript();
}

std::string InstallerSession::ForumFolder() const {
    return ForumFolderOf(m_scriptPath);
}

void InstallerSession::ChooseScript(const std::string& path) {
    // The folder is selected again before the question, so the list already shows the new folder's
    // mods. A Yes clears the log and lists them again. Choosing the same path, or setting a first
    // path, asks nothing.
    std::string oldPath = m_scriptPath;
    m_scriptPath = path;
    SelectModFolderForScript();
    if (m_scriptPath != oldPath && !oldPath.empty() &&
        AskYes("Do you want to clear the log file? This will remove all old install/uninstall "
               "information")) {
        ClearLogAndRefresh();
    }
}

std::string InstallerSession::selectedFolderName() const {
    // A negative index gives an empty name instead of indexing the vector.
    return m_selectedFolder < 0 ? std::string() : m_folders[static_cast<size_t>(m_selectedFolder)];
}

int InstallerSession::FindFolder(std::string_view name) const {
    for (size_t i = 0; i < m_folders.size(); ++i) {
        // The first match wins. If both "YaBB" and "yabb" are present, the earlier one in the
        // sorted order is returned.
        if (modcommon::EqualIgnoringCase(m_folders[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int InstallerSession::FindMod(const std::string& name) const {
    return FindModNamed(ListedMods(), name);
}

void InstallerSession::SelectFolder(int index) {
    // Any out-of-range index becomes -1, which RefreshModList turns into an empty list with
    // currentItem -1.
    m_selectedFolder = (index >= 0 && index < static_cast<int>(m_folders.size())) ? index : -1;
    RefreshModList();
}

void InstallerSession::SelectModFolderForScript() {
    const FolderChoice choice = FolderForScript(m_folders, m_scriptPath, m_settings);
    // Warning 5 gets three arguments: the detected name, the folder under Mods/ where it was
    // looked for, and the name again.
    if (choice.detectedFolderMissing) {
        ShowWarning(
            5, {choice.detected, folder().ModsPath() + choice.detected + "/", choice.detected});
    }
    m_selectedFolder = choice.index;
    RefreshModList();
}

void InstallerSession::RefreshModList() {
    // The log is read from disk first. Its tick loop runs over the old list, which is cleared
    // next, so the new ticks come from the fresh log.
    ReloadLog();
    m_mods.clear();
    if (m_selectedFolder >= 0) {
        for (ListedMod& listed : folder().ListMods(selectedFolderName(), m_log)) {
            m_mods.push_back({std::move(listed.name), listed.recorded});
        }
    }
    m_counterText = ModCounterText(m_mods.size(), m_log.size());
    // The first mod becomes current, or -1 when the folder lists no mods.
    m_currentItem = m_mods.empty() ? -1 : 0;
}

bool InstallerSession::ReloadLog() {
    // An abandoned conversion ends the program; its log stays as loaded until then.
    if (m_log.closeRequested()) {
        return false;
    }
    LoadedLog now = folder().ReadLog();
    // A change in readability counts as a change too, so a log that became unreadable, or readable
    // again, differs even when the entries are equal.
    bool changed =
        now.log.entries() != m_log.entries() || now.failure.has_value() != m_log.unreadable();
    if (changed) {
        m_log = std::move(now.log);
    }
    // A tick the user just made and the log did not take goes back as well.
    const std::string modFolder = selectedFolderName();
    for (ModItem& mod : m_mods) {
        // Every tick is set from the log, not only the ones that changed. A tick the log did not
        // take therefore goes back, and any moved tick makes `changed` true.
        const bool recorded = m_log.Contains(ModLogKey(modFolder, mod.name));
        changed = changed || mod.ticked != recorded;
        mod.ticked = recorded;
    }
    m_counterText = ModCounterText(m_mods.size(), m_log.size());
    return changed;
}

void InstallerSession::SetCurrentItem(int index) {
    // Out-of-range indices are ignored and keep the current item. So FindMod's -1 after a drop
    // leaves the refreshed list's first item current.
    if (index >= 0 && index < static_cast<int>(m_mods.size())) {
        m_currentItem = index;
    }
}

void InstallerSession::ShowModInfo() {
    if (m_mods.empty()) {
        return;
    }
    ClearInformation();
    // The file is parsed again on each call, so edits made since the last display are picked up.
    // The report is kept for the run's check in OnTickChanged.
    m_lastParse = ParseModFile(m_mod, CurrentModPath(), m_scriptPath, m_services.box);
    m_info = MakeModInfoView(m_mod);
}

void InstallerSession::ClearInformation() {
    m_mod.Clear();
    m_info = {};
    m_lastParse = {};
}

std::string InstallerSession::CurrentModPath() const {
    // currentItem is -1 only while the list is empty, which gives the empty path promised for an
    // empty list.
    if (m_currentItem < 0) {
        return {};
    }
    return folder().ModPath(selectedFolderName(), m_mods[static_cast<size_t>(m_currentItem)].name);
}

TickDecision InstallerSession::OnTickChanged(int item, bool nowTicked, bool runFlag) {
    // An item outside the list changes nothing, not even the current item.
    if (item < 0 || item >= static_cast<int>(m_mods.size())) {
        return TickDecision::PutBack;
    }
    m_currentItem = item;
    ModItem& mod = m_mods[static_cast<size_t>(item)];
    // The tick is taken at once and put back with !nowTicked on every refusal. Manual mode ends
    // here because a tick leads to a real run or a mark.
    mod.ticked = nowTicked;
    m_manualMode = false;

    // This is checked before any parse, so no mod file is read when the main script is missing.
    if (!modcommon::IsExistingFile(m_scriptPath)) {
        mod.ticked = !nowTicked;
        ShowError(4);
        return TickDecision::PutBack;
    }
    if (runFlag) {
        ShowModInfo();
        // The forum files are loaded fresh for the check. They are kept for the install window on
        // OpenInstallWindow and dropped on PutBack.
        m_forumFiles.emplace(ForumFolder(), LinebreakCheck());
        const RunRequest request{m_mod, m_lastParse, MakeRunInputs()};
        const std::optional<RunRefusal> refusal = m_installer.Check(request, *m_forumFiles);
        if (!refusal) {
            return TickDecision::OpenInstallWindow;
        }
        // The tick is put back before TellRefusal, because its AlreadyRecorded case calls
        // ReloadLog, which sets every tick from the log.
        mod.ticked = !nowTicked;
        if (TellRefusal(*refusal, CurrentModPath(), ModLogKey(selectedFolderName(), mod.name),
                        nowTicked)) {
            // Only a Yes to the FilesShowResult question reaches here. The tick is taken again and
            // m_forumFiles stays loaded for the run.
            mod.ticked = nowTicked;
            return TickDecision::OpenInstallWindow;
        }
        m_forumFiles.reset();
        return TickDecision::PutBack;
    }
    // Without runFlag (Ctrl held, or no press yet) the tick is only written to install.log.
    // RecordTick reloads the log, so a mark the file could not take reverts.
    RecordTick(mod);
    m_counterText = ModCounterText(m_mods.size(), m_log.size());
    return TickDecision::Marked;
}

void InstallerSession::AfterRun(const RunOutcome& outcome) {
    // The forum files are dropped whatever the run gave, so the next check loads them again from
    // disk.
    m_forumFiles.reset();
    if (m_manualMode || m_currentItem < 0) {
        return;
    }
    ModItem& mod = m_mods[static_cast<size_t>(m_currentItem)];
    // For example, with 3 steps, currentStep 3 and errorCount 0 is complete. currentStep 2, or 3
    // with one error, is not complete, and the tick goes back.
    const bool complete =
        outcome.currentStep == static_cast<int>(m_mod.Steps.size()) && outcome.errorCount == 0;
    if (complete && !outcome.writeFailure) {
        if (!outcome.recorded) {
            // The files are written; the log could not take the record with them.
            RecordTick(mod);
        }
        // Reloading makes the list follow the file, even when RecordTick's write failed.
        ReloadLog();
        return;
    }
    // The run left the tick as the user set it, so inverting it restores the state the log still
    // records.
    mod.ticked = !mod.ticked;
    if (outcome.writeFailure) {
        ShowWriteFailure(*outcome.writeFailure);
    }
}

void InstallerSession::ShowWriteFailure(const modcommon::FileFailure& failure) {
    BoxRequest request;
    request.kind = BoxKind::Error;
    request.caption = "Error";
    // The box has no break after its last line.
    std::string text = ConvertLineBreaks(RunWriteFailureText(failure, folder()), modcommon::kCrLf);
    text.resize(text.size() - 2);
    request.text = std::move(text);
    m_services.box(request);
}

bool InstallerSession::ManualInstallation() {
    if (m_mods.empty()) {
        ShowWarning(13);
        return false;
    }
    // Manual mode is set before ShowModInfo, so MakeRunInputs flips the direction for the display.
    // It stays set until the next tick.
    m_manualMode = true;
    ShowModInfo();
    return true;
}

void InstallerSession::ClearLog() {
    if (AskYes("Do you really want to clear the log file? This will remove all install/uninstall "
               "information!")) {
        ClearLogAndRefresh();
    }
}

void InstallerSession::StartEditor() {
    const std::string editor = folder().EditorPath();
    if (!modcommon::IsExistingFile(editor)) {
        ShowWarning(14);
        return;
    }
    // Quoting keeps a path with spaces, such as one under "YaBB 2.1", as one parameter. With an
    // empty list the editor starts with none.
    std::string parameters = m_mods.empty() ? std::string() : "\"" + CurrentModPath() + "\"";
    if (m_services.startProgram) {
        m_services.startProgram(editor, parameters);
    }
}

void InstallerSession::OpenHomepage() {
    if (!m_info.homepage.empty()) {
        OpenPage(m_info.homepage);
    }
}

void InstallerSession::OpenPage(const std::string& url) {
    // Without an opener nothing happens and no box is shown.
    if (!m_services.openDocument) {
        return;
    }
    const LaunchResult result = m_services.openDocument(url, m_browsers);
    if (!result.opened) {
        m_services.box(
            {BoxKind::Error, BoxButtons::Ok, "Error", CouldNotOpenPageText(url, result.failed)});
    }
}

bool InstallerSession::AddDroppedMod(const std::string& path) {
    const std::string modFolder = selectedFolderName();
    // The first attempt never replaces. Only DifferentFileThere leads to the question and a second
    // call with replace set.
    AddedMod added = folder().AddModFile(modFolder, path, /*replace=*/false);
    if (added.outcome == AddedMod::Outcome::DifferentFileThere) {
        // `recorded` tells the question whether install.log holds a mod of that name in this
        // folder as installed.
        const bool recorded = m_log.Contains(ModLogKey(modFolder, added.name));
        if (m_services.box(ReplaceModQuestion(added.path, path, recorded)) != BoxAnswer::Yes) {
            return false;
        }
        added = folder().AddModFile(modFolder, path, /*replace=*/true);
    }
    if (added.failure) {
        ReportFileFailure("Could not add the mod file", *added.failure);
        return false;
    }
    // The list is refreshed before the lookup so the new file is found. FindMod prefers an exact
    // name, then the first ASCII case-insensitive match.
    RefreshModList();
    SetCurrentItem(FindMod(added.name));
    ShowModInfo();
    return true;
}

bool InstallerSession::Shutdown() {
    // The in-memory settings take both values even when the file is unreadable. Only the disk
    // write is skipped, and true is returned then.
    m_settings.WriteString(settings::kSection, settings::kScriptpath, m_scriptPath);
    const std::string_view mode = m_fastMode ? settings::kFastMode : settings::kStepByStepMode;
    m_settings.WriteString(settings::kSection, settings::kInstallmode, mode);
    if (m_settingsUnreadable) {
        return true;
    }
    // Only the two keys the window owns: whatever else changed in the file meanwhile stays.
    auto failure = folder().ChangeSettings([&](IniFile& ini) {
        ini.WriteString(settings::kSection, settings::kScriptpath, m_scriptPath);
        ini.WriteString(settings::kSection, settings::kInstallmode, mode);
    });
    if (failure) {
        ReportFileFailure("Could not write the settings file", *failure);
        return false;
    }
    return true;
}

RunInputs InstallerSession::MakeRunInputs() const {
    // The script, settings, folder and log parts come from ForumRunInputs. The direction and the
    // mod's names come from the session.
    RunInputs inputs = ForumRunInputs(m_scriptPath, m_settings, selectedFolderName(), m_log);
    const bool ticked = m_currentItem >= 0 && m_mods[static_cast<size_t>(m_currentItem)].ticked;
    // The manual display shows what the user would do by hand: install what is not installed.
    inputs.direction = ticked != m_manualMode ? RunDirection::Install : RunDirection::Uninstall;
    inputs.manualMode = m_manualMode;
    inputs.fast = m_fastMode;
    inputs.modName = m_info.name;
    inputs.modVersion = m_info.version;
    // With no current item, modListItem and logKey keep their defaults.
    if (m_currentItem >= 0) {
        inputs.modListItem = m_mods[static_cast<size_t>(m_currentItem)].name;
        inputs.logKey = ModLogKey(selectedFolderName(), inputs.modListItem);
    }
    return inputs;
}

std::vector<ListedModState> InstallerSession::JudgeMods() const {
    // Without the main script there is no forum folder to read from.
    if (!modcommon::IsExistingFile(m_scriptPath)) {
        return {};
    }
    // A fresh ForumFiles is read on each call, separate from the m_forumFiles kept for a run.
    ForumFiles files(ForumFolder(), LinebreakCheck());
    return JudgeListedMods(folder(), selectedFolderName(), ListedMods(), m_scriptPath, files);
}

std::vector<ListedMod> InstallerSession::ListedMods() const {
    std::vector<ListedMod> listed;
    const std::string modFolder = selectedFolderName();
    for (const ModItem& mod : m_mods) {
        // The tick is passed as the recorded flag. After ReloadLog it matches install.log.
        listed.push_back({mod.name, ModLogKey(modFolder, mod.name), mod.ticked});
    }
    return listed;
}

std::string InstallerSession::DetectedScript() const {
    return DetectForumVersion(m_scriptPath, m_detectionTable);
}

bool InstallerSession::LinebreakCheck() const {
    return SettingIsOn(m_settings, settings::kLinebreakCheck);
}

std::string InstallerSession::TextEditor() const {
    return m_settings.ReadString(settings::kSection, settings::kTextEditor, "");
}

void InstallerSession::ShowError(int code, const std::vector<std::string>& args) {
    m_services.box({BoxKind::Error, BoxButtons::Ok, "Error", ErrorBoxText(code, args)});
}

void InstallerSession::ShowWarning(int code, const std::vector<std::string>& args) {
    m_services.box({BoxKind::Warning, BoxButtons::Ok, "Warning", ErrorBoxText(code, args)});
}

void InstallerSession::ReportFileFailure(std::string_view what,
                                         const modcommon::FileFailure& failure) {
    m_services.box(
        {BoxKind::Error, BoxButtons::Ok, "Error", modcommon::FailureText(what, failure, "\r\n")});
}

// Both questions forget every record: a reflex Return must not.
bool InstallerSession::AskYes(std::string text) {
    // The caption is empty. Only a BoxAnswer::Yes gives true, so any other answer leaves the log
    // alone.
    BoxRequest request{BoxKind::Information, BoxButtons::YesNo, "", std::move(text)};
    request.defaultButton = BoxAnswer::No;
    return m_services.box(request) == BoxAnswer::Yes;
}

void InstallerSession::ClearLogAndRefresh() {
    if (auto failure = m_installer.ClearLog()) {
        ReportFileFailure("Could not save the installed-mods log", *failure);
    }
    // The list is refreshed even after a failed save, so it shows the log as it is on disk.
    RefreshModList();
}

bool InstallerSession::TellRefusal(RunRefusal refusal, const std::string& modPath,
                                   const std::string& key, bool install) {
    switch (refusal) {
        case RunRefusal::MainScriptMissing:
            ShowError(4);
            break;
        case RunRefusal::ParseFaulted:
            break;  // the parser has shown why
        case RunRefusal::NotAMod:
            m_services.box(
                {BoxKind::Error, BoxButtons::Ok, "Error",
                 modPath + " " + std::string(kNotAModText) + ".\r\n\r\nNothing was done."});
            break;
        case RunRefusal::AlreadyRecorded:
            // The log is reloaded before the box, so the list behind it already follows the log.
            ReloadLog();
            m_services.box({BoxKind::Information, BoxButtons::Ok, "Information",
                            AlreadyRecordedText(key, install)});
            break;
        case RunRefusal::FilesShowResult:
            // The files may already be as the run would leave them, whatever the log says.
            return m_services.box(RepeatRunQuestion(install)) == BoxAnswer::Yes;
    }
    // Every other refusal gives false, and the caller keeps the tick as it was put back.
    return false;
}

// Every change reaches the file at once, so a crash or a killed program loses no record. The
// list then shows the file: a mark the file could not take is not shown as made.
void InstallerSession::RecordTick(const ModItem& mod) {
    const std::string key = ModLogKey(selectedFolderName(), mod.name);
    // A ticked mod is marked and an unticked one unmarked under its folder/name key. A failure is
    // reported, and the reload below shows what the file holds.
    if (auto failure = mod.ticked ? m_installer.Mark(key) : m_installer.Unmark(key)) {
        ReportFileFailure("Could not save the installed-mods log", *failure);
    }
    ReloadLog();
}

}  // namespace kestrune
