// Message boxes and file dialogs for tools that render windows offscreen: nothing is shown.
#include "HeadlessServices.h"

#include <cstdio>

namespace screenshots {

modcommon::BoxAnswer PrintedBoxes::show(QWidget*, const modcommon::BoxRequest& request) {
    // The box text goes to stderr, so a run's log shows which boxes came up.
    std::fprintf(stderr, "box: %s\n", request.text.c_str());
    // Only a request with just an Ok button is answered Ok; every other set of buttons gets No.
    return request.buttons == modcommon::BoxButtons::Ok ? modcommon::BoxAnswer::Ok
                                                        : modcommon::BoxAnswer::No;
}

// Every parameter is ignored, and nullopt, the cancelled result, is returned; the three methods
// below do the same.
std::optional<QString> NoDialogs::getOpenFileName(QWidget*, const QString&, const QString&,
                                                  const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> NoDialogs::getSaveFileName(QWidget*, const QString&, const QString&,
                                                  const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> NoDialogs::getExistingDirectory(QWidget*, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QFont> NoDialogs::getFont(QWidget*, const QFont&) {
    return std::nullopt;
}

}  // namespace screenshots
