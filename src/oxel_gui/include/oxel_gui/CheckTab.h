// The Check tab: runs the mod's steps, as they stand, against the forum named in the settings
// (in memory, installed and then uninstalled) and shows a row per step with its result, the
// hint for a failed search, whether the uninstall gives the original back, and what makes the
// step fragile. Edits reach it through the tree; it runs shortly after they stop.
//
//   auto* check = new oxelgui::CheckTab(doc, [&] { return settings.forumScriptPath; },
//                                       [&](oxel::ActionNode* n) { doc.Select(n); });
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "oxel_check/CheckRun.h"
#include "oxel_core/Document.h"

class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace oxelgui {

class CheckTab final : public QWidget,
                       private oxel::ActionTreeObserver,
                       private oxel::DocumentObserver {
    Q_OBJECT

  public:
    // Quiet time after the last edit before the steps run again.
    static constexpr int kDebounceMs = 400;

    CheckTab(oxel::Document& doc, std::function<std::string()> forumScriptPath,
             std::function<void(oxel::ActionNode*)> selectNode, QWidget* parent = nullptr);
    ~CheckTab() override;
    Q_DISABLE_COPY_MOVE(CheckTab)

    // Runs the steps again once edits have been quiet for a moment (at once when shown later).
    void scheduleCheck();
    // Runs the steps now.
    void runCheck();

    const std::vector<oxelcheck::CheckRow>& rows() const { return m_rows; }
    QTreeWidget* table() const { return m_table; }
    QLabel* details() const { return m_details; }
    // How often the steps ran, so that tests can see the debounce at work.
    int runCount() const { return m_runCount; }

  signals:
    // A row was double-clicked: the window shows the tree with its node.
    void showNodeRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fillTable();
    void rowSelected();
    void selectRowOf(const oxel::ActionNode* node);
    // The selected row in full under the table, where long hints have room.
    void showDetails();

    // ActionTreeObserver: any change of the tree may change a result.
    void AfterInsert(oxel::ActionNode* node) override;
    void AfterRemove() override;
    void AfterMove(oxel::ActionNode* node) override;
    void NodeChanged(oxel::ActionNode* node) override;
    void AfterReset() override;
    // DocumentObserver: the row follows the tree's selection.
    void SelectionChanged() override;

    oxel::Document& m_doc;
    std::function<std::string()> m_forumScriptPath;
    std::function<void(oxel::ActionNode*)> m_selectNode;
    std::vector<oxelcheck::CheckRow> m_rows;
    bool m_stale = true;
    bool m_filling = false;
    int m_runCount = 0;
    QTimer* m_timer = nullptr;
    QLabel* m_status = nullptr;
    QTreeWidget* m_table = nullptr;
    QLabel* m_details = nullptr;
};

}  // namespace oxelgui
