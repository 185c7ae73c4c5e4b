// The package's .mod type and Oxel entry beside Oxel's own per-user association of a build
// folder's oxel: the desktop (asked through GIO's command line, with the folders of a fresh
// user and a system holding only the package's files) sees the type the same way from either
// file, the user's choice wins while it is on, and switching it off leaves the package's files
// and its default in place.
// Usage: packaging_association_tests --destdir DIR --oxel PROGRAM [gtest options]
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "oxel_gui/FileAssociation.h"
#include "platform/RegistryStore.h"
#include "platform/XdgAssociation.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::string g_destdir;
std::string g_oxel;

constexpr const char* kModType = "text/x-yabb-mod";
constexpr const char* kPackageEntry = "org.kestrune.Oxel.desktop";

class DesktopAssociationTest : public ::testing::Test {
  protected:
    DesktopAssociationTest()
        : m_registry(m_dir.folder() + "registry/"),
          m_user(oxelgui::OxelDesktopIdentity(),
                 {m_dir.folder() + "data", m_dir.folder() + "config"}, platform::RunIfPresent,
                 "\x89PNG icon", 64) {
        // The system's folders as the package and dpkg's triggers leave them.
        const fs::path share = fs::path(g_destdir) / "usr/share";
        fs::create_directories(System("mime/packages"));
        fs::create_directories(System("applications"));
        fs::copy_file(share / "mime/packages/kestrune.xml", System("mime/packages/kestrune.xml"));
        for (const char* entry : {"org.kestrune.Kestrune.desktop", kPackageEntry}) {
            fs::copy_file(share / "applications" / entry, System("applications") / entry);
        }
        EXPECT_EQ(Run("update-mime-database", {System("mime").string()}), 0);
        EXPECT_EQ(Run("update-desktop-database", {System("applications").string()}), 0);
        fs::create_directories(m_dir.path() / "etc");

        WriteFile(m_dir.path() / "Board motto.mod", "<id>\r\nBoard motto\r\n</id>\r\n");
        // A tracker module: its magic stands at byte 1080.
        std::string music(2048, '\0');
        music.replace(0, 9, "song name");
        music.replace(1080, 4, "M.K.");
        WriteFile(m_dir.path() / "song.mod", music);
    }

    fs::path System(const std::string& relative) const {
        return m_dir.path() / "system" / relative;
    }

    // The environment of a user whose folders are all in the temporary folder; the programs of
    // the package's bin folder are on the PATH, since GIO skips an entry whose program it can't
    // find.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env;
        const QString root = QString::fromStdString(m_dir.path().string());
        env.insert("PATH", QString::fromStdString(g_destdir) + "/usr/bin:/usr/bin:/bin");
        env.insert("HOME", root);
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_DATA_DIRS", root + "/system:/usr/share");
        env.insert("XDG_CONFIG_DIRS", root + "/etc");
        env.insert("GIO_USE_VFS", "local");
        return env;
    }

    int Run(const QString& program, const QStringList& args, std::string* out = nullptr) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(program, args);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        if (out != nullptr) {
            *out = process.readAllStandardOutput().toStdString();
        }
        return process.exitCode();
    }
    int Run(const char* program, const std::vector<std::string>& args) const {
        QStringList list;
        for (const std::string& arg : args) {
            list << QString::fromStdString(arg);
        }
        return Run(QString::fromLatin1(program), list);
    }

    // The value after "<label>: " on the first line of `gio ...` output that starts with label.
    std::string GioLine(const QStringList& args, const std::string& label) const {
        std::string out;
        if (Run("gio", args, &out) != 0) {
            return "(gio failed)";
        }
        for (size_t pos = out.find(label); pos != std::string::npos;
             pos = out.find(label, pos + 1)) {
            if (pos == 0 || out[pos - 1] == '\n' || out[pos - 1] == ' ') {
                const size_t colon = out.find(": ", pos);
                return out.substr(colon + 2, out.find('\n', colon) - colon - 2);
            }
        }
        return "(no " + label + ")";
    }
    std::string TypeOf(const std::string& file) const {
        return GioLine({"info", "-a", "standard::content-type",
                        QString::fromStdString((m_dir.path() / file).string())},
                       "standard::content-type");
    }
    std::string DefaultApplication() const {
        return GioLine({"mime", kModType}, "Default application for");
    }
    bool Registered(const std::string& entry) const {
        std::string out;
        Run("gio", {"mime", kModType}, &out);
        const size_t start = out.find("Registered applications:");
        const size_t end = out.find("Recommended applications:");
        return start != std::string::npos &&
               out.substr(start, end - start).find("\t" + entry + "\n") != std::string::npos;
    }
    std::optional<modcommon::FileFailure> Associate(bool on) {
        return oxelgui::ChangeModAssociation(on, g_oxel, m_registry, m_user);
    }

    testsupport::TempDir m_dir;
    platform::RegistryStore m_registry;
    platform::XdgAssociation m_user;
};

TEST_F(DesktopAssociationTest, ThePackageAloneOpensTextModsWithOxelAndLeavesTrackerMusicAlone) {
    EXPECT_EQ(TypeOf("Board motto.mod"), kModType);
    EXPECT_EQ(TypeOf("song.mod"), "audio/x-mod");
    EXPECT_EQ(DefaultApplication(), kPackageEntry);
}

TEST_F(DesktopAssociationTest, OxelsOwnOptionWinsForItsUserAndNeitherReplacesTheOthersFiles) {
    const std::string packageType = ReadFile(System("mime/packages/kestrune.xml"));
    ASSERT_EQ(Associate(true), std::nullopt);

    // The user's files have names of their own and name the build folder's program.
    EXPECT_NE(fs::path(m_user.DesktopEntryPath()).filename(), kPackageEntry);
    EXPECT_NE(fs::path(m_user.PackagePath()).filename(), "kestrune.xml");
    EXPECT_NE(ReadFile(m_user.DesktopEntryPath()).find(g_oxel), std::string::npos);
    EXPECT_EQ(ReadFile(System("mime/packages/kestrune.xml")), packageType);

    EXPECT_EQ(DefaultApplication(), fs::path(m_user.DesktopEntryPath()).filename().string());
    EXPECT_TRUE(Registered(kPackageEntry));
    EXPECT_EQ(TypeOf("Board motto.mod"), kModType);
}

TEST_F(DesktopAssociationTest, SwitchingOxelsOptionOffGivesThePackagesTypeAndDefaultBack) {
    ASSERT_EQ(Associate(true), std::nullopt);
    ASSERT_EQ(Associate(false), std::nullopt);

    EXPECT_FALSE(fs::exists(m_user.DesktopEntryPath()));
    EXPECT_FALSE(fs::exists(m_user.PackagePath()));
    EXPECT_TRUE(fs::exists(System("mime/packages/kestrune.xml")));
    EXPECT_EQ(TypeOf("Board motto.mod"), kModType);
    EXPECT_EQ(TypeOf("song.mod"), "audio/x-mod");
    EXPECT_EQ(DefaultApplication(), kPackageEntry);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--destdir") {
            g_destdir = argv[i + 1];
        } else if (std::string(argv[i]) == "--oxel") {
            g_oxel = argv[i + 1];
        }
    }
    if (g_destdir.empty() || g_oxel.empty()) {
        std::fprintf(stderr, "usage: %s --destdir DIR --oxel PROGRAM\n", argv[0]);
        return 2;
    }
    // QProcess and QStandardPaths, which the association runs on, want an application object.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
