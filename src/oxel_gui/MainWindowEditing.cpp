// Editing on the "Mod Action" tab: adding, deleting and re-kinding nodes, the selection and
// the three input fields, the editing-file view; and the property fields' changes.
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>

#include "ActionTreeModel.h"
#include "FieldText.h"
#include "MainWindow.h"
#include "modcommon/ReadFile.h"
#include "oxel/Paths.h"
#include "platform/DisplayText.h"
#include "platform/FileDialogService.h"

namespace {

// Sets a flag for the life of the scope and puts the old value back after.
class FlagScope {
  public:
    // The old value is put back rather than cleared, so a nested scope on the same flag leaves it
    // set for the outer one.
    explicit FlagScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& m_flag;
    bool m_old;
};

}  // namespace

QString TFormMain::toField(const std::string& bytes) const {
    return oxelgui::FieldText(bytes, m_doc.Encoding());
}

// An empty result is treated by the callers as text that the document's encoding cannot hold.
std::optional<std::string> TFormMain::toBytes(const QString& text) const {
    return oxelgui::FieldBytes(text, m_doc.Encoding());
}

QWidget* TFormMain::propertyField(oxel::Property property) const {
    switch (property) {
        case oxel::Property::Id:
            return m_edtId;
        case oxel::Property::Version:
            return m_edtVersion;
        case oxel::Property::Description:
            return m_memDescription;
        case oxel::Property::Author:
            return m_edtAuthor;
        case oxel::Property::Homepage:
            return m_edtHomepage;
    }
    // Reached only for a value outside the listed properties.
    return nullptr;
}

void TFormMain::connectFields() {
    auto lineProperty = [this](QLineEdit* field, oxel::Property property) {
        connect(field, &QLineEdit::textChanged, this,
                [this, property] { ModPropertyChange(property); });
    };
    lineProperty(m_edtId, oxel::Property::Id);
    lineProperty(m_edtVersion, oxel::Property::Version);
    lineProperty(m_edtAuthor, oxel::Property::Author);
    lineProperty(m_edtHomepage, oxel::Property::Homepage);
    connect(m_memDescription, &QPlainTextEdit::textChanged, this,
            [this] { ModPropertyChange(oxel::Property::Description); });

    // The three input fields write into the selected node on every change.
    connect(m_memFileToEdit, &QLineEdit::textChanged, this, &TFormMain::SaveRightNow);
    connect(m_memSearch, &QPlainTextEdit::textChanged, this, &TFormMain::SaveRightNow);
    connect(m_memAndAction, &QPlainTextEdit::textChanged, this, &TFormMain::SaveRightNow);

    // The six text fields share one context menu and take dropped files as the window does.
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_memDescription, m_memSearch, m_memAndAction,
                                         m_memFileToEdit, m_memPreview, m_memEditingFile}) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& pos) { showMemoMenu(field, pos); });
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            // A plain text edit gets its mouse and drop events on its viewport, so the filter goes
            // there. A line edit gets them itself.
            plain->viewport()->installEventFilter(this);
        } else {
            field->installEventFilter(this);
        }
    }
}

void TFormMain::ModPropertyChange(oxel::Property property) {
    // Set while the program fills the fields, so that filling does not write back into the
    // document.
    if (m_fillingFields) {
        return;
    }
    QWidget* field = propertyField(property);
    auto fieldBytes = [&]() -> std::optional<std::string> {
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            return toBytes(line->text());
        }
        // Any field that is not a line edit is taken for a plain text edit.
        return toBytes(oxelgui::RawText(*qobject_cast<QPlainTextEdit*>(field)));
    };
    std::optional<std::string> bytes = fieldBytes();
    // Switching the encoding is tried once, then the conversion is repeated.
    if (!bytes && switchToHoldTypedText()) {
        bytes = fieldBytes();
    }
    if (!bytes) {
        // Taken back: the field shows the document's value again.
        PropertyChanged(property);
        return;
    }
    m_doc.SetValue(property, std::move(*bytes));
}

