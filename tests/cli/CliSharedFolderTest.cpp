// Two kestrune-cli processes on one program folder: one is held just before it takes the
// folder's lock to commit, holding the install.log it read at start, while the other runs
// to its end. Whatever each did must be in install.log afterwards.
#include <algorithm>
#include <filesystem>

#include "CliFixture.h"
#include "FsProbe.h"
#include "mod_common/TextLines.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

// The first test takes the mods two at a time as part and part + 1, so this count must be even.
constexpr int kParts = 20;

std::string PartFile(int part) {
    return "Sources/Part" + std::to_string(part) + ".pl";
}

std::string PartMod(int part) {
    return "Part" + std::to_string(part) + ".mod";
}

std::string PartKey(int part) {
    // The install.log key is the mod folder's name, a backslash and the file name, such as "YaBB
    // 2.1\Part3.mod".
    return "YaBB 2.1\\" + PartMod(part);
}

std::string PartSource(int part) {
    return testsupport::CrLf({"# part " + std::to_string(part), "sub Part { }", "1;"});
}

// PartSource with the mod's added line after "sub Part { }", which is what the file holds once its
// mod is in.
std::string PartInstalled(int part) {
    return testsupport::CrLf(
        {"# part " + std::to_string(part), "sub Part { }", "# added by part", "1;"});
}

class CliSharedFolderTest : public CliTest {
  protected:
    // Mods that each edit a file of their own, so that any two can go in side by side.
    CliSharedFolderTest() {
        // Each part gets its own source file and a mod whose single step edits only that file.
        for (int part = 0; part < kParts; ++part) {
            testsupport::WriteFile(Forum() + PartFile(part), PartSource(part));
            testsupport::WriteFile(Home() + "Mods/YaBB 2.1/" + PartMod(part),
                                   testsupport::CrLf(testsupport::Lines(
                                       {{"<id>", "Part " + std::to_string(part), "</id>"},
                                        testsupport::ModStep(PartFile(part), "sub Part { }",
                                                             "add after", "# added by part")})));
        }
    }

