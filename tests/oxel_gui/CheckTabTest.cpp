// The Check tab in the real window: its rows over a forum, the way it follows edits, selection
// sync with the tree, and File > New From Changes ending in a document whose steps all check.
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "OxelWindowTestSupport.h"
#include "oxel_gui/CheckTab.h"

namespace oxelgui::test {
namespace {

// Each test builds a mod holding the id Check and one edit-file section for Sources/Post.pl,
// followed by the given action lines, and opens it over a forum whose script the settings name.
class CheckTabTest : public OxelWindowTest {
  protected:
    // Post.pl holds "sub post {", "    print $form;", "}".
    void openMod(const std::vector<std::string>& actionLines) {
        makeForum();
        writeSettings({"YaBB=" + forumScript()});
        std::vector<std::string> lines = {"<id>",        "Check",           "</id>",
                                          "<edit file>", "Sources/Post.pl", "</edit file>"};
        // The action lines come after the edit-file tags, so they all belong to Post.pl.
        lines.insert(lines.end(), actionLines.begin(), actionLines.end());
        const std::string path = writeMod("check.mod", Mod(lines));
        makeWindow();
        open(path);
    }
    QTreeWidget* table() { return child<QTreeWidget>("tvCheck"); }
    QString cell(int row, int column) { return table()->topLevelItem(row)->text(column); }
    CheckTab& tab() { return window().checkTab(); }
};

// One step that works, one whose text is not in the file, one that is only part of a line.
const std::vector<std::string> kThreeSteps = {"<search for>",
                                              "    print $form;",
                                              "</search for>",
                                              "<add after>",
                                              "    log $form;",
                                              "</add after>",
                                              "<search for>",
                                              "    print $forms;",
                                              "</search for>",
                                              "<replace>",
                                              "x",
                                              "</replace>",
                                              "<search for>",
                                              "print $form;",
                                              "</search for>",
                                              "<replace>",
                                              "y",
                                              "</replace>"};

// As read here, column 0 is the step number, 2 the result, 3 whether the step can be undone, 4 the
// hint and 5 a warning.
TEST_F(CheckTabTest, RowsShowResultHintAndUninstall) {
    openMod(kThreeSteps);
    showTab("tsCheck");
    ASSERT_EQ(table()->topLevelItemCount(), 3);

    EXPECT_EQ(cell(0, 2), "ok");
    EXPECT_EQ(cell(0, 3), "gives the original back");
    EXPECT_EQ(cell(0, 4), "");
    EXPECT_EQ(cell(0, 5), "");

    // Step 2 searches for "$forms;", which is in no line of the file, and the hint points to the
    // nearest line.
    EXPECT_EQ(cell(1, 2), "error 1: Search string could not be found");
    EXPECT_EQ(cell(1, 3), "-");
    EXPECT_EQ(cell(1, 4),
              "Its line 1 is no line of the file; the nearest is line 2: \"    print $form;\".");

    EXPECT_EQ(cell(2, 2),
              "error 12: The line to search for is not complete. Maybe some spaces "
              "are missing in front of it.");
    EXPECT_EQ(cell(2, 4), "It stands in line 2: \"    print $form;\", but not as whole lines.");
    // Steps 2 and 3 fail, so the status counts two problems.
    EXPECT_TRUE(child<QLabel>("lblCheckStatus")->text().contains("2 with problems"));

    // The selected row in full, where a long hint is not cut short.
    table()->setCurrentItem(table()->topLevelItem(1));
    // The details label drops the "error 1:" number, names the step and its file, and puts the
    // full hint on a second line.
    EXPECT_EQ(child<QLabel>("lblCheckDetails")->text(),
              "Step 2, Sources/Post.pl: Search string could not be found\n" + cell(1, 4));
}

TEST_F(CheckTabTest, SelectingARowSelectsItsNodeAndTheTreeSelectsTheRow) {
    openMod(kThreeSteps);
    showTab("tsCheck");
    // Row 2 is step 3, which is tree node 3, because node 0 is the file node ahead of the actions.
    QTreeWidgetItem* third = table()->topLevelItem(2);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                      table()->visualItemRect(third).center());
    EXPECT_EQ(doc().Selected(), nodeAt(3));
    auto* tree = child<QTreeView>("tvActions");
    EXPECT_EQ(model().node(tree->currentIndex()), nodeAt(3));

    // A double click shows the node on the action tab.
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {},
                       table()->visualItemRect(third).center());
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentWidget(), child<QWidget>("tsModAction"));

    // Selecting in the tree goes the other way: node 1, the first action, selects row 0.
    clickNode(nodeAt(1));
    EXPECT_EQ(table()->currentItem(), table()->topLevelItem(0));
}

