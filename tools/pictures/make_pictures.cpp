// Writes every picture of both programs as PNG into the given resources folder, or with
//   make_pictures --icons DIR SIZE...
// the two programs' desktop icons, DIR/<n>x<n>/kestrune.png and oxel.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "KestrunePictures.h"
#include "OxelPictures.h"
#include "SavePng.h"

using screenshots::SavePng;

namespace {

// The install gives the icons their names in the icon theme.
int WriteIcons(const QString& root, const QStringList& sizes) {
    const QDir dir(root);
    bool ok = true;
    // Each size is read with toInt, which gives 0 for text that is not a number, so "abc" fails
    // the range check; a bad size or folder returns 1 at once, and icons already written for
    // earlier sizes stay on disk.
    for (const QString& text : sizes) {
        const int size = text.toInt();
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "not an icon size: %s\n", qPrintable(text));
            return 1;
        }
        const QString folder = QStringLiteral("%1x%1").arg(size);
        if (!dir.mkpath(folder)) {
            std::fprintf(stderr, "could not create %s\n", qPrintable(dir.filePath(folder)));
            return 1;
        }
        // Putting SavePng before "&& ok" means it is still called after an earlier failure, so
        // every icon is attempted and any single failure makes the result 1.
        ok = SavePng(pictures::MakeAppIcon(size), dir.filePath(folder + "/kestrune.png")) && ok;
        ok = SavePng(pictures::MakeOxelIcon(size), dir.filePath(folder + "/oxel.png")) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing text needs a GUI application, but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // The variable is set only when it is empty, so a platform the caller has already chosen
        // is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // "--icons" alone (argc == 2) does not match here, so it is taken as the resources folder
    // below.
    if (argc > 2 && qstrcmp(argv[1], "--icons") == 0) {
        // Sizes are the arguments from index 3 on, the same positions as argv[3] onward; with no
        // sizes given, nothing is written and 0 is returned.
        return WriteIcons(QString::fromLocal8Bit(argv[2]), QCoreApplication::arguments().mid(3));
    }
    // Without arguments the pictures go to "resources" relative to the current working directory.
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    const QDir dir(root);
    if (!dir.mkpath(QStringLiteral("kestrune")) || !dir.mkpath(QStringLiteral("oxel"))) {
        std::fprintf(stderr, "could not create folders in %s\n", qPrintable(root));
        return 1;
    }
    auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };

    bool ok = SavePng(pictures::MakeBackground(), at("kestrune/background.png"));
    ok = SavePng(pictures::MakeLogo(), at("kestrune/logo.png")) && ok;
    ok = SavePng(pictures::MakeIcon(), at("kestrune/icon.png")) && ok;
    ok = SavePng(pictures::MakeErrorBadge(), at("kestrune/error-badge.png")) && ok;
    ok = SavePng(pictures::MakeOpenYaBB(false), at("kestrune/open-yabb.png")) && ok;
    ok = SavePng(pictures::MakeOpenYaBB(true), at("kestrune/open-yabb-down.png")) && ok;
    ok = SavePng(pictures::MakeOxelIcon(), at("oxel/icon.png")) && ok;
    // One file per index, from oxel/image-0.png up to kOxelImageCount - 1.
    for (int i = 0; i < pictures::kOxelImageCount; ++i) {
        ok = SavePng(pictures::MakeOxelImage(i),
                     dir.filePath(QStringLiteral("oxel/image-%1.png").arg(i))) &&
             ok;
    }
    return ok ? 0 : 1;
}
