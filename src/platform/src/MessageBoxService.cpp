// Binding a message-box service to a window.
#include "platform/MessageBoxService.h"

#include <QPointer>
#include <QWidget>

namespace platform {

modcommon::MessageBoxFn BindMessageBoxes(MessageBoxService& service, QWidget* parent) {
    QPointer<QWidget> guarded(parent);
    return [&service, guarded](const modcommon::BoxRequest& request) {
        return service.show(guarded.data(), request);
    };
}

}  // namespace platform
