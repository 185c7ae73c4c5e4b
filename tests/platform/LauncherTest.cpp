/*
 * Checks how QtLauncher splits parameter text, starts programs and opens documents, with its
 * system calls replaced by three recording functions from the fixture: starting a program, opening
 * a URL on the desktop, and finding a program on the system. openDocument is expected to try the
 * desktop first and then each browser in the given order. openForEditing is expected to try the
 * editor first and then the desktop. Failed attempts are listed in the outcome as program and
 * reason, even when a later attempt opens the document. Only OpenOnDesktop runs a real program: a
 * throwaway xdg-open script made the only entry on PATH.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "GuiTestApp.h"
#include "platform/QtLauncher.h"

using platform::QtLauncher;
using platform::SplitParameterText;

namespace {

struct SplitCase {
    const char* name;
    QString text;
    QStringList args;
};

class ParameterText : public ::testing::TestWithParam<SplitCase> {};

// The cases show that quotes group blanks into one argument and are then dropped, runs of blanks
// separate arguments only once, backslashes are kept as they are, and empty text gives no
// arguments.
TEST_P(ParameterText, SplitsLikeACommandLine) {
    EXPECT_EQ(SplitParameterText(GetParam().text), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterText,
    ::testing::Values(SplitCase{"QuotedPathWithBlanksIsOneArgument",
                                QStringLiteral("\"/opt/kestrune/Mods/YaBB 2.1/Quick reply.mod\""),
                                {QStringLiteral("/opt/kestrune/Mods/YaBB 2.1/Quick reply.mod")}},
                      // An unquoted path is passed as the shell would pass it: split at its blanks.
                      SplitCase{"UnquotedPathSplitsAtBlanks",
                                QStringLiteral("/srv/my forum/Display.pl"),
                                {QStringLiteral("/srv/my"), QStringLiteral("forum/Display.pl")}},
                      SplitCase{"BackslashesStay",
                                QStringLiteral("C:\\forum\\YaBB.pl"),
                                {QStringLiteral("C:\\forum\\YaBB.pl")}},
                      SplitCase{"SeveralArguments",
                                QStringLiteral("-n  \"a b\" c"),
                                {QStringLiteral("-n"), QStringLiteral("a b"), QStringLiteral("c")}},
                      SplitCase{"Empty", QString(), {}}),
    [](const auto& row) { return std::string(row.param.name); });

struct Started {
    QString program;
    QStringList args;
};

// A QtLauncher whose system calls are recorded; which programs start and whether the desktop
// opens URLs is set per test.
class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::EnsureApplication(); }

    // The start function succeeds only for a program in m_startable, and the desktop answers with
    // m_desktopOpens. The lookup gives '/usr/bin/' plus the name for a program in m_installed and
    // an empty string otherwise. The lambdas capture this, so a launcher must not outlive its
    // fixture.
    QtLauncher make() {
        return QtLauncher(
            [this](const QString& program, const QStringList& args) {
                m_started.push_back({program, args});
                return m_startable.contains(program);
            },
            [this](const QUrl& url) {
                m_opened.push_back(url);
                return m_desktopOpens;
            },
            [this](const QString& program) {
                return m_installed.contains(program) ? QStringLiteral("/usr/bin/") + program
                                                     : QString();
            });
    }

    std::vector<Started> m_started;
    std::vector<QUrl> m_opened;
    QStringList m_startable;
    QStringList m_installed;  // programs found on the system
    bool m_desktopOpens = true;
};

TEST(QuotedParameter, SplitsBackIntoThePath) {
    // Quoting and then splitting back must give exactly the one path, even with blanks, inner,
    // leading, trailing and doubled quotes, or double blanks.
    for (const QString& path :
         {QStringLiteral("/a b/c.mod"), QStringLiteral("/x/\"q\".mod"), QStringLiteral("\"lead"),
          QStringLiteral("trail\""), QStringLiteral("/two\"\"quotes and  blanks")}) {
        EXPECT_EQ(SplitParameterText(platform::QuotedParameter(path)), QStringList{path})
            << path.toStdString();
    }
}

TEST_F(LauncherTest, ParameterTextArrivesSplit) {
    m_startable = {QStringLiteral("/opt/oxel/oxel")};
    QtLauncher launcher = make();
    EXPECT_TRUE(launcher.startWithParameterText(QStringLiteral("/opt/oxel/oxel"),
                                                QStringLiteral("\"/p/Mods/YaBB 2.1/a b.mod\"")));
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].args, QStringList{QStringLiteral("/p/Mods/YaBB 2.1/a b.mod")});

    // A program not in m_startable is still handed to the start function, which returns false;
    // this becomes the second recorded start.
    EXPECT_FALSE(launcher.startWithParameterText(QStringLiteral("/missing/editor"), QString()));
    EXPECT_FALSE(launcher.startProgram(QString(), {}));
    EXPECT_EQ(m_started.size(), 2u);  // an empty program name is not even tried
}

// The failed attempts as pairs of program and reason, for comparing.
std::vector<std::pair<std::string, std::string>> Failed(const platform::LaunchOutcome& outcome) {
    // Converted to std::string pairs so that gtest can compare whole lists and print them on
    // failure.
    std::vector<std::pair<std::string, std::string>> failed;
    for (const platform::LaunchAttempt& attempt : outcome.failed) {
        failed.emplace_back(attempt.program.toStdString(), attempt.reason.toStdString());
    }
    return failed;
}

TEST_F(LauncherTest, DocumentOpensOnTheDesktopFirst) {
    QtLauncher launcher = make();
    const platform::LaunchOutcome outcome = launcher.openDocument(
        QStringLiteral("https://example.org/mods?x=1"), {QStringLiteral("firefox")});
    EXPECT_TRUE(outcome.opened);
    EXPECT_TRUE(outcome.failed.empty());
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], QUrl(QStringLiteral("https://example.org/mods?x=1")));
    EXPECT_TRUE(m_started.empty());
}

TEST_F(LauncherTest, BrowsersAreTriedInOrderUntilOneStarts) {
    m_desktopOpens = false;
    m_installed = {QStringLiteral("xdg-open"), QStringLiteral("mozilla"),
                   QStringLiteral("konqueror"), QStringLiteral("chromium")};
    // The desktop refuses while xdg-open is installed, so its reason is that no application is
    // set. mozilla is installed but fails to start. netscape is never started because the lookup
    // misses it. konqueror starts, so chromium is never reached.
    m_startable = {QStringLiteral("konqueror"), QStringLiteral("chromium")};
    QtLauncher launcher = make();
    const platform::LaunchOutcome outcome =
        launcher.openDocument(QStringLiteral("www.example.org/mods"),
                              {QStringLiteral("mozilla"), QStringLiteral("netscape"),
                               QStringLiteral("konqueror"), QStringLiteral("chromium")});

    EXPECT_TRUE(outcome.opened);
    // A browser this system lacks is not even started.
    ASSERT_EQ(m_started.size(), 2u);
    EXPECT_EQ(m_started[0].program, QStringLiteral("mozilla"));
    EXPECT_EQ(m_started[1].program, QStringLiteral("konqueror"));
    EXPECT_EQ(m_started[1].args, QStringList{QStringLiteral("http://www.example.org/mods")});
    EXPECT_EQ(Failed(outcome),
              (std::vector<std::pair<std::string, std::string>>{
                  {platform::kDesktopDefaultApplication, "no application is set to open web pages"},
                  {"mozilla", "could not be started"},
                  {"netscape", "not found on this system"}}));
}

TEST_F(LauncherTest, NothingOpensThePageAndEachProgramSaysWhy) {
    // With xdg-open absent from m_installed, the desktop's reason changes to say that it is not
    // installed.
    m_desktopOpens = false;
    QtLauncher launcher = make();
    const platform::LaunchOutcome outcome =
        launcher.openDocument(QStringLiteral("https://example.org"), {QStringLiteral("mozilla")});
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(Failed(outcome),
              (std::vector<std::pair<std::string, std::string>>{
                  {platform::kDesktopDefaultApplication, "xdg-open is not installed"},
                  {"mozilla", "not found on this system"}}));

    // A blank address fails once without asking the desktop or any browser, so m_opened still
    // holds only the first call's URL.
    const platform::LaunchOutcome blank =
        launcher.openDocument(QStringLiteral("  "), {QStringLiteral("mozilla")});
    EXPECT_FALSE(blank.opened);
    EXPECT_EQ(blank.failed.size(), 1u);
    EXPECT_EQ(m_opened.size(), 1u) << "a blank address is offered to nothing";
    EXPECT_TRUE(m_started.empty());
}

TEST_F(LauncherTest, FileToEditFallsBackOnTheDesktopAndSaysWhyNothingOpened) {
    const QString file = QStringLiteral("/srv/my forum/Sources/Post.pl");
    const std::string desktop = platform::kDesktopDefaultApplication;
    struct Case {
        const char* name;
        QString editor;
        QStringList installed;
        QStringList startable;
        bool desktopOpens;
        bool opened;
        QStringList started;  // programs asked to start
        bool desktopAsked;
        std::vector<std::pair<std::string, std::string>> failed;  // also when opened after all
    };
    // Each row gives the editor, the programs found and startable, and what the desktop answers,
    // followed by the expected starts, desktop request and failures. A Windows editor name is not
    // found, so it is never started. An empty editor is reported as the TextEditor setting naming
    // no program.
    const std::vector<Case> cases = {
        {"InstalledEditorOpensIt", "gedit", {"gedit"}, {"gedit"}, true, true, {"gedit"}, false, {}},
        {"WindowsEditorIsNotTriedTheDesktopOpensIt",
         "notepad.exe",
         {},
         {},
         true,
         true,
         {},
         true,
         {{"notepad.exe", "not found on this system"}}},
        {"EditorThatFailsToStartLeavesItToTheDesktop",
         "gedit",
         {"gedit"},
         {},
         true,
         true,
         {"gedit"},
         true,
         {{"gedit", "could not be started"}}},
        {"NothingOpensIt",
         "notepad.exe",
         {"xdg-open"},
         {},
         false,
         false,
         {},
         true,
         {{"notepad.exe", "not found on this system"},
          {desktop, "no application is set to open this kind of file"}}},
        {"NoEditorSetAndNoXdgOpen",
         "",
         {},
         {},
         false,
         false,
         {},
         true,
         {{"the TextEditor setting", "names no program"}, {desktop, "xdg-open is not installed"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all rows, so the recordings and answers are reset before each
        // one.
        m_started.clear();
        m_opened.clear();
        m_installed = c.installed;
        m_startable = c.startable;
        m_desktopOpens = c.desktopOpens;
        QtLauncher launcher = make();

        const platform::LaunchOutcome result = launcher.openForEditing(c.editor, file);

        EXPECT_EQ(result.opened, c.opened);
        QStringList started;
        for (const Started& s : m_started) {
            started << s.program;
            EXPECT_EQ(s.args, QStringList{file});  // one argument, blanks and all
        }
        EXPECT_EQ(started, c.started);
        // The desktop is asked for the file as a file URL. In these rows, that happens only when
        // the editor did not open it.
        EXPECT_EQ(m_opened, c.desktopAsked ? std::vector<QUrl>{QUrl::fromLocalFile(file)}
                                           : std::vector<QUrl>{});
        EXPECT_EQ(Failed(result), c.failed);
    }
}

// Qt's own opener calls xdg-open's start a success; xdg-open's exit says whether it found a
// program for the address (3: none).
TEST(OpenOnDesktop, FollowsWhatXdgOpenSays) {
    testsupport::EnsureApplication();
    struct Case {
        const char* name;
        const char* exit;
        bool opened;
    };
    for (const Case& c :
         {Case{"no program for it", "exit 3", false}, Case{"handed on", "exit 0", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir bin;
        QFile xdgOpen(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(xdgOpen.open(QIODevice::WriteOnly));
        // The script writes its first argument to a file named after itself with '.asked' added,
        // then exits with the row's code.
        xdgOpen.write(QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.asked\"\n") + c.exit + "\n");
        xdgOpen.close();
        xdgOpen.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary folder, so this script is the xdg-open that gets found.
        // The old value is put back right after the call, before any check can end the loop.
        qputenv("PATH", QFile::encodeName(bin.path()));
        // A wait far longer than the script takes: only a program that keeps running ends it.
        const bool opened =
            QtLauncher::OpenOnDesktop(QUrl(QStringLiteral("https://example.org/mods/")), 600000);
        qputenv("PATH", path);

        EXPECT_EQ(opened, c.opened);
        QFile asked(xdgOpen.fileName() + QStringLiteral(".asked"));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        // The URL reaches xdg-open unchanged, trailing slash included.
        EXPECT_EQ(asked.readAll(), QByteArray("https://example.org/mods/"));
    }
}

TEST(DocumentUrl, PathsBecomeFileUrls) {
    // A local path with a blank becomes a file URL, while an http address keeps its blank as
    // given.
    EXPECT_EQ(QtLauncher::DocumentUrl(QStringLiteral("/opt/kestrune/readme 1.txt")),
              QUrl::fromLocalFile(QStringLiteral("/opt/kestrune/readme 1.txt")));
    EXPECT_EQ(QtLauncher::DocumentUrl(QStringLiteral("http://example.org/a b")).toString(),
              QStringLiteral("http://example.org/a b"));
}

}  // namespace
