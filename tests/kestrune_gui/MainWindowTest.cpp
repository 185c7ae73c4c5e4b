// The main window on the offscreen platform, driven by real clicks with scripted boxes,
// dialogs and launcher: start-up and exit, ticks that install or mark, the error boxes, the
// script chooser, the editor, and dragging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <filesystem>

#include "KestruneGuiTestSupport.h"
#include "kestrune_core/KestruneSettings.h"
#include "kestrune_viewmodel/RepeatRunQuestion.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrunegui::test {
namespace {

using modcommon::BoxAnswer;
using modcommon::BoxButtons;
using modcommon::BoxKind;
using modcommon::BoxRequest;
using testsupport::RecordingLauncher;

class MainWindowTest : public KestruneWindowTest {
  protected:
    // Checks that exactly one box was recorded and that it has this kind, caption and text, with a
    // lone Ok button. ASSERT_EQ inside this void helper returns only from the helper, so the
    // calling test goes on to its own checks after a count mismatch.
    void expectOnlyBox(BoxKind kind, const std::string& caption, const std::string& text) {
        ASSERT_EQ(m_boxes.requests().size(), 1u) << m_boxes.texts().front();
        const BoxRequest& box = m_boxes.requests()[0];
        EXPECT_EQ(box.kind, kind);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.text, text);
    }

    // Prefixes forum/ so callers name files the way the mods do. For example, "Sources/Post.pl"
    // reads forum/Sources/Post.pl in the program folder, as a QString to compare with the mod
    // constants.
    QString forumText(const char* relative) const {
        return QString::fromStdString(read(std::string("forum/") + relative));
    }
    // Tests that the log file exists, not what it holds. After an uninstall the log still exists
    // with empty text, which read("install.log") shows as "". False therefore means nothing ever
    // wrote the log.
    bool logExists() const { return std::filesystem::exists(m_dir.file("install.log")); }
};

