// kestrune-cli run with the file-system probe preloaded (FsProbeLibrary.cpp): the calls that
// change files under one folder are traced, and the run is killed or held before one of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace clitest {

struct ProbeOptions {
    std::string root = {};   // only calls on paths under this folder count
    std::string trace = {};  // a file to list the calls in; empty: none
    int killBefore = 0;      // > 0: SIGKILL in place of this call, counted from 1
    int pauseBefore = 0;     // > 0: held before this call (HeldCli only)
};

// Settings that preload the probe, after the sanitizer runtime when the tests run under one,
// for it must come first.
RunSettings Probed(const ProbeOptions& options, RunSettings settings = {});

// One counted call: its number, its name ("open", "write", "rename", "flock", ...) and path(s).
struct TracedCall {
    int n = 0;
    std::string call;
    std::string path;
    std::string second;  // where a rename or a link goes
};

std::vector<TracedCall> ReadTrace(const std::string& file);

// "12 rename forum/.x.tmp-1 -> forum/x" for a failure message, the paths relative to `root`.
std::string Describe(const TracedCall& call, const std::string& root);

// kestrune-cli started with the probe and held before call `options.pauseBefore` until released.
class HeldCli {
  public:
    HeldCli(const std::vector<std::string>& args, const ProbeOptions& options);
    ~HeldCli();
    HeldCli(const HeldCli&) = delete;
    HeldCli& operator=(const HeldCli&) = delete;

    // Blocks until the child is held (true) or ended without reaching the call (false).
    bool WaitUntilHeld();
    // Lets the child go on and waits for it.
    CliResult Release();

  private:
    int m_held[2] = {-1, -1};     // the child writes a byte once held
    int m_release[2] = {-1, -1};  // and goes on when a byte comes, or the test's end closes
    std::unique_ptr<RunningCli> m_child;
};

}  // namespace clitest
