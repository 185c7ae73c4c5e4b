// The main window's test fixture: a program folder, a forum and scripted services.
#include "OxelWindowTestSupport.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "GuiTestApp.h"
#include "oxel_gui/FileAssociation.h"

namespace oxelgui::test {

// Puts CR LF between lines but not after the last one. {"a","b"} gives "a\r\nb", an empty list
// gives "", and a final "" element makes the text end in CR LF.
std::string Mod(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size()) {
            text += "\r\n";
        }
    }
    return text;
}

// The empty strings between blocks become the blank separator lines. extra is appended to the id,
// to the second description line and to the replace text, so tests can check that bytes survive a
// load and a save.
std::string TwoFileMod(const std::string& extra) {
    return Mod({"<id>",
                "Quick Reply" + extra,
                "</id>",
                "",
                "<version>",
                "1.0",
                "</version>",
                "",
                "<mod info>",
                "Adds a box.",
                "Second line" + extra,
                "</mod info>",
                "",
                "<author>",
                "Ann",
                "</author>",
                "",
                "<homepage>",
                "http://example.org/",
                "</homepage>",
                "",
                "<edit file>",
                "Sources/Post.pl",
                "</edit file>",
                "",
                "<search for>",
                "    print $form;",
                "</search for>",
                "",
                "<replace>",
                "    print $form_with_reply;" + extra,
                "</replace>",
                "",
                "<search for>",
                "sub post {",
                "</search for>",
                "",
                "<add after>",
                "    # reply box",
                "</add after>",
                "",
                "<edit file>",
                "Sources/Display.pl",
                "</edit file>",
                "",
                "<search for>",
                "sub display {",
                "</search for>",
                "",
                "<add before>",
                "# display hook",
                "</add before>"});
}

// Ensures the application first, because the window is a widget. It then creates the ModEditor
// folder that programPath and settingsPath point into, plus a registry and an XDG association
// rooted in the temporary folder. The association's launcher lambda ignores every call.
OxelWindowTest::OxelWindowTest() {
    testsupport::EnsureApplication();
    std::filesystem::create_directories(m_dir.path() / "ModEditor");
    m_registry = std::make_unique<platform::RegistryStore>(m_dir.folder() + "registry/");
    m_desktop = std::make_unique<platform::XdgAssociation>(
        oxelgui::OxelDesktopIdentity(),
        platform::XdgDirs{m_dir.folder() + "xdg-data/", m_dir.folder() + "xdg-config/"},
        [](const std::string&, const std::vector<std::string>&) {});
}

// Destroys the window in the destructor body, before any member is destroyed. The window therefore
// writes its settings while the services passed to it still exist.
OxelWindowTest::~OxelWindowTest() {
    destroyWindow();
}

// The three forum files contain the search lines from TwoFileMod ("sub post {", "    print $form;"
// and "sub display {"), so the mod's actions can find their targets.
void OxelWindowTest::makeForum() {
    testsupport::WriteFile(m_dir.path() / "forum/cgi-bin/YaBB.pl", "# YaBB\r\n");
    testsupport::WriteFile(m_dir.path() / "forum/cgi-bin/Sources/Post.pl",
                           "sub post {\r\n    print $form;\r\n}\r\n");
    testsupport::WriteFile(m_dir.path() / "forum/cgi-bin/Sources/Display.pl",
                           "sub display {\r\n}\r\n");
}

// With general {"Left=100"} and mru {"/a.mod"}, the result is
// "[General]\r\nLeft=100\r\n[MRU]\r\nMRU0=/a.mod\r\n". MRU keys count from 0, and the [MRU]
// section is left out when mru is empty.
void OxelWindowTest::writeSettings(const std::vector<std::string>& general,
                                   const std::vector<std::string>& mru) {
    std::string text = "[General]\r\n";
    for (const std::string& line : general) {
        text += line + "\r\n";
    }
    if (!mru.empty()) {
        text += "[MRU]\r\n";
        for (size_t i = 0; i < mru.size(); ++i) {
            text += "MRU" + std::to_string(i) + "=" + mru[i] + "\r\n";
        }
    }
    testsupport::WriteFile(settingsPath(), text);
}

// Writes the mod under mods/ in the temporary folder and returns its full path for open().
std::string OxelWindowTest::writeMod(const std::string& name, const std::string& text) {
    const std::string path = m_dir.file("mods/" + name);
    testsupport::WriteFile(path, text);
    return path;
}

// The services are assembled from fixture members at call time, so a test can replace
// m_runOptionDialog or m_runNewFromChangesDialog before calling this.
void OxelWindowTest::makeWindow(const QStringList& arguments) {
    oxelgui::MainWindowServices services{m_boxes,     m_dialogs,  m_launcher,
                                         *m_registry, *m_desktop, m_runOptionDialog};
    services.runNewFromChangesDialog = m_runNewFromChangesDialog;
    m_window = std::make_unique<TFormMain>(programPath(), services, arguments);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // Window shortcuts only reach an active window.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
}

void OxelWindowTest::destroyWindow() {
    m_window.reset();
}

// A missing or disabled action returns false without triggering anything. For a missing action,
// child() has already recorded a failure.
bool OxelWindowTest::trigger(const char* name) {
    QAction* command = action(name);
    if (command == nullptr || !command->isEnabled()) {
        return false;
    }
    command->trigger();
    return true;
}

// The path is queued before triggering, because the Open command asks the scripted picker while
// the trigger is being handled.
void OxelWindowTest::open(const std::string& path) {
    m_dialogs.queueOpen(QString::fromStdString(path));
    ASSERT_TRUE(trigger("actOpen"));
}

void OxelWindowTest::showTab(const char* objectName) {
    auto* pages = child<QTabWidget>("PageControl1");
    pages->setCurrentWidget(child<QWidget>(objectName));
}

// scrollTo runs before visualRect, so the row's rectangle lies inside the viewport and a click at
// its centre lands on that row.
void OxelWindowTest::clickNode(const oxel::ActionNode* node) {
    auto* tree = child<QTreeView>("tvActions");
    const QModelIndex index = model().indexOf(node);
    ASSERT_TRUE(index.isValid());
    tree->scrollTo(index);
    const QRect rect = tree->visualRect(index);
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

// Indexes into the pre-order list of the document's tree. An index past the end records a failure
// and returns nullptr.
oxel::ActionNode* OxelWindowTest::nodeAt(int absoluteIndex) {
    const std::vector<oxel::ActionNode*> nodes = doc().Tree().PreOrder();
    EXPECT_LT(static_cast<size_t>(absoluteIndex), nodes.size());
    return static_cast<size_t>(absoluteIndex) < nodes.size()
               ? nodes[static_cast<size_t>(absoluteIndex)]
               : nullptr;
}

// Ctrl+A selects the whole existing text, so the typed keys replace it instead of being inserted
// at the cursor.
void OxelWindowTest::typeInto(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

}  // namespace oxelgui::test
