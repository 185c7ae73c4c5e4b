// How a mod of the list is drawn on the skin's green: its empty tick box and the keyboard
// focus must stand out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>
#include <functional>

#include "GuiTestApp.h"
#include "kestrune_gui/ModListDelegate.h"

namespace {

const QColor kGreen(0, 204, 0);

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += test(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

TEST(ModListDelegateTest, UntickedBoxAndFocusShowOnGreen) {
    testsupport::EnsureApplication();
    QStandardItemModel model;
    auto* item = new QStandardItem(QStringLiteral("Polls.mod"));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    model.appendRow(item);
    const QModelIndex index = model.index(0, 0);

    QImage image(145, 15, QImage::Format_RGB32);
    image.fill(kGreen);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette.setColor(QPalette::Base, kGreen);
    option.palette.setColor(QPalette::Window, kGreen);
    option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    {
        QPainter painter(&image);
        kestrunegui::ModListDelegate().paint(&painter, option, index);
    }

    QStyleOptionViewItem box = option;
    box.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    box.checkState = Qt::Unchecked;
    box.text = item->text();
    const QRect indicator =
        QApplication::style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box);
    ASSERT_FALSE(indicator.isEmpty());
    const int white = CountPixels(image, indicator, [](QColor c) {
        return c.red() > 200 && c.green() > 200 && c.blue() > 200;
    });
    EXPECT_GT(white, indicator.width() * indicator.height() / 3);

    const auto dark = [](QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; };
    // The dotted frame runs along the whole item, well away from the box and the name.
    EXPECT_GT(CountPixels(image, QRect(100, 0, 40, 1), dark), 10);
    EXPECT_GT(CountPixels(image, QRect(100, 14, 40, 1), dark), 10);
}

// A row's own colour (a mod install.log disagrees with) is drawn; other rows are black.
TEST(ModListDelegateTest, ARowsOwnColourIsKept) {
    testsupport::EnsureApplication();
    QStandardItemModel model;
    for (const bool marked : {false, true}) {
        auto* item = new QStandardItem(QStringLiteral("WWWWWWWW.mod"));
        if (marked) {
            item->setForeground(QColor(0x90, 0x00, 0x00));
        }
        model.appendRow(item);
    }
    const auto reddish = [](QColor c) { return c.red() > 100 && c.green() < 60 && c.blue() < 60; };
    int red[2] = {};
    for (int row = 0; row < 2; ++row) {
        QImage image(145, 15, QImage::Format_RGB32);
        image.fill(kGreen);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette.setColor(QPalette::Base, kGreen);
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        option.font = QApplication::font();
        option.fontMetrics = QFontMetrics(option.font);
        {
            QPainter painter(&image);
            kestrunegui::ModListDelegate().paint(&painter, option, model.index(row, 0));
        }
        red[row] = CountPixels(image, image.rect(), reddish);
    }
    EXPECT_EQ(red[0], 0);
    EXPECT_GT(red[1], 20);
}

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mark is read against what it is drawn on: the skin's green or the plain look's ground
// beside other mods, and white text on it where it is the selected row's ground.
TEST(ModListDelegateTest, TheDisagreeColourReadsOnEveryGround) {
    testsupport::EnsureApplication();
    const QColor mark = kestrunegui::DisagreeColour();
    EXPECT_GE(ContrastRatio(mark, kGreen), 4.5);
    EXPECT_GE(ContrastRatio(mark, QApplication::palette().color(QPalette::Base)), 4.5);
    EXPECT_GE(ContrastRatio(Qt::white, mark), 4.5);
    EXPECT_LT(ContrastRatio(QColor(0x90, 0x00, 0x00), kGreen), 4.5) << "the old red fell short";
}

// Selected, a disagreeing mod keeps its colour as the row's ground, under white text; another
// selected mod shows the selection's own colours.
TEST(ModListDelegateTest, ASelectedDisagreeingRowKeepsItsMark) {
    testsupport::EnsureApplication();
    QStandardItemModel model;
    for (const bool marked : {false, true}) {
        auto* item = new QStandardItem(QStringLiteral("WWWWWWWW.mod"));
        if (marked) {
            item->setForeground(kestrunegui::DisagreeColour());
        }
        model.appendRow(item);
    }
    int markPixels[2] = {};
    int whitePixels[2] = {};
    for (int row = 0; row < 2; ++row) {
        QImage image(145, 15, QImage::Format_RGB32);
        image.fill(kGreen);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette = QApplication::palette();
        option.palette.setColor(QPalette::Base, kGreen);
        option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected;
        option.font = QApplication::font();
        option.fontMetrics = QFontMetrics(option.font);
        {
            QPainter painter(&image);
            kestrunegui::ModListDelegate().paint(&painter, option, model.index(row, 0));
        }
        const QRect area = image.rect();
        markPixels[row] =
            CountPixels(image, area, [](QColor c) { return c == kestrunegui::DisagreeColour(); });
        whitePixels[row] = CountPixels(image, area, [](QColor c) {
            return c.red() > 230 && c.green() > 230 && c.blue() > 230;
        });
    }
    EXPECT_EQ(markPixels[0], 0);
    // The ground: most of the row, beyond the name.
    EXPECT_GT(markPixels[1], 145 * 15 / 2);
    EXPECT_GT(whitePixels[1], 20) << "the name in white";
}

}  // namespace