// There is no writeSettings here, so kestrune.ini is absent at start-up. The window must write it
// with the defaults and show no box.
TEST_F(MainWindowTest, StartupWithoutSettingsWritesTheDefaultsAndExitWritesTheSettings) {
    makeWindows();

    // The whole file is the default text plus one closing CRLF. Settings are kept as CRLF-ended
    // lines.
    EXPECT_EQ(read("kestrune.ini"), std::string(kestrune::DefaultSettingsText) + "\r\n");
    EXPECT_TRUE(m_boxes.requests().empty());
    EXPECT_EQ(m_main->windowTitle(), "Kestrune v2.5.6");
    EXPECT_TRUE(child<QLineEdit>("Script_Path")->text().isEmpty());
    EXPECT_TRUE(child<QRadioButton>("InstallMode1")->isChecked());
    // No script: the first folder is selected.
    auto* folders = child<QComboBox>("Mod_Folder");
    // There are two folders, Other and YaBB 2.1. With no script path nothing names a version, so
    // the first entry, Other, stays current.
    ASSERT_EQ(folders->count(), 2);
    EXPECT_EQ(folders->currentText(), "Other");
    // Other holds only Broken.mod, hence "1 Mods" with none installed.
    EXPECT_EQ(child<QLabel>("Label9")->text(), "1 Mods, 0 Installed");
    EXPECT_FALSE(logExists());

    // Typing the path and choosing step-by-step mode change only the widgets. The values reach
    // kestrune.ini when destroyWindows closes the windows.
    QTest::keyClicks(child<QLineEdit>("Script_Path"), QString::fromStdString(scriptPath()));
    QTest::mouseClick(child<QRadioButton>("InstallMode2"), Qt::LeftButton);
    destroyWindows();

    const std::string ini = read("kestrune.ini");
    // Each key is searched with CRLF on both sides, so a line that only starts or ends with the
    // expected text cannot match.
    EXPECT_NE(ini.find("\r\nScriptpath=" + scriptPath() + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nInstallmode=Step by step mode\r\n"), std::string::npos) << ini;
    EXPECT_FALSE(logExists()) << "every change of the log is written when it is made";
}

// The windows are made anew for each control, so each click starts from a freshly shown main
// window.
TEST_F(MainWindowTest, ExitAndTheCloseButtonHideTheWindow) {
    for (const char* control : {"ExitButton", "ButtonClose"}) {
        makeWindows();
        m_main->show();

        QTest::mouseClick(child<QWidget>(control), Qt::LeftButton);

        EXPECT_FALSE(m_main->isVisible()) << control;
    }
}

// The log line differs in case from the folder and file names ("yabb 2.1\\POLLS.mod"). Polls still
// shows ticked, so the log is matched without regard to case.
TEST_F(MainWindowTest, StartupDetectsTheForumAndShowsItsMods) {
    writeSettings();
    testsupport::WriteFile(m_dir.file("install.log"), "yabb 2.1\\POLLS.mod\r\n");
    makeWindows();

    EXPECT_EQ(child<QLineEdit>("Script_Path")->text().toStdString(), scriptPath());
    // The cursor at 0 keeps the start of the path in view when the path is longer than the field.
    EXPECT_EQ(child<QLineEdit>("Script_Path")->cursorPosition(), 0);
    EXPECT_EQ(child<QComboBox>("Mod_Folder")->currentText(), "YaBB 2.1");
    auto* list = child<QListWidget>("CheckListBox1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Polls.mod");
    EXPECT_TRUE(ticked(0));
    EXPECT_FALSE(ticked(1));
    // Row 0 is already current after start-up, though nothing was clicked.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(child<QLabel>("Label9")->text(), "2 Mods, 1 Installed");
}

TEST_F(MainWindowTest, ClickingAModShowsItsInformationFromTheStart) {
    writeSettings();
    makeWindows();
    auto* list = child<QListWidget>("CheckListBox1");
    // Row 0 is current but the information fields are still empty. Being current shows nothing; a
    // click on the row, even on the current row, fills them.
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(child<QLineEdit>("Mod_Name")->text().isEmpty());

    // The current mod too shows its information when clicked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(child<QLineEdit>("Mod_Name")->text(), "Polls");
    // Polls has two steps in two files, so the count line takes the plural form.
    EXPECT_EQ(child<QComboBox>("Mod_FilesToEdit")->currentText(), "There are 2 files to edit");

    list->setFocus();
    // Down moves from Polls, row 0, to Quick Reply, row 1, and that change alone fills the fields.
    QTest::keyClick(list, Qt::Key_Down);

    auto* name = child<QLineEdit>("Mod_Name");
    EXPECT_EQ(name->text(), "Quick Reply with a rather long name that does not fit the field");
    // As with the script path, the cursor goes to 0 so a long name shows from its start.
    EXPECT_EQ(name->cursorPosition(), 0);
    EXPECT_EQ(child<QLineEdit>("Mod_Version")->text(), "1.2");
    EXPECT_EQ(child<QPlainTextEdit>("Mod_Description")->toPlainText(),
              "Adds a reply box.\nSecond line.");
    EXPECT_EQ(child<QLineEdit>("Mod_Author")->text(), "Ann");
    EXPECT_EQ(child<QLineEdit>("Mod_Steps")->text(), "1");
    auto* files = child<QComboBox>("Mod_FilesToEdit");
    // The combo holds three entries: the count line, a separator, then one entry per file. With a
    // single file the singular "There is 1 file" is used.
    ASSERT_EQ(files->count(), 3);
    EXPECT_EQ(files->currentText(), "There is 1 file to edit");
    EXPECT_EQ(files->itemText(1), "---------------------");
    EXPECT_EQ(files->itemText(2), "Sources/Post.pl");

    // A click on the homepage field opens its address as a document through the launcher, recorded
    // as one Document call.
    QTest::mouseClick(child<QLineEdit>("Mod_Homepage"), Qt::LeftButton);
    ASSERT_EQ(m_launcher.calls().size(), 1u);
    EXPECT_EQ(m_launcher.calls()[0].kind, RecordingLauncher::Kind::Document);
    EXPECT_EQ(m_launcher.calls()[0].document, "https://mods.example.net/quick-reply");
}

TEST_F(MainWindowTest, TickRunsAFastInstallThatWritesTheForumAndRecordsTheMod) {
    writeSettings();
    makeWindows();
    const int row = modRow("Quick Reply.mod");

    // In the default mode a tick opens the install window and runs the mod. While that window is
    // shown the list is disabled, so no second tick can start.
    clickTick(row);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_installForm->runShown(); }));
    EXPECT_FALSE(child<QListWidget>("CheckListBox1")->isEnabled());
    closeInstallWindow();

    EXPECT_EQ(forumText("Sources/Post.pl"), "sub Post {\n    print $form_with_reply;\n}\n");
    // The log line is folder, backslash, file name, ended by CRLF.
    EXPECT_EQ(read("install.log"), "YaBB 2.1\\Quick Reply.mod\r\n");
    EXPECT_TRUE(ticked(row));
    EXPECT_TRUE(child<QListWidget>("CheckListBox1")->isEnabled());
    EXPECT_EQ(child<QLabel>("Label9")->text(), "2 Mods, 1 Installed");
    EXPECT_TRUE(m_boxes.requests().empty());

    // Unticking takes it out again.
    clickTick(row);
    closeInstallWindow();
    EXPECT_EQ(forumText("Sources/Post.pl"), QString::fromStdString(kPostPl));
    EXPECT_EQ(read("install.log"), "");
    EXPECT_FALSE(ticked(row));
}