void TFormMain::SaveRightNow() {
    // Typing with no node selected has nowhere to go.
    if (m_fillingFields || m_doc.Selected() == nullptr) {
        return;
    }
    auto store = [this] {
        const auto file = toBytes(m_memFileToEdit->text());
        const auto search = toBytes(oxelgui::RawText(*m_memSearch));
        const auto action = toBytes(oxelgui::RawText(*m_memAndAction));
        // The three values are stored together. If any one cannot be converted, none is stored.
        if (!file || !search || !action) {
            return false;
        }
        m_doc.SaveRightNow(*file, *search, *action);
        return true;
    };
    // The encoding switch is tried only after a failed store and is followed by a second store. If
    // both fail, the fields show the node's stored values again.
    if (!store() && !(switchToHoldTypedText() && store())) {
        restoreInputFields();
    }
}

void TFormMain::AddAction(int kind) {
    // The second argument tells the document whether the Preview is empty.
    m_doc.AddAction(kind, m_memPreview->document()->isEmpty());
    updateActions();
}

void TFormMain::actDeleteActionExecute() {
    m_doc.DeleteNode(m_doc.Selected());
    SetInputFieldEnabled();
    updateActions();
}

void TFormMain::actSearchAndReplaceExecute(int kind) {
    oxel::ActionNode* selected = m_doc.Selected();
    // When the kind is not changed, the label and actions are left as they are.
    if (!m_doc.ChangeKind(selected, kind)) {
        return;
    }
    m_pnlActionString->setText(platform::PathText(oxel::KindTable(kind).actionLabel));
    updateActions();
}

void TFormMain::SetInputFieldEnabled() {
    const oxel::ActionNode* selected = m_doc.Selected();
    // With no selection all three fields are disabled.
    const bool fileNode = selected != nullptr && selected->Kind() == oxel::kKindEditFile;
    const bool actionNode = selected != nullptr && oxel::IsActionKind(selected->Kind());
    m_memFileToEdit->setEnabled(fileNode);
    m_memSearch->setEnabled(actionNode);
    m_memAndAction->setEnabled(actionNode);
    updateActions();
}

void TFormMain::tvActionsSelectionChanged() {
    // m_syncingTree is set while syncTreeSelection moves the selection itself. That echo and
    // changes made during a model update are ignored.
    if (m_syncingTree || m_model->changing()) {
        return;
    }
    const QModelIndexList rows = m_tvActions->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        // The tree always has its node selected (a Ctrl-click cannot take it away), and rows
        // that go away are followed by the document's own choice of selection.
        if (m_doc.Selected() != nullptr) {
            syncTreeSelection();
        }
        return;
    }
    oxel::ActionNode* node = m_model->node(rows.front());
    // Reselecting the current node does not reach the document.
    if (node == m_doc.Selected()) {
        return;
    }
    // tvActionsChanging: the document decides whether the editing-file view is reloaded.
    m_doc.Select(node, m_memPreview->document()->isEmpty());
}

