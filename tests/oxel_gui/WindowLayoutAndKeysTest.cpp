// The window as the user meets it: its place and size across start and exit, the tree's
// width, labels, the status bar under hints, and the keys of the text fields and the tree.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTreeView>

#include "OxelWindowTestSupport.h"

namespace oxelgui::test {
namespace {

class WindowLayoutAndKeysTest : public OxelWindowTest {
  protected:
    // Reads back oxel.ini as the window wrote it when it was destroyed.
    oxel::OxelSettings savedSettings() {
        oxel::OxelSettings saved;
        oxel::LoadSettings(settingsPath(), saved, oxel::Font{});
        return saved;
    }
};

// Three start and exit rounds are run, so any shift in place or size per round would add up and
// show.
TEST_F(WindowLayoutAndKeysTest, StartAndExitCyclesKeepTheWindowWhereItWas) {
    writeSettings({"Left=100", "Top=120", "Width=640", "Height=480"});
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        makeWindow();
        destroyWindow();
        const oxel::OxelSettings saved = savedSettings();
        EXPECT_EQ(saved.left, 100);
        EXPECT_EQ(saved.top, 120);
        EXPECT_EQ(saved.width, 640);
        EXPECT_EQ(saved.height, 480);
    }
}

TEST_F(WindowLayoutAndKeysTest, WithoutASettingsFileTheTreeHasTheDesignWidth) {
    makeWindow();
    showTab("tsModAction");
    // Without oxel.ini, the splitter's first pane gets the design width of 218, and that width is
    // what gets saved.
    EXPECT_EQ(child<QSplitter>("Splitter1")->sizes().front(), 218);
    destroyWindow();
    EXPECT_EQ(savedSettings().treeWidth, 218);
}

TEST_F(WindowLayoutAndKeysTest, LabelsShowNoAmpersand) {
    makeWindow();
    for (const char* name : {"lblId", "lblVersion", "lblDescription", "lblAuthor", "lblHomepage"}) {
        auto* label = child<QLabel>(name);
        ASSERT_NE(label, nullptr);
        // A label without a field shows its text as it is; with one, "&" marks the key.
        EXPECT_TRUE(label->buddy() != nullptr || !label->text().contains(QLatin1Char('&'))) << name;
    }
    // Underlined by hand, as the others show their keys.
    EXPECT_EQ(child<QLabel>("lblDescription")->text(), "<u>D</u>escription");
}

TEST_F(WindowLayoutAndKeysTest, HintsGoToTheirOwnPanelAndTheStepTextStays) {
    const std::string path = writeMod("two.mod", TwoFileMod());
    makeWindow();
    open(path);
    showTab("tsModAction");
    // In TwoFileMod's pre-order, index 2 is the second of the mod's three actions, and the status
    // bar shows "Step #2/Total Steps: 3".
    clickNode(nodeAt(2));
    const QString step = child<QLabel>("StatusBarPanel")->text();
    ASSERT_EQ(step, "Step #2/Total Steps: 3");

    // What hovering a toolbar button or a menu entry sends to the window.
    QStatusTipEvent hover(QStringLiteral("Save File"));
    QCoreApplication::sendEvent(&window(), &hover);
    EXPECT_EQ(child<QLabel>("StatusBarHint")->text(), "Save File");
    // The hint goes to its own label, leaving the status bar's temporary message empty. A message
    // there could hide the step panel.
    EXPECT_TRUE(child<QStatusBar>("StatusBar")->currentMessage().isEmpty());
    EXPECT_TRUE(child<QLabel>("StatusBarPanel")->isVisible());
    EXPECT_EQ(child<QLabel>("StatusBarPanel")->text(), step);
}

TEST_F(WindowLayoutAndKeysTest, CtrlDelDeletesAWordInATextFieldAndTheActionOnlyFromTheTree) {
    const std::string path = writeMod("two.mod", TwoFileMod());
    makeWindow();
    open(path);
    showTab("tsModAction");
    clickNode(nodeAt(1));
    auto* search = child<QPlainTextEdit>("memSearch");
    search->setFocus();
    // Ctrl+Home puts the cursor before the leading blanks, so Ctrl+Del removes those blanks.
    QTest::keyClick(search, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Delete, Qt::ControlModifier);
    // The editor consumes Ctrl+Del itself, so the action count stays at five.
    EXPECT_EQ(doc().Tree().Count(), 5) << "the action is still there";
    EXPECT_EQ(doc().Selected(), nodeAt(1));
    EXPECT_EQ(nodeAt(1)->Item().SearchText, "print $form;") << "the blanks before the word";

    auto* fileToEdit = child<QLineEdit>("memFileToEdit");
    clickNode(nodeAt(0));
    fileToEdit->setFocus();
    fileToEdit->setCursorPosition(0);
    QTest::keyClick(fileToEdit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(doc().Tree().Count(), 5);
    // At position 0 of "Sources/Post.pl", Ctrl+Del removes the word "Sources" and leaves
    // "/Post.pl".
    EXPECT_EQ(fileToEdit->text(), "/Post.pl");

    clickNode(nodeAt(1));
    child<QTreeView>("tvActions")->setFocus();
    // Only when the tree has focus does Ctrl+Del delete the selected action, taking the count from
    // 5 to 4.
    QTest::keyClick(child<QTreeView>("tvActions"), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(doc().Tree().Count(), 4);
}

TEST_F(WindowLayoutAndKeysTest, AltBackspaceUndoesInTheTextFields) {
    const std::string path = writeMod("two.mod", TwoFileMod());
    makeWindow();
    open(path);
    auto* description = child<QPlainTextEdit>("memDescription");
    auto* id = child<QLineEdit>("edtId");
    // In each field the test goes to the end, types "xyz", then presses Alt+Backspace, which must
    // undo the typing.
    for (QWidget* field : std::initializer_list<QWidget*>{description, id}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, "xyz");
        QTest::keyClick(field, Qt::Key_Backspace, Qt::AltModifier);
    }
    // Both values must equal the TwoFileMod originals, with the description's two lines joined by
    // CR LF.
    EXPECT_EQ(doc().Value(oxel::Property::Description), "Adds a box.\r\nSecond line");
    EXPECT_EQ(doc().Value(oxel::Property::Id), "Quick Reply");
}

TEST_F(WindowLayoutAndKeysTest, TheReadOnlyViewsSelectFromTheKeyboard) {
    const std::string path = writeMod("two.mod", TwoFileMod());
    makeWindow();
    open(path);
    showTab("tsPreview");
    auto* preview = child<QPlainTextEdit>("memPreview");
    preview->setFocus();
    QTest::keyClick(preview, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(preview, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(preview, Qt::Key_End, Qt::ShiftModifier);
    // Qt reports a line break inside a selection as U+2029. Ctrl+Home, Shift+Down and Shift+End
    // together select the first two lines.
    EXPECT_EQ(preview->textCursor().selectedText(), QStringLiteral("<id>\u2029Quick Reply"));
    // A key typed into the read-only view must change neither its text nor its selection.
    QTest::keyClicks(preview, "x");
    EXPECT_TRUE(preview->isReadOnly());
    EXPECT_EQ(preview->textCursor().selectedText(), QStringLiteral("<id>\u2029Quick Reply"));
}

}  // namespace
}  // namespace oxelgui::test
