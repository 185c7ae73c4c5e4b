// The "Mod Action" tab: the action tree beside the fields of the selected node (the file to
// edit, or the text to search for and the text that acts on it), and the add and delete
// buttons. The tab reports the node the user picks and shows the one the document selected,
// shows a node's texts, enables the fields that fit it, and gives the tree the width it was
// saved with; the window wires it to the document.
#pragma once

#include <QWidget>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QTreeView;

namespace oxel {
class ActionNode;
}

namespace oxelgui {
class ActionTreeModel;

// The commands the tab's buttons trigger; the window owns them.
struct ActionsTabCommands {
    QAction* addAction;     // drops down the kinds to add
    QAction* deleteAction;  // also the tree's Delete key
    QAction* browseFileToEdit;
};

class ActionsTab final : public QWidget {
    Q_OBJECT

  public:
    ActionsTab(ActionTreeModel& model, ActionsTabCommands commands, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ActionsTab)

    QTreeView* tree() const { return m_tree; }
    QLineEdit* fileToEditEdit() const { return m_fileToEditEdit; }
    QPlainTextEdit* searchEdit() const { return m_searchEdit; }
    QPlainTextEdit* actionEdit() const { return m_actionEdit; }

    // Selects and scrolls to the node's row (none: no row) without reporting it as picked.
    void showSelected(const oxel::ActionNode* node);

    // An action node: its two texts, and the caption that names what its kind does.
    void showAction(const QString& search, const QString& action, const QString& actionCaption);
    // A file node: its file; the action fields stay empty and uncaptioned.
    void showFile(const QString& fileToEdit);
    void setActionCaption(const QString& caption);
    void clearFields();
    // Only the fields that the selected node has can be typed in.
    void enableFields(bool fileNode, bool actionNode);

    // The tree's width once the tab is first laid out; before, a width would not hold.
    void setTreeWidth(int width);
    // The width the user left the tree at; nothing while the tab was never shown.
    std::optional<int> treeWidth() const;

  signals:
    // The user picked a row; nullptr when a Ctrl-click took the selection away.
    void nodePicked(oxel::ActionNode* node);
    // The file to edit, the search text or the action text changed, typed or set.
    void fieldsEdited();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* createFilePanel(QWidget* parent, QAction* browse);
    QWidget* createInputPanel(const char* panelName, const char* captionName,
                              const QString& caption, QPlainTextEdit* field, QLabel*& label);
    void createTree(QAction* deleteAction);
    void treeSelectionChanged();

    ActionTreeModel& m_model;
    bool m_showingSelection = false;

    QTreeView* m_tree = nullptr;
    QSplitter* m_splitter = nullptr;
    QLineEdit* m_fileToEditEdit = nullptr;
    QPlainTextEdit* m_searchEdit = nullptr;
    QPlainTextEdit* m_actionEdit = nullptr;
    QLabel* m_searchCaption = nullptr;
    QLabel* m_actionCaption = nullptr;
    int m_treeWidth;
    bool m_laidOut = false;
};

}  // namespace oxelgui
