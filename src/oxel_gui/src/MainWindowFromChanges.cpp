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

namespace {

// Each change left out of the mod, one per line.
std::string LeftOutText(const oxelcheck::FolderChanges& changes) {
    // Every entry starts with "\r\n", so two entries give "\r\nA: why\r\nB: why", and the text
    // always begins on a new line.
    std::string text;
    for (const oxelcheck::LeftOut& left : changes.left) {
        text += "\r\n" + left.path + ": " + left.reason;
    }
    return text;
}

}  // namespace

// The dialog loop ends only on cancel or on a comparison that can be used; the unsaved-changes
// question comes after it, so cancelling the dialog never touches the document.
void TFormMain::actNewFromChangesExecute() {
    // A refusal brings the dialog back with what was typed, to be put right.
    oxelgui::ChangeFolders folders{oxel::ExtractFilePath(m_settings.forumScriptPath), "", ""};
    oxelcheck::FolderChanges changes;
    std::string author;
    for (;;) {
        const std::optional<oxelgui::ChangeFolders> given =
            oxelgui::AskChangeFolders(this, folders, m_dialogs, m_runNewFromChangesDialog);
        if (!given) {
            return;
        }
        folders = *given;
        // The two folders are compared again on every round, with the latest input.
        changes = oxelcheck::CompareFolders(folders.original, folders.edited);
        if (!changes.error.empty()) {
            m_box({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, "",
                   "Could not compare the folders.\r\n" + changes.error +
                       "\r\n\r\nPut the folder right in the dialog, which opens again."});
            continue;
        }
        // No usable file means no mod. The message says whether the folders were simply alike or
        // every change had to be left out.
        if (changes.files.empty()) {
            m_box({modcommon::BoxKind::Information, modcommon::BoxButtons::Ok, "",
                   changes.left.empty()
                       ? "There are no changes between " + folders.original + " and " +
                             folders.edited + ": their files are alike. No mod was made."
                       : "No change between " + folders.original + " and " + folders.edited +
                             " can be made by a mod, so none was made:\r\n" +
                             LeftOutText(changes)});
            continue;
        }
        // The author is reset from the settings on each round, since an earlier round may have
        // cleared it.
        author = m_settings.yourName;
        const std::optional<oxelcheck::PropertyNotHeld> notHeld =
            oxelcheck::FirstPropertyNotHeld(changes, folders.name, "", author);
        if (notHeld) {
            // The author comes from the settings, which the dialog can't change.
            const bool isAuthor = notHeld->property == oxel::Property::Author;
            const std::string what = "\"" + notHeld->character + "\" in the " +
                                     std::string(oxel::PropertyName(notHeld->property));
            // Re-encoded, texts taken from single-byte files no longer match them.
            const std::string risk =
                notHeld->shownByForum
                    ? "The changed forum files are single-byte: in a UTF-8 mod their texts are "
                      "no longer their bytes, so its searches fail on this forum or it adds "
                      "UTF-8 to single-byte files."
                    : "";
            // Yes leaves the loop with the author kept. No on the author leaves it with the author
            // cleared, and No on any other property reopens the dialog.
            if (!askSwitchToUtf8(
                    what,
                    isAuthor ? "leaves the author out" : "goes back to the dialog to change it",
                    risk)) {
                if (!isAuthor) {
                    continue;
                }
                author.clear();
            }
        }
        break;
    }
    if (!ConfirmUnsavedChanges()) {
        return;
    }
    // The document is cleared and filled only after the unsaved-changes question is accepted.
    m_doc.ClearAllValue();
    oxelcheck::FillDocument(m_doc, changes, folders.name, "", author);
    // The encoding is read after FillDocument, so the homepage is converted to whatever encoding
    // the fill left the document in.
    m_doc.SetValue(oxel::Property::Homepage,
                   oxel::InModEncoding(m_settings.yourHomepage, m_doc.Encoding()));
    // The model and the status bar are refreshed because the filled document may use a different
    // encoding from the one before.
    m_model->setEncoding(m_doc.Encoding());
    showEncoding();
    m_actionsTab->tree()->expandAll();
    SetInputFieldEnabled();
    // The steps were made on the original: that is the forum they must check against.
    m_checkTab->checkAgainst(
        oxelcheck::ForumScriptIn(folders.original, m_settings.forumScriptPath), folders.edited);
    // The window then switches to the Check tab.
    m_tabs->setCurrentWidget(m_checkTab);
    // Changes that were left out are reported last, after the new document is shown.
    if (!changes.left.empty()) {
        m_box({modcommon::BoxKind::Warning, modcommon::BoxButtons::Ok, "",
               "Some changes are not in the mod:\r\n" + LeftOutText(changes)});
    }
}
