// Draws the About tab.
#include "oxel_gui/AboutTab.h"

#include <QFontDatabase>
#include <QPainter>

namespace oxelgui {
namespace {

// Layout in pixels from the tab's top-left; the title and version heights are font pixel sizes,
// not line heights.
constexpr int kLeft = 24;
constexpr int kTitleTop = 24;
constexpr int kTitlePixels = 44;
constexpr int kVersionPixels = 21;
// The shadow lies this far right and down of the green name.
constexpr int kShadowDx = 2;
constexpr int kShadowDy = 3;
const QColor kGreen(0, 128, 0);

// Arial of the design, as the desktop's sans font.
QFont SansFont(int pixels, bool boldItalic) {
    // Only the family comes from the desktop's general font; its size and style are replaced by
    // the pixel size and the bold-italic choice below.
    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPixelSize(pixels);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    return font;
}

}  // namespace

AboutTab::AboutTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AboutTab"));
}

QSize AboutTab::sizeHint() const {
    // A fixed width of 260; the height adds the title offset, both font sizes and 48 spare pixels:
    // 24 + 44 + 21 + 48 = 137.
    return {260, kTitleTop + kTitlePixels + kVersionPixels + 48};
}

void AboutTab::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QFont title = SansFont(kTitlePixels, true);
    painter.setFont(title);
    // Adding the ascent puts the top of the tallest glyphs at kTitleTop.
    const int baseline = kTitleTop + QFontMetrics(title).ascent();
    const QString name = QStringLiteral("Oxel");
    painter.setPen(Qt::black);
    // The black shadow is drawn first so the green name painted over it covers all but its offset
    // edge.
    painter.drawText(kLeft + kShadowDx, baseline + kShadowDy, name);
    painter.setPen(kGreen);
    painter.drawText(kLeft, baseline, name);

    const QFont version = SansFont(kVersionPixels, false);
    painter.setFont(version);
    // Starts below the title's descent plus the shadow's drop and an 8-pixel gap, so the version
    // never touches the shadow.
    const int versionBaseline =
        baseline + QFontMetrics(title).descent() + kShadowDy + 8 + QFontMetrics(version).ascent();
    // The pen is still kGreen from the name, so the version is drawn in green.
    painter.drawText(kLeft, versionBaseline, QString::fromLatin1(kAboutVersion));
}

}  // namespace oxelgui
