// Find Next and Replace: the position rules as a table, and the dialogs driving the window's
// focused field.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>

#include "OxelWindowTestSupport.h"
#include "oxel_gui/FindReplaceDialogs.h"
#include "oxel_gui/TextFieldSearch.h"

namespace oxelgui::test {
namespace {

// One Find Next row: field text, current selection, needle, and the expected match index, or -1
// for none.
struct PositionCase {
    const char* name;
    const char* text;
    int selectionStart;
    int selectionLength;
    const char* needle;
    int expected;
};

class FindNextPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(FindNextPositionTest, StartsAfterTheSelectionOrAtTheBeginning) {
    const PositionCase& c = GetParam();
    EXPECT_EQ(FindNextPosition(QString::fromUtf8(c.text), c.selectionStart, c.selectionLength,
                               QString::fromUtf8(c.needle)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FindNextPositionTest,
    ::testing::Values(PositionCase{"NothingSelectedStartsAtTheBeginning", "a-b-a", 5, 0, "a", 0},
                      PositionCase{"AfterTheSelection", "a-b-a", 0, 1, "a", 4},
                      PositionCase{"NoWrapAfterTheLast", "a-b-a", 4, 1, "a", -1},
                      PositionCase{"CaseSensitive", "PRINT print", 0, 0, "print", 6},
                      PositionCase{"OnlyUpperCase", "PRINT", 0, 0, "print", -1},
                      PositionCase{"OverlappingStartsAfterTheWholeMatch", "aaaa", 0, 2, "aa", 2},
                      PositionCase{"EmptyNeedleFindsNothing", "abc", 0, 0, "", -1}),
    [](const ::testing::TestParamInfo<PositionCase>& row) { return row.param.name; });

// ReplacePosition takes no selection, so it always finds the first occurrence in the whole text.
TEST(ReplacePositionTest, AlwaysTheFirstOccurrence) {
    EXPECT_EQ(ReplacePosition(QStringLiteral("x-b-a"), QStringLiteral("a")), 4);
    EXPECT_EQ(ReplacePosition(QStringLiteral("a-b-a"), QStringLiteral("a")), 0);
    EXPECT_EQ(ReplacePosition(QStringLiteral("x-b-x"), QStringLiteral("a")), -1);
}

struct AsideCase {
    const char* name;
    QRect dialog;
    QPoint expected;
};

class PlaceAsideTest : public ::testing::TestWithParam<AsideCase> {};

// A found word at (100, 500) on a 1000 x 800 screen.
TEST_P(PlaceAsideTest, LeavesTheFoundTextInView) {
    const QRect found(100, 500, 60, 16);
    const QRect screen(0, 0, 1000, 800);
    const QPoint place = PlaceAside(GetParam().dialog, found, screen);
    EXPECT_EQ(place, GetParam().expected);
    // Whatever the row, the dialog must neither cover the found text nor leave the screen.
    EXPECT_FALSE(QRect(place, GetParam().dialog.size()).intersects(found));
    EXPECT_TRUE(screen.contains(QRect(place, GetParam().dialog.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PlaceAsideTest,
    ::testing::Values(
        AsideCase{"CoveringNothingStays", QRect(500, 50, 300, 120), {500, 50}},
        AsideCase{"CoveringGoesBelow", QRect(50, 450, 300, 120), {50, 524}},
        AsideCase{"PartlyOffTheScreenComesBackOnIt", QRect(-50, 450, 300, 120), {0, 524}},
        AsideCase{"TooTallForBelowGoesAbove", QRect(50, 450, 300, 300), {50, 192}},
        AsideCase{"TooTallForEitherGoesBeside", QRect(50, 100, 300, 600), {168, 100}}),
    [](const ::testing::TestParamInfo<AsideCase>& row) { return row.param.name; });

class FindReplaceTest : public OxelWindowTest {
  protected:
    // Each test starts with two.mod open and its first step selected, with m_search pointing at
    // that step's search field.
    void SetUp() override {
        const std::string path = writeMod("two.mod", TwoFileMod());
        makeWindow();
        open(path);
        showTab("tsModAction");
        clickNode(nodeAt(1));
        m_search = child<QPlainTextEdit>("memSearch");
    }
    // Puts lines into memSearch by typing and leaves the caret at the end, nothing selected.
    void fill(const QStringList& lines) {
        typeInto(m_search, lines.front());
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QTest::keyClick(m_search, Qt::Key_Return);
            QTest::keyClicks(m_search, lines[i]);
        }
        // Leaves the caret at the end, so tests can show Find Next starts at the beginning when
        // nothing is selected.
        QTest::keyClick(m_search, Qt::Key_End, Qt::ControlModifier);
    }
    template <typename Dialog>
    Dialog* openDialog(const char* command, const char* name) {
        // The dialog is then looked up by object name.
        EXPECT_TRUE(trigger(command));
        return child<Dialog>(name);
    }
    void click(QDialog* dialog, const char* button) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }
    // Returned as start and end indices, so they can be compared with expected ranges.
    std::pair<int, int> selection() const {
        const QTextCursor cursor = m_search->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }

    QPlainTextEdit* m_search = nullptr;
};

TEST_F(FindReplaceTest, FindNextWalksThroughTheOccurrencesAndStopsAfterTheLast) {
    fill({QStringLiteral("print a; print b;"), QStringLiteral("print c;")});
    auto* find = openDialog<FindDialog>("actSearch", "FindDialog");
    find->setFindText(QStringLiteral("print"));
    m_search->setFocus();

    click(find, "btnFindNext");
    EXPECT_EQ(selection(), std::make_pair(0, 5)) << "from the beginning, not from the caret";
    click(find, "btnFindNext");
    EXPECT_EQ(selection(), std::make_pair(9, 14));
    click(find, "btnFindNext");
    EXPECT_EQ(selection(), std::make_pair(18, 23));
    click(find, "btnFindNext");
    // With nothing after the last match, the selection stays where it was and no message box
    // appears.
    EXPECT_EQ(selection(), std::make_pair(18, 23)) << "no wrap to the beginning";
    EXPECT_TRUE(m_boxes.requests().empty());
    EXPECT_EQ(window().focusWidget(), m_search);
}

TEST_F(FindReplaceTest, TheDialogsMoveOffTheTextTheyFound) {
    fill({QStringLiteral("one"), QStringLiteral("two print"), QStringLiteral("three")});
    auto* find = openDialog<FindDialog>("actSearch", "FindDialog");
    auto* replace = openDialog<ReplaceDialog>("actReplace", "ReplaceDialog");
    find->setFindText(QStringLiteral("print"));
    replace->setFindText(QStringLiteral("print"));
    replace->setReplaceText(QStringLiteral("echo"));
    for (QDialog* dialog : {static_cast<QDialog*>(find), static_cast<QDialog*>(replace)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // Right over the second line of the field.
        dialog->move(m_search->viewport()->mapToGlobal(QPoint(0, 0)));
        m_search->setFocus();
        QTest::keyClick(m_search, Qt::Key_Home, Qt::ControlModifier);
        click(dialog, "btnFindNext");
        // "one\n" and "two " are 4 characters each, so "print" spans 8 to 13.
        ASSERT_EQ(selection(), std::make_pair(8, 13));
        EXPECT_FALSE(dialog->frameGeometry().intersects(SelectionOnScreen(*m_search)));
    }
    // Replace leaves the caret after the replacement; the dialog keeps off it too.
    replace->move(m_search->viewport()->mapToGlobal(QPoint(0, 0)));
    m_search->setFocus();
    click(replace, "btnReplace");
    EXPECT_EQ(m_search->toPlainText(), "one\ntwo echo\nthree");
    EXPECT_FALSE(replace->frameGeometry().intersects(SelectionOnScreen(*m_search)));
}

TEST_F(FindReplaceTest, ReplaceChangesTheFirstOccurrenceAndTheNode) {
    fill({QStringLiteral("a-b-a")});
    auto* replace = openDialog<ReplaceDialog>("actReplace", "ReplaceDialog");
    replace->setFindText(QStringLiteral("a"));
    replace->setReplaceText(QStringLiteral("x"));
    m_search->setFocus();
    // Cleared so that Modified afterwards can only come from the replacement.
    doc().SetModified(false);

    click(replace, "btnReplace");
    EXPECT_EQ(m_search->toPlainText(), "x-b-a");
    EXPECT_EQ(nodeAt(1)->Item().SearchText, "x-b-a") << "the field's change handler ran";
    EXPECT_TRUE(doc().Modified());
    // The second click again replaces the first remaining "a", wherever the caret is.
    click(replace, "btnReplace");
    EXPECT_EQ(m_search->toPlainText(), "x-b-x");
    EXPECT_TRUE(m_boxes.requests().empty());

    // No "a" is left, so only this click gives an error box.
    click(replace, "btnReplace");
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].kind, modcommon::BoxKind::Error);
    EXPECT_EQ(m_boxes.requests()[0].buttons, modcommon::BoxButtons::Ok);
    EXPECT_EQ(m_boxes.requests()[0].text, "Could not find \"a\" in this field.");
}

TEST_F(FindReplaceTest, ReplaceInAPropertyFieldChangesTheProperty) {
    showTab("tsModProperty");
    auto* id = child<QLineEdit>("edtId");
    auto* description = child<QPlainTextEdit>("memDescription");
    description->setFocus();
    auto* replace = openDialog<ReplaceDialog>("actReplace", "ReplaceDialog");
    replace->setFindText(QStringLiteral("Second"));
    replace->setReplaceText(QStringLiteral("2nd"));
    click(replace, "btnReplace");
    // The description keeps CRLF in the mod's bytes after a replace in the field.
    EXPECT_EQ(doc().Value(oxel::Property::Description), "Adds a box.\r\n2nd line");

    // The line edits of the other properties are not text fields for searching.
    id->setFocus();
    replace->setFindText(QStringLiteral("Quick"));
    click(replace, "btnReplace");
    // The Id line edit is not a search target, so the text stays the same and no box is shown.
    EXPECT_EQ(id->text(), "Quick Reply");
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(FindReplaceTest, OutsideTheTextFieldsTheDialogsDoNothing) {
    fill({QStringLiteral("a-b-a")});
    // With focus on the tree, neither button finds a target field.
    child<QTreeView>("tvActions")->setFocus();
    auto* replace = openDialog<ReplaceDialog>("actReplace", "ReplaceDialog");
    replace->setFindText(QStringLiteral("a"));
    replace->setReplaceText(QStringLiteral("x"));
    click(replace, "btnReplace");
    click(replace, "btnFindNext");
    EXPECT_EQ(m_search->toPlainText(), "a-b-a");
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(FindReplaceTest, TheReadOnlyViewsCanBeSearchedButNotChanged) {
    showTab("tsPreview");
    auto* preview = child<QPlainTextEdit>("memPreview");
    preview->setFocus();
    auto* replace = openDialog<ReplaceDialog>("actReplace", "ReplaceDialog");
    replace->setFindText(QStringLiteral("<replace>"));
    replace->setReplaceText(QStringLiteral("<add after>"));
    click(replace, "btnFindNext");
    // Find Next selects text in the read-only preview, but Replace leaves it unchanged and shows
    // no box.
    EXPECT_EQ(preview->textCursor().selectedText(), "<replace>");
    click(replace, "btnReplace");
    EXPECT_NE(preview->toPlainText().indexOf(QStringLiteral("<replace>")), -1);
    EXPECT_TRUE(m_boxes.requests().empty());
}

}  // namespace
}  // namespace oxelgui::test
