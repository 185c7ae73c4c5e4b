// The main window's document commands on the offscreen platform: start-up, New, Open, Reopen,
// Save, Save As, the unsaved-changes question, captions, dropped files, the installer command
// and the settings written at the end.
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "OxelWindowTestSupport.h"
#include "oxel_gui/OptionDialog.h"
#include "platform/Launcher.h"

namespace oxelgui::test {
namespace {

using modcommon::BoxAnswer;
using modcommon::BoxButtons;
using modcommon::BoxKind;
using testsupport::ReadFile;
using testsupport::RecordingLauncher;
using testsupport::ScriptedFileDialogs;

class MainWindowFilesTest : public OxelWindowTest {
  protected:
    // The window title is the caption the tests check: the bare program name for an unsaved
    // document, "Oxel - path" after Open, "path - Oxel" after Save As, and a " (read in part)"
    // suffix for a partial read.
    QString caption() const { return m_window->windowTitle(); }
    // Looks for a single-line field with this object name first and falls back to a multi-line
    // one, so one helper reads both kinds of field by name.
    QString field(const char* name) const {
        if (auto* line = m_window->findChild<QLineEdit*>(QString::fromLatin1(name))) {
            return line->text();
        }
        return child<QPlainTextEdit>(name)->toPlainText();
    }
    // Changes the document by typing into the mod name.
    void edit() { QTest::keyClicks(child<QLineEdit>("edtId"), "x"); }
    // Sends a drag-enter and then a drop at a fixed point inside the target. The drop only follows
    // if the widget accepted the enter event. A failed ASSERT_TRUE returns from this helper, not
    // from the calling test.
    void dropOn(QWidget* target, const QMimeData& data) {
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // Emits the File menu's aboutToShow first, so whatever fills the Reopen submenu runs before
    // its action texts are read. The test at the Reopen check relies on this to see that the list
    // is rebuilt, not appended.
    std::vector<QString> reopenEntries() {
        child<QMenu>("mmiFile")->aboutToShow();
        std::vector<QString> entries;
        for (QAction* entry : child<QMenu>("mmiReopen")->actions()) {
            entries.push_back(entry->text());
        }
        return entries;
    }
};

// With author and homepage in the settings and no argument, the window opens empty and unmodified.
// Save stays disabled and no message box is shown.
TEST_F(MainWindowFilesTest, StartsEmptyWithTheAuthorFromTheSettingsAndUnmodified) {
    writeSettings({"Your_Name=Ann Example", "Your_Homepage=http://ann.example/"});
    makeWindow();

    EXPECT_EQ(caption(), "Oxel");
    EXPECT_EQ(field("edtAuthor"), "Ann Example");
    EXPECT_EQ(field("edtHomepage"), "http://ann.example/");
    EXPECT_FALSE(doc().Modified());
    EXPECT_FALSE(action("actSave")->isEnabled());
    EXPECT_TRUE(m_boxes.requests().empty());
}

// With no settings file, the forum script path is taken from the first line of path.cfg without
// its CRLF. The second line has no effect.
TEST_F(MainWindowFilesTest, WithoutSettingsTheForumScriptComesFromPathCfg) {
    testsupport::WriteFile(m_dir.file("ModEditor/path.cfg"), "/srv/forum/YaBB.pl\r\nignored\r\n");
    makeWindow();
    EXPECT_EQ(window().settings().forumScriptPath, "/srv/forum/YaBB.pl");
}

// Only the first command-line argument is opened. The second path does not exist and is never
// reported. The opened file becomes the single recent-files entry, and TwoFileMod yields five tree
// nodes.
TEST_F(MainWindowFilesTest, OpensTheFirstArgumentAndShowsItInTheCaption) {
    const std::string path = writeMod("Quick Reply.mod", TwoFileMod());
    makeWindow({QString::fromStdString(path), QStringLiteral("/ignored/second.mod")});

    EXPECT_EQ(caption(), QString::fromStdString("Oxel - " + path));
    EXPECT_EQ(field("edtId"), "Quick Reply");
    EXPECT_EQ(doc().Tree().Count(), 5);
    EXPECT_FALSE(doc().Modified());
    ASSERT_EQ(window().settings().recentFiles.Items().size(), 1u);
    EXPECT_EQ(window().settings().recentFiles.Items()[0], path);
}

// Runs three rounds with different trailing bytes: none, single-byte text, and UTF-8 text. Each
// round builds and destroys its own window, so encoding detection starts fresh every time.
TEST_F(MainWindowFilesTest, OpenShowsTheModAndSaveWritesItBackByteForByte) {
    // Latin-1 bytes that are not UTF-8 must come back unchanged.
    for (const std::string& extra : {std::string(), std::string(" caf\xE9 \xA0\xFF"),
                                     std::string(" caf\xC3\xA9 \xE2\x80\xA8")}) {
        SCOPED_TRACE(extra);
        const std::string text = TwoFileMod(extra);
        const std::string path = writeMod("a.mod", text);
        makeWindow();
        open(path);
        // The Open dialog is given the suffix without a dot, while the Save As test below expects
        // ".mod". Both forms are pinned on purpose.
        EXPECT_EQ(m_dialogs.calls().back().windowsFilter, "mod file|*.mod");
        EXPECT_EQ(m_dialogs.calls().back().defaultSuffix, "mod");
        EXPECT_EQ(caption(), QString::fromStdString("Oxel - " + path));
        EXPECT_FALSE(action("actSave")->isEnabled());

        // Typing in a field and taking it back re-encodes both texts of the action.
        showTab("tsModAction");
        // Node 1 is the first action under the edit-file node, so its search text fills memSearch.
        clickNode(nodeAt(1));
        auto* search = child<QPlainTextEdit>("memSearch");
        search->setFocus();
        // Ctrl+End, typing "z" and then Backspace leave the text as it was but mark the document
        // modified. The following Save must then re-encode the action's texts and still produce
        // the original bytes.
        QTest::keyClick(search, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(search, "z");
        QTest::keyClick(search, Qt::Key_Backspace);
        EXPECT_TRUE(doc().Modified());
        ASSERT_TRUE(trigger("actSave"));

        EXPECT_EQ(ReadFile(path), text);
        EXPECT_FALSE(doc().Modified());
        EXPECT_EQ(caption(), QString::fromStdString("Oxel - " + path)) << "Save keeps the caption";
        destroyWindow();
    }
}

// The single-byte character in the mod makes the window choose Latin1. Text typed through Qt as
// UTF-8 must then be stored in the document as the one-byte form.
TEST_F(MainWindowFilesTest, TypedTextIsWrittenInTheModsOwnEncoding) {
    const std::string path = writeMod("latin.mod", TwoFileMod(" caf\xE9"));
    makeWindow();
    open(path);
    ASSERT_EQ(window().encoding(), modcommon::TextEncoding::Latin1);
    auto* version = child<QLineEdit>("edtVersion");
    version->setText(QString::fromUtf8("1.0 \xC3\xBC"));  // u-umlaut
    EXPECT_EQ(doc().Value(oxel::Property::Version), "1.0 \xFC");
}

// Save As on a fresh document writes the five header sections, each empty and separated by CRLF
// pairs. Unlike Open, the caption shows the path first and the program name second.
TEST_F(MainWindowFilesTest, SaveAsWritesTheFileAndPutsThePathBeforeTheTitle) {
    makeWindow();
    const std::string target = m_dir.file("new.mod");
    m_dialogs.queueSave(QString::fromStdString(target));
    ASSERT_TRUE(trigger("actSaveAs"));

    const ScriptedFileDialogs::Call& call = m_dialogs.calls().back();
    EXPECT_EQ(call.kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(call.windowsFilter, "mod file|*.mod");
    EXPECT_EQ(call.defaultSuffix, ".mod");
    EXPECT_EQ(caption(), QString::fromStdString(target + " - Oxel"));
    EXPECT_EQ(doc().CurrentFile(), target);
    EXPECT_EQ(ReadFile(target),
              "<id>\r\n\r\n</id>\r\n\r\n<version>\r\n\r\n</version>\r\n\r\n<mod info>\r\n\r\n"
              "</mod info>\r\n\r\n<author>\r\n\r\n</author>\r\n\r\n<homepage>\r\n\r\n"
              "</homepage>\r\n\r\n");
}

// Removing the whole mods folder makes creating the file fail. The test expects exactly one error
// box naming the path, and the document stays modified so nothing typed is lost.
TEST_F(MainWindowFilesTest, AFailedSaveIsReportedAndKeepsTheDocumentModified) {
    const std::string path = writeMod("a.mod", TwoFileMod());
    makeWindow();
    open(path);
    edit();
    std::filesystem::remove_all(m_dir.path() / "mods");

    ASSERT_TRUE(trigger("actSave"));
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].kind, BoxKind::Error);
    EXPECT_NE(m_boxes.requests()[0].text.find("Cannot create file \"" + path + "\""),
              std::string::npos)
        << m_boxes.requests()[0].text;
    EXPECT_TRUE(doc().Modified());
}

// An unreadable file still becomes the current file name, but the caption stays bare and the tree
// stays empty. Exactly one error box mentions the path.
TEST_F(MainWindowFilesTest, AFileThatCannotBeReadIsReportedAndLeavesAnEmptyDocument) {
    makeWindow();
    const std::string missing = m_dir.file("missing.mod");
    m_dialogs.queueOpen(QString::fromStdString(missing));
    ASSERT_TRUE(trigger("actOpen"));

    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].kind, BoxKind::Error);
    EXPECT_NE(m_boxes.requests()[0].text.find(missing), std::string::npos);
    EXPECT_EQ(caption(), "Oxel");
    EXPECT_EQ(doc().CurrentFile(), missing);
    EXPECT_TRUE(doc().Tree().Empty());
}

// The last search section has no closing tag. The reader keeps what came before it, reports the
// missing tag once, marks the document modified and adds the file to no recent list.
TEST_F(MainWindowFilesTest, AMissingClosingTagLeavesAPartialModifiedDocument) {
    const std::string path =
        writeMod("broken.mod", Mod({"<id>", "Half", "</id>", "<edit file>", "Sources/Post.pl",
                                    "</edit file>", "<search for>", "x"}));
    makeWindow();
    open(path);

    ASSERT_EQ(m_boxes.texts().size(), 1u);
    EXPECT_EQ(m_boxes.texts()[0], "</search for>not found!");
    EXPECT_EQ(caption(), QString::fromStdString("Oxel - " + path + " (read in part)"));
    EXPECT_EQ(field("edtId"), "Half");
    EXPECT_TRUE(doc().Modified());
    EXPECT_TRUE(window().settings().recentFiles.Items().empty());
}

// Ctrl+S on a mod read only in part must not cut the file down to what was read.
TEST_F(MainWindowFilesTest, SavingAModReadInPartAsksBeforeReplacingTheFile) {
    // One row per answer to the "read only in part" question. saveAsPath is empty when the Save As
    // dialog is cancelled or never shown.
    struct Case {
        const char* name;
        BoxAnswer answer;
        std::optional<QString> saveAsPath;  // the Save As dialog's answer, when it is shown
        bool fileReplaced;
        bool savedElsewhere;
    };
    // No leads to Save As, which either saves elsewhere or is cancelled. Cancel does nothing. Yes
    // overwrites the partial file.
    const Case cases[] = {
        {"NoSavesAsAnotherFile", BoxAnswer::No, QStringLiteral("whole"), false, true},
        {"NoThenSaveAsCancelled", BoxAnswer::No, std::nullopt, false, false},
        {"CancelSavesNothing", BoxAnswer::Cancel, std::nullopt, false, false},
        {"YesReplacesIt", BoxAnswer::Yes, std::nullopt, true, false},
    };
    const std::string original =
        Mod({"<id>", "Half", "</id>", "<edit file>", "Sources/Post.pl", "</edit file>",
             "<search for>", "    print $form;", "</search for>", "<add after>", "x"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeMod("broken.mod", original);
        const std::string other = m_dir.file("mods/whole.mod");
        // whole.mod is removed first so the exists() check reflects only this round.
        std::filesystem::remove(other);
        makeWindow();
        open(path);
        ASSERT_TRUE(doc().ReadInPart());
        m_boxes.clear();
        m_boxes.queue(c.answer);
        // The Save As dialog is queued only for the No answer. A nullopt queued there acts as the
        // user cancelling it.
        if (c.answer == BoxAnswer::No) {
            m_dialogs.queueSave(c.saveAsPath ? std::optional<QString>(QString::fromStdString(other))
                                             : std::nullopt);
        }
        // The key goes through the window's shortcut, so Ctrl+S reaches the same read-in-part
        // guard as the menu command.
        QTest::keyClick(&window(), Qt::Key_S, Qt::ControlModifier);

        ASSERT_EQ(m_boxes.requests().size(), 1u);
        // No is the default button, so pressing Enter never overwrites the partial file.
        EXPECT_EQ(m_boxes.requests()[0].defaultButton, BoxAnswer::No);
        EXPECT_NE(m_boxes.requests()[0].text.find(path + " could be read only in part"),
                  std::string::npos);
        EXPECT_EQ(testsupport::ReadFile(path) == original, !c.fileReplaced);
        EXPECT_EQ(std::filesystem::exists(other), c.savedElsewhere);
        // For example, Yes gives fileReplaced true, so saved is true: the document becomes
        // unmodified and not read-in-part, and CurrentFile stays path. No with a path gives
        // savedElsewhere, and CurrentFile becomes other. Both cancelling rows keep everything as
        // it was.
        const bool saved = c.fileReplaced || c.savedElsewhere;
        EXPECT_EQ(doc().Modified(), !saved);
        EXPECT_EQ(doc().ReadInPart(), !saved);
        EXPECT_EQ(doc().CurrentFile(), c.savedElsewhere ? other : path);
        destroyWindow();
    }
}

// Editing and then choosing New asks one Yes/No/Cancel question that names the file. Cancel and
// Escape (Closed) both stop New. No discards the edit, and Yes saves before New.
TEST_F(MainWindowFilesTest, TheGuardAsksWithTheFileNameAndFollowsTheAnswer) {
    const std::string path = writeMod("a.mod", TwoFileMod());
    struct Case {
        const char* name;
        BoxAnswer answer;
        bool newDocument;  // New went on
        bool saved;
    };
    for (const Case& c :
         {Case{"cancel", BoxAnswer::Cancel, false, false},
          Case{"escape", BoxAnswer::Closed, false, false}, Case{"no", BoxAnswer::No, true, false},
          Case{"yes", BoxAnswer::Yes, true, true}}) {
        SCOPED_TRACE(c.name);
        // Each round rewrites the mod, because the Yes round overwrites it with the edited text.
        testsupport::WriteFile(path, TwoFileMod());
        makeWindow();
        open(path);
        edit();
        m_boxes.clear();
        m_boxes.queue(c.answer);
        ASSERT_TRUE(trigger("actNew"));

        ASSERT_EQ(m_boxes.requests().size(), 1u);
        const modcommon::BoxRequest& box = m_boxes.requests()[0];
        EXPECT_EQ(box.kind, BoxKind::Information);
        EXPECT_EQ(box.buttons, BoxButtons::YesNoCancel);
        EXPECT_EQ(box.caption, "Confirmation");
        EXPECT_EQ(box.text, path + " has changed.\r\nDo you want to save the changes?");
        EXPECT_EQ(caption() == "Oxel", c.newDocument);
        // The edit adds an "x" to the id, so the file differs from TwoFileMod exactly when the
        // guard saved it.
        EXPECT_EQ(ReadFile(path) != TwoFileMod(), c.saved);
        EXPECT_EQ(doc().Modified(), !c.newDocument);
        destroyWindow();
        m_boxes.clear();
    }
}

// A document without a file name answers Yes by running Save As. Cancelling that dialog must
// cancel the close as well.
TEST_F(MainWindowFilesTest, ClosingANewDocumentWithYesRunsSaveAsAndCancellingItKeepsTheWindow) {
    makeWindow();
    edit();
    m_boxes.queue(BoxAnswer::Yes);
    m_dialogs.queueSave(std::nullopt);

    // close() returns false when the close event is ignored, and the window stays visible and
    // modified.
    EXPECT_FALSE(window().close());
    ASSERT_EQ(m_boxes.texts().size(), 1u);
    EXPECT_EQ(m_boxes.texts()[0], "File has changed.\r\nDo you want to save the changes?");
    ASSERT_EQ(m_dialogs.calls().size(), 1u);
    EXPECT_EQ(m_dialogs.calls()[0].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(doc().Modified());

    // Saving this time lets the window close.
    const std::string target = m_dir.file("kept.mod");
    m_boxes.queue(BoxAnswer::Yes);
    m_dialogs.queueSave(QString::fromStdString(target));
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(std::filesystem::exists(target));
}

// With nothing modified, New asks no question. It clears the mod, takes author and homepage from
// the settings again and leaves the document unmodified.
TEST_F(MainWindowFilesTest, NewOnAnUnmodifiedDocumentAsksNothingAndRefillsTheAuthor) {
    writeSettings({"Your_Name=Ann", "Your_Homepage=http://ann.example/"});
    const std::string path = writeMod("a.mod", TwoFileMod());
    makeWindow();
    open(path);
    ASSERT_EQ(field("edtAuthor"), "Ann");  // the mod's own author, by chance the same
    ASSERT_TRUE(trigger("actNew"));

    EXPECT_TRUE(m_boxes.requests().empty());
    EXPECT_EQ(caption(), "Oxel");
    EXPECT_EQ(field("edtId"), "");
    EXPECT_EQ(field("edtHomepage"), "http://ann.example/");
    EXPECT_TRUE(doc().Tree().Empty());
    EXPECT_FALSE(doc().Modified());
}

// With a maximum of two, opening a, b and c keeps only b and c, oldest first.
TEST_F(MainWindowFilesTest, ReopenListsTheRecentFilesOldestFirstTrimmedToTheMaximum) {
    writeSettings({"MRU_Max_Number=2"});
    const std::string a = writeMod("a.mod", TwoFileMod());
    const std::string b = writeMod("b & c.mod", TwoFileMod());
    const std::string c = writeMod("c.mod", TwoFileMod());
    makeWindow();
    open(a);
    open(b);
    open(c);

    const std::vector<QString> entries = reopenEntries();
    ASSERT_EQ(entries.size(), 2u);
    // Qt reads a single & as a mnemonic marker, so the menu text doubles it to show the real file
    // name.
    EXPECT_EQ(entries[0], QString::fromStdString(m_dir.file("mods/b && c.mod")));
    EXPECT_EQ(entries[1], QString::fromStdString(c));

    // An entry opens its file.
    child<QMenu>("mmiReopen")->actions().front()->trigger();
    EXPECT_EQ(caption(), QString::fromStdString("Oxel - " + b));
    EXPECT_EQ(reopenEntries().size(), 2u) << "the menu is rebuilt, not added to";
}

TEST_F(MainWindowFilesTest, PreferenceTrimsTheRecentFilesAndGivesTheFontToTheTextFields) {
    writeSettings({"Editor_Font=MS Sans Serif,8,0000,clWindowText"});
    std::vector<std::string> paths;
    for (const char* name : {"a.mod", "b.mod", "c.mod"}) {
        paths.push_back(writeMod(name, TwoFileMod()));
    }
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(13);
    chosen.setItalic(true);
    m_dialogs.queueFont(chosen);
    // Stands in for the modal Preference dialog: it sets the recent-files maximum to 1, picks a
    // font through the queued font dialog and presses OK.
    m_runOptionDialog = [](TFormOption& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("udMRU"))->setValue(1);
        dialog.actSelectFontExecute();
        dialog.btnOKClick();
        return int(QDialog::Accepted);
    };
    makeWindow();
    for (const std::string& path : paths) {
        open(path);
    }
    ASSERT_EQ(reopenEntries().size(), 3u);
    ASSERT_TRUE(trigger("actOption"));

    // Lowering the maximum to 1 drops all but the newest file, c.
    EXPECT_EQ(reopenEntries(), std::vector<QString>{QString::fromStdString(paths[2])});
    for (const char* name :
         {"memSearch", "memAndAction", "memPreview", "memEditingFile", "memDescription"}) {
        EXPECT_EQ(child<QWidget>(name)->font().family(), "DejaVu Serif") << name;
        EXPECT_TRUE(child<QWidget>(name)->font().italic()) << name;
    }
    destroyWindow();
    // The chosen font reaches the settings file only when the window is destroyed.
    EXPECT_NE(ReadFile(settingsPath()).find("Editor_Font=DejaVu Serif,13,0100,clWindowText"),
              std::string::npos)
        << ReadFile(settingsPath());
}

// Dropped files are not opened in this window. Each one starts another copy of the program, and
// the current document stays unmodified.
TEST_F(MainWindowFilesTest, EachDroppedFileStartsAnotherOxelAndTheDocumentStaysAsItWas) {
    const std::string path = writeMod("a.mod", TwoFileMod());
    makeWindow();
    open(path);
    // One name has spaces and one has quotes, so the check on the quoted parameter text can see
    // how arguments are quoted.
    const QStringList dropped = {QStringLiteral("/srv/mods/Quick Reply.mod"),
                                 QStringLiteral("/srv/mods/say \"hi\".mod"),
                                 QStringLiteral("/srv/mods/c.mod")};
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : dropped) {
        urls << QUrl::fromLocalFile(file);
    }
    data.setUrls(urls);
    dropOn(child<QWidget>("StatusBar"), data);

    ASSERT_EQ(m_launcher.calls().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const RecordingLauncher::Call& call = m_launcher.calls()[static_cast<size_t>(i)];
        // Every launch passes exactly one dropped path. For the name with spaces, the parameter
        // text wraps it in double quotes.
        EXPECT_EQ(call.kind, RecordingLauncher::Kind::ParameterText);
        EXPECT_EQ(call.program, QString::fromStdString(programPath()));
        EXPECT_EQ(call.args, QStringList{dropped[i]});
    }
    EXPECT_EQ(m_launcher.calls()[0].parameterText, "\"/srv/mods/Quick Reply.mod\"");

    // A text field would paste the names: there, too, each file starts an Oxel.
    showTab("tsModAction");
    auto* search = child<QPlainTextEdit>("memSearch");
    const QString before = search->toPlainText();
    // A plain text edit takes drops on its viewport. The drop must launch three more copies and
    // paste nothing into the search text.
    dropOn(search->viewport(), data);
    EXPECT_EQ(m_launcher.calls().size(), 6u);
    EXPECT_EQ(search->toPlainText(), before);
    EXPECT_EQ(caption(), QString::fromStdString("Oxel - " + path));
    EXPECT_FALSE(doc().Modified());
}

// The installer command launches the configured program with no arguments, but only while that
// file exists.
TEST_F(MainWindowFilesTest, KestruneStartsTheInstallerWhenItsFileExists) {
    const std::string installer = m_dir.file("kestrune");
    testsupport::WriteFile(installer, "#!/bin/sh\n");
    writeSettings({"Kestrune=" + installer});
    makeWindow();
    ASSERT_TRUE(trigger("actKestrune"));
    ASSERT_EQ(m_launcher.calls().size(), 1u);
    EXPECT_EQ(m_launcher.calls()[0].kind, RecordingLauncher::Kind::Program);
    EXPECT_EQ(m_launcher.calls()[0].program, QString::fromStdString(installer));
    EXPECT_TRUE(m_launcher.calls()[0].args.isEmpty());
    destroyWindow();

    // Once the file is gone, a fresh window's trigger reports false and nothing is launched.
    std::filesystem::remove(installer);
    m_launcher.clear();
    makeWindow();
    EXPECT_FALSE(trigger("actKestrune"));
    EXPECT_TRUE(m_launcher.calls().empty());
}

// Destroying the window writes the settings back. Values read at start-up survive, and the opened
// file is appended after the old recent entry.
TEST_F(MainWindowFilesTest, TheSettingsAreWrittenWhenTheWindowIsDestroyed) {
    writeSettings({"YaBB=/srv/forum/YaBB.pl", "Tree_Width=150", "MRU_Max_Number=5"},
                  {"/old/one.mod"});
    const std::string path = writeMod("a.mod", TwoFileMod());
    makeWindow();
    open(path);
    showTab("tsModAction");
    destroyWindow();

    oxel::OxelSettings saved;
    // The default Font passed here must come back unchanged, because the test never set an editor
    // font.
    oxel::LoadSettings(settingsPath(), saved, oxel::Font{});
    EXPECT_EQ(saved.forumScriptPath, "/srv/forum/YaBB.pl");
    EXPECT_EQ(saved.treeWidth, 150);
    EXPECT_EQ(saved.recentFiles.Max(), 5);
    EXPECT_EQ(saved.recentFiles.Items(), (std::vector<std::string>{"/old/one.mod", path}));
    EXPECT_EQ(saved.editorFont, oxel::Font{});
}

// Pins each command's caption and shortcut. An empty keys string means no shortcut, and the two
// tree commands have no caption.
TEST_F(MainWindowFilesTest, CommandsAndTheirKeysAreAsDesigned) {
    makeWindow();
    struct Row {
        const char* name;
        const char* caption;
        const char* keys;
    };
    for (const Row& row :
         {Row{"actNew", "&New", "Ctrl+N"}, Row{"actOpen", "&Open...", "Ctrl+O"},
          Row{"actSave", "&Save", "Ctrl+S"}, Row{"actSaveAs", "Save &As...", ""},
          Row{"actAddEditFile", "Edit File", "Ctrl+1"},
          Row{"actAddReplace", "Search And Replace", "Ctrl+2"},
          Row{"actAddBefore", "Search and Add Before", "Ctrl+3"},
          Row{"actAddAfter", "Search and Add After", "Ctrl+4"},
          Row{"actDeleteAction", "Delete Action", "Ctrl+Del"},
          Row{"actOption", "P&reference...", ""}, Row{"actSearch", "&Search...", "Ctrl+F"},
          Row{"actReplace", "&Replace...", "Ctrl+R"},
          Row{"actSearchAndAddAfter", "search and addafter", ""},
          Row{"actTreeFullExpand", "", "F11"}, Row{"actTreeFullCollapse", "", "F12"}}) {
        QAction* command = action(row.name);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->text(), QString::fromLatin1(row.caption)) << row.name;
        EXPECT_EQ(command->shortcut().toString(), QString::fromLatin1(row.keys)) << row.name;
    }
    EXPECT_EQ(action("actAddEditFile")->toolTip(), "Add <edit file> tag");
}

}  // namespace
}  // namespace oxelgui::test
