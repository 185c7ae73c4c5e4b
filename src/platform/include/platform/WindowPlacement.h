// Placing a dialog over the window it belongs to.
#pragma once

class QWidget;

namespace platform {

// Centres `dialog` on the window of `owner`, by their client areas: those are known before
// either is shown and whatever frame the window manager draws (or, for a frameless window,
// doesn't). Works for an owner that is placed but not shown yet. Does nothing without one.
void CentreOver(QWidget* dialog, const QWidget* owner);

}  // namespace platform
