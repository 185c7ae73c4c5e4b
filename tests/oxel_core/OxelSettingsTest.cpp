// Loading and saving the editor's settings, "path.cfg", and the recent-files list.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "oxel_core/IniPlus.h"
#include "oxel_core/OxelSettings.h"

namespace {

using oxel::OxelSettings;
using oxel::RecentFiles;
using Paths = std::vector<std::string>;

// The last extension is replaced, as with "Oxel.exe", or ".ini" is appended when there is none. A
// dot in a folder name, as in "v1.2", is not taken as an extension.
TEST(SettingsPath, ReplacesOrAppendsTheExtension) {
    EXPECT_EQ(oxel::SettingsPathFor("/opt/ModEditor/oxel"), "/opt/ModEditor/oxel.ini");
    EXPECT_EQ(oxel::SettingsPathFor("/opt/ModEditor/Oxel.exe"), "/opt/ModEditor/Oxel.ini");
    EXPECT_EQ(oxel::SettingsPathFor("/opt/v1.2/oxel"), "/opt/v1.2/oxel.ini");
    // The folder keeps its trailing delimiter. A bare program name gives "./".
    EXPECT_EQ(oxel::ProgramFolderOf("/opt/ModEditor/oxel"), "/opt/ModEditor/");
    EXPECT_EQ(oxel::ProgramFolderOf("oxel"), "./");
}

// Installed where the user can't write, the editor keeps its settings in the user's folder.
TEST(SettingsPath, InstalledEditorKeepsItsSettingsInTheUsersConfigFolder) {
    // The environment gives only HOME. For a program under /usr/bin the settings go to HOME's
    // .config/oxel folder instead of next to the program.
    const modcommon::Environment env = [](const char* name) -> std::optional<std::string> {
        return std::string(name) == "HOME" ? std::optional<std::string>("/home/ann") : std::nullopt;
    };
    EXPECT_EQ(oxel::SettingsPathFor("/usr/bin/oxel", env), "/home/ann/.config/oxel/oxel.ini");
}

// Left, top, width, height and state.
std::array<int, 5> Placement(const OxelSettings& s) {
    // Packs the window placement so one comparison checks all five values.
    return {s.left, s.top, s.width, s.height, s.state};
}

class SettingsFileTest : public ::testing::Test {
  protected:
    std::string Ini() const { return m_dir.file("oxel.ini"); }
    void WriteIni(const std::string& text) { testsupport::WriteFile(Ini(), text); }

