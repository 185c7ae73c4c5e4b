// The main window's six tabs and the status bar.
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>

#include "oxel_gui/AboutTab.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/CheckTab.h"
#include "oxel_gui/MainWindow.h"
#include "oxel_gui/ModPropertyTab.h"
#include "oxel_gui/TextViewTab.h"

namespace {

// The window's first position and size, applied at the end of createTabs; loadSettings starts from
// the window's current geometry, so these stay in force for any settings key it does not find.
constexpr int kDesignLeft = 265;
constexpr int kDesignTop = 244;
constexpr int kDesignWidth = 621;
constexpr int kDesignHeight = 574;

}  // namespace

// Builds the six tabs and connects them to the window before adding them in tab order. Then it
// creates the status bar and places the window. The actions tab gets the model by reference along
// with the add, delete and browse-file actions.
void TFormMain::createTabs() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_propertyTab = new oxelgui::ModPropertyTab(this);
    m_actionsTab = new oxelgui::ActionsTab(
        *m_model, {m_actAddAction, m_actDeleteAction, m_actBrowseFileToEdit}, this);
    m_previewTab = new oxelgui::TextViewTab("tsPreview", "memPreview", this);
    m_editingFileTab = new oxelgui::TextViewTab("tsEditingFile", "memEditingFile", this);

    QTreeView* tree = m_actionsTab->tree();
    // The tree's context menu is routed to the window rather than handled by the tab.
    connect(tree, &QWidget::customContextMenuRequested, this, &TFormMain::showTreeMenu);
    connect(m_actionsTab, &oxelgui::ActionsTab::nodePicked, this,
            &TFormMain::tvActionsSelectionChanged);
    // A move keeps the moved node selected in the document; the view follows it.
    connect(m_model.get(), &QAbstractItemModel::rowsMoved, this, &TFormMain::syncTreeSelection);
    // Both filters are needed because a tree view's mouse events arrive at its viewport, while key
    // and focus events arrive at the view itself.
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);

    // The path getter reads m_settings on each call, so a script path changed in the options
    // dialog reaches the check without rebuilding the tab.
    m_checkTab = new oxelgui::CheckTab(
        m_doc, [this] { return m_settings.forumScriptPath; },
        [this](oxel::ActionNode* node) {
            // Whether the preview is empty is read at the moment of the call and passed to Select
            // as its second argument.
            m_doc.Select(node, m_previewTab->view()->document()->isEmpty());
        },
        this);
    // After the check tab asks to show a node, the window switches to the actions tab, where the
    // selected node can be seen.
    connect(m_checkTab, &oxelgui::CheckTab::showNodeRequested, this,
            [this] { m_tabs->setCurrentWidget(m_actionsTab); });

    m_aboutTab = new oxelgui::AboutTab(this);
    m_aboutTab->setObjectName(QStringLiteral("tsAbout"));

    m_tabs->addTab(m_propertyTab, tr("Mod Property"));
    m_tabs->addTab(m_actionsTab, tr("Mod Action"));
    m_tabs->addTab(m_previewTab, tr("Preview"));
    m_tabs->addTab(m_editingFileTab, tr("EditingFile"));
    m_tabs->addTab(m_checkTab, tr("Check"));
    m_tabs->addTab(m_aboutTab, tr("About..."));
    // The first tab is made current before currentChanged is connected, so PageControl1Change does
    // not run during construction.
    m_tabs->setCurrentWidget(m_propertyTab);
    setCentralWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &TFormMain::PageControl1Change);

    createStatusBar();
    move(kDesignLeft, kDesignTop);
    resize(kDesignWidth, kDesignHeight);
}

void TFormMain::createStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // The minimum width of 50 keeps the step panel from collapsing when its text is short.
    m_stepLabel = new QLabel(tr("Step #"), this);
    m_stepLabel->setObjectName(QStringLiteral("StatusBarPanel"));
    m_stepLabel->setMinimumWidth(50);
    statusBar()->addWidget(m_stepLabel);
    // Hints of menu entries and buttons get a panel of their own (see event()).
    m_hintLabel = new QLabel(this);
    m_hintLabel->setObjectName(QStringLiteral("StatusBarHint"));
    // A stretch of 1 gives the hint panel all the width left over. The encoding label is added as
    // a permanent widget, which keeps it at the right end and leaves it visible while the bar
    // shows a temporary message.
    statusBar()->addWidget(m_hintLabel, 1);
    m_encodingLabel = new QLabel(this);
    m_encodingLabel->setObjectName(QStringLiteral("StatusBarEncoding"));
    m_encodingLabel->setToolTip(tr("The bytes the mod's texts are written in"));
    statusBar()->addPermanentWidget(m_encodingLabel);
}
