// oxel --from-changes as a script sees it: its exit code, what it prints, and whether it wrote
// the mod, for folders with nothing to make a mod of and names the mod can't hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "oxel_check/FromChangesCommand.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

class FromChangesCommandTest : public ::testing::Test {
  protected:
    // Post.pl of a single-byte forum ("Caf\xE9"), the same in both folders until edited.
    FromChangesCommandTest() {
        for (const char* folder : {"original/", "edited/"}) {
            WriteFile(m_dir.file(folder) + "Sources/Post.pl",
                      "sub post {\n\tprint 'Caf\xE9';\n}\n");
        }
    }
    void Edit(const std::string& file, const std::string& bytes) {
        WriteFile(m_dir.file("edited/" + file), bytes);
    }
    Outcome Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {oxelcheck::kFromChangesOption, m_dir.file("original"),
                                         m_dir.file("edited"), "--output", output()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out;
        std::ostringstream err;
        const int code = oxelcheck::RunFromChanges(args, out, err);
        return {code, out.str(), err.str()};
    }
    std::string output() const { return m_dir.file("made.mod"); }

    testsupport::TempDir m_dir;
};

TEST_F(FromChangesCommandTest, AlikeFoldersWriteNoModAndSaySo) {
    const Outcome run = Run({"--name", "Box"});
    EXPECT_EQ(run.exitCode, oxelcheck::kNoChanges);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "oxel: no changes: the files of " + m_dir.file("original") + " and " +
                           m_dir.file("edited") + " are alike; no mod written\n");
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(std::filesystem::exists(output()));
}

TEST_F(FromChangesCommandTest, OnlyChangesAModCantMakeWriteNoModAndAreListed) {
    Edit("Sources/New.pl", "1;\n");
    const Outcome run = Run({});
    EXPECT_EQ(run.exitCode, oxelcheck::kNoChanges);
    EXPECT_NE(run.err.find("no change between"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Sources/New.pl: added in the edited copy"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(output()));
}

// A single-byte forum's mod can't hold a euro sign: refused, naming the option and the
// character, rather than UTF-8 bytes written among single-byte ones.
TEST_F(FromChangesCommandTest, AGivenTextTheModCantHoldIsRefused) {
    struct Case {
        const char* name;
        std::string post;  // the edited Post.pl
        std::vector<std::string> options;
        int exitCode;
        std::string err;       // a part of it
        std::string modHolds;  // bytes the written mod holds
    };
    const std::string latin1Edit = "sub post {\n\tprint 'Caf\xE9 cr\xE8me';\n}\n";
    const std::string asciiEdit = "sub post {\n\tprint 'Caf\xE9';\n}\n# posts\n";
    const Case cases[] = {
        {"NameOnASingleByteForum",
         latin1Edit,
         {"--name", "Price \xE2\x82\xAC"},
         2,
         "oxel: --name holds \"\xE2\x82\xAC\", which the mod's single-byte text can't hold (the "
         "changed forum files are single-byte). Give the Mod Name without it; no mod written\n",
         ""},
        {"AuthorOnAnAsciiChange",
         asciiEdit,
         {"--name", "Box", "--author", "\xE2\x82\xAC Ann"},
         2,
         "oxel: --author holds \"\xE2\x82\xAC\"",
         ""},
        {"VersionToo",
         latin1Edit,
         {"--version", "1 \xE2\x84\xA2"},
         2,
         "oxel: --version holds \"\xE2\x84\xA2\"",
         ""},
        {"CafeFits", latin1Edit, {"--name", "Caf\xC3\xA9"}, 0, "", "<id>\r\nCaf\xE9\r\n</id>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(output());
        Edit("Sources/Post.pl", c.post);
        const Outcome run = Run(c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (c.modHolds.empty()) {
            EXPECT_FALSE(std::filesystem::exists(output()));
        } else {
            EXPECT_NE(ReadFile(output()).find(c.modHolds), std::string::npos);
        }
    }
}

}  // namespace
