// How a mod of the list is drawn: its tick box always white inside, so an unticked box shows
// on any list colour (the skin's green included), a dotted frame round the current mod while
// the list has the keyboard, and the whole name as a tooltip when the list cuts it off. A row
// with a colour of its own (a mod install.log disagrees with) keeps it when selected: the
// colour becomes the row's ground under white text.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace kestrunegui {

// The colour of a mod whose files disagree with install.log. Dark enough for a contrast of at
// least 4.5:1 against the skin's green, the plain look's white and white text on it.
QColor DisagreeColour();

class ModListDelegate final : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit ModListDelegate(QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ModListDelegate)

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace kestrunegui