    static std::vector<std::string> On(const std::string& root,
                                       const std::vector<std::string>& args) {
        // root is joined with no separator, so it must end in '/'.
        std::vector<std::string> all = {"--home", root + "program/", "--script",
                                        root + "forum/YaBB.pl"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }

    // The number of the call before which `args` takes the program folder's lock for the last
    // time, which is to commit: learnt from a run on a copy of the folders as they are now.
    int CommitLockCall(const std::vector<std::string>& args) const {
        // The learning run works on a copy, so the folders the real runs use are left as they are.
        testsupport::TempDir copy;
        fs::copy(Temp(), copy.path(), fs::copy_options::recursive);
        const std::string trace = Temp() + "commit-lock.trace";
        fs::remove(trace);
        // Probed records each traced call with its number; the number of the last flock is the
        // commit's lock.
        const CliResult result =
            RunCli(On(copy.folder(), args), Probed({.root = copy.folder(), .trace = trace}));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // last stays 0 when no flock is traced, which WhileHeldBeforeCommit reports as "no lock
        // taken".
        int last = 0;
        for (const TracedCall& call : ReadTrace(trace)) {
            if (call.call == "flock") {
                last = call.n;
            }
        }
        return last;
    }

    struct Pair {
        CliResult held;
        CliResult other;
    };

    // Runs `held` up to its commit's lock, `other` meanwhile from start to end, then lets
    // `held` finish.
    Pair WhileHeldBeforeCommit(const std::vector<std::string>& held,
                               const std::vector<std::string>& other) const {
        // The number only hits the commit's lock if the held run makes the same calls as the run
        // on the copy, so nothing may change the folders between the two.
        const int lockCall = CommitLockCall(held);
        EXPECT_GT(lockCall, 0) << "no lock taken";
        const std::string trace = Temp() + "held.trace";
        fs::remove(trace);
        // pauseBefore stops the first run just before call number lockCall, the commit's flock.
        HeldCli first(On(Temp(), held), {.root = Temp(), .trace = trace, .pauseBefore = lockCall});
        Pair pair;
        if (!first.WaitUntilHeld()) {
            ADD_FAILURE() << "not held before its commit";
            // Without a hold, `other` is never run and keeps exitCode -1, so the caller's
            // exit-code checks fail too.
            pair.held = first.Release();
            return pair;
        }
        const std::vector<TracedCall> calls = ReadTrace(trace);
        // The last traced call of the paused run must be that flock; otherwise it names the call
        // it stopped at.
        EXPECT_TRUE(!calls.empty() && calls.back().call == "flock")
            << "held elsewhere: " << (calls.empty() ? "" : Describe(calls.back(), Temp()));
        // `other` runs with default settings, start to end, while `first` still holds the
        // install.log it read.
        pair.other = RunCli(On(Temp(), other));
        // Release lets the held run go on to take the lock and commit, then collects its result.
        pair.held = first.Release();
        return pair;
    }

    std::vector<std::string> Records() const {
        std::vector<std::string> records;
        // No install.log counts as no records.
        if (HasInstallLog()) {
            records = modcommon::SplitLines(InstallLog());
        }
        // Sorting makes the comparison independent of the order in which the two commits wrote
        // their lines.
        std::sort(records.begin(), records.end());
        return records;
    }
};

std::vector<std::string> Sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Pairs of installs, then pairs of uninstalls, each of a mod of its own: every one is
// recorded, whichever of the two committed last.
TEST_F(CliSharedFolderTest, InstallsAndUninstallsSideBySideKeepEveryRecord) {
    // expected carries over from the installs into the uninstalls: it holds all 20 keys after the
    // first pass, and the uninstalls take them out pair by pair until it is empty.
    std::vector<std::string> expected;
    for (const char* command : {"install", "uninstall"}) {
        const bool installing = std::string(command) == "install";
        // The pairs are (0,1), (2,3) up to (18,19); the even part is held and the odd one runs
        // meanwhile.
        for (int part = 0; part < kParts; part += 2) {
            const std::string pair =
                std::string(command) + " of " + PartMod(part) + " and " + PartMod(part + 1);
            const Pair done =
                WhileHeldBeforeCommit({command, PartMod(part)}, {command, PartMod(part + 1)});
            ASSERT_EQ(done.held.exitCode, 0) << pair << "\n" << done.held.err;
            ASSERT_EQ(done.other.exitCode, 0) << pair << "\n" << done.other.err;
            for (int mine : {part, part + 1}) {
                ASSERT_EQ(ForumFile(PartFile(mine)),
                          installing ? PartInstalled(mine) : PartSource(mine))
                    << pair;
                if (installing) {
                    expected.push_back(PartKey(mine));
                } else {
                    // std::erase takes out every copy of the key, leaving expected as install.log
                    // should be.
                    std::erase(expected, PartKey(mine));
                }
            }
            // Checking after every pair catches the first pair whose record got lost.
            ASSERT_EQ(Records(), Sorted(expected)) << "after the " << pair;
        }
    }
}

struct SharedCase {
    const char* name;
    std::vector<std::vector<std::string>> setup;
    std::vector<std::string> held;   // held before its commit
    std::vector<std::string> other;  // run meanwhile
    // The keys install.log must hold at the end, in any order, since both sides are sorted.
    std::vector<std::string> records;
};

// gtest prints a case by its name alone.
void PrintTo(const SharedCase& c, std::ostream* out) {
    *out << c.name;
}

class CliSharedCommandTest : public CliSharedFolderTest,
                             public ::testing::WithParamInterface<SharedCase> {};

TEST_P(CliSharedCommandTest, BothChangesAreInInstallLog) {
    const SharedCase& c = GetParam();
    // Setup commands each run to the end, one after another, before the pair starts.
    for (const auto& command : c.setup) {
        ASSERT_EQ(Cli(command).exitCode, 0);
    }

    const Pair done = WhileHeldBeforeCommit(c.held, c.other);

    EXPECT_EQ(done.held.exitCode, 0) << done.held.err;
    EXPECT_EQ(done.other.exitCode, 0) << done.other.err;
    EXPECT_EQ(Records(), Sorted(c.records));
}

// Taking InstallAndClearLog as an example: the setup records Part1 and Part2, clear-log runs while
// the install of Part0 is held, and the log should end holding only Part0's key. Tests are named
// after each case's name.
INSTANTIATE_TEST_SUITE_P(Cli, CliSharedCommandTest,
                         ::testing::Values(SharedCase{"InstallAndMark",
                                                      {},
                                                      {"install", PartMod(0)},
                                                      {"mark", PartMod(2)},
                                                      {PartKey(0), PartKey(2)}},
                                           SharedCase{"InstallAndUnmark",
                                                      {{"mark", PartMod(2)}},
                                                      {"install", PartMod(0)},
                                                      {"unmark", PartMod(2)},
                                                      {PartKey(0)}},
                                           SharedCase{
                                               "InstallAndClearLog",
                                               {{"install", PartMod(1)}, {"mark", PartMod(2)}},
                                               {"install", PartMod(0)},
                                               {"clear-log"},
                                               {PartKey(0)}},
                                           SharedCase{"MarkAndInstall",
                                                      {},
                                                      {"mark", PartMod(2)},
                                                      {"install", PartMod(0)},
                                                      {PartKey(0), PartKey(2)}}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace clitest
