// File > New From Changes: a new document from an original forum folder and an edited copy.
#include <QTabWidget>
#include <QTreeView>

#include "oxel_check/CheckRun.h"
#include "oxel_check/FolderChanges.h"
#include "oxel_core/ModEncoding.h"
#include "oxel_core/Paths.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/CheckTab.h"
#include "oxel_gui/MainWindow.h"

void TFormMain::actNewFromChangesExecute() {
    const std::optional<oxelgui::ChangeFolders> folders =
        oxelgui::AskChangeFolders(this, oxel::ExtractFilePath(m_settings.forumScriptPath),
                                  m_dialogs, m_runNewFromChangesDialog);
    if (!folders || !ConfirmUnsavedChanges()) {
        return;
    }
    const oxelcheck::FolderChanges changes =
        oxelcheck::CompareFolders(folders->original, folders->edited);
    if (!changes.error.empty()) {
        m_box({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, "", changes.error});
        return;
    }
    m_doc.ClearAllValue();
    oxelcheck::FillDocument(m_doc, changes, folders->name, "", m_settings.yourName);
    m_doc.SetValue(oxel::Property::Homepage,
                   oxel::InModEncoding(m_settings.yourHomepage, m_doc.Encoding()));
    m_model->setEncoding(m_doc.Encoding());
    showEncoding();
    m_actionsTab->tree()->expandAll();
    SetInputFieldEnabled();
    // The steps were made on the original: that is the forum they must check against.
    m_checkTab->checkAgainst(
        oxelcheck::ForumScriptIn(folders->original, m_settings.forumScriptPath), folders->edited);
    m_tabs->setCurrentWidget(m_checkTab);
    if (!changes.left.empty()) {
        std::string text = "Some changes are not in the mod:\r\n";
        for (const oxelcheck::LeftOut& left : changes.left) {
            text += "\r\n" + left.path + ": " + left.reason;
        }
        m_box({modcommon::BoxKind::Warning, modcommon::BoxButtons::Ok, "", text});
    }
}
