// Search and replace in the focused text field, and the text fields' shared context menu.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/FindReplaceDialogs.h"
#include "oxel_gui/MainWindow.h"
#include "oxel_gui/ModPropertyTab.h"
#include "oxel_gui/TextFieldSearch.h"
#include "oxel_gui/TextViewTab.h"

// Returns the focused widget only when it is one of these six text fields, and nullptr otherwise.
// Find and replace therefore do nothing while focus is in the tree, a button or any other widget.
QWidget* TFormMain::focusedTextField() const {
    // The window's own focus field: while a dialog is active it still names the field the
    // user was in.
    QWidget* focused = focusWidget();
    for (QWidget* field : std::initializer_list<QWidget*>{
             m_propertyTab->descriptionEdit(), m_actionsTab->searchEdit(),
             m_actionsTab->actionEdit(), m_actionsTab->fileToEditEdit(), m_previewTab->view(),
             m_editingFileTab->view()}) {
        if (focused == field) {
            return field;
        }
    }
    return nullptr;
}

void TFormMain::actSearchExecute() {
    // The dialog is created and connected on first use only. Later calls show the same instance
    // again, so it keeps its last search text and position.
    if (m_findDialog == nullptr) {
        m_findDialog = new oxelgui::FindDialog(this);
        connect(m_findDialog, &oxelgui::FindDialog::findNext, this, &TFormMain::FindDialogFind);
    }
    m_findDialog->showModeless();
}

void TFormMain::actReplaceExecute() {
    if (m_replaceDialog == nullptr) {
        m_replaceDialog = new oxelgui::ReplaceDialog(this);
        connect(m_replaceDialog, &oxelgui::ReplaceDialog::findNext, this,
                &TFormMain::ReplaceDialogFind);
        connect(m_replaceDialog, &oxelgui::ReplaceDialog::replace, this,
                &TFormMain::ReplaceDialogReplace);
    }
    m_replaceDialog->showModeless();
}

void TFormMain::FindDialogFind(const QString& text) {
    QWidget* field = focusedTextField();
    // MoveAside gets the dialog and the field only after a hit. A miss, or no focused field,
    // leaves the dialog where it is.
    if (field != nullptr && oxelgui::FindNextInField(*field, text) && m_findDialog != nullptr) {
        oxelgui::MoveAside(*m_findDialog, *field);
    }
}

void TFormMain::ReplaceDialogFind(const QString& text) {
    QWidget* field = focusedTextField();
    if (field != nullptr && oxelgui::FindNextInField(*field, text) && m_replaceDialog != nullptr) {
        oxelgui::MoveAside(*m_replaceDialog, *field);
    }
}

// Does nothing without a focused text field. NotFound reports the search text in an error box,
// Replaced moves the dialog aside as a find does, and ReadOnly ends without any message.
void TFormMain::ReplaceDialogReplace(const QString& text, const QString& replacement) {
    QWidget* field = focusedTextField();
    if (field == nullptr) {
        return;
    }
    switch (oxelgui::ReplaceInField(*field, text, replacement)) {
        case oxelgui::ReplaceResult::NotFound:
            m_box({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, "Error",
                   "Could not find \"" + text.toStdString() + "\" in this field."});
            break;
        case oxelgui::ReplaceResult::Replaced:
            if (m_replaceDialog != nullptr) {
                oxelgui::MoveAside(*m_replaceDialog, *field);
            }
            break;
        case oxelgui::ReplaceResult::ReadOnly:
            break;
    }
}

void TFormMain::showTextFieldMenu(QWidget* field, const QPoint& pos) {
    // Remembered so that a menu command acts on the field the menu was opened on, even if focus
    // has moved since.
    m_textFieldMenuField = field;
    bool readOnly = false;
    bool selection = false;
    bool undo = false;
    // For a widget that is neither a QLineEdit nor a QPlainTextEdit, all three flags stay false.
    // That leaves at most Paste enabled.
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        readOnly = line->isReadOnly();
        selection = line->hasSelectedText();
        undo = line->isUndoAvailable();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        readOnly = plain->isReadOnly();
        selection = plain->textCursor().hasSelection();
        undo = plain->document()->isUndoAvailable();
    }
    const bool editable = !readOnly && field->isEnabled();
    m_actEditUndo->setEnabled(editable && undo);
    m_actEditCut->setEnabled(editable && selection);
    // Copy needs only a selection, so it stays available in read-only and disabled fields.
    m_actEditCopy->setEnabled(selection);
    m_actEditPaste->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
    m_textFieldMenu->popup(field->mapToGlobal(pos));
}

// The slot is invoked by name. For example, "copy" calls the field's copy slot, and a name the
// field lacks fails only at run time. The field the menu was opened on is preferred over the
// focused one.
void TFormMain::editCommand(const char* slot) {
    QWidget* field =
        m_textFieldMenuField != nullptr ? m_textFieldMenuField.data() : focusedTextField();
    if (field != nullptr) {
        QMetaObject::invokeMethod(field, slot);
    }
}