TEST_F(CheckTabTest, EditsRunTheStepsOnceAfterTheyStop) {
    openMod(kThreeSteps);
    showTab("tsCheck");
    const int runs = tab().runCount();
    oxel::ActionNode* missing = nodeAt(2);
    // Four edits in a row stand for typing; the last one makes step 2's search a whole line of
    // Post.pl.
    for (const char* search : {"    print", "    print $", "    print $f", "    print $form;"}) {
        doc().Tree().SetItem(missing, oxel::ActionItem(oxel::kKindReplace, search, "x"));
    }
    // Right after the edits nothing has run yet, since a run waits for the edits to stop.
    EXPECT_EQ(tab().runCount(), runs);
    // Waits up to ten debounce intervals for exactly one run, then waits two more intervals to
    // show that no second run follows.
    QTRY_COMPARE_WITH_TIMEOUT(tab().runCount(), runs + 1, CheckTab::kDebounceMs * 10);
    QTest::qWait(CheckTab::kDebounceMs * 2);
    EXPECT_EQ(tab().runCount(), runs + 1);
    // The second step's search is a whole line of the file now.
    EXPECT_EQ(cell(1, 2), "ok");

    // While the tab is hidden nothing runs; showing it runs once.
    showTab("tsModProperty");
    // The edit is made while the Check tab is hidden, and even after two intervals it runs
    // nothing.
    doc().Tree().SetItem(missing, oxel::ActionItem(oxel::kKindReplace, "nowhere", "x"));
    QTest::qWait(CheckTab::kDebounceMs * 2);
    EXPECT_EQ(tab().runCount(), runs + 1);
    showTab("tsCheck");
    // Showing the tab runs the check at once, without waiting out the debounce.
    EXPECT_EQ(tab().runCount(), runs + 2);
    EXPECT_EQ(cell(1, 2), "error 1: Search string could not be found");
}

TEST_F(CheckTabTest, FragileStepsAreWarned) {
    openMod({"<search for>", "}", "</search for>", "<add after>", "# end", "</add after>"});
    testsupport::WriteFile(m_dir.path() / "forum/cgi-bin/Sources/Post.pl",
                           "sub a {\r\n}\r\nsub b {\r\n}\r\n");
    showTab("tsCheck");
    EXPECT_EQ(cell(0, 2), "ok");
    EXPECT_EQ(cell(0, 4), "");
    // The step still passes with no hint; only the warning column says that the first of the two
    // matches is used.
    EXPECT_EQ(cell(0, 5),
              "The search text stands more than once as whole lines; the first, at "
              "line 2, is taken.");
}

// Without settings there is no forum: no rows, and the status points to the preference dialog.
TEST_F(CheckTabTest, WithoutAForumTheTabSaysHowToSetOne) {
    makeWindow();
    showTab("tsCheck");
    EXPECT_EQ(table()->topLevelItemCount(), 0);
    EXPECT_TRUE(child<QLabel>("lblCheckStatus")->text().contains("Tool > Preference"));
}

// The saved bytes are checked as the installer reads them: an action whose search line holds a
// tag becomes two steps of the installer's, and the rows say why.
TEST_F(CheckTabTest, ATagInsideALineIsCheckedAsTheInstallerReadsIt) {
    openMod({"<search for>", "    print $form;", "</search for>", "<add after>", "    log $form;",
             "</add after>"});
    // The third line of the file holds the tag <add after> inside a line.
    testsupport::WriteFile(
        m_dir.path() / "forum/cgi-bin/Sources/Post.pl",
        "sub post {\r\n    print $form;\r\n# html like <add after> marker\r\n}\r\n");
    showTab("tsCheck");
    // The single action checks as one step before the tagged action is added.
    EXPECT_TRUE(child<QLabel>("lblCheckStatus")->text().startsWith("1 step checked against "))
        << child<QLabel>("lblCheckStatus")->text().toStdString();
    oxel::ActionNode* file = doc().Tree().Root()->Child(0);
    // The appended action searches for the line holding the tag; runCheck runs at once, without
    // the debounce.
    doc().Tree().Append(
        file, oxel::ActionItem(oxel::kKindAddAfter, "# html like <add after> marker", "# x"),
        "action");
    tab().runCheck();
    // Two actions give three rows: the tag inside the second action's search line starts a step of
    // its own, so row 1 names the tag and row 2, numbered 3, fails with error 10.
    ASSERT_EQ(table()->topLevelItemCount(), 3);
    EXPECT_EQ(cell(0, 2), "ok");
    EXPECT_TRUE(cell(1, 4).contains("holds the tag <add after>")) << cell(1, 4).toStdString();
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_TRUE(cell(2, 2).startsWith("error 10: ")) << cell(2, 2).toStdString();
    EXPECT_TRUE(child<QLabel>("lblCheckStatus")->text().startsWith("3 steps checked against "));
}

