// A one-line label that shortens a text too long for it.
#include "kestrune_gui/ElidedLabel.h"

#include <QEvent>
#include <QResizeEvent>

namespace kestrunegui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString& text) {
    if (text == m_fullText) {
        return;
    }
    m_fullText = text;
    elide();
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin() + qMax(indent(), 0);
    return {fontMetrics().horizontalAdvance(m_fullText) + extra, QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
    }
}

void ElidedLabel::elide() {
    const int room = contentsRect().width() - 2 * margin() - qMax(indent(), 0);
    // Measured as sizeHint measures: the eliding itself wants a pixel or two more than that
    // for the same text.
    const QString shown =
        fontMetrics().horizontalAdvance(m_fullText) <= room
            ? m_fullText
            : fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, qMax(room, 0));
    QLabel::setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

}  // namespace kestrunegui