void TFormMain::syncTreeSelection() {
    // No selection is set while the model is being changed.
    if (m_model->changing()) {
        return;
    }
    FlagScope syncing(m_syncingTree);
    const QModelIndex index = m_model->indexOf(m_doc.Selected());
    QItemSelectionModel* selection = m_tvActions->selectionModel();
    if (!index.isValid()) {
        selection->clear();
        return;
    }
    // The selection is set only when it differs, so no needless selection signal is sent.
    if (selection->currentIndex() != index || !selection->isSelected(index)) {
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_tvActions->scrollTo(index);
}

void TFormMain::tvActionsChange() {
    syncTreeSelection();
    SetInputFieldEnabled();
    const oxel::ActionNode* node = m_doc.Selected();
    if (node == nullptr) {
        return;
    }
    const oxel::ActionNode* fileNode = nullptr;
    {
        // Filling under m_fillingFields keeps the textChanged handlers from saving the values
        // straight back.
        FlagScope filling(m_fillingFields);
        const oxel::TItem& item = node->Item();
        if (oxel::IsActionKind(item.Kind)) {
            m_memAndAction->setPlainText(toField(item.ActionText));
            m_memSearch->setPlainText(toField(item.SearchText));
            m_pnlSearchString->setText(tr("Search for"));
            m_pnlActionString->setText(platform::PathText(oxel::KindTable(item.Kind).actionLabel));
            // An action at level 0 belongs to no file.
            fileNode = node->Level() == 1 ? node->Parent() : nullptr;
        } else {
            m_memFileToEdit->setText(toField(item.FileToEdit));
            // The cursor goes to the start so a long path shows its beginning.
            m_memFileToEdit->setCursorPosition(0);
            m_memSearch->clear();
            m_memAndAction->clear();
            m_pnlSearchString->clear();
            m_pnlActionString->clear();
            fileNode = node;
        }
    }
    if (m_doc.ReloadEditingFile()) {
        loadEditingFile(fileNode);
    }
}

void TFormMain::loadEditingFile(const oxel::ActionNode* fileNode) {
    // Without a file node or a forum script path, there is nothing to resolve.
    if (fileNode == nullptr || m_settings.forumScriptPath.empty()) {
        m_memEditingFile->clear();
        return;
    }
    // FileToEdit is resolved against the folder of the forum script.
    showEditingFile(oxel::chabspath(m_settings.forumScriptPath, fileNode->Item().FileToEdit));
}

void TFormMain::showEditingFile(const std::string& path) {
    if (path.empty() || !QFileInfo(platform::PathText(path)).isFile()) {
        m_memEditingFile->clear();
        return;
    }
    std::string text;
    if (!modcommon::ReadRegularFile(path, text)) {
        m_memEditingFile->setPlainText(oxelgui::ViewText(text));
        // Text copied from this view must come out as these bytes.
        const bool reencoding = m_reencoding;
        // m_reencoding is set only around TakeForumEncoding, and its old value is put back after.
        m_reencoding = true;
        m_doc.TakeForumEncoding(text);
        m_reencoding = reencoding;
    } else {
        m_memEditingFile->clear();
    }
}

void TFormMain::actBrowseFileToEditExecute() {
    if (!m_memFileToEdit->isEnabled() || m_settings.forumScriptPath.empty()) {
        return;
    }
    const std::string forumFolder = oxel::ExtractFilePath(m_settings.forumScriptPath);
    m_openDialogDir = platform::PathText(forumFolder);
    const std::optional<QString> chosen = m_dialogs.getOpenFileName(
        this, tr("Open"), m_openDialogDir, QStringLiteral("All Files(*.*)|*.*"));
    if (!chosen) {
        return;
    }
    const std::string chosenPath = platform::PathBytes(*chosen);
    // Example: with script "C:\f\index.php" and choice "C:\f\m\x.php", the field gets "m/x.php".
    // On another drive, the full path is kept with forward slashes.
    const std::string relative =
        oxel::Rep(oxel::RelativePath(m_settings.forumScriptPath, chosenPath), "\\", "/");
    // Through the field's change handler: stored in the node, captioned, marked modified.
    m_memFileToEdit->setText(toField(relative));
    // The view shows the chosen file directly, not one resolved from the field.
    showEditingFile(chosenPath);
}

void TFormMain::UpdateStepStatus() {
    m_statusPanel->setText(platform::PathText(m_doc.StepStatusText()));
}

void TFormMain::PageControl1Change() {
    QWidget* page = m_pageControl->currentWidget();
    if (page == m_tsPreview) {
        // Opening the Preview tab rebuilds the mod text.
        AssembleMod();
    } else if (page == m_tsModAction) {
        SetInputFieldEnabled();
    }
    // Both views are made read-only again on every tab change.
    oxelgui::MakeReadOnlyView(*m_memPreview);
    oxelgui::MakeReadOnlyView(*m_memEditingFile);
    updateActions();
}

void TFormMain::showTreeMenu(const QPoint& pos) {
    // The actions are refreshed before the menu can show.
    updateActions();
    const oxel::ActionNode* selected = m_doc.Selected();
    // The menu is shown only for action nodes.
    if (selected == nullptr || !oxel::IsActionKind(selected->Kind())) {
        return;
    }
    m_pmActionTree->popup(m_tvActions->viewport()->mapToGlobal(pos));
}
