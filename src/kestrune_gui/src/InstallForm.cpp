// The install window's life: showing a run, mirroring it into the controls, closing it.
#include "kestrune_gui/InstallForm.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextCursor>

#include "kestrune_gui/ElidedLabel.h"
#include "kestrune_gui/LaunchOutcomes.h"
#include "mod_common/TextEncoding.h"
#include "platform/DisplayText.h"
#include "platform/Launcher.h"
#include "platform/MessageBoxService.h"

namespace {

// The designed size, used as both the minimum and the starting size of the window.
constexpr int kDesignedWidth = 601;
constexpr int kDesignedHeight = 379;

// Labels grow with their caption, as the designed ones do; their height stays.
void SetCaption(QLabel* label, const QString& caption) {
    // Resizes only when the caption changes, widening rightwards from the label's fixed left and
    // keeping its designed height.
    if (label->text() != caption) {
        label->setText(caption);
        label->resize(label->sizeHint().width(), label->height());
    }
}

// Replacing an unchanged text would throw away the reader's scroll position.
void SetMemoText(QPlainTextEdit* memo, const QString& text) {
    // The memo gives its text back with plain newlines, so the incoming text is compared with its
    // CRLFs folded; otherwise a CRLF text would never match and would be reset on every refresh.
    if (memo->toPlainText() !=
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) {
        memo->setPlainText(text);
    }
}

void ShowLogEnd(QPlainTextEdit* log) {
    log->moveCursor(QTextCursor::End);
    log->ensureCursorVisible();
}

}  // namespace

// Keeps references to the run and the launcher; the run must outlive the form, since the
// destructor still calls into it.
TInstallForm::TInstallForm(kestrune::InstallRun& run, platform::MessageBoxService& boxes,
                           platform::Launcher& launcher, QWidget* mainWindow)
    : QDialog(mainWindow),
      m_run(run),
      m_launcher(launcher),
      m_box(platform::BindMessageBoxes(boxes, this)),
      m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("InstallForm"));
    setWindowTitle(QStringLiteral("Install"));
    if (mainWindow != nullptr) {
        setFont(mainWindow->font());
        setWindowIcon(mainWindow->windowIcon());
    }
    createControls();
    setMinimumSize(kDesignedWidth, kDesignedHeight);
    resize(kDesignedWidth, kDesignedHeight);

    // The buttons only forward to the run. Abort closes the window, which for a dialog goes
    // through done() and so asks the run whether it may close.
    connect(m_nextStep, &QPushButton::clicked, this, [this] { m_run.Next(); });
    connect(m_previousStep, &QPushButton::clicked, this, [this] { m_run.Previous(); });
    connect(m_openFileToEdit, &QPushButton::clicked, this, [this] { openFileToEditClick(); });
    connect(m_abort, &QPushButton::clicked, this, &QWidget::close);

    // Until the first run the window shows what the run holds: the designed texts.
    LogReplaced(m_run.View().log);
    // Refresh may change the arrangement, so the layout pass follows it.
    Refresh(m_run.View());
    layoutPass();
    // The badge starts hidden whatever the view says, and the observer is set last, so the run
    // reports only to fully built controls.
    m_image1->hide();
    m_run.SetObserver(this);
}

// Detaches from the run so it cannot call into a destroyed form.
TInstallForm::~TInstallForm() {
    m_run.SetObserver(nullptr);
}

// Refuses while a run is already shown. The window is shown and laid out before Start, because
// Start can ask to close while it is still running; done() refuses then, so the pending close is
// carried out here once Start returns.
bool TInstallForm::startRun(const kestrune::TMod& mod, const kestrune::RunInputs& inputs,
                            const std::string& textEditor) {
    if (m_runShown) {
        return false;
    }
    m_runShown = true;
    m_textEditor = textEditor;
    m_lastFinish = {};
    centreOnScreen();
    setWindowModality(Qt::ApplicationModal);
    show();
    layoutPass();
    m_run.Start(mod, inputs);
    if (m_memo1->isVisible()) {
        m_memo1->setFocus();
    }
    if (m_run.ClosePending()) {
        close();
    }
    return true;
}

// Shows a view computed elsewhere without running anything: while finish is set, the form reads
// m_preparedView instead of the run's view, and on closing it calls finish instead of the run's
// Finish.
bool TInstallForm::showPrepared(const kestrune::RunView& view, std::function<void()> finish) {
    if (m_runShown) {
        return false;
    }
    m_runShown = true;
    m_finishPrepared = std::move(finish);
    m_preparedView = view;
    m_lastFinish = {};
    centreOnScreen();
    setWindowModality(Qt::ApplicationModal);
    show();
    LogReplaced(view.log);
    Refresh(view);
    layoutPass();
    m_logWindow->setFocus();
    return true;
}

const kestrune::RunView& TInstallForm::shownView() const {
    return m_finishPrepared ? m_preparedView : m_run.View();
}