    testsupport::TempDir m_dir;
    // The default font handed to LoadSettings. It is used when the file has no font or a malformed
    // one.
    oxel::Font m_newFont;
};

// Missing keys give the defaults: empty paths, tree width 200, the passed font, 10 recent files
// and no association. Left, top, width and height keep their prior values, while state comes back
// as 0.
TEST_F(SettingsFileTest, MissingKeysGiveTheFormatDefaults) {
    WriteIni("[General]\r\n");
    OxelSettings s;
    s.left = 11;
    s.top = 12;
    s.width = 13;
    s.height = 14;
    s.state = 2;
    s.treeWidth = 999;
    m_newFont.name = "Platform Sans";
    oxel::LoadSettings(Ini(), s, m_newFont);
    EXPECT_EQ(s.forumScriptPath, "");
    EXPECT_EQ(s.installerPath, "");
    EXPECT_EQ(s.treeWidth, 200);
    EXPECT_EQ(s.editorFont, m_newFont);
    EXPECT_EQ(s.recentFiles.Max(), 10);
    EXPECT_FALSE(s.association);
    EXPECT_EQ(Placement(s), (std::array{11, 12, 13, 14, 0})) << "the window keeps its place";
}

TEST_F(SettingsFileTest, LoadsEveryKey) {
    // The font string holds name, size, four style digits and a color name, separated by commas.
    WriteIni(
        "[General]\r\nYaBB=/www/cgi-bin/yabb/YaBB.pl\r\nKestrune=/opt/kestrune/kestrune\r\n"
        "Tree_Width=300\r\nYour_Name=Wren\r\nYour_Homepage=http://wren\r\n"
        "Editor_Font=Courier,10,0100,clNavy\r\nMRU_Max_Number=5\r\nAssociation=1\r\n"
        "Left=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\nState=1\r\n[MRU]\r\nMRU0=/a.mod\r\n");
    OxelSettings s;
    oxel::LoadSettings(Ini(), s, m_newFont);
    EXPECT_EQ(s.forumScriptPath, "/www/cgi-bin/yabb/YaBB.pl");
    EXPECT_EQ(s.installerPath, "/opt/kestrune/kestrune");
    EXPECT_EQ(s.treeWidth, 300);
    EXPECT_EQ(s.yourName, "Wren");
    EXPECT_EQ(s.yourHomepage, "http://wren");
    EXPECT_EQ(oxel::FontToString(s.editorFont), "Courier,10,0100,clNavy");
    EXPECT_EQ(s.recentFiles.Max(), 5);
    EXPECT_EQ(s.recentFiles.Items(), Paths{"/a.mod"});
    EXPECT_TRUE(s.association);
    EXPECT_EQ(Placement(s), (std::array{1, 2, 3, 4, 1}));
}

TEST_F(SettingsFileTest, OnlyRecentFilesBelowTheMaximumAreRead) {
    // With a maximum of 3, only MRU0 to MRU2 are read, in index order. The empty MRU1 is skipped,
    // MRU3 and above are ignored, and "mru02" matches no index. The result is /a then /c.
    WriteIni(
        "[General]\r\nMRU_Max_Number=3\r\n[MRU]\r\nMRU5=/f\r\nMRU0=/a\r\nMRU2=/c\r\nMRU1=\r\n"
        "MRU3=/d\r\nMRU4=/e\r\nmru02=/odd\r\n");
    OxelSettings s;
    oxel::LoadSettings(Ini(), s, m_newFont);
    EXPECT_EQ(s.recentFiles.Items(), (Paths{"/a", "/c"}));
}

TEST_F(SettingsFileTest, HugeMaximumReadsOnlyKeysThatExist) {
    // A maximum of 2147483647 still finds MRU2000000000. Only keys present in the section are
    // read, rather than every index up to the maximum.
    WriteIni("[General]\r\nMRU_Max_Number=2147483647\r\n[MRU]\r\nMRU2000000000=/far\r\n");
    OxelSettings s;
    oxel::LoadSettings(Ini(), s, m_newFont);
    EXPECT_EQ(s.recentFiles.Items(), Paths{"/far"});
}

TEST_F(SettingsFileTest, MalformedFontGivesTheNewFont) {
    // The style has five digits instead of four, so the whole font falls back to m_newFont,
    // including its size of 11.
    WriteIni("[General]\r\nEditor_Font=Arial,10,01000,clRed\r\n");
    OxelSettings s;
    m_newFont.size = 11;
    oxel::LoadSettings(Ini(), s, m_newFont);
    EXPECT_EQ(s.editorFont, m_newFont);
}

TEST_F(SettingsFileTest, SaveRewritesRecentFilesAndKeepsOtherSections) {
    // Saving keeps the unrelated [Extra] section. It rewrites [General] and replaces the three old
    // MRU entries with the current list.
    WriteIni("[Extra]\r\nkeep=me\r\n[MRU]\r\nMRU0=/old1\r\nMRU1=/old2\r\nMRU2=/old3\r\n");
    OxelSettings s;
    s.forumScriptPath = "/forum/YaBB.pl";
    s.editorFont.bold = true;
    s.recentFiles.AddMRU("/new.mod");
    s.association = true;
    ASSERT_EQ(oxel::SaveSettings(Ini(), s), std::nullopt);
    // The expected text shows the defaults of a fresh OxelSettings: tree width 218, font "MS Sans
    // Serif" size 8, and placement 265, 244, 621, 574. Setting bold gives style digits "1000".
    EXPECT_EQ(testsupport::ReadFile(Ini()),
              "[Extra]\r\nkeep=me\r\n[General]\r\nYaBB=/forum/YaBB.pl\r\nKestrune=\r\n"
              "Tree_Width=218\r\nYour_Name=\r\nYour_Homepage=\r\n"
              "Editor_Font=MS Sans Serif,8,1000,clWindowText\r\nMRU_Max_Number=10\r\n"
              "Association=1\r\nLeft=265\r\nTop=244\r\nWidth=621\r\nHeight=574\r\nState=0\r\n"
              "[MRU]\r\nMRU0=/new.mod\r\n");
}

TEST_F(SettingsFileTest, SavedSettingsLoadBack) {
    OxelSettings saved;
    saved.forumScriptPath = "/srv/forum/YaBB.cgi";
    saved.installerPath = "/opt/kestrune";
    saved.treeWidth = 333;
    // Surrounding spaces in the name must survive saving and loading.
    saved.yourName = " Wren ";
    saved.yourHomepage = "http://w";
    saved.editorFont.name = "DejaVu Sans Mono";
    saved.editorFont.color = 0x123456;
    saved.recentFiles.SetMax(3);
    // Four paths with a maximum of 3 drop the oldest, so "/1.mod" is not saved.
    for (const char* p : {"/1.mod", "/2.mod", "/3.mod", "/4.mod"}) {
        saved.recentFiles.AddMRU(p);
    }
    saved.left = -5;
    saved.state = 2;
    ASSERT_EQ(oxel::SaveSettings(Ini(), saved), std::nullopt);
    OxelSettings loaded;
    oxel::LoadSettings(Ini(), loaded, m_newFont);
    EXPECT_EQ(loaded.forumScriptPath, saved.forumScriptPath);
    EXPECT_EQ(loaded.installerPath, saved.installerPath);
    EXPECT_EQ(loaded.treeWidth, 333);
    EXPECT_EQ(loaded.yourName, " Wren ");
    EXPECT_EQ(loaded.editorFont, saved.editorFont);
    EXPECT_EQ(loaded.recentFiles.Items(), (Paths{"/2.mod", "/3.mod", "/4.mod"}));
    EXPECT_EQ(loaded.left, -5);
    EXPECT_EQ(loaded.state, 2);
}

TEST_F(SettingsFileTest, UnwritableSettingsReportTheFile) {
    // A folder stands where the file should be, so the save fails and the error names that path.
    std::filesystem::create_directory(Ini());
    const OxelSettings s;
    const auto error = oxel::SaveSettings(Ini(), s);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->path, Ini());
}

