// The mod's encoding in the real window: a new mod takes the forum file's, the status bar
// names it, a copied forum line keeps its bytes, typing what the encoding can't hold asks,
// and the switch command re-encodes.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "OxelWindowTestSupport.h"
#include "oxel_gui/FieldText.h"

namespace oxelgui::test {
namespace {

using modcommon::BoxAnswer;
using modcommon::TextEncoding;
using testsupport::ReadFile;

// Adds two steps to the window fixture: a forum file whose second line is chosen by the test, and
// a new mod whose file node points at that file. Each test therefore controls the bytes that the
// mod's encoding is taken from.
class EncodingWindowTest : public OxelWindowTest {
  protected:
    // A forum whose Sources/Post.pl holds `guillemetLine` as its second line.
    void makeForumWith(const std::string& guillemetLine) {
        makeForum();
        testsupport::WriteFile(m_dir.file("forum/cgi-bin/Sources/Post.pl"),
                               "sub post {\r\n" + guillemetLine + "\r\n}\r\n");
        writeSettings({"YaBB=" + forumScript()});
    }
    // A new mod's file node pointed at Sources/Post.pl with the browse command, which shows
    // the file on the EditingFile tab.
    void newModOnPost() {
        makeWindow();
        showTab("tsModAction");
        ASSERT_TRUE(trigger("actAddEditFile"));
        // The open dialog's answer is queued before the browse command runs, so the command gets
        // this path from the queue.
        m_dialogs.queueOpen(QString::fromStdString(m_dir.file("forum/cgi-bin/Sources/Post.pl")));
        ASSERT_TRUE(trigger("actBrowseFileToEdit"));
    }
    QString statusEncoding() { return child<QLabel>("StatusBarEncoding")->text(); }
};

// Each row builds its own forum and window and destroys the window at the end, so the second row
// starts with nothing left over from the first.
TEST_F(EncodingWindowTest, ANewModTakesTheForumsEncodingAndACopiedLineKeepsItsBytes) {
    struct Row {
        const char* name;
        std::string line;  // "print "»";" in the forum's bytes
        const char* status;
        TextEncoding encoding;
    };
    // Both rows hold the same visible character. The single-byte row gives it one byte and the
    // UTF-8 row two bytes, so the mod's encoding and the status text are set only by those bytes.
    for (const Row& row :
         {Row{"single-byte", "print \"\xBB\";", "Single-byte", TextEncoding::Latin1},
          Row{"utf8", "print \"\xC2\xBB\";", "UTF-8", TextEncoding::Utf8}}) {
        // Failures inside the loop then name the row they came from.
        SCOPED_TRACE(row.name);
        makeForumWith(row.line);
        newModOnPost();
        EXPECT_EQ(statusEncoding(), row.status);
        EXPECT_EQ(doc().Encoding(), row.encoding);

        // The author selects line 2 of the read-only view from the keyboard and copies it.
        showTab("tsEditingFile");
        auto* view = child<QPlainTextEdit>("memEditingFile");
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // The clipboard holds the same Unicode text in both rows, because the view decodes the
        // forum's bytes before showing them.
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("print \"\xC2\xBB\";"));

        showTab("tsModAction");
        ASSERT_TRUE(trigger("actAddReplace"));
        auto* search = child<QPlainTextEdit>("memSearch");
        search->setFocus();
        QTest::keyClick(search, Qt::Key_V, Qt::ControlModifier);
        // Pasting turns the text back into bytes in the mod's encoding: one byte in the
        // single-byte row and two in the UTF-8 row. Each equals the forum's own line.
        EXPECT_EQ(doc().Selected()->Item().SearchText, row.line);
        // The pasted character fits both encodings, so no question or message is shown.
        EXPECT_TRUE(m_boxes.requests().empty());
        destroyWindow();
    }
}

TEST_F(EncodingWindowTest, TheAuthorFromTheSettingsIsWrittenInTheModsEncoding) {
    makeForumWith("print \"\xC2\xBB\";");
    // The name is stored in oxel.ini as UTF-8, but a mod created with no forum file is
    // single-byte.
    writeSettings({"YaBB=" + forumScript(), "Your_Name=J\xC3\xBCrgen"});  // UTF-8 in oxel.ini
    makeWindow();
    // The author is re-encoded into the mod's encoding, so the two UTF-8 bytes become one byte
    // here.
    EXPECT_EQ(doc().Value(oxel::Property::Author), "J\xFCrgen") << "a new mod is single-byte";
    EXPECT_EQ(child<QLineEdit>("edtAuthor")->text(), QString::fromUtf8("J\xC3\xBCrgen"));
    // Filling in the author when a mod is created does not count as an edit.
    EXPECT_FALSE(doc().Modified());
    destroyWindow();

    newModOnPost();  // a UTF-8 forum file
    // The new window's mod takes UTF-8 from the forum file, so the same author is now stored as
    // two bytes. The field shows the same text as before.
    EXPECT_EQ(doc().Value(oxel::Property::Author), "J\xC3\xBCrgen");
    EXPECT_EQ(child<QLineEdit>("edtAuthor")->text(), QString::fromUtf8("J\xC3\xBCrgen"));
}

TEST_F(EncodingWindowTest, APlainAsciiForumFileLeavesTheDecisionToTheNext) {
    // With only ASCII in the forum file, the bytes cannot tell single-byte from UTF-8.
    makeForumWith("print $form;");
    newModOnPost();
    EXPECT_EQ(statusEncoding(), "Single-byte");
    // The status bar shows the single-byte default, but the encoding stays unsettled, so a later
    // non-ASCII source can still decide it.
    EXPECT_FALSE(doc().EncodingSettled());
}

// Runs No first, then Yes. Each pass writes the mod again and opens it in a fresh window, so the
// first answer cannot affect the second.
TEST_F(EncodingWindowTest, TypingWhatSingleByteCannotHoldAsksToSwitchOrTakesItBack) {
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        SCOPED_TRACE(answer == BoxAnswer::Yes ? "switch" : "take back");
        // The suffix ends up in the Id and holds one non-ASCII byte, so the mod opens as
        // single-byte.
        const std::string path = writeMod("latin.mod", TwoFileMod(" caf\xE9"));
        makeWindow();
        open(path);
        ASSERT_EQ(doc().Encoding(), TextEncoding::Latin1);
        showTab("tsModAction");
        clickNode(nodeAt(1));
        const std::string before = nodeAt(1)->Item().SearchText;
        auto* search = child<QPlainTextEdit>("memSearch");
        search->setFocus();
        QTest::keyClick(search, Qt::Key_End, Qt::ControlModifier);
        // Boxes from opening are cleared, and the answer is queued before typing, because the
        // question comes up during the key press.
        m_boxes.clear();
        m_boxes.queue(answer);
        // A space is ASCII, so it goes in without a question. The No branch expects it to stay.
        QTest::keyClick(search, Qt::Key_Space);
        // The euro sign, typed as a keyboard layout that has it would send it.
        QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                       QString::fromUtf8("\xE2\x82\xAC"));
        // Key_unknown together with the text delivers the character only as text, as a layout key
        // would.
        QApplication::sendEvent(search, &euro);

