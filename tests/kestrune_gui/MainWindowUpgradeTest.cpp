// Upgrading an installed mod from the mod list's context menu: the menu offers the versions that
// wait in the folder, the install window shows both runs, and only its closing writes, in one
// commit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "KestruneGuiTestSupport.h"

namespace kestrunegui::test {
namespace {

// Post.pl as it stands with Quick Reply.mod installed. Tests compare the file against this text to
// show that a run wrote nothing, and the upgrade's result must differ from it.
const std::string kInstalledPost = "sub Post {\n    print $form_with_reply;\n}\n";

// Builds a Quick Reply version as CRLF mod text with one step. The step edits Sources/Post.pl and
// replaces `search` with the quick-reply print line, so the caller's search text decides whether
// the new version's run can succeed.
std::string QuickReplyVersion(const std::string& version, const std::string& search) {
    return CrLf({"<id>", "Quick Reply with a rather long name that does not fit the field", "</id>",
                 "<version>", version, "</version>", "<edit file>", "Sources/Post.pl",
                 "</edit file>", "<search for>", search, "</search for>", "<replace>",
                 "    print $form_with_quick_reply;", "</replace>"});
}

// Drives the main window's mod list through its context menu and reads the install window's log,
// using the windows the shared fixture builds.
class MainWindowUpgradeTest : public KestruneWindowTest {
  protected:
    // Quick Reply 1.2 installed, with `next` beside it as "Quick Reply 2.mod".
    void installedWith(const std::string& next) {
        // Settings go first so that the windows built at the end start from them.
        writeSettings();
        // The new version sits in the same "YaBB 2.1" folder as the installed one, so the list can
        // offer it as that mod's upgrade.
        addMod("YaBB 2.1", "Quick Reply 2.mod", next);
        testsupport::WriteFile(forumFolder() + "Sources/Post.pl", kInstalledPost);
        // install.log records only the old file, under the folder name with a backslash and a CRLF
        // ending, the form the later checks compare against byte for byte.
        testsupport::WriteFile(m_dir.file("install.log"), "YaBB 2.1\\Quick Reply.mod\r\n");
        // Built last, so start-up reads the mod folder, the forum file and install.log as written
        // above.
        makeWindows();
    }

    // Opens the context menu on `row`, notes its entries and triggers the one named `choose`.
    QStringList openMenu(int row, const QString& choose = {}) {
        auto* list = child<QListWidget>("CheckListBox1");
        QStringList entries;
        // The timer is queued before the signal is emitted. It can only find the popup if it fires
        // while the menu is open, which is why the signal comes after it.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A failed ASSERT here returns only from the lambda, so the menu stays open and the
            // test goes on with an empty entry list.
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                // Disabled entries get " [off]", so one string comparison checks both the wording
                // and whether the entry can be chosen.
                entries << action->text() + (action->isEnabled() ? "" : " [off]");
                if (action->text() == choose) {
                    chosen = action;
                }
            }
            // The menu closes before the chosen action fires, so the upgrade starts with no popup
            // open.
            menu->close();
            if (chosen != nullptr) {
                chosen->trigger();
            }
        });
        // Emitted at the centre of the row's rectangle, as a right click on that row would be, so
        // the menu is built for that mod.
        emit list->customContextMenuRequested(list->visualItemRect(list->item(row)).center());
        // The list is already filled here only because the timer ran before the emit returned. It
        // is returned by value because the lambda captured it by reference.
        return entries;
    }

    // The install window's log text. The window is only found through m_installForm, so this can
    // be read only after an install window exists.
    QString logText() const {
        return m_installForm->findChild<QPlainTextEdit*>(QStringLiteral("LogWindow"))
            ->toPlainText();
    }
};

