// The install window's controls as designed: names, places, captions, fonts and colours.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "kestrune_gui/ElidedLabel.h"
#include "kestrune_gui/InstallForm.h"
#include "kestrune_gui/PlacedControls.h"

namespace {

constexpr int kStepTabWidth = 4;  // characters of the panes' fixed-pitch font

using kestrunegui::MakeButton;
using kestrunegui::MakeLabel;

QFrame* MakePanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, bool wrap) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return memo;
}

// The error badge with its magenta ground see-through.
QPixmap ErrorBadge() {
    QPixmap badge(QStringLiteral(":/ERRORBADGE"));
    if (!badge.isNull()) {
        badge.setMask(badge.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    }
    return badge;
}

}  // namespace

void TInstallForm::createControls() {
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setFixedHeight(19);
    m_statusBar->setSizeGripEnabled(false);
    // Placed by hand rather than by the status bar's own layout, so each panel starts where
    // it was designed to; the last one runs to the window's right edge (layoutPass).
    m_modPanel = new kestrunegui::ElidedLabel(m_statusBar);
    for (int i = 0; i < 4; ++i) {
        QLabel* panel = i == 3 ? m_modPanel : new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setGeometry(kStatusPanelLefts[i], 0, kStatusPanelWidths[i], 19);
        // A sunken frame per panel draws the separators between them.
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(3);
        m_statusPanels[i] = panel;
    }

    m_panel1 = MakePanel(this, "Panel1");
    m_image1 = new QLabel(m_panel1);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setPixmap(ErrorBadge());
    m_image1->hide();
    m_label1 =
        MakeLabel(m_panel1, "Label1", "Search for this in file", {8, 28, 120, 16}, Qt::AlignLeft);
    m_label2 =
        MakeLabel(m_panel1, "Label2", "and replace it with", {304, 28, 105, 16}, Qt::AlignLeft);
    m_label3 = new kestrunegui::ElidedLabel(m_panel1);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setGeometry(8, 5, 79, 21);
    m_label3->setFullText(QStringLiteral("Installing"));

    m_panel2 = MakePanel(this, "Panel2");
    m_memo1 = MakeMemo(m_panel2, "Memo1", false);
    m_memo2 = MakeMemo(m_panel2, "Memo2", false);
    m_memo1->setGeometry(0, 0, 297, 225);
    m_memo2->setGeometry(304, 0, 297, 225);

    m_panel3 = MakePanel(this, "Panel3");
    m_logWindow = MakeMemo(m_panel3, "LogWindow", true);
    // The 80-hyphen rules hold no break: wrapped anywhere, they would fall apart into stray
    // lines at the window's smallest width. Only blanks break a line of the log.
    m_logWindow->setWordWrapMode(QTextOption::WordWrap);
    m_panel4 = MakePanel(m_panel3, "Panel4");
    m_previousStep = MakeButton(m_panel4, "PreviousStep", "&Previous Step", {8, 5, 97, 25});
    m_nextStep = MakeButton(m_panel4, "NextStep", "&Next Step", {112, 5, 99, 25});
    m_progressBar = new QProgressBar(m_panel4);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setGeometry(216, 5, 169, 25);
    m_progressBar->setTextVisible(false);
    m_openFileToEdit =
        MakeButton(m_panel4, "OpenFileToEdit", "Open File To Edit", {392, 5, 123, 25});
    m_abort = MakeButton(m_panel4, "Abort", "&Abort", {520, 5, 75, 25});

    setFonts();
}

void TInstallForm::setFonts() {
    // The designed fixed-pitch X11 font becomes the desktop's fixed font, at the same height.
    QFont memoFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    memoFont.setPixelSize(13);
    memoFont.setWeight(QFont::Normal);
    for (QPlainTextEdit* memo : {m_memo1, m_memo2, m_logWindow}) {
        memo->setFont(memoFont);
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Text, Qt::black);
        memo->setPalette(palette);
    }
    // Forum code is indented with tabs; the toolkit's 80 px stops would push it off the panes.
    const qreal tabStop =
        kStepTabWidth * QFontMetricsF(memoFont).horizontalAdvance(QLatin1Char(' '));
    m_memo1->setTabStopDistance(tabStop);
    m_memo2->setTabStopDistance(tabStop);

    QFont titleFont;
    titleFont.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_label3->setFont(titleFont);
    QPalette palette = m_label3->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_label3->setPalette(palette);
}
