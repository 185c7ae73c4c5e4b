// The install window's layout pass: panels stacked top to bottom, then the core's numbers.
#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>

#include "kestrune_gui/ElidedLabel.h"
#include "kestrune_gui/InstallForm.h"
#include "kestrune_viewmodel/InstallLayout.h"

namespace {

// Fixed pixel sizes: the header panel, the status bar and the command row above the log; the badge
// column at the header's right is 73 wide.
constexpr int kHeaderHeight = 41;
constexpr int kStatusBarHeight = 19;
constexpr int kCommandRowHeight = 33;
constexpr int kBadgeWidth = 73;
constexpr int kTitleGap = 4;  // between a shortened title and the badge
constexpr int kRowTop = 5;
constexpr int kRowHeight = 25;

}  // namespace

// True for the step arrangement. For a live run the panes go only when the view's layout is Fast
// and the run is a real fast run; a prepared view needs only a layout other than Fast.
bool TInstallForm::stepArrangement() const {
    // The fast layout belongs to a fast run only. A run that shows steps (even none, as
    // "nothing todo here") needs the panes in view, whatever the previous run left.
    if (m_finishPrepared) {
        return shownView().layout != kestrune::RunLayout::Fast;
    }
    return !(m_run.View().layout == kestrune::RunLayout::Fast && m_run.FastRealRun());
}

void TInstallForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutPass();
}

// The title's width is its hint, clamped to the room left of the badge. At width 601 with the
// title at x 8 the room is 601 - 73 - 4 - 8 = 516 pixels, and a longer title is shortened by the
// label.
void TInstallForm::placeTitle() {
    const int room = width() - kBadgeWidth - kTitleGap - m_label3->x();
    m_label3->resize(std::clamp(m_label3->sizeHint().width(), 0, std::max(room, 0)),
                     m_label3->height());
}

// A call made while a pass is running returns at once.
void TInstallForm::layoutPass() {
    if (m_inLayoutPass) {
        return;
    }
    m_inLayoutPass = true;
    const int width = this->width();
    const int height = this->height();

    m_statusBar->setGeometry(0, height - kStatusBarHeight, width, kStatusBarHeight);
    // The mod panel runs to the window's right edge, but never becomes narrower than its designed
    // width.
    m_modPanel->resize(std::max(kStatusPanelWidths[3], width - kStatusPanelLefts[3]),
                       kStatusBarHeight);
    m_panel1->setGeometry(0, 0, width, kHeaderHeight);
    m_image1->setGeometry(width - kBadgeWidth, 0, kBadgeWidth, kHeaderHeight);
    placeTitle();

    // The core computes the command row and the panes from the buttons' current widths and the
    // memos' top; the form only applies its numbers.
    kestrune::CommandRow row;
    row.previousLeft = m_previousStep->x();
    row.previousWidth = m_previousStep->width();
    row.nextWidth = m_nextStep->width();
    row.openFileWidth = m_openFileToEdit->width();
    row.abortWidth = m_abort->width();
    const kestrune::InstallLayout layout =
        kestrune::ComputeInstallLayout(width, height, m_stepArrangement, row, m_memo1->y());

    // The room between the header and the status bar, never below 0: at the designed height, 379 -
    // 41 - 19 = 319.
    const int bodyHeight = std::max(0, height - kHeaderHeight - kStatusBarHeight);
    if (layout.panes) {
        const kestrune::StepPanes& panes = *layout.panes;
        // The log panel is clipped to the body, and the action panel takes whatever remains above
        // it.
        const int panel3Height = std::min(panes.panel3Height, bodyHeight);
        m_panel3->setGeometry(0, height - kStatusBarHeight - panel3Height, width, panel3Height);
        m_panel2->setGeometry(0, kHeaderHeight, width, bodyHeight - panel3Height);
        m_label2->move(panes.label2Left, m_label2->y());
        m_memo1->resize(m_memo1->width(), panes.memo1Height);
        m_memo2->setGeometry(panes.memo2Left, m_memo2->y(), m_memo2->width(), panes.memo2Height);
    } else {
        // The log takes everything between the header and the status bar.
        m_panel3->setGeometry(0, kHeaderHeight, width, bodyHeight);
    }
    m_panel2->setVisible(m_stepArrangement && shownView().actionPanelVisible);

    m_panel4->setGeometry(0, 0, width, kCommandRowHeight);
    // The log fills its panel below the 33-pixel command row, down to a height of 0.
    m_logWindow->setGeometry(0, kCommandRowHeight, width,
                             std::max(0, m_panel3->height() - kCommandRowHeight));
    m_nextStep->move(layout.nextLeft, kRowTop);
    m_progressBar->setGeometry(layout.progressLeft, kRowTop, layout.progressWidth, kRowHeight);
    m_openFileToEdit->move(layout.openFileLeft, kRowTop);
    m_abort->move(layout.abortLeft, kRowTop);
    // The memo widths are applied in both arrangements, so they are already right when the panes
    // are shown again.
    m_memo1->resize(layout.memoWidth, m_memo1->height());
    m_memo2->resize(layout.memoWidth, m_memo2->height());
    m_inLayoutPass = false;
}
