// Starting programs and opening documents through Qt.
#include "platform/QtLauncher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

// A program named by path must be an executable file; a bare name is looked up on the PATH.
QString FindExecutable(const QString& program) {
    // Any slash marks a path, relative or absolute. The path must be an executable regular file,
    // and it comes back absolute. A bare name such as "firefox" is searched on PATH, giving an
    // empty result when missing.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

}  // namespace

// Delegates to the injecting constructor with the real start and open calls. No finder is passed,
// so FindExecutable is used.
QtLauncher::QtLauncher()
    : QtLauncher([](const QString& program,
                    const QStringList& args) { return QProcess::startDetached(program, args); },
                 [](const QUrl& url) { return OpenOnDesktop(url); }) {}

QtLauncher::QtLauncher(StartFn start, OpenUrlFn openUrl, FindProgramFn findProgram)
    : m_start(std::move(start)),
      m_openUrl(std::move(openUrl)),
      m_findProgram(findProgram ? std::move(findProgram) : FindProgramFn(FindExecutable)) {}

bool QtLauncher::startProgram(const QString& program, const QStringList& args) {
    // An empty program name fails without calling m_start.
    if (program.isEmpty()) {
        return false;
    }
    return m_start(program, args);
}

bool QtLauncher::startWithParameterText(const QString& program, const QString& parameterText) {
    return startProgram(program, SplitParameterText(parameterText));
}

bool QtLauncher::OpenOnDesktop(const QUrl& url, int waitMs) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        return QDesktopServices::openUrl(url);
    }
    // Owned by the application, so that a program xdg-open keeps running outlives this call.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(xdgOpen);
    // A local file is passed as a plain path; anything else is passed as the fully encoded URL.
    opener->setArguments(
        {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    // Discards xdg-open's own output.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start();
    // When the process fails to start, it is deleted at once, since nothing is running that could
    // outlive it.
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    // If it exited within waitMs, only a normal exit with code 0 counts as opened.
    if (opener->waitForFinished(waitMs)) {
        const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        return opened;
    }
    // Still running: the process deletes itself when it finishes, and the call counts as opened.
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    return true;
}

QUrl QtLauncher::DocumentUrl(const QString& urlOrPath) {
    if (QDir::isAbsolutePath(urlOrPath)) {
        return QUrl::fromLocalFile(urlOrPath);
    }
    return QUrl::fromUserInput(urlOrPath);
}

// Tries the desktop first, then each browser in order, collecting a LaunchAttempt for every
// failure. The first success returns together with the failures so far. An invalid or empty
// address gets one failure, and nothing is tried.
LaunchOutcome QtLauncher::openDocument(const QString& urlOrPath, const QStringList& browsers) {
    LaunchOutcome result;
    const QUrl url = DocumentUrl(urlOrPath.trimmed());
    if (!url.isValid() || url.isEmpty()) {
        result.failed.push_back({QString::fromLatin1(kDesktopDefaultApplication),
                                 QStringLiteral("this is no valid address")});
        return result;
    }
    if (m_openUrl(url)) {
        result.opened = true;
        return result;
    }
    result.failed.push_back(DesktopFailure(url.isLocalFile() ? QStringLiteral("this kind of file")
                                                             : QStringLiteral("web pages")));
    // Each browser gets the encoded URL as its one argument, also for local files.
    const QString argument = url.toString(QUrl::FullyEncoded);
    for (const QString& browser : browsers) {
        // A browser missing from the system is reported and skipped without trying to start it.
        if (m_findProgram(browser).isEmpty()) {
            result.failed.push_back({browser, QStringLiteral("not found on this system")});
        } else if (startProgram(browser, {argument})) {
            result.opened = true;
            return result;
        } else {
            result.failed.push_back({browser, QStringLiteral("could not be started")});
        }
    }
    return result;
}

// Each of the three editor failures is recorded once, and all of them fall through to the
// desktop's program for the file. The editor itself is started through m_start with the file as
// its only argument.
LaunchOutcome QtLauncher::openForEditing(const QString& editor, const QString& file) {
    LaunchOutcome result;
    if (editor.isEmpty()) {
        result.failed.push_back(
            {QStringLiteral("the TextEditor setting"), QStringLiteral("names no program")});
    } else if (m_findProgram(editor).isEmpty()) {
        result.failed.push_back({editor, QStringLiteral("not found on this system")});
    } else if (m_start(editor, {file})) {
        result.opened = true;
        return result;
    } else {
        result.failed.push_back({editor, QStringLiteral("could not be started")});
    }

    if (m_openUrl(QUrl::fromLocalFile(file))) {
        result.opened = true;
        return result;
    }
    result.failed.push_back(DesktopFailure(QStringLiteral("this kind of file")));
    return result;
}

// The desktop opens files and pages through xdg-open; without it nothing can pick a program.
LaunchAttempt QtLauncher::DesktopFailure(const QString& what) const {
    // The reason depends on whether xdg-open is found through m_findProgram, so an injected finder
    // also decides this wording.
    return {QString::fromLatin1(kDesktopDefaultApplication),
            m_findProgram(QStringLiteral("xdg-open")).isEmpty()
                ? QStringLiteral("xdg-open is not installed")
                : QStringLiteral("no application is set to open ") + what};
}

}  // namespace platform
