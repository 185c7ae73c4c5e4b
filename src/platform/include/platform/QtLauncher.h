// Starts programs with QProcess and opens documents with QDesktopServices.
#pragma once

#include <QUrl>
#include <functional>

#include "platform/Launcher.h"

namespace platform {

class QtLauncher final : public Launcher {
  public:
    using StartFn = std::function<bool(const QString& program, const QStringList& args)>;
    using OpenUrlFn = std::function<bool(const QUrl& url)>;
    // The full path of an executable program, empty when there is none by that name.
    using FindProgramFn = std::function<QString(const QString& program)>;

    // The real system: QProcess::startDetached and OpenOnDesktop.
    QtLauncher();
    // With stand-ins for the system calls, so tests start nothing. Without `findProgram`,
    // programs are looked up on this system.
    QtLauncher(StartFn start, OpenUrlFn openUrl, FindProgramFn findProgram = {});
    Q_DISABLE_COPY_MOVE(QtLauncher)

    bool startProgram(const QString& program, const QStringList& args) override;
    bool startWithParameterText(const QString& program, const QString& parameterText) override;
    LaunchOutcome openDocument(const QString& urlOrPath, const QStringList& browsers) override;
    LaunchOutcome openForEditing(const QString& editor, const QString& file) override;

    // Opens `url` with the desktop's program for it. Qt's own opener starts xdg-open and calls
    // that a success, but xdg-open gives up at once (exit code 3) when it finds no program for
    // the address, so it is run here and given up to `waitMs` to do so. Still running then, it
    // runs the program it found: that counts as opened. Without xdg-open, Qt's opener decides.
    static bool OpenOnDesktop(const QUrl& url, int waitMs = kDesktopWaitMs);
    static constexpr int kDesktopWaitMs = 1000;

    // The URL a document text stands for: a web address as is (a bare "www.x.org" becomes
    // http), a path as a file URL.
    static QUrl DocumentUrl(const QString& urlOrPath);

  private:
    // Why the desktop's default application did not open `what` ("web pages").
    LaunchAttempt DesktopFailure(const QString& what) const;

    StartFn m_start;
    OpenUrlFn m_openUrl;
    FindProgramFn m_findProgram;
};

}  // namespace platform
