// The main window's commands, menus and toolbar, and the rules that enable them.
#include <QActionGroup>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include "oxel_core/TItem.h"
#include "oxel_gui/AboutTab.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/FieldText.h"
#include "oxel_gui/MainWindow.h"
#include "platform/DisplayText.h"

namespace {

// Builds the resource path from the index, so index 7 gives ":/IMAGELIST_7"; the Open and Browse
// commands both ask for 7 and so share one picture.
QIcon ImageListIcon(int index) {
    return QIcon(QStringLiteral(":/IMAGELIST_%1").arg(index));
}

}  // namespace

// Every command is parented to the window and connected here, so createMenus, createToolBar and
// updateActions must run after this, since they use these members directly.
void TFormMain::createActions() {
    // Only a non-empty hint is set, and it becomes both the tooltip and the status-bar text. An
    // image of -1, the default, leaves the command without an icon.
    auto make = [this](const char* name, const QString& caption, const QKeySequence& shortcut = {},
                       const QString& hint = {}, int image = -1) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        if (!hint.isEmpty()) {
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
        if (image >= 0) {
            action->setIcon(ImageListIcon(image));
        }
        return action;
    };

    // The toolbar shows New, Open and Save, so only these file commands get icons (6, 7 and 8).
    m_actNew = make("actNew", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), tr("New File"), 6);
    m_actOpen =
        make("actOpen", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), tr("Open File"), 7);
    m_actReopen = make("actReopen", tr("&Reopen"));
    m_actSave =
        make("actSave", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), tr("Save File"), 8);
    m_actSaveAs = make("actSaveAs", tr("Save &As..."));
    m_actNewFromChanges = make("actNewFromChanges", tr("New From &Changes..."));
    m_actExit = make("actExit", tr("E&xit"));
    // Each Add command passes its kind number as the image index, so every kind's command shows
    // that kind's picture.
    m_actAddEditFile = make("actAddEditFile", tr("Edit File"), QKeySequence(Qt::CTRL | Qt::Key_1),
                            tr("Add <edit file> tag"), oxel::kKindEditFile);
    m_actAddReplace = make("actAddReplace", tr("Search And Replace"),
                           QKeySequence(Qt::CTRL | Qt::Key_2), {}, oxel::kKindReplace);
    m_actAddBefore = make("actAddBefore", tr("Search and Add Before"),
                          QKeySequence(Qt::CTRL | Qt::Key_3), {}, oxel::kKindAddBefore);
    m_actAddAfter = make("actAddAfter", tr("Search and Add After"),
                         QKeySequence(Qt::CTRL | Qt::Key_4), {}, oxel::kKindAddAfter);
    // Add Action has no trigger of its own; createMenus gives it the add-action popup as its menu.
    m_actAddAction = make("actAddAction", tr("Add Action"), {}, {}, 4);
    m_actDeleteAction = make("actDeleteAction", tr("Delete Action"),
                             QKeySequence(Qt::CTRL | Qt::Key_Delete), {}, 5);
    // Its key acts only in the tree: in a text field Ctrl+Del deletes the next word, and must
    // never take the action and its texts with it.
    m_actDeleteAction->setShortcutContext(Qt::WidgetShortcut);
    // Browse has no caption, only a hint and an icon, so it shows as an icon-only button.
    m_actBrowseFileToEdit = make("actBrowseFileToEdit", QString(), {}, tr("Browse"), 7);
    m_actEditCopy = make("actEditCopy", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                         QString::fromUtf8("コピー"));
    m_actEditCut = make("actEditCut", tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                        QString::fromUtf8("切り取り"));
    m_actEditPaste = make("actEditPaste", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                          QString::fromUtf8("貼り付け"));
    m_actEditSelectAll = make("actEditSelectAll", tr("Select A&ll"));
    // Undo uses Alt+Backspace rather than Ctrl+Z. The same sequence is also bound by the
    // window-wide shortcut made below.
    m_actEditUndo = make("actEditUndo", tr("&Undo"), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    m_actMemoDelete = make("actMemoDelete", tr("&Delete"));
    // The entry has never had a command of its own.
    m_actMemoDelete->setEnabled(false);
    m_actOption = make("actOption", tr("P&reference..."));
    m_actAbout = make("actAbout", tr("&About"));
    m_actKestrune = make("actKestrune", tr("Kestrune"), {}, tr("Start Kestrune"), 9);
    // The caption starts empty; showEncoding sets it to name the encoding the command would switch
    // to.
    m_actSwitchEncoding =
        make("actSwitchEncoding", QString(), {}, tr("Re-encode every text of the mod"));
    m_actSearch = make("actSearch", tr("&Search..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    m_actReplace = make("actReplace", tr("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_R));
    // F11 and F12 have no captions because they sit in no menu; they work through addAction on the
    // window below.
    m_actTreeFullExpand = make("actTreeFullExpand", QString(), QKeySequence(Qt::Key_F11));
    m_actTreeFullCollapse = make("actTreeFullCollapse", QString(), QKeySequence(Qt::Key_F12));

    // The kind-change commands carry the kind's node caption.
    m_kindGroup = new QActionGroup(this);
    // In an exclusive group, checking one kind command unchecks the other two. updateActions then
    // sets which one is checked from the selected node.
    m_kindGroup->setExclusive(true);
    // Each kind command stores its kind in data(), which updateActions compares with the selected
    // node's kind. Its trigger passes that same kind to actSearchAndReplaceExecute.
    auto makeKind = [this, &make](const char* name, int kind) {
        QAction* action = make(name, platform::PathText(oxel::KindTable(kind).caption));
        action->setCheckable(true);
        action->setData(kind);
        m_kindGroup->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, kind] { actSearchAndReplaceExecute(kind); });
        return action;
    };
    m_actSearchAndReplace = makeKind("actSearchAndReplace", oxel::kKindReplace);
    m_actSearchAndAddBefore = makeKind("actSearchAndAddBefore", oxel::kKindAddBefore);
    m_actSearchAndAddAfter = makeKind("actSearchAndAddAfter", oxel::kKindAddAfter);

    // The kind is stored in data() and read back in the loop, so each lambda captures its own kind
    // by value.
    m_actAddEditFile->setData(oxel::kKindEditFile);
    m_actAddReplace->setData(oxel::kKindReplace);
    m_actAddBefore->setData(oxel::kKindAddBefore);
    m_actAddAfter->setData(oxel::kKindAddAfter);
    // With four Add commands, this makes four connections, each calling AddAction with one fixed
    // kind: Edit File, Replace, Add Before or Add After.
    for (QAction* add : {m_actAddEditFile, m_actAddReplace, m_actAddBefore, m_actAddAfter}) {
        const int kind = add->data().toInt();
        connect(add, &QAction::triggered, this, [this, kind] { AddAction(kind); });
    }

    connect(m_actNew, &QAction::triggered, this, &TFormMain::actNewExecute);
    connect(m_actOpen, &QAction::triggered, this, &TFormMain::actOpenExecute);
    connect(m_actSave, &QAction::triggered, this, &TFormMain::actSaveExecute);
    connect(m_actSaveAs, &QAction::triggered, this, &TFormMain::actSaveAsExecute);
    connect(m_actNewFromChanges, &QAction::triggered, this, &TFormMain::actNewFromChangesExecute);
    // Exit goes through QWidget::close, so it takes the same path as closing the window by its
    // frame.
    connect(m_actExit, &QAction::triggered, this, &QWidget::close);
    connect(m_actDeleteAction, &QAction::triggered, this, &TFormMain::actDeleteActionExecute);
    connect(m_actBrowseFileToEdit, &QAction::triggered, this,
            &TFormMain::actBrowseFileToEditExecute);
    // The edit commands name a slot as text; editCommand decides which widget receives it.
    connect(m_actEditCopy, &QAction::triggered, this, [this] { editCommand("copy"); });
    connect(m_actEditCut, &QAction::triggered, this, [this] { editCommand("cut"); });
    connect(m_actEditPaste, &QAction::triggered, this, [this] { editCommand("paste"); });
    connect(m_actEditSelectAll, &QAction::triggered, this, [this] { editCommand("selectAll"); });
    connect(m_actEditUndo, &QAction::triggered, this, [this] { editCommand("undo"); });
    connect(m_actOption, &QAction::triggered, this, &TFormMain::actOptionExecute);
    // About only switches to the About tab; no dialog is opened.
    connect(m_actAbout, &QAction::triggered, this,
            [this] { m_tabs->setCurrentWidget(m_aboutTab); });
    connect(m_actKestrune, &QAction::triggered, this, &TFormMain::actKestruneExecute);
    connect(m_actSwitchEncoding, &QAction::triggered, this, &TFormMain::actSwitchEncodingExecute);
    connect(m_actSearch, &QAction::triggered, this, &TFormMain::actSearchExecute);
    connect(m_actReplace, &QAction::triggered, this, &TFormMain::actReplaceExecute);
    connect(m_actTreeFullExpand, &QAction::triggered, this,
            [this] { m_actionsTab->tree()->expandAll(); });
    connect(m_actTreeFullCollapse, &QAction::triggered, this,
            [this] { m_actionsTab->tree()->collapseAll(); });

    // The undo key works in every text field, not only while the fields' menu is open; the
    // menu's Undo would act on the field the menu was last opened over.
    auto* undoKey = new QShortcut(m_actEditUndo->shortcut(), this);
    // Only a focused QLineEdit or QPlainTextEdit gets its undo slot called by name. With focus
    // anywhere else, such as the tree, the key does nothing.
    connect(undoKey, &QShortcut::activated, this, [this] {
        QWidget* field = focusWidget();
        if (qobject_cast<QLineEdit*>(field) != nullptr ||
            qobject_cast<QPlainTextEdit*>(field) != nullptr) {
            QMetaObject::invokeMethod(field, "undo");
        }
    });

    // Reachable by their keys from anywhere in the window, though no menu of the bar holds them.
    addAction(m_actSearch);
    addAction(m_actReplace);
    addAction(m_actTreeFullExpand);
    addAction(m_actTreeFullCollapse);
}

