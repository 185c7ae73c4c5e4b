// The desktop's file-type association: the desktop entry's command line, the default
// application line of mimeapps.list, and where the user's folders are.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "platform/XdgAssociation.h"

namespace {

// One identity shared by every test here; its MIME type and desktop file name recur in the
// expected texts below.
const platform::XdgIdentity kIdentity{"text/x-yabb-mod", "oxel-mod.xml", "oxel.desktop", "oxel",
                                      "Oxel"};

// name labels the test, program is the path passed in, and execLine is the exact Exec line the
// entry must contain.
struct ExecCase {
    const char* name;
    std::string program;
    std::string execLine;
};

class DesktopExecTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExecTest, QuotesTheProgramAsOneArgument) {
    const std::string text =
        platform::DesktopEntryText(kIdentity, {"*.mod", "", GetParam().program}, false);
    // The line is searched for with a newline on both sides, so it must be a whole line, not a
    // prefix of a longer one.
    EXPECT_NE(text.find("\n" + GetParam().execLine + "\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopExecTest,
    ::testing::Values(
        ExecCase{"Plain", "/usr/bin/oxel", "Exec=\"/usr/bin/oxel\" %f"},
        ExecCase{"Blank", "/opt/my tools/oxel", "Exec=\"/opt/my tools/oxel\" %f"},
        // Inside quotes " ` $ \ take a backslash, then every backslash is doubled again.
        ExecCase{"Specials", "/a\"b`c$d\\e", "Exec=\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e\" %f"},
        ExecCase{"Percent", "/opt/100%/oxel", "Exec=\"/opt/100%%/oxel\" %f"}),
    [](const auto& row) { return std::string(row.param.name); });

struct MimeAppsCase {
    const char* name;
    std::string before;
    // before is the mimeapps.list text before registering, and registered is the exact text
    // afterwards.
    std::string registered;
};

class MimeAppsTest : public ::testing::TestWithParam<MimeAppsCase> {};

TEST_P(MimeAppsTest, PutsOxelFirstAndTakesOnlyItBackOut) {
    const MimeAppsCase& c = GetParam();
    const std::string registered =
        platform::MimeAppsWithDefault(c.before, "text/x-yabb-mod", "oxel.desktop");
    EXPECT_EQ(registered, c.registered);
    // Registering twice must change nothing and removal must give back before exactly, so other
    // lines, sections and line endings survive a round trip.
    EXPECT_EQ(platform::MimeAppsWithDefault(registered, "text/x-yabb-mod", "oxel.desktop"),
              registered);
    EXPECT_EQ(platform::MimeAppsWithoutDefault(registered, "text/x-yabb-mod", "oxel.desktop"),
              c.before);
}

// The cases: an empty file; no default section, which is appended at the end; CRLF endings, also
// used for the inserted line; and an existing default list that keeps its entries after the new
// first one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MimeAppsTest,
    ::testing::Values(
        MimeAppsCase{"Empty", "", "[Default Applications]\ntext/x-yabb-mod=oxel.desktop;\n"},
        MimeAppsCase{"OtherSectionOnly", "[Added Associations]\na/b=c.desktop;\n",
                     "[Added Associations]\na/b=c.desktop;\n[Default Applications]\n"
                     "text/x-yabb-mod=oxel.desktop;\n"},
        MimeAppsCase{"SectionKeptWithItsOtherLines",
                     "[Default Applications]\r\na/b=c.desktop\r\n[Removed Associations]\r\n",
                     "[Default Applications]\r\ntext/x-yabb-mod=oxel.desktop;\r\n"
                     "a/b=c.desktop\r\n[Removed Associations]\r\n"},
        MimeAppsCase{"AnotherDefaultComesSecond",
                     "[Default Applications]\ntext/x-yabb-mod=kate.desktop;gedit.desktop;\n",
                     "[Default Applications]\n"
                     "text/x-yabb-mod=oxel.desktop;kate.desktop;gedit.desktop;\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MimeAppsEdit, AnOlderOxelEntryMovesToTheFront) {
    // The existing entry has spaces around = and ; and no trailing semicolon; the result drops the
    // spaces, moves oxel.desktop to the front and ends with a semicolon.
    EXPECT_EQ(platform::MimeAppsWithDefault(
                  "[Default Applications]\ntext/x-yabb-mod = kate.desktop; oxel.desktop\n",
                  "text/x-yabb-mod", "oxel.desktop"),
              "[Default Applications]\ntext/x-yabb-mod=oxel.desktop;kate.desktop;\n");
}

// A file that can't be removed is named with the reason; the rest is still taken back.
TEST(XdgUnregister, ARefusedRemovalIsNamedAndTheOtherFilesStillGo) {
    testsupport::TempDir dir;
    platform::XdgAssociation written(kIdentity, {dir.folder() + "data", dir.folder() + "config"},
                                     nullptr, "icon bytes", 64);
    ASSERT_EQ(written.Register({"*.mod", "YaBB Mod File", "/opt/oxel", true}), std::nullopt);
    // Only unlinks of oxel.desktop fail with EACCES, so the other files can still be removed.
    testsupport::FaultyFileSystem faulty(testsupport::FsCall::Unlink, 1, EACCES, "oxel.desktop");
    platform::XdgAssociation xdg(kIdentity, {dir.folder() + "data", dir.folder() + "config"},
                                 nullptr, "", 64, faulty);

    std::optional<modcommon::FileFailure> failure;
    // Unregister returns true here even though a failure is set; the failure, not the return
    // value, names the file that stayed.
    EXPECT_TRUE(xdg.Unregister(&failure));

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, xdg.DesktopEntryPath());
    EXPECT_EQ(failure->reason, "Permission denied");
    EXPECT_TRUE(std::filesystem::exists(xdg.DesktopEntryPath()));
    EXPECT_FALSE(std::filesystem::exists(xdg.IconPath()));
    EXPECT_FALSE(std::filesystem::exists(xdg.PackagePath()));
    EXPECT_FALSE(std::filesystem::exists(xdg.MimeAppsPath()));
}

// Sets an environment variable, or unsets it for nullptr, for one scope, and restores the old
// value or its absence in the destructor; copying is deleted so each restore runs once.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, since getenv's pointer may not stay valid after the variable is set.
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(XdgDirsTest, ComeFromTheEnvironmentOrUnderHome) {
    ScopedEnv home("HOME", "/home/ann");
    {
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config/");
        const auto dirs = platform::XdgDirs::FromEnvironment();
        // A missing trailing slash is added, and an existing one is not doubled.
        EXPECT_EQ(dirs.dataHome, "/xdg/data/");
        EXPECT_EQ(dirs.configHome, "/xdg/config/");
    }
    // Unset, empty and relative values all fall back.
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    ScopedEnv config("XDG_CONFIG_HOME", "");
    const auto dirs = platform::XdgDirs::FromEnvironment();
    // Both fall back under HOME, to .local/share and .config, each ending in a slash.
    EXPECT_EQ(dirs.dataHome, "/home/ann/.local/share/");
    EXPECT_EQ(dirs.configHome, "/home/ann/.config/");
}

}  // namespace
