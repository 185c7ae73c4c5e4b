// Runs the built kestrune-cli as a child process and collects what it printed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace clitest {

struct CliResult {
    int exitCode = -1;  // -1: the program did not exit normally
    int signal = 0;     // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

struct RunSettings {
    std::string workingFolder;          // empty: the test's own
    std::optional<long> fileSizeLimit;  // bytes: RLIMIT_FSIZE of the child
    std::string program;                // empty: the built kestrune-cli
    // Run as nobody when the tests run as root, so that a file's permissions hold for it.
    bool unprivileged = false;
    std::vector<std::string> environment;  // "NAME=value", added to the child's or replacing it
    std::vector<int> inheritedFds;         // left open across exec, though made close-on-exec
};

// The built kestrune-cli.
std::string CliPath();

// kestrune-cli started and not yet waited for.
class RunningCli {
  public:
    RunningCli(const std::vector<std::string>& args, const RunSettings& settings);
    ~RunningCli();  // waits, if Wait was not called
    RunningCli(const RunningCli&) = delete;
    RunningCli& operator=(const RunningCli&) = delete;

    CliResult Wait();

  private:
    testsupport::TempDir m_capture;
    int m_pid = -1;
};

CliResult RunCli(const std::vector<std::string>& args, const RunSettings& settings = {});

// Runs a shell command line; true when it exits 0.
bool Shell(const std::string& commandLine);

// `text` in single quotes for a shell command line.
std::string ShellQuote(const std::string& text);

}  // namespace clitest
