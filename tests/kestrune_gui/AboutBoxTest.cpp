// The about box: its frame, its links and how the main window shows it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "KestruneGuiTestSupport.h"

namespace kestrunegui::test {
namespace {

using testsupport::RecordingLauncher;

// Each test calls makeWindows before it looks up any of the about box's children.
class AboutBoxTest : public KestruneWindowTest {
  protected:
    // Looks the child up by object name; a missing one only records a non-fatal failure naming it,
    // so the test goes on and this returns nullptr.
    template <typename T>
    T* aboutChild(const char* name) const {
        T* found = m_aboutBox->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// The flags ask the window manager for a dialog's title with a close button, and nothing to
// minimise, maximise or ask for help with.
TEST_F(AboutBoxTest, FixedDialogWithACloseButtonOnly) {
    makeWindows();

    EXPECT_EQ(m_aboutBox->size(), QSize(401, 369));
    // Equal minimum and maximum sizes keep the box at its fixed size.
    EXPECT_EQ(m_aboutBox->minimumSize(), m_aboutBox->maximumSize());
    EXPECT_EQ(m_aboutBox->windowTitle(), "About");
    const Qt::WindowFlags flags = m_aboutBox->windowFlags();
    // Masking with WindowType_Mask separates the window type from the hint flags tested below.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(m_aboutBox->font(), m_main->font());
    EXPECT_EQ(aboutChild<QLabel>("Image1")->pixmap().size(), QSize(150, 350));
    EXPECT_EQ(aboutChild<QLabel>("Label1")->text(), "Kestrune");
    EXPECT_TRUE(aboutChild<QLabel>("Label1")->font().bold());
    EXPECT_EQ(aboutChild<QLabel>("Label2")->text(), "v2.5.6");
    EXPECT_TRUE(aboutChild<QLabel>("Label9")->wordWrap());
    EXPECT_EQ(aboutChild<QLabel>("Label9")->geometry(), QRect(168, 136, 225, 161));
    EXPECT_EQ(aboutChild<QPushButton>("Button1")->geometry(), QRect(318, 336, 75, 25));
}

TEST_F(AboutBoxTest, LinksAreBlueAndOpenTheirPages) {
    makeWindows();

    struct Link {
        const char* label;
        QString url;
    };
    // The launcher is cleared on each pass, so the checks count only that label's click.
    for (const Link& link : {Link{"Label7", "https://kestrune.example.org/"},
                             Link{"Label10", "https://kestrune.example.org/mods/"}}) {
        m_launcher.clear();
        auto* label = aboutChild<QLabel>(link.label);
        // Blue text and a pointing-hand cursor are what mark these labels as links.
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue)) << link.label;
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor) << link.label;

        QTest::mouseClick(label, Qt::LeftButton);

        ASSERT_EQ(m_launcher.calls().size(), 1u) << link.label;
        EXPECT_EQ(m_launcher.calls()[0].kind, RecordingLauncher::Kind::Document);
        EXPECT_EQ(m_launcher.calls()[0].document, link.url);
        // Every link hands the launcher the same browser list, in this order.
        EXPECT_EQ(m_launcher.calls()[0].browsers,
                  (QStringList{"mozilla", "netscape", "konqueror"}));
    }
}

TEST_F(AboutBoxTest, ALinkNothingOpensSaysSo) {
    makeWindows();
    // The launcher reports failure with one program and its reason; the message then names the
    // page and each program tried, its lines joined with CR LF.
    m_launcher.setSucceeds(false);
    m_launcher.setFailures({{QStringLiteral("mozilla"), QStringLiteral("could not be started")}});

    QTest::mouseClick(aboutChild<QLabel>("Label7"), Qt::LeftButton);

    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].text,
              "Could not open the web page:\r\nhttps://kestrune.example.org/\r\n\r\n"
              "Programs tried:\r\nmozilla: could not be started");
}

TEST_F(AboutBoxTest, AboutAndHelpShowTheOneBoxAndOkClosesIt) {
    makeWindows();
    m_main->show();

    QTest::mouseClick(child<QPushButton>("About"), Qt::LeftButton);
    ASSERT_TRUE(m_aboutBox->isVisible());
    // The box is not modal, so the main window's Help button can still be clicked while it is
    // open.
    EXPECT_FALSE(m_aboutBox->isModal());
    m_aboutBox->hide();
    // Through the window, as the system delivers it: the area under the cursor gets the click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    QTest::mouseClick(m_main->windowHandle(), Qt::LeftButton, {},
                      child<QWidget>("ButtonHelp")->geometry().center());
    // A click sent to the window handle goes through event dispatch, so the test waits until the
    // box becomes visible.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_aboutBox->isVisible(); }));
    // A single TAboutBox1 child shows that Help reuses the box About opened instead of making a
    // second one.
    EXPECT_EQ(m_main->findChildren<TAboutBox1*>().size(), 1);

    QTest::mouseClick(aboutChild<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_FALSE(m_aboutBox->isVisible());
}

TEST_F(AboutBoxTest, CentredOnTheMainWindowInBothLooksWhereverItWasDragged) {
    for (const char* skin : {"on", "off"}) {
        SCOPED_TRACE(skin);
        // The setting is written before makeWindows on each pass, so the windows are built once
        // with the skin on and once with it off.
        writeSettings({std::string("EnableSkin=") + skin});
        makeWindows();
        m_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));

        for (const QPoint& place : {QPoint(40, 30), QPoint(300, 200)}) {
            m_main->move(place);
            QTest::mouseClick(child<QPushButton>("About"), Qt::LeftButton);
            ASSERT_TRUE(m_aboutBox->isVisible());
            const QPoint offCentre = m_aboutBox->geometry().center() - m_main->geometry().center();
            // A tolerance of one pixel allows for rounding when an odd size, such as the box's
            // 401-pixel width, is halved.
            EXPECT_LE(offCentre.manhattanLength(), 1)
                << place.x() << "," << place.y() << ": " << offCentre.x() << "," << offCentre.y();
            // Hidden again, so the next click shows it afresh after the main window has moved.
            m_aboutBox->hide();
        }
    }
}

}  // namespace
}  // namespace kestrunegui::test
