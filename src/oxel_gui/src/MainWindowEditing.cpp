// Editing on the "Mod Action" tab: adding, deleting and re-kinding nodes, the selection and
// the three input fields, the editing-file view; and the property fields' changes.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeView>

#include "mod_common/ReadFile.h"
#include "oxel_core/Paths.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/FieldText.h"
#include "oxel_gui/MainWindow.h"
#include "oxel_gui/ModPropertyTab.h"
#include "oxel_gui/TextViewTab.h"
#include "platform/DisplayText.h"
#include "platform/FileDialogService.h"

namespace {}  // namespace

QString TFormMain::toField(const std::string& bytes) const {
    return oxelgui::FieldText(bytes, m_doc.Encoding());
}

std::optional<std::string> TFormMain::toBytes(const QString& text) const {
    return oxelgui::FieldBytes(text, m_doc.Encoding());
}

void TFormMain::connectFields() {
    connect(m_propertyTab, &oxelgui::ModPropertyTab::edited, this, &TFormMain::ModPropertyChange);

    connect(m_actionsTab, &oxelgui::ActionsTab::fieldsEdited, this, &TFormMain::SaveRightNow);

    // The step panel follows the selection (SelectionChanged) and every change of the tree: a
    // step moved, added or taken out renumbers the selected one without selecting anything.
    oxelgui::ActionTreeModel* model = m_model.get();
    connect(model, &QAbstractItemModel::rowsInserted, this, &TFormMain::UpdateStepStatus);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TFormMain::UpdateStepStatus);
    connect(model, &QAbstractItemModel::rowsMoved, this, &TFormMain::UpdateStepStatus);
    connect(model, &QAbstractItemModel::modelReset, this, &TFormMain::UpdateStepStatus);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TFormMain::UpdateStepStatus);

    // The six text fields share one context menu and take dropped files as the window does.
    for (QWidget* field : std::initializer_list<QWidget*>{
             m_propertyTab->descriptionEdit(), m_actionsTab->searchEdit(),
             m_actionsTab->actionEdit(), m_actionsTab->fileToEditEdit(), m_previewTab->view(),
             m_editingFileTab->view()}) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& pos) { showTextFieldMenu(field, pos); });
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            plain->viewport()->installEventFilter(this);
        } else {
            field->installEventFilter(this);
        }
    }
}

void TFormMain::ModPropertyChange(oxel::Property property) {
    if (m_fillingFields) {
        return;
    }
    auto fieldBytes = [&] { return toBytes(m_propertyTab->text(property)); };
    std::optional<std::string> bytes = fieldBytes();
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
    if (m_fillingFields || m_doc.Selected() == nullptr) {
        return;
    }
    auto store = [this] {
        const auto file = toBytes(m_actionsTab->fileToEditEdit()->text());
        const auto search = toBytes(oxelgui::RawText(*m_actionsTab->searchEdit()));
        const auto action = toBytes(oxelgui::RawText(*m_actionsTab->actionEdit()));
        if (!file || !search || !action) {
            return false;
        }
        m_doc.SaveRightNow(*file, *search, *action);
        return true;
    };
    if (!store() && !(switchToHoldTypedText() && store())) {
        restoreInputFields();
    }
}

void TFormMain::AddAction(int kind) {
    m_doc.AddAction(kind, m_previewTab->view()->document()->isEmpty());
    updateActions();
}

void TFormMain::actDeleteActionExecute() {
    m_doc.DeleteNode(m_doc.Selected());
    SetInputFieldEnabled();
    updateActions();
}

void TFormMain::actSearchAndReplaceExecute(int kind) {
    oxel::ActionNode* selected = m_doc.Selected();
    if (!m_doc.ChangeKind(selected, kind)) {
        return;
    }
    m_actionsTab->setActionCaption(platform::PathText(oxel::KindTable(kind).actionLabel));
    updateActions();
}