        // Exactly one Yes/No question is asked, and it comes from the euro, not the space.
        ASSERT_EQ(m_boxes.requests().size(), 1u);
        EXPECT_EQ(m_boxes.requests()[0].buttons, modcommon::BoxButtons::YesNo);
        if (answer == BoxAnswer::No) {
            EXPECT_EQ(doc().Encoding(), TextEncoding::Latin1);
            // No takes the euro back. The node keeps the space, and the field is redrawn from the
            // single-byte bytes.
            EXPECT_EQ(nodeAt(1)->Item().SearchText, before + " ");
            EXPECT_EQ(search->toPlainText(), FieldText(before + " ", TextEncoding::Latin1));
            EXPECT_EQ(statusEncoding(), "Single-byte");
        } else {
            EXPECT_EQ(doc().Encoding(), TextEncoding::Utf8);
            EXPECT_EQ(statusEncoding(), "UTF-8");
            // Every text is UTF-8 now, the one typed into included.
            EXPECT_EQ(doc().Value(oxel::Property::Id), "Quick Reply caf\xC3\xA9");
            ASSERT_TRUE(trigger("actSave"));
            const std::string saved = ReadFile(path);
            // The search text ended in "print $form;", so the saved file shows space and euro
            // there as UTF-8 bytes before the CRLF and closing tag.
            EXPECT_NE(saved.find("print $form; \xE2\x82\xAC\r\n</search for>"), std::string::npos);
            // No character became a question mark anywhere in the saved file during the switch.
            EXPECT_EQ(saved.find('?'), std::string::npos);
        }
        destroyWindow();
    }
}

