// The .mod association: the four file-type keys, the desktop's mime package, desktop entry,
// icon and default-application line, and their exact removal, over temporary folders.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "oxel_gui/FileAssociation.h"
#include "platform/RegistryStore.h"

namespace {

using platform::XdgAssociation;
using testsupport::ReadFile;
using testsupport::WriteFile;

// One recorded run of an external program. Defaulted equality lets whole lists of runs be compared
// at once.
struct RunCall {
    std::string program;
    std::vector<std::string> args;
    bool operator==(const RunCall&) const = default;
};

// The space in the path checks quoting: the desktop entry quotes the program, while the registry
// command leaves it bare and quotes only "%1".
constexpr const char* kProgram = "/opt/forum tools/oxel";
// Written verbatim as the icon and compared byte for byte; it is not a real image.
constexpr const char* kIconPng = "\x89PNG fake icon bytes";

class FileAssociationTest : public ::testing::Test {
  protected:
    // m_dir is declared first, so the registry folder and both desktop roots exist under it before
    // m_registry and m_xdg are built. The runner only records calls in m_runs, so no desktop tool
    // runs. The icon size of 64 makes the 64x64 folder.
    FileAssociationTest()
        : m_registry(m_dir.folder() + "registry/"),
          m_xdg(
              oxelgui::OxelDesktopIdentity(), {m_dir.folder() + "data", m_dir.folder() + "config"},
              [this](const std::string& program, const std::vector<std::string>& args) {
                  m_runs.push_back({program, args});
              },
              kIconPng, 64) {}