void TFormMain::SetInputFieldEnabled() {
    const oxel::ActionNode* selected = m_doc.Selected();
    const bool fileNode = selected != nullptr && selected->Kind() == oxel::kKindEditFile;
    const bool actionNode = selected != nullptr && oxel::IsActionKind(selected->Kind());
    m_actionsTab->enableFields(fileNode, actionNode);
    updateActions();
}

void TFormMain::tvActionsSelectionChanged(oxel::ActionNode* node) {
    if (node == nullptr) {
        // The tree always has its node selected: a Ctrl-click cannot take it away.
        if (m_doc.Selected() != nullptr) {
            syncTreeSelection();
        }
        return;
    }
    if (node == m_doc.Selected()) {
        return;
    }
    // tvActionsChanging: the document decides whether the editing-file view is reloaded.
    m_doc.Select(node, m_previewTab->view()->document()->isEmpty());
}

void TFormMain::syncTreeSelection() {
    m_actionsTab->showSelected(m_doc.Selected());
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
        const QScopedValueRollback<bool> filling(m_fillingFields, true);
        const oxel::TItem& item = node->Item();
        if (oxel::IsActionKind(item.Kind)) {
            m_actionsTab->showAction(toField(item.SearchText), toField(item.ActionText),
                                     platform::PathText(oxel::KindTable(item.Kind).actionLabel));
            // An action at level 0 belongs to no file.
            fileNode = node->Level() == 1 ? node->Parent() : nullptr;
        } else {
            m_actionsTab->showFile(toField(item.FileToEdit));
            fileNode = node;
        }
    }
    if (m_doc.ReloadEditingFile()) {
        loadEditingFile(fileNode);
    }
}

void TFormMain::loadEditingFile(const oxel::ActionNode* fileNode) {
    if (fileNode == nullptr || m_settings.forumScriptPath.empty()) {
        m_editingFileTab->view()->clear();
        return;
    }
    showEditingFile(oxel::chabspath(m_settings.forumScriptPath, fileNode->Item().FileToEdit));
}

void TFormMain::showEditingFile(const std::string& path) {
    // A missing file, a folder or a pipe is refused by the read: the view stays empty.
    std::string text;
    if (!path.empty() && !modcommon::ReadRegularFile(path, text)) {
        m_editingFileTab->view()->setPlainText(oxelgui::ViewText(text));
        // Text copied from this view must come out as these bytes.
        const QScopedValueRollback<bool> reencoding(m_reencoding, true);
        m_doc.TakeForumEncoding(text);
    } else {
        m_editingFileTab->view()->clear();
    }
}

void TFormMain::actBrowseFileToEditExecute() {
    if (!m_actionsTab->fileToEditEdit()->isEnabled() || m_settings.forumScriptPath.empty()) {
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
    const std::string relative =
        oxel::Rep(oxel::RelativePath(m_settings.forumScriptPath, chosenPath), "\\", "/");
    // Through the field's change handler: stored in the node, captioned, marked modified.
    m_actionsTab->fileToEditEdit()->setText(toField(relative));
    showEditingFile(chosenPath);
}

// The one place the step panel is written: from the selection and the tree as they are now.
void TFormMain::UpdateStepStatus() {
    // A load changes the tree node by node; counting after each would make opening a large
    // mod slow. LoadingEnded catches up once.
    if (m_doc.Loading()) {
        return;
    }
    m_stepLabel->setText(platform::PathText(m_doc.StepStatusText()));
}

void TFormMain::PageControl1Change() {
    QWidget* page = m_tabs->currentWidget();
    if (page == m_previewTab) {
        AssembleMod();
    } else if (page == m_actionsTab) {
        SetInputFieldEnabled();
    }
    oxelgui::MakeReadOnlyView(*m_previewTab->view());
    oxelgui::MakeReadOnlyView(*m_editingFileTab->view());
    updateActions();
}

void TFormMain::showTreeMenu(const QPoint& pos) {
    updateActions();
    const oxel::ActionNode* selected = m_doc.Selected();
    if (selected == nullptr || !oxel::IsActionKind(selected->Kind())) {
        return;
    }
    m_treeMenu->popup(m_actionsTab->tree()->viewport()->mapToGlobal(pos));
}
