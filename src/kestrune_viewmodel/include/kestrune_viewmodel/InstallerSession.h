// The installer main window's logic without its widgets: the script path, the selected mod
// folder, the mod list with its ticks, the current mod, manual mode and the counter. It stands
// on the program folder and the installer services, as kestrune-cli does; the Qt window drives
// it and shows what it holds.
//
//   kestrune::InstallerSession session(programFolder, {box, startProgram, openDocument});
//   session.Startup();
//   if (session.closeRequested()) return;           // the user abandoned the log conversion
//   session.SetCurrentItem(0);
//   session.ShowModInfo();
//   session.OnListMousePress(/*ctrlHeld=*/false);
//   if (session.OnTickChanged(0, true, session.runFlag()) == TickDecision::OpenInstallWindow) {
//       run.SetCommitter(session.installer().Committer());
//       run.Start(session.currentMod(), session.MakeRunInputs());   // ... until it closes
//       kestrune::FinishResult finish = run.Finish();
//       session.AfterRun({run.CurrentStep(), run.ErrorCount(), finish.writeFailure,
//                         finish.recorded});
//   }
//   session.Shutdown();                              // writes kestrune.ini, then install.log
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrune_core/FolderStates.h"
#include "kestrune_core/IniFile.h"
#include "kestrune_core/InstallLog.h"
#include "kestrune_core/InstallRun.h"
#include "kestrune_core/Installer.h"
#include "kestrune_core/ModInfoView.h"
#include "kestrune_core/ModVersions.h"
#include "kestrune_core/OpenFileToEdit.h"
#include "kestrune_core/ProgramFolder.h"
#include "mod_common/FileSystem.h"
#include "mod_common/MessageBox.h"
#include "mod_common/SafeWrite.h"
#include "mod_engine/Mod.h"
#include "mod_engine/ModParser.h"

namespace kestrune {

// Starts a program as the shell's "open" would: `parameters` is one command-line text, empty
// for none (e.g. "\"/opt/kestrune/Mods/YaBB 2.1/Polls.mod\""). Nobody waits for the program.
using StartProgramFn =
    std::function<void(const std::string& program, const std::string& parameters)>;

// Opens a document or web address in its associated program; `browsers` is the LinuxBrowsers
// list from the settings, for an opener that has to pick a browser itself. Says whether
// something opened it, and what was tried.
using OpenDocumentFn = std::function<LaunchResult(const std::string& document,
                                                  const std::vector<std::string>& browsers)>;

// What the session asks of the world. Boxes are needed from Startup on; the other two only by
// StartEditor and OpenPage. Every file the session writes goes through `fs`.
struct SessionServices {
    modcommon::MessageBoxFn box;
    StartProgramFn startProgram;
    OpenDocumentFn openDocument;
    modcommon::FileSystem* fs = &modcommon::DefaultFileSystem();
};

// One entry of the mod list: the mod file's name and its tick (ticked = installed).
struct ModItem {
    std::string name;
    bool ticked = false;
};

enum class TickDecision {
    PutBack,            // refused: the tick is back as before; nothing else changed
    Marked,             // marked by hand: the log holds the new state and was saved
    OpenInstallWindow,  // the current mod was parsed again: run it, then call AfterRun
};

// What a real run of the install window leaves for the main window. AfterRun puts the tick
// back itself, so a caller ignores InstallRun's FinishResult::restoreTick.
struct RunOutcome {
    int currentStep = 0;  // last step applied; equals the mod's step count when all were tried
    int errorCount = 0;   // steps that failed
    // Set when every step succeeded but writing the forum files back failed; no forum file
    // was changed then, unless its state says otherwise.
    std::optional<modcommon::FileFailure> writeFailure;
    bool recorded = false;  // the commit recorded the run in install.log with the files
};

inline constexpr std::string_view kScriptDialogTitle = "Select Main Script File";
inline constexpr std::string_view kScriptDialogFilter =
    "YaBB.pl or YaBB.cgi|YaBB.pl; YaBB.cgi|index.php [for YaBB SE]|index.php|Main Script "
    "File|*.*";

class InstallerSession {
  public:
    // kestrune.ini, install.log, Mods/ and the mod editor lie where `layout` says (a folder
    // ending in "/" holds them all).
    InstallerSession(FolderLayout layout, SessionServices services);

    // The main window's creation: finishes or undoes a run that was interrupted (see
    // Installer::Recover; an information box says what was done), clears the mod information,
    // opens the settings (creating or
    // replacing kestrune.ini), takes the script path, install mode, look and browser list from
    // them, loads install.log (offering to convert an old one), lists the mod folders, reads
    // the detection table and selects the folder for the script, which fills the mod list.
    // File failures are reported in error boxes and start-up goes on.
    void Startup();
    // Startup in two halves, for a window that applies its look in between so that the boxes
    // of the second half appear over the placed window. The first clears the information,
    // opens the settings and takes the script path, install mode and look from them; the
    // second does the rest, from the browser list on.
    void StartupSettings();
    void StartupModList();

