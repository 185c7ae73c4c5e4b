// The editor's inputs gone wrong: a malformed settings file, malformed font strings, and a
// recent-files list whose entries are missing, folders or pipes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Installation.h"
#include "TestSupport.h"
#include "oxel_core/Document.h"
#include "oxel_core/IniPlus.h"
#include "oxel_core/ModReader.h"
#include "oxel_core/OxelSettings.h"

namespace {

namespace fs = std::filesystem;
using hardening::CrLf;

// Checks that bad editor input falls back to defaults instead of failing. A settings file full of
// malformed values loads with defaults, and saving keeps its unknown lines as written. Malformed
// font strings leave the current font unchanged. Recent-file entries that are missing, dangling
// links, folders or pipes fail to open with the expected reason and stay in the list. Each case
// works in its own temporary folder.
TEST(BadEditorSettings, MalformedValuesGiveTheDefaultsAndUnknownLinesSurviveASave) {
    testsupport::TempDir dir;
    const std::string ini = dir.file("oxel.ini");
    // The explicit length keeps the embedded zero byte, where a plain literal would end.
    const std::string junk = std::string("\x00\xff\x01", 3) + " not a line of any INI file";
    testsupport::WriteFile(ini, CrLf({junk,
                                      "[Broken",
                                      "[General]",
                                      "Tree_Width=0x",
                                      "MRU_Max_Number=99999999999",
                                      "Left=12abc",
                                      "Top=-2147483649",
                                      "Width=0xFFFFFFFFF",
                                      "Height=",
                                      "State=7",
                                      "Association=yes",
                                      "Editor_Font=,,,,",
                                      "YaBB=" + std::string(5000, 'p'),
                                      "=no key",
                                      "[MRU]",
                                      "MRU0=",
                                      "MRU1",
                                      "MRU00=/skipped/zero.mod",
                                      "mru2 = /kept.mod",
                                      "[General]",
                                      "Your_Name=second section, never read"}));
    oxel::OxelSettings settings;
    const oxel::Font platformFont{"Platform Sans", 10, false, false, false, false, oxel::clBlack};
    oxel::LoadSettings(ini, settings, platformFont);

    // Each malformed number (bad hex, overflow, trailing letters, empty) gives the default value
    // rather than a partly parsed one.
    EXPECT_EQ(settings.treeWidth, 200);
    EXPECT_EQ(settings.recentFiles.Max(), 10);
    EXPECT_EQ(settings.left, 265);
    EXPECT_EQ(settings.top, 244);
    EXPECT_EQ(settings.width, 621);
    EXPECT_EQ(settings.height, 574);
    EXPECT_EQ(settings.state, 7);  // the window leaves itself be for unknown states
    EXPECT_FALSE(settings.association);
    EXPECT_EQ(settings.editorFont, platformFont);
    // An overlong value is cut to kMaxValueLength rather than rejected.
    EXPECT_EQ(settings.forumScriptPath, std::string(oxel::TIniPlus::kMaxValueLength, 'p'));
    // Only the first [General] section is read, so the later Your_Name has no effect.
    EXPECT_EQ(settings.yourName, "");
    // The empty MRU0, MRU1 without '=', and MRU00 are skipped. The lower-case key with blanks
    // around '=' still matches.
    EXPECT_EQ(settings.recentFiles.Items(), (std::vector<std::string>{"/kept.mod"}));

    settings.yourName = "Mara";
    ASSERT_FALSE(oxel::SaveSettings(ini, settings).has_value());
    const std::string saved = testsupport::ReadFile(ini);
    // The junk line, the broken header and the first section header come back first, unchanged.
    EXPECT_EQ(saved.rfind(junk + "\r\n[Broken\r\n[General]\r\n", 0), 0u) << "kept as it was";
    EXPECT_NE(saved.find("Your_Name=Mara\r\n"), std::string::npos);
    oxel::OxelSettings reread;
    oxel::LoadSettings(ini, reread, platformFont);
    // The saved name is read back, so the save put it where the loader looks.
    EXPECT_EQ(reread.yourName, "Mara");
    EXPECT_EQ(reread.recentFiles.Items(), (std::vector<std::string>{"/kept.mod"}));
}

// Each string is wrong in one way: too few fields, a style field of the wrong length, a
// non-numeric or overflowing size, or an unknown or malformed colour. Reading any of them must
// leave the font exactly as it was.
TEST(BadEditorSettings, MalformedFontStringsGiveTheFontThatWasThere) {
    const std::vector<std::string> strings = {
        "",
        "Arial",
        "Arial,10",
        "Arial,10,0000",
        "Arial,10,00000,clRed",
        "Arial,10,000,clRed",
        "Arial,ten,0000,clRed",
        "Arial,99999999999,0000,clRed",
        "Arial,$,0000,clRed",
        "Arial,10,0000,",
        "Arial,10,0000,clNoSuchColour",
        "Arial,10,0000,$123456789",
        "Arial,10,0000,$",
        "Arial,10,0000,--5",
        ",,,,",
    };
    // A distinctive current font, so the comparison tells a font left alone from one that was
    // reset.
    const oxel::Font current{"Courier New", 9, true, false, true, false, oxel::clNavy};
    for (const std::string& text : strings) {
        oxel::TIniPlus ini;
        ini.LoadText("[General]\r\nEditor_Font=" + text + "\r\n");
        oxel::Font font = current;
        ini.ReadFont("General", "Editor_Font", font);
        EXPECT_EQ(font, current) << text;
    }
}

TEST(BadRecentFiles, EntriesThatAreNoReadableFileFailToOpenAndStayListed) {
    testsupport::TempDir dir;
    fs::create_directory(dir.file("folder.mod"));
    // mkfifo makes a named pipe, which exists but is not a regular file.
    ASSERT_EQ(::mkfifo(dir.file("pipe.mod").c_str(), 0644), 0);
    // The link points at a name that doesn't exist, so it fails in the same way as a missing file.
    fs::create_symlink("nowhere.mod", dir.file("dangling.mod"));
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {dir.file("missing.mod"), "No such file or directory"},
        {dir.file("dangling.mod"), "No such file or directory"},
        {dir.file("folder.mod"), "Is a directory"},
        {dir.file("pipe.mod"), "not a regular file"},
    };
    const std::string ini = dir.file("oxel.ini");
    std::string text = "[MRU]\r\n";
    for (size_t i = 0; i < cases.size(); ++i) {
        text += "MRU" + std::to_string(i) + "=" + cases[i].path + "\r\n";
    }
    testsupport::WriteFile(ini, text);
    oxel::OxelSettings settings;
    oxel::LoadSettings(ini, settings, oxel::Font{});
    const std::vector<std::string> listed = settings.recentFiles.Items();
    // Loading keeps all four entries even though none of them can be opened.
    ASSERT_EQ(listed.size(), cases.size());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        oxel::Document doc;
        doc.SetCurrentFile(c.path);
        testsupport::ScriptedBoxFn boxes;
        oxel::OpenResult result = oxel::OpenFile(doc, settings.recentFiles, boxes.fn());
        EXPECT_EQ(result.status, oxel::OpenStatus::Unreadable);
        EXPECT_EQ(result.error.path, c.path);
        EXPECT_EQ(result.error.reason, c.reason);
        // A failed open leaves the document with the bare program caption and an empty tree, even
        // though a current file was set beforehand.
        EXPECT_EQ(doc.Caption(), "Oxel");
        EXPECT_TRUE(doc.Tree().Empty());
    }
    // Failed opens remove no entry from the recent list, and saving the list still succeeds.
    EXPECT_EQ(settings.recentFiles.Items(), listed);
    ASSERT_FALSE(oxel::SaveSettings(ini, settings).has_value());
}

}  // namespace
