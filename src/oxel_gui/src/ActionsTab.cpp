/*
 * Builds the Actions tab: a toolbar with the add and delete buttons and the file-to-edit field,
 * and a splitter with the action tree on the left and the search and replace fields stacked on the
 * right. The tab reports outward through nodePicked when the user selects a tree row and through
 * fieldsEdited when any of the three fields changes; the window pushes state back with
 * showSelected, showAction, showFile and enableFields. m_showingSelection keeps showSelected's own
 * selection change from coming back as nodePicked, and while the model is changing both directions
 * are ignored. The tree width is applied once, when the splitter is first shown.
 */
#include "oxel_gui/ActionsTab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "oxel_core/OxelSettings.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/FieldWidgets.h"

namespace oxelgui {
namespace {

// The width the splitter is divided over before it is first shown; with a tree width of 200 the
// start is 200 and 421.
constexpr int kTabWidth = 621;
constexpr int kActionButtonWidth = 107;
constexpr int kTreeIndent = 19;
const QColor kTreeFill(255, 255, 200);

QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Keeps its height when emptied, so the field below does not jump.
    label->setMinimumHeight(label->sizeHint().height());
    return label;
}

}  // namespace

ActionsTab::ActionsTab(ActionTreeModel& model, ActionsTabCommands commands, QWidget* parent)
    : QWidget(parent), m_model(model), m_treeWidth(oxel::OxelSettings().treeWidth) {
    setObjectName(QStringLiteral("tsModAction"));

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar2"));
    toolBar->setIconSize(QSize(16, 16));
    auto* addButton = new QToolButton(toolBar);
    addButton->setObjectName(QStringLiteral("btnAddAction"));
    addButton->setDefaultAction(commands.addAction);
    // A press opens the action's menu at once, if it has one, instead of first triggering the
    // action.
    addButton->setPopupMode(QToolButton::InstantPopup);
    auto* deleteButton = new QToolButton(toolBar);
    deleteButton->setObjectName(QStringLiteral("btnDeleteAction"));
    deleteButton->setDefaultAction(commands.deleteAction);
    for (QToolButton* button : {addButton, deleteButton}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedWidth(kActionButtonWidth);
        toolBar->addWidget(button);
    }
    toolBar->addSeparator();
    // The panel expands, so the file field takes the toolbar's remaining width.
    toolBar->addWidget(createFilePanel(toolBar, commands.browseFileToEdit));

    createTree(commands.deleteAction);

    m_searchEdit = MakeTextField(this, "memSearch", false, false);
    QWidget* searchPanel = createInputPanel("pnlSearch", "pnlSearchString", tr("Search for"),
                                            m_searchEdit, m_searchCaption);
    m_actionEdit = MakeTextField(this, "memAndAction", false, false);
    QWidget* actionPanel = createInputPanel("pnlAndAction", "pnlActionString", tr("Replace by"),
                                            m_actionEdit, m_actionCaption);

    // The two input panels share the height equally, however the window is sized.
    auto* inputs = new QWidget(this);
    auto* inputsLayout = new QVBoxLayout(inputs);
    inputsLayout->setContentsMargins(0, 0, 0, 0);
    inputsLayout->addWidget(searchPanel, 1);
    inputsLayout->addWidget(actionPanel, 1);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(inputs);
    // Extra width on resize goes to the input fields; the tree keeps its width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Neither pane can be dragged to zero, a width treeWidth would refuse to report.
    m_splitter->setChildrenCollapsible(false);
    // Provisional sizes only; the event filter resets them on the first Show.
    m_splitter->setSizes({m_treeWidth, kTabWidth - m_treeWidth});
    // Watches the splitter for its first Show event.
    m_splitter->installEventFilter(this);

    // All three fields report any change, including text set by showAction, showFile and
    // clearFields, since setText, setPlainText and clear all emit textChanged.
    connect(m_fileToEditEdit, &QLineEdit::textChanged, this, &ActionsTab::fieldsEdited);
    connect(m_searchEdit, &QPlainTextEdit::textChanged, this, &ActionsTab::fieldsEdited);
    connect(m_actionEdit, &QPlainTextEdit::textChanged, this, &ActionsTab::fieldsEdited);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(toolBar);
    layout->addWidget(m_splitter, 1);
}

QWidget* ActionsTab::createFilePanel(QWidget* parent, QAction* browse) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlFileToEdit"));
    m_fileToEditEdit = MakeLineEdit(panel, "memFileToEdit");
    auto* browseButton = new QToolButton(panel);
    browseButton->setObjectName(QStringLiteral("btnBrowseFileToEdit"));
    browseButton->setDefaultAction(browse);
    browseButton->setAutoRaise(true);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(new QLabel(tr("File to edit"), panel));
    layout->addWidget(m_fileToEditEdit, 1);
    layout->addWidget(browseButton);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return panel;
}

