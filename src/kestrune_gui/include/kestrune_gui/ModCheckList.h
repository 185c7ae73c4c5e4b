// The mod list: one item per mod file with a tick box. It tells of every mouse press, with
// whether Ctrl was held, before the press selects or ticks anything, and of every click on a
// mod, including one on the mod that is already current. Files may be dropped on it.
#pragma once

#include <QListWidget>

namespace kestrunegui {

class ModCheckList final : public QListWidget {
    Q_OBJECT

  public:
    explicit ModCheckList(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ModCheckList)

    // Makes the items `names` with their ticks, keeping the widgets when only ticks changed
    // (so the scroll position stays). Emits no itemChanged.
    void setMods(const QStringList& names, const QList<bool>& ticks);
    bool ticked(int row) const;

    // What the forum files show of each row's mod, one line each, and whether install.log
    // disagrees with them there. A disagreeing row is drawn in italics and a warning colour;
    // its text and size stay, so nothing moves. The line is the row's tooltip.
    void setStates(const QStringList& stateLines, const QList<bool>& disagree);

  signals:
    void mousePressed(bool ctrlHeld);
    // A press on the mod at `row`, or the keyboard moving to it. Once per press.
    void modClicked(int row);
    // Local files were dropped on the list; what becomes of them is not the list's to decide.
    void filesDropped(const QStringList& paths);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool m_inPress = false;
};

}  // namespace kestrunegui
