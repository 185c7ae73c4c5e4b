// Oxel, the mod editor: creates the main window with the first command-line argument and runs
// the event loop. "--from-changes" and "--check" run without a window (and without a display) for
// scripts.
#include <QApplication>
#include <QFile>
#include <iostream>

#include "oxel_check/CheckCommand.h"
#include "oxel_check/FromChangesCommand.h"
#include "oxel_gui/FileAssociation.h"
#include "oxel_gui/MainWindow.h"
#include "platform/QtFileDialogService.h"
#include "platform/QtLauncher.h"
#include "platform/QtMessageBoxService.h"
#include "platform/RegistryStore.h"

int main(int argc, char** argv) {
    // Decided before any Qt object exists: a QApplication needs a display.
    if (argc > 1 && std::string(argv[1]) == oxelcheck::kFromChangesOption) {
        return oxelcheck::RunFromChanges(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                         std::cerr);
    }
    if (argc > 1 && std::string(argv[1]) == oxelcheck::kCheckOption) {
        return oxelcheck::RunCheck(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr);
    }
    // The pictures live in the window library, which is linked statically.
    Q_INIT_RESOURCE(oxel);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oxel"));

    platform::QtMessageBoxService boxes;
    platform::QtFileDialogService dialogs;
    platform::QtLauncher launcher;
    platform::RegistryStore registry(platform::RegistryStore::DefaultFolder());
    platform::XdgAssociation desktop = oxelgui::DesktopModAssociation();

    // The settings file lies beside the program, whatever the working folder.
    const std::string programPath =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    TFormMain window(programPath, {boxes, dialogs, launcher, registry, desktop}, arguments);
    window.show();
    return QApplication::exec();
}
