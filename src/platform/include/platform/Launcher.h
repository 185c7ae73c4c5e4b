// Starts other programs and opens documents and web addresses, without waiting for them.
//
//   launcher.startWithParameterText(editorPath, "\"/srv/mods/Quick reply.mod\"");
//   if (!launcher.openDocument("https://example.org/mods", {"firefox", "chromium"}).opened) ...
//   if (!launcher.openForEditing("notepad.exe", "/srv/forum/Sources/Post.pl").opened) ...
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// One program that could not open a file, and why, in words for the user.
struct LaunchAttempt {
    QString program;
    QString reason;
};

// What opening a file or a web page came to: whether something opened it, and every program
// that could not (also those tried before the one that did), with its reason.
struct LaunchOutcome {
    bool opened = false;
    std::vector<LaunchAttempt> failed;
};

// How the desktop's own choice of program is named among the programs tried.
inline constexpr char kDesktopDefaultApplication[] = "the desktop's default application";

class Launcher {
  public:
    virtual ~Launcher() = default;

    // Starts program detached with these arguments; true when it started.
    virtual bool startProgram(const QString& program, const QStringList& args) = 0;

    // Starts program with one parameter text, as the Windows shell passes it: the text is
    // split like a command line (SplitParameterText), so a quoted path with blanks arrives as
    // one argument. An empty text gives no argument.
    virtual bool startWithParameterText(const QString& program, const QString& parameterText) = 0;

    // Opens a web address or a file with the desktop's associated program. When that fails,
    // tries each browser program in turn with the address as its argument.
    virtual LaunchOutcome openDocument(const QString& urlOrPath, const QStringList& browsers) = 0;

    // Opens file in editor, with file as its one argument. When the editor can't be started
    // (none is set, or it names a program this system lacks, such as "notepad.exe"), opens the
    // file with the desktop's default application for it instead.
    virtual LaunchOutcome openForEditing(const QString& editor, const QString& file) = 0;
};

// Splits a parameter text into arguments: blanks separate, double quotes group (the quotes
// themselves go), three double quotes in a row stand for one literal quote.
QStringList SplitParameterText(const QString& parameterText);

// The parameter text that SplitParameterText splits back into exactly `path`: in double quotes,
// a quote inside written as three.
QString QuotedParameter(const QString& path);

}  // namespace platform
