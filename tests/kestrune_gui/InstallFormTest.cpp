// The install window on the offscreen platform: real controls driven by real clicks.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestApp.h"
#include "QuickReplyMod.h"
#include "RecordingLauncher.h"
#include "ScriptedMessageBoxes.h"
#include "TestSupport.h"
#include "kestrune_core/InstallRun.h"
#include "kestrune_gui/InstallForm.h"
#include "mod_common/ModTags.h"
#include "mod_engine/ErrorMessages.h"
#include "platform/Launcher.h"

// Pictures of a static library are registered by hand; Q_INIT_RESOURCE must not sit in a
// namespace.
static void InitKestruneResources() {
    Q_INIT_RESOURCE(kestrune);
}

namespace {

using kestrune::FinishResult;
using kestrune::RunInputs;
using kestrune::TMod;
using modcommon::BoxKind;
using testsupport::kDisplayOriginal;
using testsupport::kPostOriginal;
using testsupport::QuickReplyMod;
using testsupport::Step;

class InstallFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application object has to exist before any widget is created, so it is made before
        // the form is built.
        testsupport::EnsureApplication();
        InitKestruneResources();
        // The script file has to exist on disk because inputs() points scriptPath at
        // forum/YaBB.pl.
        testsupport::WriteFile(m_dir.file("forum/YaBB.pl"), "#!/usr/bin/perl\n");
        testsupport::WriteFile(m_dir.file("forum/Sources/Post.pl"), kPostOriginal);
        testsupport::WriteFile(m_dir.file("forum/Sources/Display.pl"), kDisplayOriginal);
        // Every test starts with a form over the real file system; a test that needs failing
        // writes calls makeForm again with its own file system.
        makeForm(modcommon::DefaultFileSystem());
    }

    void TearDown() override {
        // A window still open when the test ends is closed here, so its run finishes while the
        // run, the boxes and the launcher still exist.
        if (m_form->runShown()) {
            m_form->close();
        }
    }

    void makeForm(modcommon::FileSystem& fs) {
        // The old form holds the old run, so it is destroyed before m_run is replaced; the other
        // order would leave it briefly pointing at a destroyed run.
        m_form.reset();
        m_run = std::make_unique<kestrune::InstallRun>(fs);
        // The form gets the scripted boxes and the recording launcher, so tests read
        // m_boxes.requests() and m_launcher.calls() instead of seeing dialogs or started programs.
        m_form = std::make_unique<TInstallForm>(*m_run, m_boxes, m_launcher);
    }

    // The folder ends with a slash, so relative paths such as "Sources/Post.pl" are appended
    // directly.
    std::string forumFolder() const { return m_dir.folder() + "forum/"; }
    std::string forumFile(const std::string& relative) const {
        return testsupport::ReadFile(forumFolder() + relative);
    }

    RunInputs inputs(bool checked, bool fast, bool manual = false) const {
        RunInputs in;
        // The direction is Install when exactly one of checked and manual is set: (true, false)
        // and (false, true) install, while (true, true) shows a ticked mod as its uninstallation
        // and (false, false) uninstalls.
        in.direction =
            checked != manual ? kestrune::RunDirection::Install : kestrune::RunDirection::Uninstall;
        in.manualMode = manual;
        in.fast = fast;
        in.forumFolder = forumFolder();
        in.scriptPath = forumFolder() + "YaBB.pl";
        in.detectedScript = "YaBB 2.1";
        in.modFolderName = "YaBB 2.1";
        in.modName = "Quick Reply";
        in.modVersion = "1.2";
        in.modListItem = "quick_reply.mod";
        return in;
    }

    void start(const TMod& mod, const RunInputs& in, const std::string& editor = "") {
        // A failed ASSERT here only leaves this helper; the calling test carries on, with the
        // failure already recorded.
        ASSERT_TRUE(m_form->startRun(mod, in, editor));
        // Waiting for exposure lets the visibility and geometry checks run against a window that
        // has been shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }

    template <typename T>
    T* widget(const char* name) const {
        // findChild searches all descendants by object name; a missing one is reported with its
        // name and comes back as nullptr.
        T* found = m_form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The memo and button lookups are tried first, so one name works whether the control is a text
    // pane, a button or, by default, a label.
    QString text(const char* name) const {
        if (auto* memo = m_form->findChild<QPlainTextEdit*>(QString::fromLatin1(name))) {
            return memo->toPlainText();
        }
        if (auto* button = m_form->findChild<QPushButton*>(QString::fromLatin1(name))) {
            return button->text();
        }
        return widget<QLabel>(name)->text();
    }
    // isVisible is true only when the widget and all its ancestors are shown, so a control in a
    // hidden panel counts as not shown.
    bool shown(const char* name) const { return widget<QWidget>(name)->isVisible(); }
    bool enabled(const char* name) const { return widget<QWidget>(name)->isEnabled(); }
    void click(const char* name) const {
        // A real mouse click makes the button emit clicked() along the same path a user's press
        // takes.
        QTest::mouseClick(widget<QPushButton>(name), Qt::LeftButton);
    }
    std::vector<QString> statusPanels() const {
        // The four panels hold, in order, the status, the step counter, the error count and the
        // mod name, as the tests below expect.
        return {m_form->statusPanelText(0), m_form->statusPanelText(1), m_form->statusPanelText(2),
                m_form->statusPanelText(3)};
    }
    // Closes through the "&Abort"/"&Exit" button and returns what the run's finish decided.
    FinishResult closeWithButton() {
        // The spy is attached before the click, so the runFinished emitted during the click is
        // counted.
        QSignalSpy finished(m_form.get(), &TInstallForm::runFinished);
        click("Abort");
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(m_form->isVisible());
        return m_form->lastFinish();
    }

    // Members are destroyed in reverse order: the form goes first, then the run it uses, then the
    // launcher, the boxes and finally the temporary folder.
    testsupport::TempDir m_dir;
    testsupport::ScriptedMessageBoxes m_boxes;
    testsupport::RecordingLauncher m_launcher;
    std::unique_ptr<kestrune::InstallRun> m_run;
    std::unique_ptr<TInstallForm> m_form;
};

// Before any run, the window shows its designed size, its placeholder texts and a badge that is
// hidden but already has its picture loaded.
TEST_F(InstallFormTest, OpensAsDesignedWithTheBadgeHidden) {
    EXPECT_EQ(m_form->windowTitle(), "Install");
    EXPECT_EQ(m_form->size(), QSize(601, 379));
    EXPECT_EQ(m_form->minimumSize(), QSize(601, 379));
    EXPECT_TRUE(widget<QLabel>("Image1")->isHidden());
    EXPECT_FALSE(widget<QLabel>("Image1")->pixmap().isNull());
    EXPECT_EQ(text("LogWindow"), "LogWindow");
    // These are the placeholder panel texts; a started run replaces all four.
    EXPECT_EQ(statusPanels(), (std::vector<QString>{"Status: working...", "Step 0 of 10",
                                                    "0 Errors", "mod_bla_bla.mod"}));
    for (const char* name : {"StatusBar1", "Panel1", "Label1", "Label2", "Label3", "Panel2",
                             "Memo1", "Memo2", "Panel3", "Panel4", "PreviousStep", "NextStep",
                             "ProgressBar1", "OpenFileToEdit", "Abort"}) {
        EXPECT_NE(m_form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(text("PreviousStep"), "&Previous Step");
    EXPECT_EQ(text("OpenFileToEdit"), "Open File To Edit");
    EXPECT_EQ(widget<QPlainTextEdit>("Memo1")->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(widget<QPlainTextEdit>("LogWindow")->isReadOnly());
    // The right pane uses the system's fixed-pitch family at 13 px, so search and replacement
    // texts line up by character.
    EXPECT_EQ(widget<QPlainTextEdit>("Memo2")->font().family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(widget<QPlainTextEdit>("Memo2")->font().pixelSize(), 13);
    EXPECT_TRUE(widget<QLabel>("Label3")->font().bold());
    EXPECT_EQ(widget<QLabel>("Label3")->font().pixelSize(), 18);
}

// The layout pass runs on every resize. In the table, the extra width is split: from 601 to 801
// px, Memo2's left edge and both memo widths grow by 100, and the progress bar grows by all 200.
TEST_F(InstallFormTest, LayoutPassFollowsTheWindowSize) {
    struct Case {
        QSize asked;
        int memo2Left, panel3Height, memoHeight, progressWidth, memoWidth;
    };
    // Panel3's height is a quarter of the window height, truncated: 379/4 gives 94 and 600/4 gives
    // 150. The memos take the rest of the added height; at 500 px they gain 121 - 31 = 90, giving
    // 316.
    const std::vector<Case> cases = {
        {{601, 379}, 305, 94, 226, 159, 296},
        {{801, 500}, 405, 125, 316, 359, 396},
        {{700, 600}, 354, 150, 391, 258, 346},
        {{400, 300}, 305, 94, 226, 159, 296},  // never smaller than designed
    };
    const TMod mod = QuickReplyMod();
    start(mod, inputs(true, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.width() << "x" << c.asked.height());
        m_form->resize(c.asked);
        // This is the size the window actually reaches once the minimum has been applied.
        const QSize size = c.asked.expandedTo({601, 379});
        // On the offscreen platform, the resize and the layout pass that follows it can land after
        // this call returns, so both are waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->size() == size; }));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return widget<QFrame>("Panel3")->height() == c.panel3Height; }));

        EXPECT_EQ(widget<QLabel>("Label2")->x(), c.memo2Left);
        EXPECT_EQ(widget<QWidget>("Memo2")->x(), c.memo2Left);
        EXPECT_EQ(widget<QWidget>("Memo1")->height(), c.memoHeight);
        EXPECT_EQ(widget<QWidget>("Memo2")->height(), c.memoHeight);
        EXPECT_EQ(widget<QWidget>("Memo1")->width(), c.memoWidth);
        EXPECT_EQ(widget<QWidget>("Memo2")->width(), c.memoWidth);
        EXPECT_EQ(widget<QWidget>("ProgressBar1")->width(), c.progressWidth);
        // Panel3 sits on the status bar; the command row keeps gaps of 8.
        EXPECT_EQ(widget<QWidget>("Panel3")->geometry().bottom(), size.height() - 19 - 1);
        const QRect previous = widget<QWidget>("PreviousStep")->geometry();
        const QRect next = widget<QWidget>("NextStep")->geometry();
        const QRect progress = widget<QWidget>("ProgressBar1")->geometry();
        const QRect openFile = widget<QWidget>("OpenFileToEdit")->geometry();
        EXPECT_EQ(next.x(), previous.x() + previous.width() + 8);
        EXPECT_EQ(progress.x(), next.x() + next.width() + 8);
        EXPECT_EQ(openFile.x(), progress.x() + progress.width() + 8);
        EXPECT_EQ(widget<QWidget>("Abort")->x(), openFile.x() + openFile.width() + 8);
    }
}

// A fast run does every step as soon as it starts and shows only the title and the log; the forum
// files change only when the window closes.
TEST_F(InstallFormTest, FastRunShowsOnlyTheLogAndCommitsOnClose) {
    const TMod mod = QuickReplyMod();
    start(mod, inputs(true, true));

    EXPECT_FALSE(shown("Label1"));
    EXPECT_FALSE(shown("Label2"));
    EXPECT_FALSE(shown("Panel2"));
    EXPECT_TRUE(shown("Label3"));
    EXPECT_TRUE(shown("LogWindow"));
    EXPECT_EQ(text("Label3"), "Installing quick_reply.mod");
    // With the action panel hidden, Panel3 runs from y 41 down to the status bar: 379 - 41 - 19 =
    // 319 px.
    EXPECT_EQ(widget<QWidget>("Panel3")->geometry(), QRect(0, 41, 601, 379 - 41 - 19));
    EXPECT_EQ(statusPanels(), (std::vector<QString>{"Status: finished", "Step 3 of 3", "0 Errors",
                                                    "quick_reply.mod"}));
    EXPECT_EQ(widget<QProgressBar>("ProgressBar1")->value(), 3);
    EXPECT_TRUE(
        text("LogWindow").endsWith("Step 3 ... ok\n\n> finished. modifications successful."));
    EXPECT_EQ(text("Abort"), "&Exit");

    // Growing the window keeps the log filling it: the action panel stays hidden.
    m_form->resize(800, 600);
    // The log still fills the window after growing: 600 - 41 - 19 = 540.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget<QWidget>("Panel3")->height() == 540; }));
    EXPECT_FALSE(shown("Panel2"));
    EXPECT_EQ(forumFile("Sources/Post.pl"), kPostOriginal);  // nothing written before the close

    // Closing a successful install run commits it: the files are written, the result is recorded,
    // and the tick stays as it is.
    const FinishResult finish = closeWithButton();
    EXPECT_TRUE(finish.wrote);
    EXPECT_TRUE(finish.recordResult);
    EXPECT_FALSE(finish.restoreTick);
    // The replace step swapped "$form" for "$form_with_reply" in Post.pl.
    EXPECT_EQ(forumFile("Sources/Post.pl"), "sub Post {\n    print $form_with_reply;\n}\n");
    EXPECT_EQ(forumFile("Sources/Display.pl"),
              "# quick reply\nsub Display {\n    print $thread;\n    print $quick_reply;\n}\n");
}

// One form serves several runs, and each start sets the layout again instead of keeping the
// previous run's.
TEST_F(InstallFormTest, EachRunChoosesItsOwnLayout) {
    TMod empty;
    empty.FileName = "empty.mod";
    // A mod without steps ends as "done." rather than "finished", and its step panes stay hidden.
    start(empty, inputs(true, true));
    EXPECT_FALSE(shown("Memo1"));
    EXPECT_FALSE(shown("Label1"));
    EXPECT_EQ(statusPanels()[0], "Status: done.");
    closeWithButton();

    const TMod mod = QuickReplyMod();
    start(mod, inputs(true, true));
    EXPECT_FALSE(shown("Panel2"));
    closeWithButton();

    // A manual display after a fast run shows its panes again, even for a mod without steps.
    start(empty, inputs(false, true, true));
    EXPECT_TRUE(shown("Panel2"));
    EXPECT_TRUE(shown("Memo1"));
    EXPECT_TRUE(shown("Memo2"));
    EXPECT_EQ(text("Label1"), "nothing todo here");
    EXPECT_EQ(text("Label2"), "nothing todo here");
    EXPECT_EQ(text("Memo1"), "");
    EXPECT_FALSE(enabled("OpenFileToEdit"));
    // Panel3 is back at its designed 94 px after the previous fast run had stretched it to fill
    // the window.
    EXPECT_EQ(widget<QWidget>("Panel3")->height(), 94);
    closeWithButton();

    start(mod, inputs(true, false));
    EXPECT_TRUE(shown("Memo1"));
    EXPECT_TRUE(shown("Memo2"));
    // In install direction, Memo1 holds the first step's search text and Memo2 its replacement.
    EXPECT_EQ(text("Memo1"), "    print $form;");
    EXPECT_EQ(text("Memo2"), "    print $form_with_reply;");
}

// A step-by-step install does its first step at start and does one more step for each Next.
TEST_F(InstallFormTest, StepByStepRunAdvancesWithNext) {
    const TMod mod = QuickReplyMod();
    start(mod, inputs(true, false));

    EXPECT_EQ(text("Label1"), "Search for this in file Sources/Post.pl");
    EXPECT_EQ(text("Label2"), "and replace it with this");
    EXPECT_EQ(statusPanels(), (std::vector<QString>{"Status: ready", "Step 1 of 3", "0 Errors",
                                                    "quick_reply.mod"}));
    // Previous stays disabled in an install run; only the manual display pages backwards.
    EXPECT_FALSE(enabled("PreviousStep"));
    EXPECT_FALSE(enabled("OpenFileToEdit"));
    EXPECT_TRUE(enabled("NextStep"));
    EXPECT_EQ(text("Abort"), "&Abort");
    EXPECT_EQ(widget<QProgressBar>("ProgressBar1")->maximum(), 3);
    EXPECT_EQ(widget<QProgressBar>("ProgressBar1")->value(), 1);
    // Focus starts in the search pane.
    EXPECT_TRUE(widget<QWidget>("Memo1")->hasFocus());

    click("NextStep");
    EXPECT_EQ(text("Label2"), "and add this after it");
    EXPECT_EQ(text("Memo2"), "    print $quick_reply;");
    EXPECT_EQ(statusPanels()[1], "Step 2 of 3");
    // The second Next does the last step, so the run reports finished and both paging buttons are
    // disabled.
    click("NextStep");

    EXPECT_EQ(text("Label1"), "Search for this in file Sources/Display.pl");
    EXPECT_EQ(text("Label2"), "and add this before it");
    EXPECT_EQ(statusPanels(), (std::vector<QString>{"Status: finished", "Step 3 of 3", "0 Errors",
                                                    "quick_reply.mod"}));
    EXPECT_FALSE(enabled("NextStep"));
    EXPECT_FALSE(enabled("PreviousStep"));
    EXPECT_EQ(text("Abort"), "&Exit");
    EXPECT_EQ(widget<QProgressBar>("ProgressBar1")->value(), 3);

    // The log shows its last line: the cursor sits at the end after every change.
    auto* log = widget<QPlainTextEdit>("LogWindow");
    EXPECT_TRUE(log->toPlainText().endsWith("> finished. modifications successful."));
    // The log's cursor is at its end, so its last line is the one in view.
    EXPECT_TRUE(log->textCursor().atEnd());
    EXPECT_TRUE(log->toPlainText().contains("now installing: Quick Reply 1.2 (quick_reply.mod)"));

    // The files are written only at this close; before it, Post.pl was still the original.
    EXPECT_TRUE(closeWithButton().wrote);
    EXPECT_EQ(forumFile("Sources/Post.pl"), "sub Post {\n    print $form_with_reply;\n}\n");
}

// Forum code indented with tabs stays in view: a tab in either pane reaches as far as four
// characters of the panes' font, not the toolkit's 80 px.
TEST_F(InstallFormTest, StepPanesStopTabsEveryFourCharacters) {
    // One replace step whose search text begins with one tab and whose replacement begins with
    // two.
    TMod mod;
    mod.FileName = "tabs.mod";
    mod.Steps = {Step("Sources/Post.pl", "\tprint $form;", modcommon::ActionKind::Replace,
                      "\t\tprint $form_with_reply;")};
    // A manual install display applies nothing, so both panes simply show the step's texts with
    // their leading tabs.
    start(mod, inputs(false, false, true));

    for (const char* name : {"Memo1", "Memo2"}) {
        SCOPED_TRACE(name);
        auto* memo = widget<QPlainTextEdit>(name);
        // The width of one space in the pane's own font is the unit that the expected tab stop is
        // measured in.
        const qreal space = QFontMetricsF(memo->font()).horizontalAdvance(QLatin1Char(' '));
        const QTextBlock first = memo->document()->firstBlock();
        ASSERT_TRUE(first.text().startsWith(QLatin1Char('\t'))) << first.text().toStdString();
        const QTextLine line = first.layout()->lineAt(0);
        ASSERT_TRUE(line.isValid());
        // Where the text after the first tab begins.
        EXPECT_NEAR(line.cursorToX(1) - line.cursorToX(0), 4 * space, 1.0);
        // This keeps the check meaningful: four spaces have to be well short of the toolkit's 80
        // px, or the two stops could not be told apart.
        EXPECT_LT(4 * space, 40.0);
    }
    closeWithButton();
}

// A manual display only pages through the steps; Next and Previous move in both directions, and
// nothing is written.
TEST_F(InstallFormTest, ManualDisplayPagesWithNextAndPrevious) {
    const TMod mod = QuickReplyMod();
    // A ticked mod is shown as its uninstallation.
    start(mod, inputs(true, false, true));

    EXPECT_EQ(text("Label3"), "Uninstalling quick_reply.mod");
    EXPECT_EQ(statusPanels(),
              (std::vector<QString>{"Status: ready", "Step 1 of 3", "-", "quick_reply.mod"}));
    EXPECT_FALSE(enabled("PreviousStep"));
    EXPECT_TRUE(enabled("NextStep"));
    EXPECT_TRUE(enabled("OpenFileToEdit"));
    EXPECT_EQ(text("Abort"), "&Exit");
    // Shown as an uninstallation, the panes swap: Memo1 holds what the step wrote and Memo2 what
    // it restores.
    EXPECT_EQ(text("Memo1"), "    print $form_with_reply;");
    EXPECT_EQ(text("Memo2"), "    print $form;");

    click("NextStep");
    EXPECT_TRUE(enabled("PreviousStep"));
    EXPECT_EQ(statusPanels()[1], "Step 2 of 3");
    // Undoing an "add after" step is a removal, so there is no second text, and Label2 and Memo2
    // stay empty.
    EXPECT_EQ(text("Label1"), "remove this in file Sources/Display.pl");
    EXPECT_EQ(text("Label2"), "");
    EXPECT_EQ(text("Memo1"), "    print $quick_reply;");
    EXPECT_EQ(text("Memo2"), "");

    click("PreviousStep");
    EXPECT_FALSE(enabled("PreviousStep"));
    EXPECT_TRUE(enabled("NextStep"));
    EXPECT_EQ(text("NextStep"), "&Next Step");
    EXPECT_EQ(statusPanels(),
              (std::vector<QString>{"Status: ready", "Step 1 of 3", "-", "quick_reply.mod"}));
    EXPECT_EQ(widget<QProgressBar>("ProgressBar1")->value(), 1);

    // Closing a manual display writes nothing, records nothing and leaves the tick unchanged.
    const FinishResult finish = closeWithButton();
    EXPECT_FALSE(finish.wrote);
    EXPECT_FALSE(finish.restoreTick);
    EXPECT_FALSE(finish.recordResult);
    EXPECT_EQ(forumFile("Sources/Post.pl"), kPostOriginal);
}

// Each way of closing a run that has not reached its last step gives the same result: one
// runFinished, the tick put back, and no file written.
TEST_F(InstallFormTest, ClosingBeforeTheLastStepPutsTheTickBackAndWritesNothing) {
    const TMod mod = QuickReplyMod();
    struct Close {
        const char* name;
        std::function<void(TInstallForm&)> close;
    };
    const std::vector<Close> ways = {
        {"Abort", [this](TInstallForm&) { click("Abort"); }},
        {"CloseBox", [](TInstallForm& form) { form.close(); }},
        {"Escape", [](TInstallForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
    };
    for (const Close& way : ways) {
        SCOPED_TRACE(way.name);
        start(mod, inputs(true, false));
        // After one Next, the run stands at step 2 of 3.
        click("NextStep");
        // A fresh spy on each pass counts only this pass's close.
        QSignalSpy finished(m_form.get(), &TInstallForm::runFinished);
        way.close(*m_form);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_FALSE(m_form->isVisible());
        EXPECT_TRUE(m_form->lastFinish().restoreTick);
        EXPECT_FALSE(m_form->lastFinish().wrote);
        EXPECT_FALSE(m_form->lastFinish().recordResult);
        // Closing does not advance the run; it stays at the step it had reached.
        EXPECT_EQ(m_run->CurrentStep(), 2);
        EXPECT_EQ(forumFile("Sources/Post.pl"), kPostOriginal);
        EXPECT_EQ(forumFile("Sources/Display.pl"), kDisplayOriginal);
    }
}

TEST_F(InstallFormTest, ErrorBadgeShowsAFailedStepUntilTheWindowCloses) {
    TMod mod = QuickReplyMod();
    // The second step now searches for a line that Display.pl lacks, so it fails while the run
    // goes on to step 3.
    mod.Steps[1].SearchText = "    print $nowhere;";
    start(mod, inputs(true, true));

    EXPECT_TRUE(shown("Image1"));
    EXPECT_EQ(statusPanels()[0], "Status: failed");
    EXPECT_EQ(statusPanels()[2], "1 Errors");
    EXPECT_TRUE(
        text("LogWindow")
            .contains(
                "Step 2 ... failed - ERR(1): Search string could not be found\nStep 3 ... ok"));

    const FinishResult finish = closeWithButton();
    // The badge is hidden again as soon as the window closes.
    EXPECT_TRUE(widget<QLabel>("Image1")->isHidden());
    // A run with a failed step is not written; the tick is put back.
    EXPECT_TRUE(finish.restoreTick);
    EXPECT_FALSE(finish.wrote);
    EXPECT_EQ(forumFile("Sources/Post.pl"), kPostOriginal);

    // The next run starts without the badge.
    const TMod good = QuickReplyMod();
    // The next run starts in step-by-step mode on the same form, and it must not inherit the
    // badge.
    start(good, inputs(true, false));
    EXPECT_FALSE(shown("Image1"));
}

// A long mod name is shortened where it is shown: it never runs past the status bar or under
// the error badge, and the status panels keep their places.
TEST_F(InstallFormTest, LongModNameIsShortenedBesideTheBadgeAndInTheLastPanel) {
    // A name far wider than the title or the last panel can show, together with a failing step, so
    // the badge takes room beside the title.
    TMod mod = QuickReplyMod();
    mod.FileName = "quick_reply_with_smilies_polls_and_a_great_many_other_things_v2.mod";
    mod.Steps[1].SearchText = "    print $nowhere;";  // shows the badge
    start(mod, inputs(true, true));
    const QString full = QString::fromStdString(mod.FileName);

    std::vector<int> lefts;
    for (int i = 0; i < 4; ++i) {
        // The panels are the four labels StatusBar1Panel0 to StatusBar1Panel3 inside the status
        // bar.
        auto* panel = widget<QLabel>(QString("StatusBar1Panel%1").arg(i).toLatin1().constData());
        lefts.push_back(panel->x());
        EXPECT_GT(panel->frameWidth(), 0) << i;  // its frame is the separator
    }
    // The panels keep fixed left edges, whatever text they hold.
    EXPECT_EQ(lefts, (std::vector<int>{0, 120, 220, 290}));
    auto* modPanel = widget<QLabel>("StatusBar1Panel3");
    EXPECT_LE(modPanel->geometry().right(), widget<QWidget>("StatusBar1")->width() - 1);
    // The panel shows a shortened text that keeps the ".mod" ending, its tooltip holds the whole
    // name, and statusPanelText still returns the full name.
    EXPECT_NE(modPanel->text(), full);
    EXPECT_TRUE(modPanel->text().endsWith(QStringLiteral(".mod")))
        << modPanel->text().toStdString();
    EXPECT_EQ(modPanel->toolTip(), full);
    EXPECT_EQ(m_form->statusPanelText(3), full);

    auto* title = widget<QLabel>("Label3");
    auto* badge = widget<QLabel>("Image1");
    ASSERT_TRUE(badge->isVisible());
    // The title's right edge stays left of the badge.
    EXPECT_LT(title->geometry().right(), badge->x());
    EXPECT_TRUE(title->text().startsWith(QStringLiteral("Installing ")))
        << title->text().toStdString();
    // The shortened title fits within the label's contents width.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    EXPECT_EQ(title->toolTip(), "Installing " + full);

    // Room to spare: the name is shown whole, in the title exactly as wide as it.
    m_form->resize(1400, 379);
    // The title label is sized to exactly its text's advance, so it never reaches into the badge.
    EXPECT_EQ(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
    EXPECT_EQ(modPanel->text(), full);
    EXPECT_EQ(title->text(), "Installing " + full);
    EXPECT_LT(title->geometry().right(), badge->x());
    closeWithButton();

    // A short name is never shortened, whatever the rounding of its measure.
    mod.FileName = "Long demo.mod";
    for (bool checked : {true, false}) {
        // A fast, non-manual run: a ticked mod installs and an unticked one uninstalls, which sets
        // the title's prefix.
        start(mod, inputs(checked, true));
        EXPECT_EQ(title->text(), (checked ? "Installing " : "Uninstalling ") +
                                     QString::fromStdString(mod.FileName));
        closeWithButton();
    }
}

// The 80-hyphen rules of the log stay one line each, also at the window's smallest size.
TEST_F(InstallFormTest, LogRulesDoNotWrapAtTheSmallestSize) {
    // A fast run writes its two 80-hyphen rules into the log while the window is at its minimum
    // size.
    const TMod mod = QuickReplyMod();
    start(mod, inputs(true, true));
    ASSERT_EQ(m_form->size(), m_form->minimumSize());
    // Pending events are handled so the log has laid out its text at the final width before the
    // line counts are read.
    QCoreApplication::processEvents();

    auto* log = widget<QPlainTextEdit>("LogWindow");
    int rules = 0;
    for (QTextBlock block = log->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text() == QString(80, QLatin1Char('-'))) {
            ++rules;
            ASSERT_NE(block.layout(), nullptr);
            EXPECT_EQ(block.layout()->lineCount(), 1);
        }
    }
    EXPECT_EQ(rules, 2);
}

TEST_F(InstallFormTest, WriteFailureAtCloseReachesTheCaller) {
    // This file system fails on renames with ENOSPC; rebuilding the form on it replaces the one
    // made in SetUp.
    testsupport::FaultyFileSystem fs(testsupport::FsCall::Rename, 2, ENOSPC);
    makeForm(fs);
    const TMod mod = QuickReplyMod();
    start(mod, inputs(true, true));

    const FinishResult finish = closeWithButton();
    ASSERT_TRUE(finish.writeFailure.has_value());
    // The finish carries the failure with a reason; the run neither records a result nor keeps the
    // tick.
    EXPECT_FALSE(finish.writeFailure->reason.empty());
    EXPECT_TRUE(finish.restoreTick);
    EXPECT_FALSE(finish.recordResult);
    EXPECT_TRUE(m_boxes.requests().empty());  // the main window reports it
    // After the failed write, both files hold their original text.
    EXPECT_EQ(forumFile("Sources/Post.pl"), kPostOriginal);
    EXPECT_EQ(forumFile("Sources/Display.pl"), kDisplayOriginal);
}

// Each case opens a one-step manual display of a single file and presses Open File To Edit, then
// checks which boxes appeared and what the launcher was asked to start.
TEST_F(InstallFormTest, OpenFileToEditStartsTheEditorOrSaysWhy) {
    testsupport::WriteFile(m_dir.file("forum/Sources/Crlf.pl"), "sub Crlf {\r\n}\r\n");
    testsupport::WriteFile(m_dir.file("forum/Sources/My Board.pl"), "sub Board {\n}\n");
    struct Case {
        const char* name;
        std::string file;
        std::string editor;
        std::vector<BoxKind> boxes;
        std::vector<std::string> texts;
        bool started;
        bool nothingOpens = false;  // neither the editor nor the desktop could open the file
    };
    // The missing file's full path is expected inside the error text.
    const std::string missing = forumFolder() + "Sources/Gone.pl";
    const std::string board = forumFolder() + "Sources/My Board.pl";
    const std::vector<Case> cases = {
        {"MissingFileIsAnError",
         "Sources/Gone.pl",
         "/usr/bin/gedit",
         {BoxKind::Error},
         {"Error Code 2:\r\n\r\nCould not find file to edit (" + missing + ")"},
         false},
        {"LfFileWithNotepadWarnsThenOpens",
         "Sources/My Board.pl",
         "/opt/NotePad++/NOTEPAD",
         {BoxKind::Warning},
         {kestrune::ErrorBoxText(18)},
         true},
        {"LfFileWithAnotherEditorOpens", "Sources/My Board.pl", "/usr/bin/gedit", {}, {}, true},
        {"CrLfFileWithNotepadOpens", "Sources/Crlf.pl", "notepad", {}, {}, true},
        // The Windows default on a desktop that can't open the file either: after the
        // warning, the user learns what was tried and why nothing opened.
        {"NothingOpensTheFileSaysWhatWasTried",
         "Sources/My Board.pl",
         "notepad.exe",
         {BoxKind::Warning, BoxKind::Error},
         {kestrune::ErrorBoxText(18),
          "Could not open the file to edit:\r\n" + board +
              "\r\n\r\nPrograms tried:\r\nnotepad.exe: not found on this system\r\nthe "
              "desktop's default application: xdg-open is not installed"},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_launcher.clear();
        // The launcher fails only in the case where nothing can open the file; its failure reasons
        // are set in every case, to be used in the error text.
        m_launcher.setSucceeds(!c.nothingOpens);
        m_launcher.setFailures(
            {{QStringLiteral("notepad.exe"), QStringLiteral("not found on this system")},
             {QString::fromLatin1(platform::kDesktopDefaultApplication),
              QStringLiteral("xdg-open is not installed")}});
        TMod mod;
        mod.FileName = "one.mod";
        mod.Steps = {Step(c.file, "sub", modcommon::ActionKind::AddAfter, "# added")};
        // The editor given here is what the launcher is asked to start.
        start(mod, inputs(false, true, true), c.editor);

        click("OpenFileToEdit");
        std::vector<BoxKind> kinds;
        for (const auto& request : m_boxes.requests()) {
            kinds.push_back(request.kind);
            // Every box's caption matches its kind.
            EXPECT_EQ(request.caption, request.kind == BoxKind::Error ? "Error" : "Warning");
        }
        EXPECT_EQ(kinds, c.boxes);
        EXPECT_EQ(m_boxes.texts(), c.texts);
        // The editor is started at most once, and never when the file is missing.
        ASSERT_EQ(m_launcher.calls().size(), c.started ? 1u : 0u);
        if (c.started) {
            // The path stays one argument, blanks and all.
            const auto& call = m_launcher.calls()[0];
            EXPECT_EQ(call.kind, testsupport::RecordingLauncher::Kind::Edit);
            EXPECT_EQ(call.program, QString::fromStdString(c.editor));
            // The file's full path is passed as one argument, blanks and all.
            EXPECT_EQ(call.args, QStringList{QString::fromStdString(forumFolder() + c.file)});
        }
        closeWithButton();
    }
}

// Abort pressed a moment into a long fast run stops it after the current step.
TEST_F(InstallFormTest, CloseDuringTheFastLoopStopsItAndWritesNothing) {
    TMod mod;
    mod.FileName = "many.mod";
    // 300 steps keep the fast loop running long enough for the timer to fire part-way through.
    for (int i = 0; i < 300; ++i) {
        mod.Steps.push_back(Step("Sources/Display.pl", "sub Display {",
                                 modcommon::ActionKind::AddBefore, "# line " + std::to_string(i)));
    }
    int stepsSeenAtClose = -1;
    QSignalSpy finished(m_form.get(), &TInstallForm::runFinished);
    // Delivered while the fast loop lets the window handle its events.
    QTimer::singleShot(0, m_form.get(), [&] {
        stepsSeenAtClose = m_run->CurrentStep();
        click("Abort");
    });
    // startRun is called directly rather than through start(): the window is already closed when
    // it returns, so waiting for it to be exposed would fail.
    ASSERT_TRUE(m_form->startRun(mod, inputs(true, true), ""));

    // At least one step had run before the press.
    ASSERT_GE(stepsSeenAtClose, 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_run->CurrentStep(), stepsSeenAtClose);  // no step after the press
    EXPECT_TRUE(m_form->lastFinish().restoreTick);
    EXPECT_FALSE(m_form->lastFinish().wrote);
    // The log names the step count at which the run stopped and says no files will be modified.
    EXPECT_TRUE(
        text("LogWindow")
            .endsWith(QStringLiteral("> aborted after step %1 of 300. No files will be modified.")
                          .arg(stepsSeenAtClose)))
        << text("LogWindow").right(80).toStdString();
    EXPECT_EQ(forumFile("Sources/Display.pl"), kDisplayOriginal);
}

TEST_F(InstallFormTest, RunModalReturnsWhenTheWindowCloses) {
    const TMod mod = QuickReplyMod();
    // The timer fires once runModal's event loop is running; two Next presses reach the last step,
    // and the third press closes the window through the button, which reads "&Exit" by then.
    QTimer::singleShot(0, m_form.get(), [this] {
        click("NextStep");
        click("NextStep");
        click("Abort");
    });
    // runModal blocks until the window closes and returns that close's finish.
    const FinishResult finish = m_form->runModal(mod, inputs(true, false), "");
    EXPECT_TRUE(finish.wrote);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_run->CurrentStep(), 3);
    EXPECT_EQ(forumFile("Sources/Post.pl"), "sub Post {\n    print $form_with_reply;\n}\n");
}

}  // namespace
