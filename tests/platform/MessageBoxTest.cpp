/*
 * Tests the message box layer in three parts: DisplayLines, which turns a request's bytes into the
 * shown text; BindMessageBoxes, which fixes a parent window for a service; and
 * QtMessageBoxService, checked against real QMessageBox windows. Each QtBox case registers a
 * handler with WhenModalOpens before calling show(). The handler records the box's icon, title,
 * text, format and buttons, then ends the box by a click, a key or reject(). The test compares
 * those findings and the returned answer with the case.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "GuiTestApp.h"
#include "ModalDriver.h"
#include "ScriptedMessageBoxes.h"
#include "platform/DisplayText.h"
#include "platform/MessageBoxService.h"
#include "platform/QtMessageBoxService.h"

using modcommon::BoxAnswer;
using modcommon::BoxButtons;
using modcommon::BoxKind;
using modcommon::BoxRequest;
using platform::DisplayLines;

namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    QString shown;
};

class BoxText : public ::testing::TestWithParam<TextCase> {};

// The cases show that CR LF pairs become one line break, a lone LF stays, and valid UTF-8 is kept.
// Text that is not valid UTF-8 is read as Latin-1, so byte E9 shows as é. Angle-bracket tags stay
// literal text.
TEST_P(BoxText, DecodesAndBreaksLines) {
    EXPECT_EQ(DisplayLines(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxText,
    ::testing::Values(TextCase{"CrLfBecomesOneBreak", "Error Code 8:\r\n\r\nmissing",
                               QStringLiteral("Error Code 8:\n\nmissing")},
                      TextCase{"LoneLfStays", "a\nb", QStringLiteral("a\nb")},
                      TextCase{"Utf8Kept", "Caf\xC3\xA9", QString::fromUtf8("Caf\xC3\xA9")},
                      TextCase{"Latin1Decoded", "Caf\xE9\r\n(C:\\forum\\YaBB.pl)",
                               QString::fromUtf8("Caf\xC3\xA9\n(C:\\forum\\YaBB.pl)")},
                      TextCase{"TagsStayText", "<search for>, <add after>",
                               QStringLiteral("<search for>, <add after>")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(BindMessageBoxes, ShowsOverTheParentUntilItIsGone) {
    testsupport::EnsureApplication();
    testsupport::ScriptedMessageBoxes boxes;
    // Two answers are queued for three questions; the third, an Ok-only box, is still expected to
    // answer Ok.
    boxes.queue({BoxAnswer::Yes, BoxAnswer::Cancel});
    auto parent = std::make_unique<QWidget>();
    const modcommon::MessageBoxFn ask = platform::BindMessageBoxes(boxes, parent.get());

    EXPECT_EQ(ask({BoxKind::Information, BoxButtons::YesNo, "", "first"}), BoxAnswer::Yes);
    // Destroying the parent between questions must not leave the bound function holding it: the
    // second request is expected to reach the service with no parent.
    parent.reset();
    EXPECT_EQ(ask({BoxKind::Warning, BoxButtons::YesNoCancel, "Warning", "second"}),
              BoxAnswer::Cancel);
    EXPECT_EQ(ask({BoxKind::Error, BoxButtons::Ok, "Error", "third"}), BoxAnswer::Ok);

    // One parent is recorded per question: the first is the live window and the second is null.
    ASSERT_EQ(boxes.parents().size(), 3u);
    EXPECT_NE(boxes.parents()[0], nullptr);
    EXPECT_EQ(boxes.parents()[1], nullptr);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"first", "second", "third"}));
    // The caption passes through to the service unchanged.
    EXPECT_EQ(boxes.requests()[1].caption, "Warning");
}

// How the handler ends the box: by clicking one of its buttons, pressing a key, or rejecting it
// with no button.
enum class Act { ClickYes, ClickNo, ClickCancel, ClickOk, Escape, Return, EndWithoutButton };

// request is what show() receives; icon, title and buttons are what the box must display; answer
// is what show() must return.
struct BoxCase {
    const char* name;
    BoxRequest request;
    QMessageBox::Icon icon;
    QString title;
    QMessageBox::StandardButtons buttons;
    Act act;
    BoxAnswer answer;
};

class QtBox : public ::testing::TestWithParam<BoxCase> {
  protected:
    void SetUp() override {
        testsupport::EnsureApplication();
        // Cases with an empty caption expect this name as the window title.
        QApplication::setApplicationName(QStringLiteral("Kestrune"));
    }
};

TEST_P(QtBox, ShowsTheRequestAndReturnsTheAnswer) {
    const BoxCase& c = GetParam();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    // These are captured by reference and read after show() returns. The handler must end the box
    // in every branch, or show() would not return.
    platformtest::WhenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            ADD_FAILURE() << "not a message box";
            modal->close();
            return;
        }
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        buttons = box->standardButtons();
        switch (c.act) {
            case Act::ClickYes:
                box->button(QMessageBox::Yes)->click();
                break;
            case Act::ClickNo:
                box->button(QMessageBox::No)->click();
                break;
            case Act::ClickCancel:
                box->button(QMessageBox::Cancel)->click();
                break;
            case Act::ClickOk:
                box->button(QMessageBox::Ok)->click();
                break;
            case Act::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Act::Return:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case Act::EndWithoutButton:
                // reject() ends the box without any button, which the service must report as
                // Closed.
                box->reject();
                break;
        }
    });

    platform::QtMessageBoxService service;
    EXPECT_EQ(service.show(nullptr, c.request), c.answer);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(title, c.title);
    // The box text is the request's bytes passed through DisplayLines and shown as plain text, so
    // tags such as <search for> are not read as markup.
    EXPECT_EQ(text, DisplayLines(c.request.text));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons, c.buttons);
}

// Over a window that is placed but not shown yet (start-up) as over a shown one.
TEST_F(QtBox, IsCentredOverItsParentWindow) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        QWidget window;
        // Without a frame, the window's geometry covers the whole window, so its centre compares
        // directly with the box's.
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(150, 120, 640, 480);
        if (shown) {
            window.show();
        }
        // Starts far off, so the check fails if the handler never runs.
        QPoint offCentre(1000, 1000);
        platformtest::WhenModalOpens([&](QWidget* modal) {
            offCentre = modal->geometry().center() - window.geometry().center();
            modal->close();
        });
        platform::QtMessageBoxService service;
        service.show(&window, {BoxKind::Warning, BoxButtons::Ok, "Warning",
                               "Error Code 5:\r\n\r\nA rather longer text than most, so that "
                               "the box takes a size of its own."});
        // One pixel either way is allowed for halving an odd size.
        EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << "," << offCentre.y();
    }
}

// A long message with CR LF breaks and tags, for checking that the text arrives decoded and as
// plain text.
const std::string kCode15 =
    "Error Code 15:\r\n\r\nThere are characters directly after tags where it isn't "
    "allowed!\r\nIt is only allowed for: <search for>, <add after>, <add before> and <replace>";
// The button sets that the two- and three-button cases expect.
const auto kYesNo = QMessageBox::Yes | QMessageBox::No;
const auto kYesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

// Each BoxKind maps to one icon: Error to Critical, Warning to Warning, Information to
// Information, and Plain to none. Escape answers Ok on an Ok box, No on Yes/No and Cancel on
// Yes/No/Cancel. Return answers Yes on a Yes/No box unless the request's fifth field names a
// default, which Return then presses. A default that is not among the box's buttons is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtBox,
    ::testing::Values(BoxCase{"ErrorOk",
                              {BoxKind::Error, BoxButtons::Ok, "Error", kCode15},
                              QMessageBox::Critical,
                              "Error",
                              QMessageBox::Ok,
                              Act::ClickOk,
                              BoxAnswer::Ok},
                      BoxCase{"EscapeOnOkAnswersOk",
                              {BoxKind::Warning, BoxButtons::Ok, "Warning", "w"},
                              QMessageBox::Warning,
                              "Warning",
                              QMessageBox::Ok,
                              Act::Escape,
                              BoxAnswer::Ok},
                      BoxCase{"QuestionYes",
                              {BoxKind::Information, BoxButtons::YesNo, "", "Clear?"},
                              QMessageBox::Information,
                              "Kestrune",
                              kYesNo,
                              Act::ClickYes,
                              BoxAnswer::Yes},
                      BoxCase{"QuestionNo",
                              {BoxKind::Information, BoxButtons::YesNo, "", "Clear?"},
                              QMessageBox::Information,
                              "Kestrune",
                              kYesNo,
                              Act::ClickNo,
                              BoxAnswer::No},
                      BoxCase{"EscapeOnYesNoAnswersNo",
                              {BoxKind::Plain, BoxButtons::YesNo, "Q", "?"},
                              QMessageBox::NoIcon,
                              "Q",
                              kYesNo,
                              Act::Escape,
                              BoxAnswer::No},
                      BoxCase{"ConfirmationCancel",
                              {BoxKind::Information, BoxButtons::YesNoCancel, "Confirmation",
                               "File has changed.\r\nDo you want to save the changes?"},
                              QMessageBox::Information,
                              "Confirmation",
                              kYesNoCancel,
                              Act::ClickCancel,
                              BoxAnswer::Cancel},
                      BoxCase{"EscapeOnYesNoCancelAnswersCancel",
                              {BoxKind::Information, BoxButtons::YesNoCancel, "Confirmation", "?"},
                              QMessageBox::Information,
                              "Confirmation",
                              kYesNoCancel,
                              Act::Escape,
                              BoxAnswer::Cancel},
                      // The toolkit's own default is Yes: a question whose Yes does harm names No.
                      BoxCase{"ReturnOnYesNoAnswersYes",
                              {BoxKind::Warning, BoxButtons::YesNo, "", "Install again?"},
                              QMessageBox::Warning,
                              "Kestrune",
                              kYesNo,
                              Act::Return,
                              BoxAnswer::Yes},
                      BoxCase{"ReturnPressesTheDefaultNo",
                              {BoxKind::Warning, BoxButtons::YesNo, "", "Install again?",
                               BoxAnswer::No},
                              QMessageBox::Warning,
                              "Kestrune",
                              kYesNo,
                              Act::Return,
                              BoxAnswer::No},
                      BoxCase{"DefaultCancelOfThreeButtons",
                              {BoxKind::Information, BoxButtons::YesNoCancel, "Confirmation", "?",
                               BoxAnswer::Cancel},
                              QMessageBox::Information,
                              "Confirmation",
                              kYesNoCancel,
                              Act::Return,
                              BoxAnswer::Cancel},
                      BoxCase{"DefaultThatIsNoButtonOfTheBoxIsIgnored",
                              {BoxKind::Error, BoxButtons::Ok, "Error", "e", BoxAnswer::No},
                              QMessageBox::Critical,
                              "Error",
                              QMessageBox::Ok,
                              Act::Return,
                              BoxAnswer::Ok},
                      BoxCase{"EndedWithoutButtonIsClosed",
                              {BoxKind::Error, BoxButtons::Ok, "Error", "e"},
                              QMessageBox::Critical,
                              "Error",
                              QMessageBox::Ok,
                              Act::EndWithoutButton,
                              BoxAnswer::Closed}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