// Needs createActions first. The File menu and the add-action popup share the same QAction
// objects, so enabling a command in one also enables it in the other.
void TFormMain::createMenus() {
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->setObjectName(QStringLiteral("mmiFile"));
    // The Reopen submenu starts empty; mmiFileClick fills it each time the File menu is about to
    // open.
    m_reopenMenu = new QMenu(this);
    m_reopenMenu->setObjectName(QStringLiteral("mmiReopen"));
    m_actReopen->setMenu(m_reopenMenu);
    m_fileMenu->addAction(m_actNew);
    m_fileMenu->addAction(m_actNewFromChanges);
    m_fileMenu->addAction(m_actOpen);
    m_fileMenu->addAction(m_actReopen);
    m_fileMenu->addAction(m_actSave);
    m_fileMenu->addAction(m_actSaveAs);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_actExit);
    // The recent-files list is rebuilt just before the File menu shows, so it matches
    // m_settings.recentFiles at that moment.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &TFormMain::mmiFileClick);

    QMenu* actionMenu = menuBar()->addMenu(tr("&Action"));
    actionMenu->setObjectName(QStringLiteral("mmiAction"));
    // The Action menu reuses the Add and Delete commands, so updateActions' enabling rules apply
    // here as well.
    actionMenu->addAction(m_actAddEditFile);
    actionMenu->addAction(m_actAddReplace);
    actionMenu->addAction(m_actAddBefore);
    actionMenu->addAction(m_actAddAfter);
    actionMenu->addSeparator();
    actionMenu->addAction(m_actDeleteAction);

    m_toolMenu = menuBar()->addMenu(tr("&Tool"));
    m_toolMenu->setObjectName(QStringLiteral("mmiTool"));
    m_toolMenu->addAction(m_actOption);
    m_toolMenu->addAction(m_actKestrune);
    m_toolMenu->addSeparator();
    m_toolMenu->addAction(m_actSwitchEncoding);
    // Enabling is recomputed as the Tool menu opens, so Kestrune's check that the installer file
    // exists is current each time.
    connect(m_toolMenu, &QMenu::aboutToShow, this, &TFormMain::updateActions);

    QMenu* mmiHelp = menuBar()->addMenu(tr("&Help"));
    mmiHelp->setObjectName(QStringLiteral("mmiHelp"));
    mmiHelp->addAction(m_actAbout);

    // The add-action popup holds the same four Add commands and opens from m_actAddAction.
    m_addActionMenu = new QMenu(this);
    m_addActionMenu->setObjectName(QStringLiteral("pmAddAction"));
    m_addActionMenu->addAction(m_actAddEditFile);
    m_addActionMenu->addAction(m_actAddReplace);
    m_addActionMenu->addAction(m_actAddBefore);
    m_addActionMenu->addAction(m_actAddAfter);
    m_actAddAction->setMenu(m_addActionMenu);

    // One menu serves the six text fields; its Undo acts on whichever field it was last opened
    // over. Its last entry, Delete, stays disabled.
    m_textFieldMenu = new QMenu(this);
    m_textFieldMenu->setObjectName(QStringLiteral("pmForMemo"));
    m_textFieldMenu->addAction(m_actEditUndo);
    m_textFieldMenu->addSeparator();
    m_textFieldMenu->addAction(m_actEditCut);
    m_textFieldMenu->addAction(m_actEditCopy);
    m_textFieldMenu->addAction(m_actEditPaste);
    m_textFieldMenu->addSeparator();
    m_textFieldMenu->addAction(m_actEditSelectAll);
    m_textFieldMenu->addSeparator();
    m_textFieldMenu->addAction(m_actSearch);
    m_textFieldMenu->addAction(m_actReplace);
    m_textFieldMenu->addSeparator();
    m_textFieldMenu->addAction(m_actMemoDelete);

    // The tree menu holds only the three kind-change commands; showTreeMenu opens it only over a
    // node of an action kind.
    m_treeMenu = new QMenu(this);
    m_treeMenu->setObjectName(QStringLiteral("pmActionTree"));
    m_treeMenu->addAction(m_actSearchAndReplace);
    m_treeMenu->addAction(m_actSearchAndAddBefore);
    m_treeMenu->addAction(m_actSearchAndAddAfter);
}