    // The user abandoned the conversion of an old log: the program should end now. The log
    // is then never changed.
    bool closeRequested() const { return m_log.closeRequested(); }

    // EnableSkin is exactly "on".
    bool skinned() const { return m_skinned; }

    // --- The forum's main script (Script_Path) and the install mode.
    const std::string& scriptPath() const { return m_scriptPath; }
    // Typing into the field: nothing else happens until the next use of the path.
    void SetScriptPath(std::string text) { m_scriptPath = std::move(text); }
    // The folder part of the script path, up to and including its last "/"; the forum folder
    // of a run and the file dialog's first folder.
    std::string ForumFolder() const;
    // The user chose `path` in the file dialog (a cancelled dialog calls nothing): takes it,
    // selects the mod folder for it, and when an earlier, different path was set asks whether
    // to clear the log.
    void ChooseScript(const std::string& path);

    bool fastMode() const { return m_fastMode; }  // "Fast Installation (default)" selected
    void SetFastMode(bool fast) { m_fastMode = fast; }

    // --- Mod folders (Mod_Folder).
    // Read once at start-up, already sorted: show them in this order.
    const std::vector<std::string>& folders() const { return m_folders; }
    // The first folder named `name` ignoring ASCII case, or -1.
    int FindFolder(std::string_view name) const;
    int selectedFolder() const { return m_selectedFolder; }  // -1: none
    std::string selectedFolderName() const;
    // The user picked another folder: selects it (-1 or out of range: none) and refreshes.
    void SelectFolder(int index);
    // Detects the forum version of the script and selects its folder (warning with error 5
    // when ScriptAutoDetection is "on" and no folder has that name), else the first folder;
    // then refreshes the mod list.
    void SelectModFolderForScript();
    // Lists the selected folder's mods, ticks the ones install.log records as it is on disk
    // now, makes the first current.
    void RefreshModList();
    // Reads install.log again, as another window or kestrune-cli may have changed it; when it
    // did change, the ticks and the counter follow it (the current item stays). True when
    // something changed.
    bool ReloadLog();

    // --- The mod list (CheckListBox1) and the current mod.
    const std::vector<ModItem>& mods() const { return m_mods; }
    int currentItem() const { return m_currentItem; }  // -1 only while the list is empty
    // The mod file named exactly `name`, else the first ignoring ASCII case; -1 when none.
    int FindMod(const std::string& name) const;
    void SetCurrentItem(int index);
    const std::string& counterText() const { return m_counterText; }

    // Clears the information, parses the current item's mod file again into currentMod() and
    // fills info(). Parse faults are shown by the parser. Does nothing for an empty list.
    void ShowModInfo();
    void ClearInformation();
    const TMod& currentMod() const { return m_mod; }
    const ModInfoView& info() const { return m_info; }
    const ParseReport& lastParse() const { return m_lastParse; }
    // The current item's full mod file path; empty for an empty list.
    std::string CurrentModPath() const;

    // A mouse press on the list: a run follows a tick unless Ctrl is held. Starts false.
    void OnListMousePress(bool ctrlHeld) { m_runFlag = !ctrlHeld; }
    bool runFlag() const { return m_runFlag; }

    // The box of `item` has just become `nowTicked` (ticked asks for installation, unticked
    // for uninstallation); `item` becomes current. Without the main script: error 4, PutBack.
    // With `runFlag`: parses the mod again and asks the installer whether the run may start: a
    // parse that reported a fault is never run (PutBack); a mod that install.log already records
    // as the tick asks (another program did it meanwhile) is told and the list follows the log
    // (PutBack); when the forum files already show what the tick asks for, asks Yes/No first
    // and a No is PutBack; else OpenInstallWindow: the caller disables the list, runs the
    // install window (with forumFiles(), which the check loaded) and then calls AfterRun.
    // Without `runFlag`: the mark is recorded and saved.
    TickDecision OnTickChanged(int item, bool nowTicked, bool runFlag);

    // After the install window of a real run has closed. A complete, error-free run whose
    // files were written is recorded in the log, which is saved at once. Any other run puts
    // the tick back (the run itself must not); a write failure is reported in an error box.
    // Does nothing after the manual display.
    void AfterRun(const RunOutcome& outcome);

    // --- Upgrading an installed mod to another version of it (InstallerSessionUpgrade.cpp).
    // "Upgrade to ..." chose `newName` for the mod at `item`, which becomes current: reads both
    // files again and, when they are still versions of one mod, runs the old one out and the new
    // one in, in memory; nothing is written. A refusal is told in a box (a run that would repeat
    // what the files show asks first, as a tick does) and gives false. True: the caller shows
    // upgradeView() in the install window, whatever the steps gave, and calls FinishUpgrade
    // when the window closes.
    bool PrepareUpgrade(int item, const std::string& newName);
    // Both runs' logs, one after the other, and how the last one ended.
    const RunView& upgradeView() const { return m_upgradeView; }
    // The install window has closed: a complete upgrade is committed, the files and both records
    // in one journaled commit, and the new version becomes current; a write failure is told in a
    // box. The ticks follow install.log.
    void FinishUpgrade();

