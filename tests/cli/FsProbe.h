// kestrune-cli run with the file-system probe preloaded (FsProbeLibrary.cpp): the calls that
// change files under one folder are traced, and the run is killed before one of them.
#pragma once

#include <string>
#include <vector>

#include "CliRunner.h"

namespace clitest {

struct ProbeOptions {
    std::string root = {};   // only calls on paths under this folder count
    std::string trace = {};  // a file to list the calls in; empty: none
    int killBefore = 0;      // > 0: SIGKILL in place of this call, counted from 1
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

}  // namespace clitest
