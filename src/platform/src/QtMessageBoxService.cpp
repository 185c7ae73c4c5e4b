// QMessageBox behind the message-box service.
#include "platform/QtMessageBoxService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

#include "platform/DisplayText.h"
#include "platform/WindowPlacement.h"

namespace platform {
namespace {

using modcommon::BoxAnswer;
using modcommon::BoxButtons;
using modcommon::BoxKind;

QMessageBox::Icon IconFor(BoxKind kind) {
    switch (kind) {
        case BoxKind::Error:
            return QMessageBox::Critical;
        case BoxKind::Warning:
            return QMessageBox::Warning;
        case BoxKind::Information:
            return QMessageBox::Information;
        case BoxKind::Plain:
            return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsFor(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            return QMessageBox::Ok;
        case BoxButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case BoxButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonFor(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::Ok:
            return QMessageBox::Ok;
        case BoxAnswer::Yes:
            return QMessageBox::Yes;
        case BoxAnswer::No:
            return QMessageBox::No;
        case BoxAnswer::Cancel:
            return QMessageBox::Cancel;
        case BoxAnswer::Closed:
            break;
    }
    return QMessageBox::NoButton;
}

BoxAnswer AnswerFor(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return BoxAnswer::Ok;
        case QMessageBox::Yes:
            return BoxAnswer::Yes;
        case QMessageBox::No:
            return BoxAnswer::No;
        case QMessageBox::Cancel:
            return BoxAnswer::Cancel;
        default:
            return BoxAnswer::Closed;
    }
}

// The toolkit centres a box by guessing the frames of the windows about; with the skinned,
// frameless main window (or one not shown yet, at start-up) it guesses wrong. The box takes
// its final size only while it is being shown, so every size it takes is centred again; a
// box is never resized by the user.
class CentreWhenShown final : public QObject {
  public:
    CentreWhenShown(QWidget* box, const QWidget* owner) : QObject(box), m_owner(owner) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) &&
            m_owner != nullptr) {
            CentreOver(static_cast<QWidget*>(watched), m_owner);
        }
        return false;
    }

  private:
    QPointer<const QWidget> m_owner;
};

}  // namespace

BoxAnswer QtMessageBoxService::show(QWidget* parent, const modcommon::BoxRequest& request) {
    QMessageBox box(parent);
    box.setIcon(IconFor(request.kind));
    box.setWindowTitle(request.caption.empty() ? QApplication::applicationName()
                                               : DisplayLines(request.caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayLines(request.text));
    box.setStandardButtons(ButtonsFor(request.buttons));
    if (request.defaultButton) {
        box.setDefaultButton(ButtonFor(*request.defaultButton));  // ignored when not shown
    }
    if (parent != nullptr) {
        new CentreWhenShown(&box, parent);
    }
    box.exec();
    // Null when the box was ended without a button, e.g. closed by the program.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) {
        return BoxAnswer::Closed;
    }
    return AnswerFor(box.standardButton(clicked));
}

}  // namespace platform
