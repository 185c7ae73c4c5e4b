// kestrune-cli install killed with SIGKILL at many moments of a run over many files: the next
// command finishes or undoes it, so the forum and install.log agree and nothing is left behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "CliFixture.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 40;
constexpr int kStepsPerFile = 5;
constexpr int kTries = 40;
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

std::string BigMod() {
    std::vector<std::string> lines = {"<id>", "Big", "</id>", "<version>", "1", "</version>"};
    for (int file = 0; file < kFiles; ++file) {
        lines.insert(lines.end(), {"<edit file>", SourceName(file), "</edit file>"});
        for (int step = 0; step < kStepsPerFile; ++step) {
            lines.insert(
                lines.end(),
                {"<search for>", "sub step_" + std::to_string(step) + " { }", "</search for>",
                 "<add after>", "# added by Big, step " + std::to_string(step), "</add after>"});
        }
    }
    return testsupport::CrLf(lines);
}

class CliKillTest : public CliTest {
  protected:
    CliKillTest() {
        testsupport::WriteFile(Home() + "Mods/YaBB 2.1/Big.mod", BigMod());
        for (int file = 0; file < kFiles; ++file) {
            testsupport::WriteFile(Forum() + SourceName(file), SourceText(file));
        }
    }

    // A fresh copy of this test's program folder and forum, and its --home and --script.
    std::vector<std::string> FreshCopy(const std::string& folder) const {
        fs::copy(Home(), folder + "/program", fs::copy_options::recursive);
        fs::copy(Forum(), folder + "/forum", fs::copy_options::recursive);
        return {"--home", folder + "/program/", "--script", folder + "/forum/YaBB.pl"};
    }

    std::map<std::string, std::string> Files(const std::string& forum) const {
        std::map<std::string, std::string> files;
        for (int file = 0; file < kFiles; ++file) {
            files[SourceName(file)] = testsupport::ReadFile(forum + SourceName(file));
        }
        return files;
    }
};

TEST_F(CliKillTest, NextCommandLeavesForumAndLogConsistent) {
    const auto original = Files(Forum());
    // One undisturbed install gives the installed files and how long a run takes.
    std::map<std::string, std::string> installed;
    Clock::duration runTime = Clock::duration::max();
    for (int run = 0; run < 3; ++run) {
        testsupport::TempDir copy;
        std::vector<std::string> args = FreshCopy(copy.path().string());
        args.insert(args.end(), {"install", "Big.mod"});
        const Clock::time_point start = Clock::now();
        ASSERT_EQ(RunCli(args).exitCode, 0);
        runTime = std::min(runTime, Clock::now() - start);
        installed = Files(copy.path().string() + "/forum/");
        ASSERT_NE(installed, original);
    }

    int seenBefore = 0;
    int seenAfter = 0;
    int recovered = 0;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        testsupport::TempDir copy;
        const std::string root = copy.path().string();
        std::vector<std::string> args = FreshCopy(root);
        std::vector<std::string> install = args;
        install.insert(install.end(), {"install", "Big.mod"});

        const int child = StartCli(install);
        ASSERT_GT(child, 0);
        // From the start of a run to a little past its end.
        std::this_thread::sleep_for(runTime * attempt * 6 / (kTries * 5));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        std::vector<std::string> list = args;
        list.push_back("list");
        const CliResult next = RunCli(list);
        EXPECT_EQ(next.exitCode, 0) << next.err;
        recovered += next.err.find("An interrupted") != std::string::npos;

        const auto now = Files(root + "/forum/");
        const std::string logPath = root + "/program/install.log";
        const std::string log = fs::exists(logPath) ? testsupport::ReadFile(logPath) : "";
        const bool recorded = log.find(kKey) != std::string::npos;
        if (now == original) {
            ++seenBefore;
            EXPECT_FALSE(recorded) << "attempt " << attempt;
        } else {
            ++seenAfter;
            EXPECT_EQ(now, installed) << "attempt " << attempt << ": half installed";
            EXPECT_TRUE(recorded) << "attempt " << attempt << ": installed but not recorded";
        }
        EXPECT_EQ(testsupport::LeftoverTemporaries(root), std::vector<std::string>())
            << "attempt " << attempt;
    }
    // Where the kills fell depends on the machine's load; the checks above hold wherever.
    RecordProperty("before", seenBefore);
    RecordProperty("after", seenAfter);
    RecordProperty("recovered", recovered);
}

}  // namespace
}  // namespace clitest