// Quick Reply is in the files (put there by hand) but not in install.log.
TEST_F(MainWindowTest, AModTheLogDisagreesWithIsMarkedAndTickingItAsksFirst) {
    // Post.pl already holds the Quick Reply change while install.log is absent, so the files and
    // the log disagree about this mod.
    writeSettings();
    const std::string byHand = "sub Post {\n    print $form_with_reply;\n}\n";
    testsupport::WriteFile(forumFolder() + "Sources/Post.pl", byHand);
    makeWindows();
    const int row = modRow("Quick Reply.mod");
    auto* list = child<QListWidget>("CheckListBox1");
    const QRect before = list->visualItemRect(list->item(row));

    // Where the two sources differ, the tooltip names both and the row turns italic. The row's
    // rect stays as it was, so the italic font does not change the layout of the list.
    EXPECT_EQ(list->item(row)->toolTip(), "Files: installed; install.log: not installed");
    EXPECT_TRUE(list->item(row)->font().italic());
    EXPECT_EQ(list->visualItemRect(list->item(row)), before);
    const int polls = modRow("Polls.mod");
    EXPECT_FALSE(list->item(polls)->font().italic());
    // Where files and log agree, only the files' state is given and the font stays upright.
    EXPECT_EQ(list->item(polls)->toolTip(), "Files: not installed");

    // No to the question leaves everything as it was: no tick, no run, Post.pl unchanged and no
    // log file.
    m_boxes.queue(BoxAnswer::No);
    clickTick(row);
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(m_boxes.requests()[0].text, kestrune::RepeatRunQuestionText(true));
    EXPECT_FALSE(ticked(row));
    EXPECT_FALSE(m_installForm->runShown());
    EXPECT_EQ(read("forum/Sources/Post.pl"), byHand);
    EXPECT_FALSE(logExists());

    // Yes opens the install window; the run finds its line gone and writes nothing.
    m_boxes.queue(BoxAnswer::Yes);
    // Yes starts the install. Its search line was already replaced by hand, so the run writes
    // nothing and the tick stays off.
    clickTick(row);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_installForm->runShown(); }));
    closeInstallWindow();
    EXPECT_FALSE(ticked(row));
    EXPECT_EQ(read("forum/Sources/Post.pl"), byHand);
}

TEST_F(MainWindowTest, AbortBeforeTheLastStepPutsTheTickBackAndWritesNothing) {
    // In step-by-step mode the run halts after each step. Closing after step 1 of Polls' two must
    // leave both files and the log untouched, although step 1 already ran.
    writeSettings({"Installmode=Step by step mode"});
    makeWindows();
    const int row = modRow("Polls.mod");

    clickTick(row);
    closeInstallWindow();  // after step 1 of 2

    EXPECT_FALSE(ticked(row));
    EXPECT_EQ(forumText("Sources/Post.pl"), QString::fromStdString(kPostPl));
    EXPECT_EQ(forumText("Sources/Display.pl"), QString::fromStdString(kDisplayPl));
    EXPECT_FALSE(logExists());
    EXPECT_TRUE(child<QListWidget>("CheckListBox1")->isEnabled());
}

TEST_F(MainWindowTest, AbortDuringAFastRunOfALongModWritesNothingAndPutsTheTickBack) {
    // 300 steps, each renaming one line of Board.pl.
    std::string board;
    // The mod is built as a list of lines joined with CRLF. Each step adds nine lines: an edit
    // file block, a search for block and a replace block.
    std::vector<std::string> mod = {"<id>", "Long", "</id>", "<version>", "1", "</version>"};
    for (int i = 1; i <= 300; ++i) {
        const std::string line = "line " + std::to_string(i);
        board += line + "\n";
        mod.insert(mod.end(),
                   {"<edit file>", "Sources/Board.pl", "</edit file>", "<search for>", line,
                    "</search for>", "<replace>", line + " changed", "</replace>"});
    }
    testsupport::WriteFile(m_dir.file("forum/Sources/Board.pl"), board);
    addMod("YaBB 2.1", "Long.mod", CrLf(mod));
    writeSettings();
    makeWindows();
    const int row = modRow("Long.mod");

    // "&Abort" is pressed as soon as the run is under way, while the fast loop lets the
    // window handle its input.
    QTimer abort;
    // A zero interval fires each time the event loop gets control. The click can therefore land
    // only if the fast run keeps handling events.
    abort.setInterval(0);
    QObject::connect(&abort, &QTimer::timeout, [this, &abort] {
        // The timer waits until at least one step has run, so the abort falls inside the run
        // rather than before it.
        if (m_installForm->runShown() && m_main->run().CurrentStep() >= 1) {
            // The timer is stopped before clicking, so the button is pressed once, not again on
            // each later timeout.
            abort.stop();
            QTest::mouseClick(m_installForm->findChild<QPushButton*>(QStringLiteral("Abort")),
                              Qt::LeftButton);
        }
    });
    // The timer is started before the tick, so it is already pending when the run begins.
    abort.start();
    clickTick(row);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_installForm->runShown(); }));

    // Fewer than 300 steps shows that the run stopped early rather than finishing before the
    // click.
    EXPECT_LT(m_main->run().CurrentStep(), 300);
    EXPECT_FALSE(ticked(row));
    EXPECT_EQ(read("forum/Sources/Board.pl"), board);
    EXPECT_FALSE(logExists());
    // The install window's log ends with the abort notice, which gives the step count out of 300
    // and says no file changes.
    EXPECT_TRUE(m_installForm->findChild<QPlainTextEdit*>(QStringLiteral("LogWindow"))
                    ->toPlainText()
                    .endsWith(QStringLiteral(" of 300. No files will be modified.")));
    EXPECT_TRUE(child<QListWidget>("CheckListBox1")->isEnabled());
}

