// A downloaded .mod file copied into a mod folder, so that it can be listed and recorded.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "kestrune_core/ProgramFolder.h"

namespace {

using Outcome = kestrune::AddedMod::Outcome;

TEST(AddModFileTest, CopiesOnlyWhatCanBeListedAndNeverReplacesUnasked) {
    struct Case {
        const char* name;
        const char* file;   // the download's name
        const char* there;  // what the mod folder holds under that name; null: nothing
        bool replace;
        Outcome outcome;
        const char* after;  // the mod folder's file afterwards; null: none
    };
    const std::vector<Case> cases = {
        {"new", "Polls.mod", nullptr, false, Outcome::Copied, "new"},
        {"same bytes there", "Polls.mod", "new", false, Outcome::AlreadyThere, "new"},
        {"another file there", "Polls.mod", "old", false, Outcome::DifferentFileThere, "old"},
        {"another file, replaced", "Polls.mod", "old", true, Outcome::Copied, "new"},
        {"capital extension", "Polls.MOD", nullptr, false, Outcome::Copied, "new"},
        {"not a .mod name", "Polls.txt", nullptr, false, Outcome::Failed, nullptr},
    };
    for (const Case& c : cases) {
        testsupport::TempDir program;
        testsupport::TempDir downloads;
        testsupport::WriteFile(downloads.file(c.file), "new");
        const std::string target = program.folder() + "Mods/YaBB 2.1/" + c.file;
        if (c.there) {
            testsupport::WriteFile(target, c.there);
        }
        const kestrune::ProgramFolder folder(program.folder());

        const kestrune::AddedMod added =
            folder.AddModFile("YaBB 2.1", downloads.file(c.file), c.replace);

        EXPECT_EQ(added.outcome, c.outcome) << c.name;
        EXPECT_EQ(added.path, target) << c.name;
        if (c.after) {
            EXPECT_EQ(testsupport::ReadFile(target), c.after) << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
            ASSERT_TRUE(added.failure) << c.name;
            EXPECT_EQ(added.failure->path, downloads.file(c.file)) << c.name;
        }
    }
}

TEST(AddModFileTest, AMissingDownloadIsNamedWithItsReason) {
    testsupport::TempDir program;
    const kestrune::AddedMod added =
        kestrune::ProgramFolder(program.folder()).AddModFile("YaBB 2.1", "/nowhere/x.mod", false);
    EXPECT_EQ(added.outcome, Outcome::Failed);
    ASSERT_TRUE(added.failure);
    EXPECT_EQ(added.failure->path, "/nowhere/x.mod");
    EXPECT_EQ(added.failure->reason, "No such file or directory");
}

}  // namespace
