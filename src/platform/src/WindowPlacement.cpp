// Placing a dialog over the window it belongs to.
#include "platform/WindowPlacement.h"

#include <QWidget>

namespace platform {

void CentreOver(QWidget* dialog, const QWidget* owner) {
    if (dialog == nullptr || owner == nullptr) {
        return;
    }
    QRect placed(QPoint(), dialog->size());
    placed.moveCenter(owner->window()->geometry().center());
    dialog->setGeometry(placed);
}

}  // namespace platform
