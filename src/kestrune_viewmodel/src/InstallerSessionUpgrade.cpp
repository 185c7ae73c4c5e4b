// Upgrading an installed mod from the window: the old version out and the new one in, run in
// memory and shown in the install window, then written in one commit when the window closes.
#include "kestrune_core/ModFolders.h"
#include "kestrune_core/ModInfoView.h"
#include "kestrune_viewmodel/InstallerSession.h"
#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_common/TextLines.h"

namespace kestrune {
namespace {

using modcommon::BoxButtons;
using modcommon::BoxKind;

const std::string kLogBreak(modcommon::kCrLf);

// The transaction's runs paint into nothing; the window shows how the last one ended.
class LastView final : public RunObserver {
  public:
    void Refresh(const RunView& view) override { m_view = view; }
    const RunView& view() const { return m_view; }

  private:
    RunView m_view;
};

std::string UpgradeLog(const TransactionReport& report, const std::string& oldName,
                       const std::string& newName) {
    std::string log;
    for (const RunReport& entry : report.entries) {
        if (!entry.log.empty()) {
            log += (log.empty() ? "" : kLogBreak + kLogBreak) + entry.log;
        }
    }
    log += kLogBreak + kLogBreak;
    if (report.complete) {
        return log + "> upgrade of " + oldName + " to " + newName +
               " ready: the forum files and install.log change in one commit when this window "
               "closes.";
    }
    const std::string& failed = report.failed == std::optional<size_t>(0) ? oldName : newName;
    return log + "> upgrade failed at " + failed +
           ": no file will be modified and install.log stays as it is; " + oldName +
           " stays installed.";
}

}  // namespace

bool InstallerSession::PrepareUpgrade(int item, const std::string& newName) {
    m_upgrade.reset();
    const int newItem = FindMod(newName);
    if (item < 0 || item >= static_cast<int>(m_mods.size()) || newItem < 0) {
        return false;
    }
    SetCurrentItem(item);
    m_manualMode = false;
    if (!modcommon::IsExistingFile(m_scriptPath)) {
        ShowError(4);
        return false;
    }
    ShowModInfo();
    const std::string newPath =
        folder().ModPath(selectedFolderName(), m_mods[static_cast<size_t>(newItem)].name);
    TMod next;
    const ParseReport nextParse = ParseModFile(next, newPath, m_scriptPath, m_services.box);
    // The folder may have changed since the menu listed the version.
    if (!m_lastParse.faulted() && !nextParse.faulted() &&
        !AreVersionsOfOneMod(m_mod.Id, m_mod.Version, next.Id, next.Version)) {
        m_services.box({BoxKind::Error, BoxButtons::Ok, "Error",
                        newPath + " is no longer another version of " + CurrentModPath() +
                            ".\r\n\r\nNothing was done."});
        return false;
    }

    RunInputs out = MakeRunInputs();
    out.direction = RunDirection::Uninstall;
    RunInputs in = out;
    in.direction = RunDirection::Install;
    const ModInfoView nextInfo = MakeModInfoView(next);
    in.modName = nextInfo.name;
    in.modVersion = nextInfo.version;
    in.modListItem = m_mods[static_cast<size_t>(newItem)].name;
    in.logKey = ModLogKey(selectedFolderName(), in.modListItem);
    const std::vector<RunRequest> entries = {{m_mod, m_lastParse, out}, {next, nextParse, in}};
    const std::string paths[] = {CurrentModPath(), newPath};

    LastView last;
    RunOptions options;
    options.observer = &last;
    PreparedTransaction prepared = m_installer.Prepare(entries, options);
    const TransactionReport& report = prepared.report;
    // Every refusal is told. Only a run that would repeat what the files show may go on, when
    // the user says so; the repeat is then allowed for the whole upgrade, so it is asked once.
    while (report.failed && report.entries[*report.failed].refusal) {
        const size_t index = *report.failed;
        const RunRequest& entry = entries[index];
        if (!TellRefusal(*report.entries[index].refusal, paths[index], entry.inputs.logKey,
                         entry.inputs.direction == RunDirection::Install)) {
            return false;
        }
        options.allowRepeat = true;
        prepared = m_installer.Prepare(entries, options);
    }
    m_upgradeView = last.view();
    m_upgradeView.title = "Upgrading to " + next.FileName;
    m_upgradeView.modText = next.FileName;
    m_upgradeView.log = UpgradeLog(report, m_mod.FileName, next.FileName);
    m_upgrade = std::move(prepared);
    m_upgradeTo = in.modListItem;
    return true;
}

void InstallerSession::FinishUpgrade() {
    if (!m_upgrade) {
        return;
    }
    const TransactionReport report = m_installer.Commit(*m_upgrade);
    if (report.writeFailure) {
        ShowWriteFailure(*report.writeFailure);
    } else if (report.wrote && !report.recorded) {
        // The files are written; the log could not take the records with them.
        for (const LogRecord& record : m_upgrade->records) {
            auto failure =
                record.installed ? m_installer.Mark(record.key) : m_installer.Unmark(record.key);
            if (failure) {
                ReportFileFailure("Could not save the installed-mods log", *failure);
            }
        }
    }
    m_upgrade.reset();
    ReloadLog();
    // The list goes on from the version now installed.
    if (report.wrote && FindMod(m_upgradeTo) >= 0) {
        SetCurrentItem(FindMod(m_upgradeTo));
        ShowModInfo();
    }
}

}  // namespace kestrune
