// The Check tab: runs the mod as Save would write it, read as the installer reads it, against
// the forum named in the settings, or after New From Changes against the original folder chosen
// (in memory, installed and then uninstalled), and shows a row per step with its result, why it
// fails, whether taking it out gives the original back, and what can still go wrong. Edits reach
// it through the tree; it runs shortly after they stop.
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
    // Checks against the forum whose main script is `script` instead of the settings' until the
    // document is emptied; `editedFolder` is the edited copy the mod was made from.
    void checkAgainst(std::string script, std::string editedFolder);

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
    // DocumentObserver: the row follows the tree's selection; an emptied document is checked
    // against the settings' forum again.
    void SelectionChanged() override;
    void Cleared() override;

    oxel::Document& m_doc;
    std::function<std::string()> m_forumScriptPath;
    std::function<void(oxel::ActionNode*)> m_selectNode;
    oxelcheck::CheckReport m_report;
    std::string m_targetScript;  // set after New From Changes: the original folder's
    std::string m_editedFolder;
    bool m_stale = true;
    bool m_filling = false;
    int m_runCount = 0;
    QTimer* m_timer = nullptr;
    QLabel* m_status = nullptr;
    QTreeWidget* m_table = nullptr;
    QLabel* m_details = nullptr;
};

}  // namespace oxelgui
