// kestrune-cli install, and apply of two mods, killed with SIGKILL just before each of its
// file-system calls in turn: the next command finishes or undoes the run, so the forum files and
// install.log are all as before or all as after, and nothing of the run is left behind.
#include <signal.h>

#include <filesystem>
#include <map>
#include <optional>

#include "CliFixture.h"
#include "FsProbe.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kStepsPerFile = 5;
const std::string kKey = "YaBB 2.1\\Big.mod";

std::string SourceName(int file) {
    return "Sources/Big" + std::to_string(file) + ".pl";
}

// A forum file of a few hundred lines with a marked line per step.
std::string SourceText(int file) {
    std::string text;
    for (int line = 0; line < 400; ++line) {
        text += "# file " + std::to_string(file) + " line " + std::to_string(line) + "\r\n";
        if (line % 80 == 40) {
            text += "sub step_" + std::to_string(line / 80) + " { }\r\n";
        }
    }
    return text;
}

std::string BigMod(int files) {
    std::vector<std::string> mod = {"<id>", "Big", "</id>", "<version>", "1", "</version>"};
    for (int file = 0; file < files; ++file) {
        for (int step = 0; step < kStepsPerFile; ++step) {
            const std::vector<std::string> lines =
                testsupport::ModStep(SourceName(file), "sub step_" + std::to_string(step) + " { }",
                                     "add after", "# added by Big, step " + std::to_string(step));
            mod.insert(mod.end(), lines.begin(), lines.end());
        }
    }
    return testsupport::CrLf(mod);
}

// A mod that edits a file Big also edits, below what Big puts in.
const std::string kSmallMod = testsupport::CrLf(
    testsupport::ModStep(SourceName(0), "# file 0 line 300", "add before", "# added by Small"));

// What a run may change: the forum files and install.log (nullopt while there is none).
struct Snapshot {
    std::map<std::string, std::string> files;
    std::optional<std::string> log;
    bool operator==(const Snapshot&) const = default;
};

// The names whose content differs between two snapshots, for a failure message.
std::string Differences(const Snapshot& a, const Snapshot& b) {
    std::string names;
    for (const auto& [name, bytes] : a.files) {
        if (b.files.at(name) != bytes) {
            names += " " + name;
        }
    }
    if (a.log != b.log) {
        names += " install.log";
    }
    return names;
}

// Calls 1, 1 + stride, 1 + 2 stride ... and the last, which removes the journal.
std::vector<int> KillPoints(int total, int stride) {
    std::vector<int> points;
    for (int n = 1; n < total; n += stride) {
        points.push_back(n);
    }
    points.push_back(total);
    return points;
}

struct KillCase {
    const char* name;
    int files;
    int stride;  // kill before every stride-th call, and always before the last one
    std::vector<std::string> command;
    std::string logAfter;  // install.log once the command has run
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class CliKillTest : public CliTest, public ::testing::WithParamInterface<KillCase> {
  protected:
    CliKillTest() {
        testsupport::WriteFile(Home() + "Mods/YaBB 2.1/Big.mod", BigMod(GetParam().files));
        testsupport::WriteFile(Home() + "Mods/YaBB 2.1/Small.mod", kSmallMod);
        for (int file = 0; file < GetParam().files; ++file) {
            testsupport::WriteFile(Forum() + SourceName(file), SourceText(file));
        }
    }

    // A fresh copy of this test's program folder and forum under `root`, with the arguments
    // that name them.
    std::vector<std::string> FreshCopy(const std::string& root) const {
        fs::copy(Home(), root + "/program", fs::copy_options::recursive);
        fs::copy(Forum(), root + "/forum", fs::copy_options::recursive);
        return {"--home", root + "/program/", "--script", root + "/forum/YaBB.pl"};
    }

    Snapshot SnapshotOf(const std::string& root) const {
        Snapshot snapshot;
        for (int file = 0; file < GetParam().files; ++file) {
            snapshot.files[SourceName(file)] =
                testsupport::ReadFile(root + "/forum/" + SourceName(file));
        }
        if (const std::string log = root + "/program/install.log"; fs::exists(log)) {
            snapshot.log = testsupport::ReadFile(log);
        }
        return snapshot;
    }
};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_P(CliKillTest, TheNextCommandFinishesOrUndoesAKilledRun) {
    const Snapshot before = SnapshotOf(m_dir.path().string());

    // An undisturbed run: the calls it makes, and what it leaves.
    testsupport::TempDir reference;
    const std::string traceFile = Temp() + "reference.trace";
    const CliResult full = RunCli(With(FreshCopy(reference.path().string()), GetParam().command),
                                  Probed({.root = reference.path().string(), .trace = traceFile}));
    ASSERT_EQ(full.exitCode, 0) << full.err;
    const Snapshot after = SnapshotOf(reference.path().string());
    ASSERT_NE(after.files, before.files);
    ASSERT_EQ(after.log, GetParam().logAfter);
    const std::vector<TracedCall> calls = ReadTrace(traceFile);
    ASSERT_GT(calls.size(), static_cast<size_t>(GetParam().files * 6)) << "too few calls traced";

    int inCommit = 0;
    int finished = 0;
    int undone = 0;
    for (int n : KillPoints(static_cast<int>(calls.size()), GetParam().stride)) {
        const std::string at =
            "killed before call " + Describe(calls[n - 1], reference.path().string());
        testsupport::TempDir copy;
        const std::string root = copy.path().string();
        const std::vector<std::string> args = FreshCopy(root);

        const CliResult killed =
            RunCli(With(args, GetParam().command), Probed({.root = root, .killBefore = n}));
        ASSERT_EQ(killed.signal, SIGKILL) << at << ": the run did not reach it\n" << killed.err;
        const bool journaled = fs::exists(root + "/program/install.journal");

        const CliResult next = RunCli(With(args, {"status", "Big.mod"}));
        EXPECT_EQ(next.exitCode, 0) << at << "\n" << next.out << next.err;
        const Snapshot now = SnapshotOf(root);
        const bool isBefore = now == before;
        const bool isAfter = now == after;
        EXPECT_TRUE(isBefore || isAfter) << at << ": unlike before in" << Differences(now, before)
                                         << ", unlike after in" << Differences(now, after);
        EXPECT_EQ(testsupport::LeftoverTemporaries(root), std::vector<std::string>()) << at;
        if (journaled) {
            ++inCommit;
            finished += isAfter;
            undone += isBefore;
            EXPECT_THAT(next.err, HasSubstr(isAfter ? "was completed" : "was undone")) << at;
        } else {
            EXPECT_THAT(next.err, Not(HasSubstr("interrupted"))) << at;
        }
    }
    RecordProperty("killed_in_commit", inCommit);
    EXPECT_GT(inCommit, 0) << "no kill fell while the journal was on disk";
    EXPECT_GT(finished, 0) << "no killed commit was finished by the next command";
    EXPECT_GT(undone, 0) << "no killed commit was undone by the next command";
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliKillTest,
    ::testing::Values(
        KillCase{"FiveFilesEveryCall", 5, 1, {"install", "Big.mod"}, kKey + "\r\n"},
        KillCase{"FortyFilesEveryTwelfthCall", 40, 12, {"install", "Big.mod"}, kKey + "\r\n"},
        KillCase{"ApplyOfTwoModsEveryCall",
                 5,
                 1,
                 {"apply", "+Big.mod", "+Small.mod"},
                 kKey + "\r\nYaBB 2.1\\Small.mod\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace clitest
