// A downloaded .mod file copied into a mod folder, so that it can be listed and recorded.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "kestrune_core/ProgramFolder.h"

namespace {

using Outcome = kestrune::AddedMod::Outcome;

// The smallest mod, a single tag block. It serves both as the download and as the "same bytes"
// already in the folder.
constexpr const char* kNew = "<id>\r\nPolls\r\n</id>\r\n";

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
        {"new", "Polls.mod", nullptr, false, Outcome::Copied, kNew},
        {"same bytes there", "Polls.mod", kNew, false, Outcome::AlreadyThere, kNew},
        {"another file there", "Polls.mod", "old", false, Outcome::DifferentFileThere, "old"},
        {"another file, replaced", "Polls.mod", "old", true, Outcome::Copied, kNew},
        {"capital extension", "Polls.MOD", nullptr, false, Outcome::Copied, kNew},
        {"not a .mod name", "Polls.txt", nullptr, false, Outcome::Failed, nullptr},
        {"no mod tag in it", "Noise.mod", nullptr, false, Outcome::Failed, nullptr},
    };
    // Every row gets fresh temporary folders, so no row sees another's files.
    for (const Case& c : cases) {
        testsupport::TempDir program;
        testsupport::TempDir downloads;
        // A mod of one tag; the noise has none.
        testsupport::WriteFile(downloads.file(c.file),
                               std::string(c.file) == "Noise.mod" ? "\x01\x02 noise" : kNew);
        // The target keeps the download's name exactly, with its extension's case, under
        // Mods/<forum>/ in the program folder.
        const std::string target = program.folder() + "Mods/YaBB 2.1/" + c.file;
        if (c.there) {
            testsupport::WriteFile(target, c.there);
        }
        const kestrune::ProgramFolder folder(program.folder());

        const kestrune::AddedMod added =
            folder.AddModFile("YaBB 2.1", downloads.file(c.file), c.replace);

        EXPECT_EQ(added.outcome, c.outcome) << c.name;
        // The target path is reported even when nothing is copied.
        EXPECT_EQ(added.path, target) << c.name;
        if (c.after) {
            EXPECT_EQ(testsupport::ReadFile(target), c.after) << c.name;
        } else {
            // For failed rows, nothing may be at the target, and the failure must name the
            // download, not the target.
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
    // This is the system's error text for a missing file.
    EXPECT_EQ(added.failure->reason, "No such file or directory");
}

}  // namespace