// Blocks in a local loop until runFinished or the form's destruction; the QPointer tells these
// apart. The result is empty if a run was already shown or the form is gone, and the loop is
// skipped if startRun already closed the window.
kestrune::FinishResult TInstallForm::runModal(const kestrune::TMod& mod,
                                              const kestrune::RunInputs& inputs,
                                              const std::string& textEditor) {
    QPointer<TInstallForm> self(this);
    if (!startRun(mod, inputs, textEditor)) {
        return {};
    }
    if (m_runShown) {
        QEventLoop loop;
        connect(this, &TInstallForm::runFinished, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
    }
    return self ? self->m_lastFinish : kestrune::FinishResult{};
}

// Every close of the dialog ends here. With no run shown it is an ordinary close; a live run may
// refuse through RequestClose, while a prepared view always closes.
void TInstallForm::done(int result) {
    if (!m_runShown) {
        QDialog::done(result);
        return;
    }
    if (!m_finishPrepared && !m_run.RequestClose()) {
        return;  // the run's start is still going; startRun closes afterwards
    }
    QDialog::done(result);
    finishRun();
}

// m_runShown is cleared first, so a handler of runFinished may start another run. The prepared
// finish is taken out with exchange so it runs once, and that case reports the empty result set
// when the view was shown.
void TInstallForm::finishRun() {
    m_runShown = false;
    if (m_finishPrepared) {
        std::exchange(m_finishPrepared, nullptr)();
    } else {
        m_lastFinish = m_run.Finish();
    }
    m_image1->hide();
    if (m_mainWindow != nullptr) {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
    emit runFinished(m_lastFinish);
}

// Uses the main window's screen, or else the primary screen; with no screen at all the window
// stays where it is.
void TInstallForm::centreOnScreen() {
    QScreen* screen =
        m_mainWindow != nullptr ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
}

// Panels 0 to 2 are plain labels; panel 3 is the eliding mod panel, whose whole text is returned
// rather than the shortened one shown. Any other number gives an empty text.
QString TInstallForm::statusPanelText(int panel) const {
    if (panel < 0 || panel > 3) {
        return {};
    }
    return panel == 3 ? m_modPanel->fullText() : m_statusPanels[panel]->text();
}

void TInstallForm::openFileToEditClick() {
    // The run picks the program and the file; this only launches them through the platform
    // launcher and turns the outcome into the core's launch result.
    m_run.OpenFileToEdit(
        m_textEditor, m_box, [this](const std::string& program, const std::string& file) {
            // One argument, so a path with blanks reaches the editor whole.
            return kestrunegui::ToLaunchResult(
                m_launcher.openForEditing(platform::PathText(program), platform::PathText(file)));
        });
}

void TInstallForm::LogReplaced(const std::string& log) {
    m_logWindow->setPlainText(platform::DisplayText(log));
    ShowLogEnd(m_logWindow);
}

// Inserts at the end through a cursor, so the added text continues the last line as given instead
// of starting a new paragraph.
void TInstallForm::LogAppended(std::string_view added) {
    QTextCursor cursor(m_logWindow->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(platform::DisplayText(added));
    ShowLogEnd(m_logWindow);
}

void TInstallForm::Refresh(const kestrune::RunView& view) {
    // Only a changed title is set and fitted again between its left edge and the badge.
    if (m_label3->fullText() != platform::DisplayText(view.title)) {
        m_label3->setFullText(platform::DisplayText(view.title));
        placeTitle();
    }
    SetCaption(m_label1, platform::DisplayText(view.action.label1));
    SetCaption(m_label2, platform::DisplayText(view.action.label2));
    m_label1->setVisible(view.label1Visible);
    m_label2->setVisible(view.label2Visible);
    SetMemoText(m_memo1, platform::DisplayText(view.action.memo1));
    SetMemoText(m_memo2, platform::DisplayText(view.action.memo2));
    m_memo1->setVisible(view.memo1Visible);
    m_memo2->setVisible(view.memo2Visible);

    m_statusPanels[0]->setText(platform::DisplayText(view.status));
    m_statusPanels[1]->setText(platform::DisplayText(view.stepCounter));
    m_statusPanels[2]->setText(platform::DisplayText(view.errorCounter));
    m_modPanel->setFullText(platform::DisplayText(view.modText));

    // A negative maximum becomes 0, giving the range 0 to 0.
    m_progressBar->setRange(0, std::max(0, view.progressMax));
    m_progressBar->setValue(view.progressPosition);

    m_nextStep->setEnabled(view.nextEnabled);
    m_nextStep->setText(platform::DisplayText(view.nextCaption));
    m_previousStep->setEnabled(view.previousEnabled);
    m_openFileToEdit->setEnabled(view.openFileEnabled);
    m_abort->setText(platform::DisplayText(view.closeCaption));
    m_image1->setVisible(view.errorBadgeVisible);

    // Only a change of arrangement needs a full layout pass; otherwise only the action panel's
    // visibility is updated.
    const bool step = stepArrangement();
    // The fast layout keeps the action panel hidden, also when the window is resized.
    m_panel2->setVisible(step && view.actionPanelVisible);
    if (step != m_stepArrangement) {
        m_stepArrangement = step;
        layoutPass();
    }
}

// Handles the calling thread's pending events, paints and clicks included, so the window stays
// live while the caller keeps working.
void TInstallForm::ProcessEvents() {
    QCoreApplication::processEvents();
}