// Needs createActions first.
void TFormMain::createToolBar() {
    m_toolBar = addToolBar(tr("Standard"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    // The bar is fixed in place: it can't be moved or floated.
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    // Hiding the toggle action keeps the bar out of the window's context menu, so it can't be
    // switched off.
    m_toolBar->toggleViewAction()->setVisible(false);
    m_toolBar->addAction(m_actNew);
    m_toolBar->addAction(m_actOpen);
    m_toolBar->addAction(m_actSave);
    m_toolBar->addSeparator();
    // The spare button shows the installer's picture: it starts the installer.
    m_toolBar->addAction(m_actKestrune);
}

// Recomputes enabled, visible and checked states from the document, the current tab and the
// settings. It returns early while m_tabs is null, so it is harmless to call before the tabs
// exist.
void TFormMain::updateActions() {
    if (m_tabs == nullptr) {
        return;
    }
    const oxel::ActionNode* selected = m_doc.Selected();
    const bool onActionTab = m_tabs->currentWidget() == m_actionsTab;
    // Save is enabled only while the document is modified.
    m_actSave->setEnabled(m_doc.Modified());
    m_actAddEditFile->setEnabled(onActionTab);
    // Edit File needs only the Mod Action tab. The other three Add commands and Delete also need a
    // selected node.
    for (QAction* action : {m_actAddReplace, m_actAddBefore, m_actAddAfter, m_actDeleteAction}) {
        action->setEnabled(onActionTab && selected != nullptr);
    }
    // Browse follows the file field's enabled state and also needs a forum script path, the folder
    // the dialog starts in.
    m_actBrowseFileToEdit->setEnabled(m_actionsTab->fileToEditEdit()->isEnabled() &&
                                      !m_settings.forumScriptPath.empty());
    // Needs a non-empty path that names an existing regular file; a folder or a missing path
    // disables it.
    m_actKestrune->setEnabled(!m_settings.installerPath.empty() &&
                              QFileInfo(platform::PathText(m_settings.installerPath)).isFile());

    // With no action node selected, the kind commands are hidden and unchecked; the "action &&"
    // test also keeps selected from being dereferenced while null.
    const bool action = selected != nullptr && oxel::IsActionKind(selected->Kind());
    for (QAction* kind : m_kindGroup->actions()) {
        kind->setVisible(action);
        kind->setChecked(action && kind->data().toInt() == selected->Kind());
    }
}
