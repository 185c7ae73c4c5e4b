/*
 * Builds the settings that make kestrune-cli load the probe library, reads back the trace it
 * writes, and runs a child that is held at one counted call. Probed adds LD_PRELOAD and the
 * KESTRUNE_TEST_* variables to a RunSettings. ReadTrace turns the tab-separated trace lines into
 * TracedCall values, and Describe turns one of them into text for a failure message. HeldCli joins
 * two pipes to the child: WaitUntilHeld blocks on one until the child writes its byte, and Release
 * closes the other so the child goes on, then waits for it to end.
 */
#include "FsProbe.h"

#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace clitest {
namespace {

// The shared AddressSanitizer runtime this test program runs with, or "": kestrune-cli is built
// alike, and that runtime refuses to start unless it is the first library loaded.
std::string SanitizerRuntime() {
    // dl_iterate_phdr visits every loaded object; the callback returns 1 to stop at the first
    // libasan it meets, and otherwise 0 to go on, so found stays "" when there is none.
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

// Setting fd to -1 makes a second call a no-op, so the destructor can close what Release already
// closed.
void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

RunSettings Probed(const ProbeOptions& options, RunSettings settings) {
    const std::string runtime = SanitizerRuntime();
    // The runtime path, a colon, then the probe; without a sanitizer only the probe is preloaded.
    const std::string preload = (runtime.empty() ? "" : runtime + ":") + KESTRUNE_FS_PROBE_PATH;
    settings.environment.push_back("LD_PRELOAD=" + preload);
    settings.environment.push_back("KESTRUNE_TEST_ROOT=" + options.root);
    // Empty or zero options are left out of the environment, and the library reads a missing
    // variable as none or 0.
    if (!options.trace.empty()) {
        settings.environment.push_back("KESTRUNE_TEST_TRACE=" + options.trace);
    }
    if (options.killBefore > 0) {
        settings.environment.push_back("KESTRUNE_TEST_KILL_BEFORE=" +
                                       std::to_string(options.killBefore));
    }
    if (options.pauseBefore > 0) {
        settings.environment.push_back("KESTRUNE_TEST_PAUSE_BEFORE=" +
                                       std::to_string(options.pauseBefore));
    }
    return settings;
}

std::vector<TracedCall> ReadTrace(const std::string& file) {
    std::vector<TracedCall> calls;
    std::ifstream in(file);
    std::string line;
    // Each line is "n<TAB>call<TAB>path", with an optional fourth field; when it is absent, second
    // stays empty.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TracedCall call;
        std::string number;
        std::getline(fields, number, '\t');
        std::getline(fields, call.call, '\t');
        std::getline(fields, call.path, '\t');
        std::getline(fields, call.second, '\t');
        // std::stoi throws on a line whose first field is not a number, so a malformed trace ends
        // the test with an exception.
        call.n = std::stoi(number);
        calls.push_back(call);
    }
    return calls;
}

std::string Describe(const TracedCall& call, const std::string& root) {
    std::string prefix = root;
    // The added slash keeps root "/tmp/a" from stripping part of "/tmp/ab/x", which then stays
    // absolute.
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    auto relative = [&](const std::string& path) {
        return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
    };
    // With root "/r", call 12 renaming "/r/forum/.x" to "/r/forum/x" gives "12 rename forum/.x ->
    // forum/x".
    return std::to_string(call.n) + " " + call.call + " " + relative(call.path) +
           (call.second.empty() ? "" : " -> " + relative(call.second));
}

HeldCli::HeldCli(const std::vector<std::string>& args, const ProbeOptions& options) {
    // O_CLOEXEC keeps these ends out of any child except as inheritedFds lists them. If pipe2
    // fails, no child is started, m_held[0] may stay -1, and WaitUntilHeld then returns false.
    if (::pipe2(m_held, O_CLOEXEC) != 0 || ::pipe2(m_release, O_CLOEXEC) != 0) {
        return;
    }
    RunSettings settings = Probed(options);
    // The fds go as "W,R": the child writes on m_held[1] and reads from m_release[0].
    settings.environment.push_back("KESTRUNE_TEST_PAUSE_FDS=" + std::to_string(m_held[1]) + "," +
                                   std::to_string(m_release[0]));
    settings.inheritedFds = {m_held[1], m_release[0]};
    m_child = std::make_unique<RunningCli>(args, settings);
    // Only the child may hold these ends, so that its end shows as the end of the pipe.
    CloseIfOpen(m_held[1]);
    CloseIfOpen(m_release[0]);
}

HeldCli::~HeldCli() {
    // Releasing first means the child is never left waiting on a pipe that nobody will close.
    Release();
    CloseIfOpen(m_held[0]);
}

bool HeldCli::WaitUntilHeld() {
    char byte = 0;
    ssize_t n = 0;
    // read is retried on EINTR. It returns 0 once every write end is closed, that is, when the
    // child ended without reaching the call.
    while ((n = ::read(m_held[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    return n == 1;
}

CliResult HeldCli::Release() {
    // Closing the write end makes the child's read return, which the probe takes as leave to go
    // on.
    CloseIfOpen(m_release[1]);
    CliResult result;
    if (m_child) {
        result = m_child->Wait();
        // After the reset, a second Release finds no child and returns a default CliResult.
        m_child.reset();
    }
    return result;
}

}  // namespace clitest
