// Where Kestrune keeps its files: beside a program the user may write, else in the user's own
// folders, as the base-directory rules name them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "kestrune_core/ProgramFolder.h"

namespace {

using kestrune::FolderLayout;

modcommon::Environment Env(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto found = vars.find(name);
        return found == vars.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
}

TEST(FolderLayoutTest, AFolderTheUserMayWriteKeepsEverythingBesideTheProgram) {
    testsupport::TempDir program;
    const FolderLayout layout =
        kestrune::ChooseFolderLayout(program.folder(), Env({{"HOME", "/home/ann"}}));
    EXPECT_TRUE(layout.portable);
    EXPECT_EQ(layout.settings, program.folder());
    EXPECT_EQ(layout.data, program.folder());
    EXPECT_EQ(layout.editor, program.folder() + "ModEditor/oxel");
}

TEST(FolderLayoutTest, InstalledProgramsUseTheUsersFolders) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* settings;
        const char* data;
    };
    const std::vector<Case> cases = {
        {"defaults under HOME", {{"HOME", "/home/ann"}}, "/home/ann/.config/kestrune/",
         "/home/ann/.local/share/kestrune/"},
        {"XDG folders set",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data/"}},
         "/cfg/kestrune/", "/data/kestrune/"},
        {"relative and empty XDG folders are ignored",
         {{"HOME", "/home/ann/"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}},
         "/home/ann/.config/kestrune/", "/home/ann/.local/share/kestrune/"},
    };
    for (const Case& c : cases) {
        // Root may write /usr/bin, but a package's folder is never a program folder.
        const FolderLayout layout = kestrune::ChooseFolderLayout("/usr/bin/", Env(c.env));
        EXPECT_FALSE(layout.portable) << c.name;
        EXPECT_EQ(layout.settings, c.settings) << c.name;
        EXPECT_EQ(layout.data, c.data) << c.name;
        EXPECT_EQ(layout.editor, "/usr/bin/oxel") << c.name;
    }
}

// A new user's first start: the folders are made, the settings written with their defaults,
// and the mods looked for in the data folder.
TEST(FolderLayoutTest, FirstStartOfAnInstalledLayoutMakesWhatIsMissing) {
    testsupport::TempDir home;
    const FolderLayout layout(home.folder() + "config/kestrune/", home.folder() + "data/kestrune/",
                              "/usr/bin/oxel");
    const kestrune::ProgramFolder folder(layout);
    ASSERT_FALSE(folder.MakeMissingFolders());
    EXPECT_TRUE(std::filesystem::is_directory(home.folder() + "data/kestrune/Mods"));

    const kestrune::OpenedSettings opened = folder.OpenSettings();
    EXPECT_FALSE(opened.writeFailure);
    EXPECT_EQ(testsupport::ReadFile(home.folder() + "config/kestrune/kestrune.ini"),
              std::string(kestrune::DefaultSettingsText) + "\r\n");
    EXPECT_EQ(folder.LogPath(), home.folder() + "data/kestrune/install.log");
    EXPECT_EQ(folder.ModPath("YaBB 2.1", "Polls.mod"),
              home.folder() + "data/kestrune/Mods/YaBB 2.1/Polls.mod");
    ASSERT_FALSE(folder.ChangeLog([](kestrune::InstallLog& log) { log.Record("a\\b.mod", true); }));
    EXPECT_EQ(testsupport::ReadFile(folder.LogPath()), "a\\b.mod\r\n");
}

}  // namespace
