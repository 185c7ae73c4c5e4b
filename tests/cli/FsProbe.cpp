#include "FsProbe.h"

#include <link.h>

#include <fstream>
#include <sstream>

namespace clitest {
namespace {

// The shared AddressSanitizer runtime this test program runs with, or "": kestrune-cli is built
// alike, and that runtime refuses to start unless it is the first library loaded.
std::string SanitizerRuntime() {
    std::string found;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name == nullptr ? "" : info->dlpi_name;
            if (name.find("/libasan.so") != std::string::npos) {
                *static_cast<std::string*>(out) = name;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
}

}  // namespace

RunSettings Probed(const ProbeOptions& options, RunSettings settings) {
    const std::string runtime = SanitizerRuntime();
    const std::string preload = (runtime.empty() ? "" : runtime + ":") + KESTRUNE_FS_PROBE_PATH;
    settings.environment.push_back("LD_PRELOAD=" + preload);
    settings.environment.push_back("KESTRUNE_TEST_ROOT=" + options.root);
    if (!options.trace.empty()) {
        settings.environment.push_back("KESTRUNE_TEST_TRACE=" + options.trace);
    }
    if (options.killBefore > 0) {
        settings.environment.push_back("KESTRUNE_TEST_KILL_BEFORE=" +
                                       std::to_string(options.killBefore));
    }
    return settings;
}

std::vector<TracedCall> ReadTrace(const std::string& file) {
    std::vector<TracedCall> calls;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TracedCall call;
        std::string number;
        std::getline(fields, number, '\t');
        std::getline(fields, call.call, '\t');
        std::getline(fields, call.path, '\t');
        std::getline(fields, call.second, '\t');
        call.n = std::stoi(number);
        calls.push_back(call);
    }
    return calls;
}

std::string Describe(const TracedCall& call, const std::string& root) {
    std::string prefix = root;
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    auto relative = [&](const std::string& path) {
        return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
    };
    return std::to_string(call.n) + " " + call.call + " " + relative(call.path) +
           (call.second.empty() ? "" : " -> " + relative(call.second));
}

}  // namespace clitest
