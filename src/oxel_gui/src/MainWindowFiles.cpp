// The document commands: New, Open, Reopen, Save, Save As, the unsaved-changes question,
// dropped files and starting the installer.
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QUrl>

#include "oxel_core/ModReader.h"
#include "oxel_core/ModWriter.h"
#include "oxel_core/UnsavedChanges.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/FieldText.h"
#include "oxel_gui/MainWindow.h"
#include "oxel_gui/TextViewTab.h"
#include "platform/DisplayText.h"
#include "platform/FileDialogService.h"
#include "platform/Launcher.h"

namespace {

// Description and pattern are separated by "|", in the form these dialogs take.
constexpr const char* kModFilter = "mod file|*.mod";

// What a recent-files entry shows: the path, with "&" kept from becoming an accelerator.
QString MenuCaption(const QString& path) {
    QString caption = path;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

}  // namespace

bool TFormMain::ConfirmUnsavedChanges() {
    // actSaveExecute is passed as the save step, so answering "save" runs the full Save path,
    // including Save As when there is no current file.
    return oxel::ConfirmUnsavedChanges(m_doc, m_box, [this] { actSaveExecute(); });
}

void TFormMain::showFileError(const char* what, const modcommon::FileFailure& error) {
    // The message reads as: what, the quoted path, then the reason.
    m_box({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, std::string(oxel::kProgramTitle),
           std::string(what) + " \"" + error.path + "\". " + error.reason});
}

void TFormMain::actNewExecute() {
    if (!ConfirmUnsavedChanges()) {
        return;
    }
    // The document is cleared and marked unmodified only after the question is accepted;
    // cancelling leaves everything as it was.
    m_doc.ClearAllValue();
    m_doc.SetModified(false);
    SetInputFieldEnabled();
    AutoFillInfo();
}

void TFormMain::actOpenExecute() {
    const std::optional<QString> path = m_dialogs.getOpenFileName(
        this, tr("Open"), m_openDialogDir, QString::fromLatin1(kModFilter), QStringLiteral("mod"));
    if (!path) {
        return;
    }
    // Open and MRUClick both hand over the path through m_openFileName, which CheckModifiedAndOpen
    // reads.
    m_openFileName = platform::PathBytes(*path);
    CheckModifiedAndOpen();
}

void TFormMain::CheckModifiedAndOpen() {
    if (!ConfirmUnsavedChanges()) {
        return;
    }
    // The old document is cleared and the current file set before OpenFile reads it, and only once
    // the unsaved-changes question has been accepted.
    m_doc.ClearAllValue();
    m_doc.SetCurrentFile(m_openFileName);

    const oxel::OpenResult result = oxel::OpenFile(m_doc, m_settings.recentFiles, m_box);
    switch (result.status) {
        case oxel::OpenStatus::Loaded:
            // The tree is expanded only after a full load. Incomplete shows no message here;
            // Unreadable and TooMuchOverlap each report their error.
            m_actionsTab->tree()->expandAll();
            break;
        case oxel::OpenStatus::Incomplete:
            break;
        case oxel::OpenStatus::Unreadable:
            showFileError("Cannot open file", result.error);
            break;
        case oxel::OpenStatus::TooMuchOverlap:
            showFileError("Cannot read file", result.error);
            break;
    }
    updateActions();
}

void TFormMain::mmiFileClick() {
    // QMenu::clear deletes the old entries before the list is rebuilt. Each new entry captures its
    // own path by value.
    m_reopenMenu->clear();
    for (const std::string& item : m_settings.recentFiles.Items()) {
        const QString path = platform::PathText(item);
        QAction* entry = m_reopenMenu->addAction(MenuCaption(path));
        entry->setToolTip(path);
        entry->setStatusTip(path);
        connect(entry, &QAction::triggered, this, [this, item] { MRUClick(item); });
    }
}

void TFormMain::MRUClick(const std::string& path) {
    m_openFileName = path;
    CheckModifiedAndOpen();
}

void TFormMain::AssembleMod() {
    // The preview is filled under m_fillingFields, restored afterwards to its previous value, so
    // its text-change handling is skipped.
    const bool filling = m_fillingFields;
    m_fillingFields = true;
    m_previewTab->view()->setPlainText(toField(oxel::AssembleMod(m_doc)));
    m_fillingFields = filling;
}

void TFormMain::actSaveExecute() {
    // A document that has never been saved goes to Save As.
    if (m_doc.CurrentFile().empty()) {
        actSaveAsExecute();
        return;
    }
    // CurrentFile writes in place, OtherFile hands over to Save As, and None saves nothing.
    switch (oxel::ConfirmSaveOverReadInPart(m_doc, m_box)) {
        case oxel::SaveTarget::CurrentFile:
            break;
        case oxel::SaveTarget::OtherFile:
            actSaveAsExecute();
            return;
        case oxel::SaveTarget::None:
            return;
    }
    // The preview is reassembled from the document before writing.
    AssembleMod();
    if (const auto error = oxel::Save(m_doc, m_fs)) {
        showFileError("Cannot create file", *error);
    }
}

void TFormMain::actSaveAsExecute() {
    // The Save As dialog opens with no start folder given.
    const std::optional<QString> path = m_dialogs.getSaveFileName(
        this, tr("Save As"), QString(), QString::fromLatin1(kModFilter), QStringLiteral(".mod"));
    if (!path) {
        return;
    }
    AssembleMod();
    if (const auto error = oxel::SaveAs(m_doc, platform::PathBytes(*path), m_fs)) {
        showFileError("Cannot create file", *error);
    }
}

void TFormMain::actKestruneExecute() {
    const QString installer = platform::PathText(m_settings.installerPath);
    // The same test as in updateActions is repeated, since the installer may have gone since the
    // command was enabled.
    if (m_settings.installerPath.empty() || !QFileInfo(installer).isFile()) {
        return;
    }
    m_launcher.startProgram(installer, {});
}

void TFormMain::WMDropFile(const QMimeData& dropped) {
    const QString program = platform::PathText(m_programPath);
    // Each local file dropped starts a new run of this program with the quoted path as its
    // parameter; URLs that aren't local files are skipped.
    for (const QUrl& url : dropped.urls()) {
        if (url.isLocalFile()) {
            m_launcher.startWithParameterText(program,
                                              platform::QuotedParameter(url.toLocalFile()));
        }
    }
}