TEST_F(CheckTabTest, AForumWhoseScriptIsMissingIsSaidOnce) {
    openMod(kThreeSteps);
    // The forum script is removed after the mod is open, so the tab finds it missing when it is
    // first shown.
    std::filesystem::remove(m_dir.path() / "forum/cgi-bin/YaBB.pl");
    showTab("tsCheck");
    EXPECT_EQ(table()->topLevelItemCount(), 0);
    EXPECT_TRUE(child<QLabel>("lblCheckStatus")->text().contains("is missing"));
}

TEST_F(CheckTabTest, NewFromChangesOpensAnUnsavedDocumentWhoseStepsAllCheck) {
    makeForum();
    // The settings name another forum, where the steps would not install: the check must run
    // against the original chosen in the dialog.
    testsupport::WriteFile(m_dir.path() / "other/YaBB.pl", "# YaBB\r\n");
    // The settings point at other/, which holds only a script and none of the files the steps
    // edit.
    writeSettings({"YaBB=" + m_dir.file("other/YaBB.pl")});
    const std::string edited = m_dir.file("edited/");
    // The edited copy adds "    check();" after the first line of Post.pl, has a Display.pl and a
    // new New.pl.
    testsupport::WriteFile(edited + "YaBB.pl", "# YaBB\r\n");
    testsupport::WriteFile(edited + "Sources/Post.pl",
                           "sub post {\r\n    check();\r\n    print $form;\r\n}\r\n");
    testsupport::WriteFile(edited + "Sources/Display.pl", "sub display {\r\n}\r\n");
    testsupport::WriteFile(edited + "Sources/New.pl", "1;\r\n");
    // The dialog is filled in by this callback instead of by the user, and returning Accepted lets
    // the command go on.
    m_runNewFromChangesDialog = [&](NewFromChangesDialog& dialog) {
        // The forum of the settings is offered as the original.
        EXPECT_EQ(dialog.originalField()->text().toStdString(), m_dir.file("other/"));
        dialog.originalField()->setText(QString::fromStdString(m_dir.file("forum/cgi-bin/")));
        // The edited copy is picked with the folder dialog, which starts at the original.
        m_dialogs.queueFolder(QString::fromStdString(edited));
        // Two browse buttons; the second one picks the edited copy.
        const QList<QToolButton*> browse = dialog.findChildren<QToolButton*>();
        EXPECT_EQ(browse.size(), 2);
        browse.at(1)->click();
        EXPECT_EQ(dialog.editedField()->text().toStdString(), edited);
        EXPECT_EQ(m_dialogs.calls().back().title, "Select the Edited Copy of the Forum");
        // The folder dialog for the edited copy starts at the folder now in the original field.
        EXPECT_EQ(m_dialogs.calls().back().initialDir.toStdString(), m_dir.file("forum/cgi-bin/"));
        dialog.nameField()->setText(QStringLiteral("Check call"));
        return static_cast<int>(QDialog::Accepted);
    };
    makeWindow();
    ASSERT_TRUE(trigger("actNewFromChanges"));

    // Only Post.pl differs in a way a step can express: one file node and one add-after action;
    // New.pl is reported in a box instead of becoming a step.
    ASSERT_EQ(doc().Tree().Count(), 2);
    EXPECT_EQ(nodeAt(0)->Item().FileToEdit, "Sources/Post.pl");
    EXPECT_EQ(nodeAt(1)->Item().Kind, oxel::kKindAddAfter);
    // The Id property takes the text of the name field.
    EXPECT_EQ(doc().Value(oxel::Property::Id), "Check call");
    EXPECT_TRUE(doc().Modified());
    // The new document is modified but has no file yet, so it counts as unsaved.
    EXPECT_TRUE(doc().CurrentFile().empty());
    ASSERT_EQ(m_boxes.texts().size(), 1u);
    EXPECT_EQ(m_boxes.texts()[0],
              "Some changes are not in the mod:\r\n\r\nSources/New.pl: added in the edited copy");

    // The window then shows the Check tab, whose single step is checked against the original
    // chosen in the dialog, not the forum in the settings.
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentWidget(), child<QWidget>("tsCheck"));
    ASSERT_EQ(table()->topLevelItemCount(), 1);
    EXPECT_EQ(cell(0, 2), "ok");
    EXPECT_EQ(cell(0, 3), "gives the original back");
    EXPECT_TRUE(child<QLabel>("lblCheckStatus")
                    ->text()
                    .startsWith("1 step checked against " +
                                QString::fromStdString(m_dir.file("forum/cgi-bin/"))))
        << child<QLabel>("lblCheckStatus")->text().toStdString();
}

}  // namespace
}  // namespace oxelgui::test