// The whole upgrade path: the tooltip announces the new version, the menu starts it, the install
// window shows both runs, and closing the window writes the forum file and install.log together.
TEST_F(MainWindowUpgradeTest, TheMenuUpgradesInTheInstallWindowAndItsClosingCommits) {
    // Version 2.0 searches for the plain print line. After closing, the file holds its
    // replacement, so the search found its text once the old version's run had taken Quick
    // Reply.mod out.
    installedWith(QuickReplyVersion("2.0", "    print $form;"));
    const int old = modRow("Quick Reply.mod");
    const int next = modRow("Quick Reply 2.mod");
    auto* list = child<QListWidget>("CheckListBox1");
    EXPECT_TRUE(
        list->item(old)->toolTip().contains("update available: Quick Reply 2.mod, version 2.0"))
        << list->item(old)->toolTip().toStdString();
    // Polls.mod is not installed, so its menu holds a single disabled entry that gives the reason.
    EXPECT_EQ(openMenu(modRow("Polls.mod")),
              QStringList{"Upgrade to ... (only an installed mod can be upgraded) [off]"});

    EXPECT_EQ(openMenu(old, "Upgrade to Quick Reply 2.mod (version 2.0)"),
              QStringList{"Upgrade to Quick Reply 2.mod (version 2.0)"});
    // Waits until the install window has shown the runs. qWaitFor gives false on timeout, and the
    // ASSERT then stops the test before the log is read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_installForm->runShown(); }));
    // The list stays disabled while the install window is up, so nothing else can be ticked during
    // the upgrade.
    EXPECT_FALSE(list->isEnabled());
    const QString log = logText();
    EXPECT_TRUE(log.contains("now uninstalling: ") && log.contains("now installing: "))
        << log.toStdString();
    EXPECT_TRUE(
        log.endsWith("upgrade of Quick Reply.mod to Quick Reply 2.mod ready: the forum "
                     "files and install.log change in one commit when this window "
                     "closes."))
        << log.toStdString();
    EXPECT_EQ(m_installForm->findChild<QLabel*>(QStringLiteral("Label3"))->text().left(9),
              "Upgrading");
    // Nothing is written while the window shows the runs.
    EXPECT_EQ(read("forum/Sources/Post.pl"), kInstalledPost);
    EXPECT_EQ(read("install.log"), "YaBB 2.1\\Quick Reply.mod\r\n");

    // Only this close writes. Both files change afterwards, and the ticks and current row move to
    // the new file.
    closeInstallWindow();
    EXPECT_EQ(read("forum/Sources/Post.pl"), "sub Post {\n    print $form_with_quick_reply;\n}\n");
    EXPECT_EQ(read("install.log"), "YaBB 2.1\\Quick Reply 2.mod\r\n");
    EXPECT_FALSE(ticked(old));
    EXPECT_TRUE(ticked(next));
    // The current row moves to the new version, and the info fields show its version, 2.0.
    EXPECT_EQ(list->currentRow(), next);
    EXPECT_EQ(child<QLineEdit>("Mod_Version")->text(), "2.0");
    EXPECT_TRUE(list->isEnabled());
    // front() is streamed only when the expectation fails, that is when at least one box was
    // shown, so it names the first unexpected box.
    EXPECT_TRUE(m_boxes.requests().empty()) << m_boxes.texts().front();
}

// The new version's search text is not in the file once the old version is out, so its run fails.
// Closing the window then writes nothing and the old version stays ticked.
TEST_F(MainWindowUpgradeTest, AFailingNewVersionLeavesTheOldOneInAndWritesNothing) {
    installedWith(QuickReplyVersion("2.0", "    print $form_that_moved;"));
    const int old = modRow("Quick Reply.mod");

    openMenu(old, "Upgrade to Quick Reply 2.mod (version 2.0)");
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_installForm->runShown(); }));
    // The log's last line says which file the upgrade failed at and that the forum files and
    // install.log stay as they are.
    EXPECT_TRUE(
        logText().endsWith("> upgrade failed at Quick Reply 2.mod: no file will be "
                           "modified and install.log stays as it is; Quick Reply.mod "
                           "stays installed."))
        << logText().toStdString();
    closeInstallWindow();

    EXPECT_EQ(read("forum/Sources/Post.pl"), kInstalledPost);
    EXPECT_EQ(read("install.log"), "YaBB 2.1\\Quick Reply.mod\r\n");
    EXPECT_TRUE(ticked(old));
    EXPECT_FALSE(ticked(modRow("Quick Reply 2.mod")));
}

}  // namespace
}  // namespace kestrunegui::test
