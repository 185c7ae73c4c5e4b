// Renders Oxel's main window offscreen, once per tab, on a mod of the demo folder and saves
// the pictures as PNGs: oxel-property.png, oxel-action.png, oxel-preview.png,
// oxel-editingfile.png and oxel-about.png.
//
//   oxel-screenshots DEMO_FOLDER MOD OUTPUT_FOLDER
//
// DEMO_FOLDER holds forum/cgi-bin/yabb/YaBB.pl, the forum the mod edits; MOD is the mod file.
// The window's settings live in a temporary folder, so nothing of the user's is touched.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <memory>

#include "HeadlessServices.h"
#include "SavePng.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/FileAssociation.h"
#include "oxel_gui/MainWindow.h"
#include "platform/QtLauncher.h"
#include "platform/RegistryStore.h"

namespace {

// Writes an ini file with CR LF lines that points YaBB at the demo forum script and fixes the
// window's position and size values. Returns false when the file cannot be opened or fewer bytes
// are written than the UTF-8 text holds.
bool WriteSettings(const QString& path, const QString& forumScript) {
    QFile ini(path);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const QString text = QStringLiteral(
                             "[General]\r\nYaBB=%1\r\nYour_Name=Kestrune demo\r\n"
                             "Your_Homepage=https://example.org/kestrune-demo\r\nTree_Width=230\r\n"
                             "Left=0\r\nTop=0\r\nWidth=760\r\nHeight=540\r\nState=0\r\n")
                             .arg(forumScript);
    return ini.write(text.toUtf8()) == text.toUtf8().size();
}

// processEvents first lets pending layout and paint events run, so the grab shows the tab just
// selected.
bool Save(QWidget& window, const QDir& output, const char* name) {
    QApplication::processEvents();
    const QString path = output.filePath(QString::fromLatin1(name));
    return screenshots::SavePng(window.grab().toImage(), path);
}

}  // namespace

int main(int argc, char** argv) {
    // Chooses offscreen only when the caller set no platform, so a real display can still be used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Q_INIT_RESOURCE(oxel);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oxel"));
    // Checked after QApplication is built because it takes Qt's own options out of argv and lowers
    // argc. Usage errors exit 2, other failures 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DEMO_FOLDER MOD OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir demo(QString::fromLocal8Bit(argv[1]));
    // The mod path is made absolute against the current folder before it is handed to the window.
    const QString mod = QDir(QDir::currentPath()).absoluteFilePath(QString::fromLocal8Bit(argv[2]));
    const QDir output(QString::fromLocal8Bit(argv[3]));

    QTemporaryDir temp;
    // The program path the window is given lies in the temporary folder, beside the oxel.ini
    // written below.
    const QString programPath = temp.path() + QStringLiteral("/oxel");
    // isValid is tested first, so nothing is written when the temporary folder could not be made.
    if (!temp.isValid() ||
        !WriteSettings(temp.path() + QStringLiteral("/oxel.ini"),
                       demo.absoluteFilePath(QStringLiteral("forum/cgi-bin/yabb/YaBB.pl")))) {
        std::fprintf(stderr, "could not write the settings\n");
        return 1;
    }

    screenshots::PrintedBoxes boxes;
    screenshots::NoDialogs dialogs;
    // Both launcher callbacks start nothing and report success; the registry and the
    // desktop-association folders live under the temporary folder, and the association's command
    // callback does nothing.
    platform::QtLauncher launcher([](const QString&, const QStringList&) { return true; },
                                  [](const QUrl&) { return true; });
    platform::RegistryStore registry(temp.path().toStdString() + "/registry/");
    platform::XdgAssociation desktop(oxelgui::OxelDesktopIdentity(),
                                     platform::XdgDirs{temp.path().toStdString() + "/data/",
                                                       temp.path().toStdString() + "/config/"},
                                     [](const std::string&, const std::vector<std::string>&) {});

    auto window = std::make_unique<TFormMain>(
        QFile::encodeName(programPath).toStdString(),
        oxelgui::MainWindowServices{boxes, dialogs, launcher, registry, desktop}, QStringList{mod});
    window->show();
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    // A missing tab widget or an empty action tree means the mod did not load, so the tool stops
    // before saving any picture.
    if (pages == nullptr || window->document().Tree().Empty()) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(mod));
        return 1;
    }

    // Later saves are written as Save(...) && ok, so each picture is still attempted after an
    // earlier one failed.
    bool ok = Save(*window, output, "oxel-property.png");
    pages->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("tsModAction")));
    // The first action of the second file: its texts, and its forum file in the last view.
    oxel::ActionNode* root = window->document().Tree().Root();
    // Takes root's second child when there are two or more, else its first; action is that node's
    // first child, or the file node itself when it has none.
    oxel::ActionNode* file = root->Child(root->ChildCount() > 1 ? 1 : 0);
    oxel::ActionNode* action = file->ChildCount() > 0 ? file->Child(0) : file;
    // Clicked as a person would, so the status bar shows the step too.
    auto* tree = window->findChild<QTreeView*>(QStringLiteral("tvActions"));
    // Lets the tree lay out after the tab switch, so visualRect gives the row's current place for
    // the click.
    QApplication::processEvents();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(window->treeModel().indexOf(action)).center());
    ok = Save(*window, output, "oxel-action.png") && ok;
    pages->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("tsPreview")));
    ok = Save(*window, output, "oxel-preview.png") && ok;
    pages->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("tsEditingFile")));
    ok = Save(*window, output, "oxel-editingfile.png") && ok;
    pages->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("tsAbout")));
    ok = Save(*window, output, "oxel-about.png") && ok;
    // Exit code 0 only when all five pictures were saved.
    return ok ? 0 : 1;
}
