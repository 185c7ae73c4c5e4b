// Controls made at the fixed places and with the object names the windows' designs give them.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace kestrunegui {

template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A caption, aligned `horizontal` and centred vertically.
inline QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, QRect geometry,
                         Qt::Alignment horizontal) {
    auto* label = Place(new QLabel(QString::fromLatin1(caption), parent), name, geometry);
    label->setAlignment(horizontal | Qt::AlignVCenter);
    return label;
}

inline QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                               QRect geometry) {
    auto* button = Place(new QPushButton(QString::fromLatin1(caption), parent), name, geometry);
    // Enter in a window must not press a command by surprise (Abort, or the next step).
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace kestrunegui