    std::string Data(const std::string& relative) const { return m_dir.file("data/" + relative); }
    std::string Config(const std::string& relative) const {
        return m_dir.file("config/" + relative);
    }
    // Gives nullopt when the key has no default value, including keys that exist only as parents.
    std::optional<std::string> Value(const std::string& key) const {
        return m_registry.defaultValue(key);
    }
    // Registers .mod as the application does, with the icon given as the program path plus ",0".
    // nullopt means success.
    std::optional<modcommon::FileFailure> RegisterMod() {
        return oxelgui::RegisterFileType(".mod", "modfile", "YaBB Mod File", kProgram,
                                         std::string(kProgram) + ",0", m_registry, m_xdg);
    }
    // Every file under the temporary folder with its content, to compare whole states.
    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path())) {
            if (entry.is_regular_file()) {
                files.emplace_back(entry.path().string(), ReadFile(entry.path()));
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    testsupport::TempDir m_dir;
    platform::RegistryStore m_registry;
    std::vector<RunCall> m_runs;
    XdgAssociation m_xdg;
};

TEST_F(FileAssociationTest, RegisterWritesTheFourValuesAndTheDesktopFiles) {
    ASSERT_EQ(RegisterMod(), std::nullopt);

    EXPECT_EQ(Value(".mod"), "modfile");
    EXPECT_EQ(Value("modfile"), "YaBB Mod File");
    EXPECT_EQ(Value("modfile\\DefaultIcon"), "/opt/forum tools/oxel,0");
    // The command is the program path as given, plus a quoted "%1" for the file.
    EXPECT_EQ(Value("modfile\\shell\\open\\command"), "/opt/forum tools/oxel \"%1\"");
    // The keys between are only created, with no value of their own.
    EXPECT_TRUE(m_registry.keyExists("modfile\\shell\\open"));
    EXPECT_EQ(Value("modfile\\shell"), std::nullopt);
    EXPECT_EQ(Value("modfile\\shell\\open"), std::nullopt);

    EXPECT_EQ(ReadFile(Data("mime/packages/oxel-mod.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"text/x-yabb-mod\">\n"
              "    <comment>YaBB Mod File</comment>\n"
              "    <sub-class-of type=\"text/plain\"/>\n"
              "    <icon name=\"oxel\"/>\n"
              "    <glob pattern=\"*.mod\" weight=\"60\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    // Exec quotes the program because its path has a space, and %f passes one file. NoDisplay
    // keeps the entry out of application menus.
    EXPECT_EQ(ReadFile(Data("applications/oxel.desktop")),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Oxel\n"
              "Exec=\"/opt/forum tools/oxel\" %f\n"
              "Icon=oxel\n"
              "MimeType=text/x-yabb-mod;\n"
              "NoDisplay=true\n"
              "Terminal=false\n");
    EXPECT_EQ(ReadFile(Data("icons/hicolor/64x64/apps/oxel.png")), kIconPng);
    EXPECT_EQ(ReadFile(Config("mimeapps.list")),
              "[Default Applications]\ntext/x-yabb-mod=oxel.desktop;\n");
    // Both cache tools run in this order, each on the folder the registration changed.
    EXPECT_EQ(m_runs, (std::vector<RunCall>{
                          {"update-mime-database", {Data("mime")}},
                          {"update-desktop-database", {Data("applications")}},
                      }));
}

TEST_F(FileAssociationTest, RegisteringTwiceGivesTheSameFiles) {
    ASSERT_EQ(RegisterMod(), std::nullopt);
    const auto once = Snapshot();
    ASSERT_EQ(RegisterMod(), std::nullopt);
    // A second registration rewrites the same content and appends nothing twice, for example no
    // second oxel.desktop in mimeapps.list.
    EXPECT_EQ(Snapshot(), once);
}

TEST_F(FileAssociationTest, UnregisterRemovesExactlyWhatWasRegistered) {
    // Another program's entries and keys, and the user's own defaults, written beforehand.
    const std::string mimeApps =
        "# chosen by the user\r\n"
        "[Added Associations]\r\n"
        "text/x-yabb-mod=kate.desktop;\r\n"
        "[Default Applications]\r\n"
        "text/html=firefox.desktop;\r\n"
        "text/x-yabb-mod=kate.desktop;\r\n";
    // The existing list uses CRLF, a comment and two sections. Each must come back byte for byte
    // after unregistering.
    WriteFile(Config("mimeapps.list"), mimeApps);
    WriteFile(Data("applications/kate.desktop"), "[Desktop Entry]\nName=Kate\n");
    WriteFile(Data("mime/packages/other.xml"), "<mime-info/>\n");
    ASSERT_EQ(m_registry.setDefaultValue(".txt", "txtfile"), std::nullopt);
    ASSERT_EQ(m_registry.setDefaultValue("txtfile\\shell\\open\\command", "kate \"%1\""),
              std::nullopt);
    const std::string registryBefore = ReadFile(m_registry.filePath());
    const auto before = Snapshot();

    ASSERT_EQ(RegisterMod(), std::nullopt);
    // Registration puts oxel.desktop in front of the existing kate.desktop on the same line. It
    // keeps the CRLF and the text/html line above.
    EXPECT_NE(
        ReadFile(Config("mimeapps.list"))
            .find("text/html=firefox.desktop;\r\ntext/x-yabb-mod=oxel.desktop;kate.desktop;\r\n"),
        std::string::npos);

    // Only runs caused by unregistering are counted below.
    m_runs.clear();
    ASSERT_EQ(oxelgui::UnregisterFileType(".mod", m_registry, m_xdg), std::nullopt);
    EXPECT_EQ(ReadFile(m_registry.filePath()), registryBefore);
    // Every file matches its state before registration: others' files, the user's lines and the
    // registry's other keys are untouched.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m_runs.size(), 2u) << "the desktop's caches must forget the type";
}

TEST_F(FileAssociationTest, UnregisterDeletesTheTypeThatTheExtensionNames) {
    // The extension names a type other than modfile, and unregistering follows that name.
    ASSERT_EQ(m_registry.setDefaultValue(".mod", "trackerfile"), std::nullopt);
    ASSERT_EQ(m_registry.setDefaultValue("trackerfile\\shell\\open\\command", "player \"%1\""),
              std::nullopt);
    ASSERT_EQ(m_registry.setDefaultValue("modfile", "left alone"), std::nullopt);

    ASSERT_EQ(oxelgui::UnregisterFileType(".mod", m_registry, m_xdg), std::nullopt);

    EXPECT_FALSE(m_registry.keyExists(".mod"));
    EXPECT_FALSE(m_registry.keyExists("trackerfile"));
    EXPECT_FALSE(m_registry.keyExists("trackerfile\\shell\\open\\command"));
    // A type key the extension does not name stays, even though it is called modfile.
    EXPECT_EQ(Value("modfile"), "left alone");
    // No desktop file of ours existed, so no cache tool is run.
    EXPECT_TRUE(m_runs.empty()) << "nothing of ours was on the desktop";
}

TEST_F(FileAssociationTest, UnregisterWithNothingRegisteredDoesNothing) {
    EXPECT_EQ(oxelgui::UnregisterFileType(".mod", m_registry, m_xdg), std::nullopt);
    // Not even the registry file is created when there is nothing to remove.
    EXPECT_TRUE(Snapshot().empty());
    EXPECT_TRUE(m_runs.empty());
}

struct RegisterCase {
    const char* name;
    std::string extension;
    std::string fileType;
    std::string command;
    std::string icon;
    std::string expectedKey;   // the extension's key; empty: nothing at all is written
    std::string expectedType;  // the value it names
};

class RegisterArgumentsTest : public FileAssociationTest,
                              public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(RegisterArgumentsTest, NormalisesTheExtensionAndTheTypeName) {
    const RegisterCase& c = GetParam();
    ASSERT_EQ(oxelgui::RegisterFileType(c.extension, c.fileType, "Described", c.command, c.icon,
                                        m_registry, m_xdg),
              std::nullopt);
    // An empty expected key means the arguments were refused without writing anything or running
    // any tool.
    if (c.expectedKey.empty()) {
        EXPECT_TRUE(Snapshot().empty());
        EXPECT_TRUE(m_runs.empty());
        return;
    }
    EXPECT_EQ(Value(c.expectedKey), c.expectedType);
    EXPECT_EQ(Value(c.expectedType), "Described");
    EXPECT_EQ(Value(c.expectedType + "\\shell\\open\\command"), c.command + " \"%1\"");
    // An empty icon leaves out the DefaultIcon key, the PNG file and the Icon= line together.
    EXPECT_EQ(m_registry.keyExists(c.expectedType + "\\DefaultIcon"), !c.icon.empty());
    EXPECT_EQ(std::filesystem::exists(Data("icons/hicolor/64x64/apps/oxel.png")), !c.icon.empty());
    const std::string desktop = ReadFile(Data("applications/oxel.desktop"));
    EXPECT_EQ(desktop.find("Icon=") != std::string::npos, !c.icon.empty());
    EXPECT_NE(ReadFile(Data("mime/packages/oxel-mod.xml"))
                  .find("<glob pattern=\"*" + c.expectedKey + "\""),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterArgumentsTest,
    ::testing::Values(
        RegisterCase{"DottedExtension", ".mod", "modfile", "/o/oxel", "/o/oxel,0", ".mod",
                     "modfile"},
        RegisterCase{"BareExtension", "mod", "modfile", "/o/oxel", "/o/oxel,0", ".mod", "modfile"},
        RegisterCase{"DotsEverywhere", "..m.od.", "modfile", "/o/oxel", "", ".mod", "modfile"},
        RegisterCase{"NoTypeName", ".mod", "", "/o/oxel", "", ".mod", "mod_auto_file"},
        RegisterCase{"OnlyDots", "...", "modfile", "/o/oxel", "/o/oxel,0", "", ""},
        RegisterCase{"NoCommand", ".mod", "modfile", "", "/o/oxel,0", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FileAssociationTest, APathNoDesktopEntryCanHoldIsRefusedAfterTheRegistry) {
    const auto failure = oxelgui::RegisterFileType(".mod", "modfile", "YaBB Mod File",
                                                   "/opt/ox\nel", "", m_registry, m_xdg);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, "/opt/ox\nel");
    EXPECT_NE(failure->reason.find("desktop entry"), std::string::npos);
    // The registry is written before the desktop files and is not rolled back when they fail.
    EXPECT_EQ(Value(".mod"), "modfile") << "the steps before the failure stay done";
    EXPECT_FALSE(std::filesystem::exists(Data("applications/oxel.desktop")));
    EXPECT_TRUE(m_runs.empty());
}

TEST_F(FileAssociationTest, AFailedWriteNamesTheFileAndKeepsTheOldOne) {
    WriteFile(Config("mimeapps.list"), "[Default Applications]\ntext/html=firefox.desktop;\n");
    // Makes the rename of the mimeapps file fail with EIO. That rename is how the file's new
    // content would replace the old.
    testsupport::FaultyFileSystem faulty(testsupport::FsCall::Rename, 1, EIO, "mimeapps");
    XdgAssociation xdg(oxelgui::OxelDesktopIdentity(),
                       {m_dir.folder() + "data", m_dir.folder() + "config"}, nullptr, kIconPng, 64,
                       faulty);

    const auto failure = oxelgui::RegisterFileType(".mod", "modfile", "YaBB Mod File", kProgram, "",
                                                   m_registry, xdg);

    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(faulty.fired());
    EXPECT_EQ(failure->path, Config("mimeapps.list"));
    // The reason is the system's text for EIO, and the path is the file that could not be written.
    EXPECT_EQ(failure->reason, "Input/output error");
    // The failed rename leaves the previous content in place.
    EXPECT_EQ(ReadFile(Config("mimeapps.list")),
              "[Default Applications]\ntext/html=firefox.desktop;\n");
}

TEST(FileAssociationRegistryFailure, ARefusedRegistryWriteIsReported) {
    testsupport::TempDir dir;
    // A regular file where the registry's folder must go makes creating that folder fail with
    // EEXIST.
    WriteFile(dir.file("blocker"), "a file where the registry's folder should be");
    platform::RegistryStore registry(dir.file("blocker") + "/");
    std::vector<std::string> runs;
    XdgAssociation xdg(
        oxelgui::OxelDesktopIdentity(), {dir.folder() + "data", dir.folder() + "config"},
        [&runs](const std::string& p, const std::vector<std::string>&) { runs.push_back(p); });

    const auto failure = oxelgui::ChangeModAssociation(true, kProgram, registry, xdg);

    ASSERT_TRUE(failure.has_value());
    // The message names the path and the system reason, then tells how to retry from the
    // preferences.
    EXPECT_EQ(oxelgui::AssociationFailureText(true, *failure),
              "Could not associate .mod files with Oxel.\r\n" + dir.file("blocker") +
                  "/\r\nThe folder cannot be made (File exists)\r\n\r\nThe option stays on; "
                  "when that is put right, switch it off and on again in Tool > Preference... "
                  "(\"Association with MOD file (*.mod)\").");
    // The desktop steps come after the registry and are never reached, so the data folder is never
    // created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("data")));
    EXPECT_TRUE(runs.empty());
}

// With the real tools, the desktop's own caches must come to know the type and its program.
TEST(FileAssociationDesktop, TheDesktopToolsAcceptWhatIsRegistered) {
    // The test needs the real tool, so it is skipped where the tool is not installed.
    if (!std::filesystem::exists("/usr/bin/update-mime-database")) {
        GTEST_SKIP() << "update-mime-database is not installed";
    }
    testsupport::TempDir dir;
    platform::RegistryStore registry(dir.folder() + "registry/");
    XdgAssociation xdg(oxelgui::OxelDesktopIdentity(),
                       {dir.folder() + "data", dir.folder() + "config"}, platform::RunIfPresent,
                       kIconPng, 64);

    ASSERT_EQ(oxelgui::ChangeModAssociation(true, kProgram, registry, xdg), std::nullopt);
    // update-mime-database writes weight, type and glob into globs2 in the data root, which shows
    // it read the package.
    EXPECT_NE(ReadFile(dir.file("data/mime/globs2")).find("60:text/x-yabb-mod:*.mod"),
              std::string::npos);
    // The desktop cache is checked only where its tool exists.
    if (std::filesystem::exists("/usr/bin/update-desktop-database")) {
        EXPECT_NE(ReadFile(dir.file("data/applications/mimeinfo.cache"))
                      .find("text/x-yabb-mod=oxel.desktop;"),
                  std::string::npos);
    }

    ASSERT_EQ(oxelgui::ChangeModAssociation(false, kProgram, registry, xdg), std::nullopt);
    // Unregistering runs the tool again, so globs2 no longer mentions the type.
    EXPECT_EQ(ReadFile(dir.file("data/mime/globs2")).find("text/x-yabb-mod"), std::string::npos);
}

}  // namespace