TEST_F(MainWindowTest, WriteFailureAtTheEndIsReportedAndNothingIsRecorded) {
    writeSettings();
    // The fault is set on a rename of a path containing Post.pl and fails with EACCES. makeWindows
    // gets this file system in place of the default one.
    m_faultyFs = std::make_unique<testsupport::FaultyFileSystem>(testsupport::FsCall::Rename, 1,
                                                                 EACCES, "Post.pl");
    makeWindows(*m_faultyFs);
    const int row = modRow("Quick Reply.mod");

    clickTick(row);
    closeInstallWindow();

    // This ensures the box below comes from this fault and not from some other failure.
    ASSERT_TRUE(m_faultyFs->fired());
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    const BoxRequest& box = m_boxes.requests()[0];
    EXPECT_EQ(box.kind, BoxKind::Error);
    EXPECT_EQ(box.caption, "Error");
    // The box text must carry the full path of the file and strerror's message for EACCES.
    EXPECT_NE(box.text.find(forumFolder() + "Sources/Post.pl"), std::string::npos) << box.text;
    // Besides the box, the run must leave no trace: the tick goes back, Post.pl stays kPostPl and
    // no log is made.
    EXPECT_NE(box.text.find(std::strerror(EACCES)), std::string::npos) << box.text;
    EXPECT_FALSE(ticked(row));
    EXPECT_EQ(forumText("Sources/Post.pl"), QString::fromStdString(kPostPl));
    EXPECT_FALSE(logExists());
    EXPECT_TRUE(child<QListWidget>("CheckListBox1")->isEnabled());
}

TEST_F(MainWindowTest, ModWithAParseFaultIsNeverRun) {
    writeSettings();
    makeWindows();
    // Other holds only Broken.mod, so after the switch it is row 0. The boxes are cleared so that
    // only those from the tick are counted.
    child<QComboBox>("Mod_Folder")->setCurrentText("Other");
    ASSERT_EQ(modRow("Broken.mod"), 0);
    m_boxes.clear();

    clickTick(0);

    EXPECT_FALSE(ticked(0));
    EXPECT_FALSE(m_installForm->runShown());
    ASSERT_FALSE(m_boxes.requests().empty());
    EXPECT_EQ(m_boxes.requests().back().text, kestrune::ErrorBoxText(9, {"</replace>"}));
    EXPECT_EQ(forumText("Sources/Post.pl"), QString::fromStdString(kPostPl));
    EXPECT_TRUE(child<QListWidget>("CheckListBox1")->isEnabled());
}

// The real box takes the press's release, so the tick never toggles; until the box was
// answered, the highlight must already be on the mod it reports about.
TEST_F(MainWindowTest, PressOnAFaultyModsTickBoxHighlightsTheModItParses) {
    // A second copy of the broken mod goes into YaBB 2.1, so it shares the shown folder with
    // Polls.
    addMod("YaBB 2.1", "Broken.mod", kBrokenMod);
    writeSettings();
    makeWindows();
    auto* list = child<QListWidget>("CheckListBox1");
    const int broken = modRow("Broken.mod");
    const int polls = modRow("Polls.mod");
    // Polls is made current first, so the checks below show that the press itself moved the
    // highlight.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(polls)).center());
    ASSERT_EQ(list->currentRow(), polls);
    m_boxes.clear();

    const QRect brokenRect = list->visualItemRect(list->item(broken));
    // The press lands 8 pixels in from the row's left edge, on its tick box, with no release yet.
    // The box is recorded while the button is still down.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(brokenRect.left() + 8, brokenRect.center().y()));

    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].text, kestrune::ErrorBoxText(9, {"</replace>"}));
    EXPECT_EQ(list->currentRow(), broken);
    // Both the list row and the session's current item must point at the broken mod when the box
    // is shown.
    EXPECT_EQ(m_main->session().currentItem(), broken);
    EXPECT_EQ(child<QLineEdit>("Mod_Name")->text(), "Broken");
    EXPECT_FALSE(ticked(broken));
    // The release lands below the items, where it toggles nothing.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(4, list->viewport()->height() - 4));
}

TEST_F(MainWindowTest, CtrlClickMarksTheModWithoutRunningIt) {
    writeSettings();
    makeWindows();
    const int row = modRow("Quick Reply.mod");

    // A Ctrl-click only records the mod in install.log. No run starts and Post.pl keeps its text.
    clickTick(row, /*ctrl=*/true);
    EXPECT_TRUE(ticked(row));
    EXPECT_FALSE(m_installForm->runShown());
    EXPECT_EQ(read("install.log"), "YaBB 2.1\\Quick Reply.mod\r\n");
    EXPECT_EQ(forumText("Sources/Post.pl"), QString::fromStdString(kPostPl));
    EXPECT_EQ(child<QLabel>("Label9")->text(), "2 Mods, 1 Installed");

    // A second Ctrl-click removes the entry and leaves an empty log.
    clickTick(row, /*ctrl=*/true);
    EXPECT_FALSE(ticked(row));
    EXPECT_EQ(read("install.log"), "");
}

