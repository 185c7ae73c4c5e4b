// How a mod of the list is drawn.
#include "kestrune_gui/ModListDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace kestrunegui {

QColor DisagreeColour() {
    return {0x80, 0x00, 0x00};
}

ModListDelegate::ModListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ModListDelegate::initStyleOption(QStyleOptionViewItem* option,
                                      const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The tick box is filled with the base colour: on the skin's green an empty box would be
    // green on green.
    option->palette.setColor(QPalette::Base, Qt::white);
    // A row's own colour (a mod install.log disagrees with) stays; the rest are black.
    const QVariant own = index.data(Qt::ForegroundRole);
    if (!own.isValid()) {
        option->palette.setColor(QPalette::Text, Qt::black);
        return;
    }
    // The selection's own colours would hide the mark on the very mod the user is looking at.
    option->palette.setColor(QPalette::Highlight, own.value<QBrush>().color());
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
}

void ModListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    // The style's own focus mark is faint, and shown only after keyboard use; ours is drawn
    // below instead.
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    if (!focused) {
        return;
    }
    painter->save();
    QPen pen(option.state.testFlag(QStyle::State_Selected)
                 ? option.palette.color(QPalette::HighlightedText)
                 : option.palette.color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// The row's own tooltip (what the files show of the mod), led by the whole name when the list
// cuts it off.
bool ModListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QStyle* style = view->style() != nullptr ? view->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QString name = index.data(Qt::DisplayRole).toString();
    QStringList lines;
    if (item.fontMetrics.horizontalAdvance(name) > textRect.width() - 2 * margin) {
        lines << name;
    }
    const QString own = index.data(Qt::ToolTipRole).toString();
    if (!own.isEmpty()) {
        lines << own;
    }
    if (lines.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), lines.join(QLatin1Char('\n')), view->viewport(),
                           option.rect);
    }
    return true;
}

}  // namespace kestrunegui