    // "Manual Installation": with an empty list shows error 13 and returns false; else sets
    // manualMode(), shows the current mod's information and returns true: the caller shows the
    // install window as the manual display. Ticks and log stay as they are.
    bool ManualInstallation();
    bool manualMode() const { return m_manualMode; }

    // "Clear Install Log": asks, and on Yes empties the log, saves it and refreshes the list.
    void ClearLog();

    // "Mod Editor": starts program folder + "ModEditor/oxel", with the current mod's quoted
    // path as its parameter when the list has items. A missing editor gives error 14.
    void StartEditor();

    // A click on the homepage field: opens its text, if any, as OpenPage does.
    void OpenHomepage();
    // Opens a web page (a homepage, the page of more mods, the web site) with the desktop's
    // browser, else with the first of the browser list that starts. When nothing opens it, an
    // error box names the page and every program tried with its reason: otherwise the click
    // would seem to do nothing.
    void OpenPage(const std::string& url);

    // A file dropped on the mod list: copies it into the selected mod folder under its own name
    // (see ProgramFolder::AddModFile), then lists that folder again with the new mod current and
    // shown. When a different file of that name is there, asks first whether to replace it (No
    // keeps it and changes nothing). A failure shows the file and the reason. True when the
    // list changed.
    bool AddDroppedMod(const std::string& path);

    // The main window's destruction: puts Scriptpath and Installmode into the settings file as
    // it is on disk now, writing only when they changed. install.log needs nothing: every
    // change went to it at once. Failures are reported in error boxes; returns true when
    // everything was written.
    bool Shutdown();

    // --- What the install window reads.
    // Everything a run of the current mod needs, gathered as the install window does when it
    // is shown: call after OnTickChanged gave OpenInstallWindow or ManualInstallation true.
    RunInputs MakeRunInputs() const;
    const IniFile& settings() const { return m_settings; }
    const InstallLog& log() const { return m_log; }
    Installer& installer() { return m_installer; }
    const ProgramFolder& folder() const { return m_installer.folder(); }
    // The forum's files as the last check before a run loaded them; the run takes its buffers
    // from them. Null until then.
    ForumFiles* forumFiles() { return m_forumFiles ? &*m_forumFiles : nullptr; }
    const std::vector<std::string>& browsers() const { return m_browsers; }
    // What the files show of every listed mod; nothing while the main script is missing.
    std::vector<ListedModState> JudgeMods() const;
    // The forum version detected for the current script path, empty when none.
    std::string DetectedScript() const;
    bool LinebreakCheck() const;  // LinebreakCheck is exactly "on"
    std::string TextEditor() const;
    // The data folder: install.log, the journal and Mods/.
    const std::string& programFolder() const { return folder().path(); }

  private:
    void ShowError(int code, const std::vector<std::string>& args = {});
    void ShowWarning(int code, const std::vector<std::string>& args = {});
    void ReportFileFailure(std::string_view what, const modcommon::FileFailure& failure);
    bool AskYes(std::string text);
    // The listed mods with their install.log keys and ticks.
    std::vector<ListedMod> ListedMods() const;
    // Tells why a run of the mod at `modPath` (install.log key `key`) may not start. True only
    // when the files already show the result and the user chose to run all the same.
    bool TellRefusal(RunRefusal refusal, const std::string& modPath, const std::string& key,
                     bool install);
    void ShowWriteFailure(const modcommon::FileFailure& failure);
    void ClearLogAndRefresh();
    // install.log records the mod as its tick says, saved at once.
    void RecordTick(const ModItem& mod);

    SessionServices m_services;
    Installer m_installer;  // before m_log, whose path it gives

    IniFile m_settings;
    bool m_settingsUnreadable = false;  // never overwrite a settings file we could not read
    bool m_skinned = true;
    std::vector<std::string> m_browsers;
    std::vector<std::string> m_detectionTable;
    InstallLog m_log;  // install.log as last read from disk
    std::optional<ForumFiles> m_forumFiles;

    std::string m_scriptPath;
    bool m_fastMode = true;

    std::vector<std::string> m_folders;
    int m_selectedFolder = -1;
    std::vector<ModItem> m_mods;
    int m_currentItem = -1;
    std::string m_counterText;

    TMod m_mod;
    ModInfoView m_info;
    ParseReport m_lastParse;
    bool m_manualMode = false;
    bool m_runFlag = false;

    std::optional<PreparedTransaction> m_upgrade;
    std::string m_upgradeTo;  // the new version's file name
    RunView m_upgradeView;
};

}  // namespace kestrune