TEST_F(MainWindowTest, KeyboardTickBeforeAnyMousePressIsAMarkByHand) {
    writeSettings();
    makeWindows();
    auto* list = child<QListWidget>("CheckListBox1");
    list->setFocus();

    // Space ticks the current row, row 0 or Polls. With no mouse press seen, it is handled as a
    // mark by hand, like a Ctrl-click.
    QTest::keyClick(list, Qt::Key_Space);

    EXPECT_TRUE(ticked(0));
    EXPECT_FALSE(m_installForm->runShown());
    EXPECT_EQ(read("install.log"), "YaBB 2.1\\Polls.mod\r\n");
}

TEST_F(MainWindowTest, TickWithoutTheMainScriptShowsErrorFourAndPutsTheTickBack) {
    writeSettings();
    makeWindows();
    // The script is removed after start-up, so the folder and the list are already filled from it.
    // Both the plain and the Ctrl tick must then fail with error 4.
    std::filesystem::remove(scriptPath());

    for (bool ctrl : {false, true}) {
        m_boxes.clear();
        clickTick(0, ctrl);
        EXPECT_FALSE(ticked(0)) << ctrl;
        expectOnlyBox(BoxKind::Error, "Error", kestrune::ErrorBoxText(4));
    }
    EXPECT_FALSE(m_installForm->runShown());
    EXPECT_FALSE(logExists());
}

TEST_F(MainWindowTest, DetectedVersionWithoutAModFolderWarnsWithErrorFive) {
    writeSettings();
    // YaBB 2.2 has no folder under Mods. Warning 5 takes the version, the folder it looked for
    // (with a closing slash) and the version again.
    testsupport::WriteFile(scriptPath(), "$YaBBversion = 'YaBB 2.2';\n");
    makeWindows();

    expectOnlyBox(
        BoxKind::Warning, "Warning",
        kestrune::ErrorBoxText(5, {"YaBB 2.2", programFolder() + "Mods/YaBB 2.2/", "YaBB 2.2"}));
    // After the warning, the folder falls back to the first entry, Other.
    EXPECT_EQ(child<QComboBox>("Mod_Folder")->currentText(), "Other");
}

TEST_F(MainWindowTest, ManualInstallationWithAnEmptyListShowsErrorThirteen) {
    // With no Mods folder and no settings, the list is empty.
    std::filesystem::remove_all(m_dir.file("Mods"));
    makeWindows();

    // With the list empty, Manual Installation warns with code 13 instead of opening the install
    // window.
    QTest::mouseClick(child<QPushButton>("ManualInstallation"), Qt::LeftButton);

    expectOnlyBox(BoxKind::Warning, "Warning", kestrune::ErrorBoxText(13));
    EXPECT_FALSE(m_installForm->runShown());
}

TEST_F(MainWindowTest, ManualInstallationShowsTheStepsAndChangesNothing) {
    writeSettings();
    makeWindows();

    // Manual Installation shows the current mod's steps in the install window and disables the
    // list while it is shown.
    QTest::mouseClick(child<QPushButton>("ManualInstallation"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_installForm->runShown(); }));
    EXPECT_FALSE(child<QListWidget>("CheckListBox1")->isEnabled());
    closeInstallWindow();

    // It changes neither the tick nor the log nor the forum files.
    EXPECT_FALSE(ticked(0));
    EXPECT_FALSE(logExists());
    EXPECT_EQ(forumText("Sources/Post.pl"), QString::fromStdString(kPostPl));
    EXPECT_TRUE(child<QListWidget>("CheckListBox1")->isEnabled());
}

