// How a mod of the list is drawn: its tick box always white inside, so an unticked box shows
// on any list colour (the skin's green included), a dotted frame round the current mod while
// the list has the keyboard, and the whole name as a tooltip when the list cuts it off.
#pragma once

#include <QStyledItemDelegate>

namespace kestrunegui {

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