TEST_F(EncodingWindowTest, ACharacterTypedIntoAPropertyWithOtherNonAsciiSurvivesTheSwitch) {
    const std::string path = writeMod("latin.mod", TwoFileMod(" caf\xE9"));
    makeWindow();
    open(path);
    auto* id = child<QLineEdit>("edtId");
    id->setFocus();
    // Moves the caret to the end without selecting, so the euro is appended.
    id->end(false);
    m_boxes.queue(BoxAnswer::Yes);
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                   QString::fromUtf8("\xE2\x82\xAC"));
    QApplication::sendEvent(id, &euro);

    EXPECT_EQ(doc().Encoding(), TextEncoding::Utf8);
    // The old accented byte and the new euro both appear in UTF-8: two bytes, then three.
    EXPECT_EQ(doc().Value(oxel::Property::Id), "Quick Reply caf\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(id->text(), QString::fromUtf8("Quick Reply caf\xC3\xA9\xE2\x82\xAC"));
}

TEST_F(EncodingWindowTest, TheSwitchCommandReencodesAndRefusesWhatSingleByteCannotHold) {
    const std::string path = writeMod("latin.mod", TwoFileMod(" caf\xE9"));
    makeWindow();
    open(path);
    // Switching to UTF-8 never needs to refuse, so no question comes before it.
    ASSERT_TRUE(trigger("actSwitchEncoding"));
    EXPECT_EQ(statusEncoding(), "UTF-8");
    // The action's text names the encoding it would switch to next.
    EXPECT_EQ(action("actSwitchEncoding")->text(), "Switch Text to Single-byte");
    EXPECT_TRUE(doc().Modified());
    EXPECT_EQ(child<QLineEdit>("edtId")->text(), QString::fromUtf8("Quick Reply caf\xC3\xA9"));
    ASSERT_TRUE(trigger("actSave"));
    // The saved file equals the original with only the suffix re-encoded.
    EXPECT_EQ(ReadFile(path), TwoFileMod(" caf\xC3\xA9"));

    // setText sends no key press, so the mod, already UTF-8, takes the euro without asking.
    child<QLineEdit>("edtVersion")->setText(QString::fromUtf8("\xE2\x82\xAC"));
    m_boxes.clear();
    ASSERT_TRUE(trigger("actSwitchEncoding"));
    // The switch back is refused. The status, the error box and Version all show that the mod
    // stayed UTF-8.
    EXPECT_EQ(statusEncoding(), "UTF-8");
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].kind, modcommon::BoxKind::Error);
    EXPECT_EQ(m_boxes.requests()[0].text,
              "This mod holds \"\xE2\x82\xAC\" in Version, which single-byte text cannot hold; it "
              "stays UTF-8.\r\nTake that character out first to switch it to single-byte.");
    EXPECT_EQ(doc().Value(oxel::Property::Version), "\xE2\x82\xAC");

    // In a step, the refusal names the step as the status bar numbers it.
    child<QLineEdit>("edtVersion")->clear();
    showTab("tsModAction");
    // Node 4 in the tree is the one the message calls step 3. The refusal counts steps as the
    // status bar does, not as tree rows.
    clickNode(nodeAt(4));
    child<QPlainTextEdit>("memAndAction")->setPlainText(QString::fromUtf8("\xE2\x84\xA2"));
    m_boxes.clear();
    ASSERT_TRUE(trigger("actSwitchEncoding"));
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_NE(m_boxes.requests()[0].text.find("\"\xE2\x84\xA2\" in step 3's action text"),
              std::string::npos)
        << m_boxes.requests()[0].text;
}

}  // namespace
}  // namespace oxelgui::test