TEST_F(MainWindowTest, ModEditorStartsTheEditorWithTheQuotedModPath) {
    writeSettings();
    // The editor is looked for at ModEditor/oxel in the program folder. The empty folder lets the
    // second click run with no mod in the list.
    testsupport::WriteFile(m_dir.file("ModEditor/oxel"), "#!/bin/sh\n");
    std::filesystem::create_directories(m_dir.file("Mods/Empty"));
    makeWindows();
    auto* list = child<QListWidget>("CheckListBox1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(modRow("Quick Reply.mod"))).center());

    QTest::mouseClick(child<QPushButton>("ModEditor"), Qt::LeftButton);
    child<QComboBox>("Mod_Folder")->setCurrentText("Empty");
    ASSERT_EQ(list->count(), 0);
    QTest::mouseClick(child<QPushButton>("ModEditor"), Qt::LeftButton);

    const QString editor = QString::fromStdString(programFolder() + "ModEditor/oxel");
    const QString mod = QString::fromStdString(programFolder() + "Mods/YaBB 2.1/Quick Reply.mod");
    ASSERT_EQ(m_launcher.calls().size(), 2u);
    EXPECT_EQ(m_launcher.calls()[0].kind, RecordingLauncher::Kind::ParameterText);
    EXPECT_EQ(m_launcher.calls()[0].program, editor);
    // The editor gets the mod path in double quotes as its parameter text, and the same path
    // unquoted as its only argument.
    EXPECT_EQ(m_launcher.calls()[0].parameterText, "\"" + mod + "\"");
    EXPECT_EQ(m_launcher.calls()[0].args, QStringList{mod});
    EXPECT_EQ(m_launcher.calls()[1].program, editor);
    // With no mod selected, the editor still starts, with no arguments and no box.
    EXPECT_TRUE(m_launcher.calls()[1].args.isEmpty());
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(MainWindowTest, ModEditorMissingShowsErrorFourteen) {
    writeSettings();
    makeWindows();

    // With no ModEditor/oxel in the program folder, the click warns with code 14 and never reaches
    // the launcher.
    QTest::mouseClick(child<QPushButton>("ModEditor"), Qt::LeftButton);

    expectOnlyBox(BoxKind::Warning, "Warning", kestrune::ErrorBoxText(14));
    EXPECT_TRUE(m_launcher.calls().empty());
}

TEST_F(MainWindowTest, OpenYaBBAsksForTheScriptAndOffersToClearTheLog) {
    writeSettings();
    testsupport::WriteFile(m_dir.file("install.log"), "YaBB 2.1\\Polls.mod\r\n");
    testsupport::WriteFile(m_dir.file("other forum/index.php"), "<?php\n");
    makeWindows();
    const std::string otherScript = m_dir.folder() + "other forum/index.php";

    // A cancelled dialog (nullopt) leaves the script path as detected at start-up.
    m_dialogs.queueOpen(std::nullopt);
    QTest::mouseClick(child<QPushButton>("OpenYaBB"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("Script_Path")->text().toStdString(), scriptPath());

    m_dialogs.queueOpen(QString::fromStdString(otherScript));
    m_boxes.queue(BoxAnswer::Yes);
    QTest::mouseClick(child<QPushButton>("OpenYaBB"), Qt::LeftButton);

    ASSERT_EQ(m_dialogs.calls().size(), 2u);
    const auto& dialog = m_dialogs.calls()[1];
    EXPECT_EQ(dialog.title, "Select Main Script File");
    EXPECT_EQ(dialog.windowsFilter,
              "YaBB.pl or YaBB.cgi|YaBB.pl; YaBB.cgi|index.php [for YaBB SE]|index.php|Main "
              "Script File|*.*");
    // The dialog opens in the folder of the current script, with the current window as its parent.
    EXPECT_EQ(dialog.initialDir.toStdString(), forumFolder());
    EXPECT_EQ(dialog.parent, m_main.get());

    EXPECT_EQ(child<QLineEdit>("Script_Path")->text().toStdString(), otherScript);
    EXPECT_EQ(child<QLineEdit>("Script_Path")->cursorPosition(), 0);
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].text,
              "Do you want to clear the log file? This will remove all old install/uninstall "
              "information");
    EXPECT_EQ(m_boxes.requests()[0].buttons, BoxButtons::YesNo);
    // Yes to the question empties the log; the file stays with empty text.
    EXPECT_EQ(read("install.log"), "");
    // Nothing detected in index.php: the first folder.
    EXPECT_EQ(child<QComboBox>("Mod_Folder")->currentText(), "Other");
    EXPECT_EQ(child<QLabel>("Label9")->text(), "1 Mods, 0 Installed");
}

TEST_F(MainWindowTest, ChoosingTheFirstScriptNeverAsksAboutTheLog) {
    testsupport::WriteFile(m_dir.file("install.log"), "YaBB 2.1\\Polls.mod\r\n");
    // There are no settings, so no script was chosen before this one. The dialog gets no start
    // folder and no log question is asked.
    makeWindows();

    m_dialogs.queueOpen(QString::fromStdString(scriptPath()));
    QTest::mouseClick(child<QPushButton>("OpenYaBB"), Qt::LeftButton);

    EXPECT_TRUE(m_dialogs.calls()[0].initialDir.isEmpty());
    EXPECT_TRUE(m_boxes.requests().empty());
    EXPECT_EQ(child<QComboBox>("Mod_Folder")->currentText(), "YaBB 2.1");
    // The old log entry then ticks Polls in the folder detected from the new script.
    EXPECT_TRUE(ticked(modRow("Polls.mod")));
}

TEST_F(MainWindowTest, ClearInstallLogUnticksEveryModOnYes) {
    writeSettings();
    testsupport::WriteFile(m_dir.file("install.log"), "YaBB 2.1\\Polls.mod\r\n");
    makeWindows();
    ASSERT_TRUE(ticked(0));

    // No keeps both the tick and the log line; Yes empties the log and unticks every mod.
    m_boxes.queue(BoxAnswer::No);
    QTest::mouseClick(child<QPushButton>("ClearLog"), Qt::LeftButton);
    EXPECT_TRUE(ticked(0));

    m_boxes.queue(BoxAnswer::Yes);
    QTest::mouseClick(child<QPushButton>("ClearLog"), Qt::LeftButton);
    EXPECT_FALSE(ticked(0));
    EXPECT_EQ(read("install.log"), "");
    EXPECT_EQ(child<QLabel>("Label9")->text(), "2 Mods, 0 Installed");
}

TEST_F(MainWindowTest, LinksOpenThroughTheLauncherWithTheBrowserList) {
    writeSettings();
    // The [LinuxBrowsers] section is appended after the settings. Its values are passed on in
    // order as the browser list.
    testsupport::WriteFile(m_dir.file("kestrune.ini"),
                           read("kestrune.ini") + "[LinuxBrowsers]\r\nb1=firefox\r\nb2=lynx\r\n");
    makeWindows();

    QTest::mouseClick(child<QWidget>("GetMoreMods"), Qt::LeftButton);

    ASSERT_EQ(m_launcher.calls().size(), 1u);
    EXPECT_EQ(m_launcher.calls()[0].document, "https://kestrune.example.org/mods/");
    EXPECT_EQ(m_launcher.calls()[0].browsers, (QStringList{"firefox", "lynx"}));
}

TEST_F(MainWindowTest, MoreModsSaysWhatWasTriedWhenNothingOpensThePage) {
    writeSettings();
    makeWindows();
    m_launcher.setSucceeds(false);
    // The launcher fails and reports, for each program it tried, a name and a reason.
    m_launcher.setFailures(
        {{QString::fromLatin1(platform::kDesktopDefaultApplication),
          QStringLiteral("xdg-open is not installed")},
         {QStringLiteral("mozilla"), QStringLiteral("not found on this system")}});

    QTest::mouseClick(child<QWidget>("GetMoreMods"), Qt::LeftButton);

    ASSERT_EQ(m_boxes.requests().size(), 1u);
    const BoxRequest& box = m_boxes.requests()[0];
    EXPECT_EQ(box.kind, BoxKind::Error);
    // rfind at 0 tests that the text starts with the message and the address. Each failure then
    // follows on its own CRLF line as "name: reason".
    EXPECT_EQ(
        box.text.rfind("Could not open the web page:\r\nhttps://kestrune.example.org/mods/", 0), 0u)
        << box.text;
    EXPECT_NE(box.text.find("\r\nmozilla: not found on this system"), std::string::npos);
    EXPECT_EQ(m_boxes.parents()[0], m_main.get());
}

// Disabling the list while a run is shown hands the keyboard on to the next control; when the
// install window closes, the list has it back, so the next Space works on the mods.
TEST_F(MainWindowTest, TheListHasTheKeyboardBackAfterARun) {
    writeSettings();
    makeWindows();
    m_main->show();
    // The window must be active before focus can be checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    auto* list = child<QListWidget>("CheckListBox1");
    const int row = modRow("Quick Reply.mod");

    clickTick(row);
    closeInstallWindow();
    ASSERT_TRUE(ticked(row));
    // The main window must be active again after the install window closes before focus is read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_main->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), list);

    // Space, wherever the keyboard is, takes the mod out again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    closeInstallWindow();
    EXPECT_FALSE(ticked(row));
    EXPECT_EQ(forumText("Sources/Post.pl"), QString::fromStdString(kPostPl));
    EXPECT_EQ(QApplication::focusWidget(), list);
}

// Drags `urls` over the list and drops them there, as a file manager would; false when the
// list would not take them.
bool DropOnList(QListWidget* list, const QList<QUrl>& urls) {
    // The events go to the viewport, which is where the list takes drops.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    // A refused enter ends the drag, so the move and drop events are never sent.
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    // The result is whether the drop itself was accepted.
    return drop.isAccepted();
}

TEST_F(MainWindowTest, AModFileDroppedOnTheListJoinsItSelected) {
    writeSettings();
    makeWindows();
    // The mod file starts in a separate temporary folder. The drop must copy it into Mods/YaBB
    // 2.1, the shown folder.
    testsupport::TempDir downloads;
    const std::string mod = CrLf({"<id>", "Reply Box", "</id>", "<version>", "2", "</version>"});
    testsupport::WriteFile(downloads.file("Reply Box.mod"), mod);
    auto* list = child<QListWidget>("CheckListBox1");
    ASSERT_EQ(list->count(), 2);

    // A web address is refused at the enter event, so only the local file goes on to be dropped.
    EXPECT_FALSE(DropOnList(list, {QUrl(QStringLiteral("https://example.org/Reply.mod"))}))
        << "only files are taken";
    ASSERT_TRUE(DropOnList(
        list, {QUrl::fromLocalFile(QString::fromStdString(downloads.file("Reply Box.mod")))}));

    // The test waits, since the new row may be added after the drop event returns.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->count() == 3; }));
    EXPECT_EQ(list->currentItem()->text(), "Reply Box.mod");
    EXPECT_EQ(child<QLineEdit>("Mod_Name")->text(), "Reply Box");
    EXPECT_EQ(child<QLabel>("Label9")->text(), "3 Mods, 0 Installed");
    EXPECT_EQ(read("Mods/YaBB 2.1/Reply Box.mod"), mod);
    EXPECT_TRUE(m_boxes.requests().empty());
}

// Sends a mouse event with explicit screen positions, as a drag across the screen makes.
void SendMouse(QWidget* window, QEvent::Type type, QPoint local, QPoint global,
               Qt::MouseButton button, Qt::MouseButtons held) {
    // Local and window positions both take the given local point. Only the global one changes
    // during a drag, so the window's move follows screen positions.
    QMouseEvent event(type, QPointF(local), QPointF(local), QPointF(global), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

TEST_F(MainWindowTest, DraggingTheBackgroundMovesTheWindowWithTheLeftButtonOnly) {
    writeSettings();
    makeWindows();
    m_main->move(100, 100);
    const QPoint background(4, 4);
    ASSERT_EQ(m_main->childAt(background), nullptr);
    const QPoint start = m_main->mapToGlobal(background);

    // A press and move with the right button must leave the window where it was.
    SendMouse(m_main.get(), QEvent::MouseButtonPress, background, start, Qt::RightButton,
              Qt::RightButton);
    SendMouse(m_main.get(), QEvent::MouseMove, background, start + QPoint(30, 20), Qt::NoButton,
              Qt::RightButton);
    EXPECT_EQ(m_main->pos(), QPoint(100, 100));
    SendMouse(m_main.get(), QEvent::MouseButtonRelease, background, start, Qt::RightButton,
              Qt::NoButton);

    SendMouse(m_main.get(), QEvent::MouseButtonPress, background, start, Qt::LeftButton,
              Qt::LeftButton);
    SendMouse(m_main.get(), QEvent::MouseMove, background, start + QPoint(30, 20), Qt::NoButton,
              Qt::LeftButton);
    // Left-button drag: a move of +30,+20 from the press takes the window from 100,100 to 130,120.
    EXPECT_EQ(m_main->pos(), QPoint(130, 120));
    SendMouse(m_main.get(), QEvent::MouseMove, background, start + QPoint(-5, 20), Qt::NoButton,
              Qt::LeftButton);
    // The next move, at -5,+20 from the press, gives 95,120, so each offset is measured from the
    // press and not from the previous move.
    EXPECT_EQ(m_main->pos(), QPoint(95, 120));
}

TEST_F(MainWindowTest, PressOnAControlDoesNotDrag) {
    writeSettings();
    makeWindows();
    m_main->move(100, 100);
    QWidget* label = child<QLabel>("Label2");
    const QPoint onLabel = label->geometry().center();
    const QPoint start = m_main->mapToGlobal(onLabel);

    // The press goes to the label, not the window. The following move sent to the window must not
    // drag.
    SendMouse(label, QEvent::MouseButtonPress, label->rect().center(), start, Qt::LeftButton,
              Qt::LeftButton);
    SendMouse(m_main.get(), QEvent::MouseMove, onLabel, start + QPoint(30, 20), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_EQ(m_main->pos(), QPoint(100, 100));
}

// A label lets its press through to the window; that press must neither start a drag nor
// leave an earlier one going.
TEST_F(MainWindowTest, PressOnALabelAfterABackgroundClickDoesNotMoveTheWindow) {
    writeSettings();
    makeWindows();
    m_main->move(100, 100);
    const QPoint background(4, 4);
    const QPoint start = m_main->mapToGlobal(background);
    // A full click on the background first, so any drag it left going would show below.
    SendMouse(m_main.get(), QEvent::MouseButtonPress, background, start, Qt::LeftButton,
              Qt::LeftButton);
    SendMouse(m_main.get(), QEvent::MouseButtonRelease, background, start, Qt::LeftButton,
              Qt::NoButton);

    auto* label = child<QLabel>("Label1");
    ASSERT_EQ(label->text(), "Description");
    const QPoint onLabel = label->rect().center();
    const QPoint labelOnScreen = label->mapToGlobal(onLabel);
    SendMouse(label, QEvent::MouseButtonPress, onLabel, labelOnScreen, Qt::LeftButton,
              Qt::LeftButton);
    SendMouse(label, QEvent::MouseMove, onLabel + QPoint(10, 0), labelOnScreen + QPoint(10, 0),
              Qt::NoButton, Qt::LeftButton);
    // A press and move on the label must not move the window, though the earlier background click
    // came first.
    EXPECT_EQ(m_main->pos(), QPoint(100, 100));
    SendMouse(label, QEvent::MouseButtonRelease, onLabel, labelOnScreen, Qt::LeftButton,
              Qt::NoButton);

    // Moving with the button held after a release drags nothing either.
    SendMouse(m_main.get(), QEvent::MouseMove, background, start + QPoint(10, 10), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_EQ(m_main->pos(), QPoint(100, 100));
}

}  // namespace
}  // namespace kestrunegui::test