TEST_F(SettingsFileTest, PathCfgGivesItsFirstLine) {
    // Only the first line is used, without its CRLF. An empty file or a missing one gives no
    // value.
    testsupport::WriteFile(m_dir.file("path.cfg"), "/www/yabb/YaBB.pl\r\nignored\r\n");
    EXPECT_EQ(oxel::LoadFrom_path_cfg(m_dir.folder()), "/www/yabb/YaBB.pl");
    testsupport::WriteFile(m_dir.file("path.cfg"), "");
    EXPECT_EQ(oxel::LoadFrom_path_cfg(m_dir.folder()), std::nullopt);
    std::filesystem::remove(m_dir.file("path.cfg"));
    EXPECT_EQ(oxel::LoadFrom_path_cfg(m_dir.folder()), std::nullopt);
}

TEST_F(SettingsFileTest, StartUpPrefersTheSettingsFileOverPathCfg) {
    // With the program at m_dir/oxel, the settings path resolves to the same oxel.ini that Ini()
    // names.
    const std::string program = m_dir.file("oxel");
    testsupport::WriteFile(m_dir.file("path.cfg"), "/from/path.cfg\n");
    OxelSettings first;
    // With no settings file yet, the forum script path comes from path.cfg.
    oxel::LoadStartupSettings(program, first, m_newFont);
    EXPECT_EQ(first.forumScriptPath, "/from/path.cfg");

    WriteIni("[General]\r\nYaBB=/from/ini\r\n");
    OxelSettings later;
    oxel::LoadStartupSettings(program, later, m_newFont);
    // Once the settings file has a YaBB key, it wins over path.cfg.
    EXPECT_EQ(later.forumScriptPath, "/from/ini");
}

struct RecentCase {
    const char* name;
    oxel::PathStyle style;
    int32_t max;
    Paths added;
    Paths expected;
};

class RecentFilesTest : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentFilesTest, AddsAndTrims) {
    RecentFiles recent(GetParam().style);
    recent.SetMax(GetParam().max);
    for (const std::string& path : GetParam().added) {
        recent.AddMRU(path);
    }
    EXPECT_EQ(recent.Items(), GetParam().expected);
}

// Adding a path already in the list leaves it where it was, not moved to the end. Windows style
// matches paths regardless of letter case, and the host style does not. Going past the maximum
// drops the oldest entry, and a maximum of 0 keeps nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, RecentFilesTest,
    ::testing::Values(
        RecentCase{"OldestFirst", oxel::PathStyle::Posix(), 10, {"/a", "/b"}, {"/a", "/b"}},
        RecentCase{"PresentEntryKeepsItsPlace",
                   oxel::PathStyle::Posix(),
                   10,
                   {"/a", "/b", "/a"},
                   {"/a", "/b"}},
        RecentCase{"OtherCaseIsTheSameFileOnWindows",
                   oxel::PathStyle::Windows(),
                   10,
                   {"C:\\A.mod", "C:\\b.mod", "c:\\a.MOD"},
                   {"C:\\A.mod", "C:\\b.mod"}},
        RecentCase{"OtherCaseIsAnotherFileOnTheHost",
                   oxel::PathStyle::Posix(),
                   10,
                   {"/A.mod", "/a.mod"},
                   {"/A.mod", "/a.mod"}},
        RecentCase{"OldestDropped", oxel::PathStyle::Posix(), 2, {"/a", "/b", "/c"}, {"/b", "/c"}},
        RecentCase{"ZeroKeepsNothing", oxel::PathStyle::Posix(), 0, {"/a"}, {}}),
    [](const ::testing::TestParamInfo<RecentCase>& row) { return std::string(row.param.name); });

TEST(RecentFiles, LoweringTheMaximumKeepsTheNewest) {
    RecentFiles recent;
    for (const char* p : {"/1", "/2", "/3", "/4", "/5"}) {
        recent.AddMRU(p);
    }
    // CheckMRU trims the list to the maximum set just before. It keeps the newest entries, so /4
    // and /5 remain.
    recent.SetMax(2);
    recent.CheckMRU();
    EXPECT_EQ(recent.Items(), (Paths{"/4", "/5"}));
    // A negative maximum empties the list.
    recent.SetMax(-1);
    recent.CheckMRU();
    EXPECT_TRUE(recent.Items().empty());
}

}  // namespace