// The caption label is handed back through `label` so the caller keeps it in m_searchCaption or
// m_actionCaption.
QWidget* ActionsTab::createInputPanel(const char* panelName, const char* captionName,
                                      const QString& caption, QPlainTextEdit* field,
                                      QLabel*& label) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(panelName));
    label = MakeCaption(panel, captionName, caption);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(label);
    layout->addWidget(field, 1);
    return panel;
}

void ActionsTab::createTree(QAction* deleteAction) {
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvActions"));
    m_tree->setModel(&m_model);
    m_tree->header()->hide();
    m_tree->setIndentation(kTreeIndent);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setUniformRowHeights(true);
    // Nodes are dragged onto nodes, never between them: a drop lands on the node under the
    // mouse, which decides where the dragged node goes.
    m_tree->setDragEnabled(true);
    m_tree->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    m_tree->setDragDropMode(QAbstractItemView::DragDrop);
    m_tree->setDefaultDropAction(Qt::MoveAction);
    m_tree->setDragDropOverwriteMode(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = m_tree->palette();
    palette.setColor(QPalette::Base, kTreeFill);
    m_tree->setPalette(palette);
    KeepSelectionVisible(*m_tree);
    m_tree->addAction(deleteAction);
    // The selection model exists only after setModel, so this connection has to follow it.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ActionsTab::treeSelectionChanged);
}

void ActionsTab::treeSelectionChanged() {
    // Rows that go away mid-change are followed by the document's own choice of selection.
    if (m_showingSelection || m_model.changing()) {
        return;
    }
    // Single selection, so the first selected row is the only one; an empty selection reports
    // null.
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    emit nodePicked(rows.isEmpty() ? nullptr : m_model.node(rows.front()));
}

void ActionsTab::showSelected(const oxel::ActionNode* node) {
    if (m_model.changing()) {
        return;
    }
    // The previous guard value is restored at the end, so a nested call does not clear an outer
    // one's guard.
    const bool showing = m_showingSelection;
    m_showingSelection = true;
    const QModelIndex index = m_model.indexOf(node);
    QItemSelectionModel* selection = m_tree->selectionModel();
    // Null, the root or an unknown node gives an invalid index and clears the selection.
    if (!index.isValid()) {
        selection->clear();
    } else {
        // Skips setting a selection that is already current and selected, so no needless
        // selectionChanged is emitted.
        if (selection->currentIndex() != index || !selection->isSelected(index)) {
            selection->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        m_tree->scrollTo(index);
    }
    m_showingSelection = showing;
}

void ActionsTab::showAction(const QString& search, const QString& action,
                            const QString& actionCaption) {
    m_actionEdit->setPlainText(action);
    m_searchEdit->setPlainText(search);
    // Restored every time because showFile empties both captions.
    m_searchCaption->setText(tr("Search for"));
    m_actionCaption->setText(actionCaption);
}

void ActionsTab::showFile(const QString& fileToEdit) {
    m_fileToEditEdit->setText(fileToEdit);
    // Moves the cursor back to the start so a long path shows from its beginning.
    m_fileToEditEdit->setCursorPosition(0);
    // A file node has no search or action, so both fields and their captions are emptied.
    m_searchEdit->clear();
    m_actionEdit->clear();
    m_searchCaption->clear();
    m_actionCaption->clear();
}

void ActionsTab::setActionCaption(const QString& caption) {
    m_actionCaption->setText(caption);
}

// Unlike showFile, leaves the captions as they are.
void ActionsTab::clearFields() {
    m_fileToEditEdit->clear();
    m_searchEdit->clear();
    m_actionEdit->clear();
}

// The file field is for file nodes and the two text fields for action nodes; false for both
// disables all three.
void ActionsTab::enableFields(bool fileNode, bool actionNode) {
    m_fileToEditEdit->setEnabled(fileNode);
    m_searchEdit->setEnabled(actionNode);
    m_actionEdit->setEnabled(actionNode);
}

// Only stored: it is applied at the splitter's first Show, so a call after that changes no sizes.
void ActionsTab::setTreeWidth(int width) {
    m_treeWidth = width;
}

// No value before the first Show or when the tree pane has no width.
std::optional<int> ActionsTab::treeWidth() const {
    if (!m_laidOut) {
        return std::nullopt;
    }
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.isEmpty() || sizes.front() <= 0) {
        return std::nullopt;
    }
    return sizes.front();
}

bool ActionsTab::eventFilter(QObject* watched, QEvent* event) {
    // The splitter is laid out only when first shown: only then does a width hold.
    if (watched == m_splitter && event->type() == QEvent::Show && !m_laidOut) {
        m_laidOut = true;
        const QList<int> sizes = m_splitter->sizes();
        // With 621 to share and a tree width of 180 the sizes become 180 and 441; a tree width of
        // 700 gives 700 and 1, since the inputs are kept at least 1 wide.
        const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
        m_splitter->setSizes({m_treeWidth, std::max(total - m_treeWidth, 1)});
    }
    // The event is always passed on, never consumed.
    return QWidget::eventFilter(watched, event);
}

}  // namespace oxelgui
