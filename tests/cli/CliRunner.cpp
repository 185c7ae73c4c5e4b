// Starting kestrune-cli with fork and exec, so a test can set the child's limits, environment
// and inherited files.
#include "CliRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace clitest {

// KESTRUNE_CLI_PATH is a macro fixed at build time; Spawn falls back to this path whenever
// RunSettings::program is empty.
std::string CliPath() {
    return KESTRUNE_CLI_PATH;
}

namespace {

// The test's environment with the settings' entries added, each replacing one of its name.
std::vector<std::string> ChildEnvironment(const RunSettings& settings) {
    std::vector<std::string> entries;
    // The name is the text before the first '='; an entry with no '=' gets npos from find, so
    // substr keeps the whole entry as its name.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string inherited = *entry;
        bool replaced = false;
        for (const std::string& added : settings.environment) {
            // An inherited entry is dropped if any added entry has the same name. For example,
            // with environment {"HOME=/x"}, an inherited "HOME=/root" is dropped while "PATH=..."
            // is kept.
            replaced = replaced || nameOf(added) == nameOf(inherited);
        }
        if (!replaced) {
            entries.push_back(inherited);
        }
    }
    // Added entries go after every kept inherited entry, in their own order; two added entries
    // with one name are both kept.
    entries.insert(entries.end(), settings.environment.begin(), settings.environment.end());
    return entries;
}

// A copy of `program` that the unprivileged user can run: the build folder may lie in a folder
// only its owner can enter (a clone in /root, or in a mktemp folder). Made once per program.
std::string ReachableCopy(const std::string& program) {
    namespace fs = std::filesystem;
    struct Copies {
        fs::path folder;
        std::map<std::string, std::string> made;
        ~Copies() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    };
    // Static, so one folder and one map serve the whole test process; ~Copies removes the folder
    // and every copy when the process ends.
    static Copies copies;
    // A program already copied gets the same copy back, with no second copy made.
    if (auto found = copies.made.find(program); found != copies.made.end()) {
        return found->second;
    }
    // The folder is made only on the first copy; mkdtemp rewrites the XXXXXX in place, which is
    // why it gets the string's writable buffer.
    if (copies.folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "kestrune-cli-run.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            // If the folder can't be made, the original path comes back, and the child runs the
            // program where it lies.
            return program;
        }
        copies.folder = pattern;
        // mkdtemp creates the folder for its owner only; read and exec for group and others let
        // the dropped user enter it and reach the copies.
        fs::permissions(copies.folder, fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    }
    // The prefix is the number of copies made so far, so two programs with one file name, such as
    // a/kestrune-cli and b/kestrune-cli, become 0-kestrune-cli and 1-kestrune-cli.
    const fs::path copy = copies.folder / (std::to_string(copies.made.size()) + "-" +
                                           fs::path(program).filename().string());
    std::error_code ec;
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        return program;
    }
    // Only a successful copy is recorded, so a failed one is tried again on the next call.
    return copies.made[program] = copy.string();
}

// The pointers aim into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged; the final nullptr ends the list as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts kestrune-cli with its standard output and error going to the files named.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outPath,
            const std::string& errPath, const RunSettings& settings) {
    std::string program = settings.program.empty() ? CliPath() : settings.program;
    // The copy is needed only when the test itself runs as root, the same condition under which
    // the child later drops to kNobody.
    if (settings.unprivileged && ::geteuid() == 0) {
        program = ReachableCopy(program);
    }
    std::vector<std::string> argvStrings = {program};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    // argv and envp are built before fork, so the child only opens files, changes settings and
    // calls execve.
    std::vector<char*> argv = Pointers(argvStrings);
    std::vector<std::string> envStrings = ChildEnvironment(settings);
    std::vector<char*> envp = Pointers(envStrings);

    // If fork fails it returns -1, and RunningCli then skips waitpid, so Wait reports exitCode -1.
    pid_t child = ::fork();
    if (child == 0) {
        // The capture files are opened in the child and truncated, so each run's output starts
        // empty.
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Every setup failure exits 126, and a returning execve exits 127, so neither can be
        // mistaken for a step the program reached.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        // Clearing the descriptor flags removes FD_CLOEXEC, so these descriptors stay open in the
        // program after execve.
        for (int fd : settings.inheritedFds) {
            if (::fcntl(fd, F_SETFD, 0) != 0) {
                ::_exit(126);
            }
        }
        if (!settings.workingFolder.empty() && ::chdir(settings.workingFolder.c_str()) != 0) {
            ::_exit(126);
        }
        if (settings.fileSizeLimit) {
            // A write past the limit then fails with EFBIG instead of killing the program.
            std::signal(SIGXFSZ, SIG_IGN);
            // The soft and hard limits are set to the same value, so the program can't raise the
            // soft limit above it.
            rlimit limit{static_cast<rlim_t>(*settings.fileSizeLimit),
                         static_cast<rlim_t>(*settings.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(126);
            }
        }
        if (settings.unprivileged && ::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The order matters: setgroups and setgid need the root rights that setuid gives up.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(126);
            }
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

}  // namespace

// m_capture is declared before m_pid, so it is built first and its file paths exist when Spawn
// runs in the initializer.
RunningCli::RunningCli(const std::vector<std::string>& args, const RunSettings& settings)
    : m_pid(Spawn(args, m_capture.file("out"), m_capture.file("err"), settings)) {}

// Waiting here reaps a child that Wait never collected, so none is left behind.
RunningCli::~RunningCli() {
    if (m_pid > 0) {
        Wait();
    }
}

CliResult RunningCli::Wait() {
    CliResult result;
    int status = 0;
    // If waitpid fails, exitCode stays -1 and signal stays 0.
    if (m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid) {
        if (WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            result.signal = WTERMSIG(status);
        }
    }
    // Resetting the pid keeps the destructor or a second Wait from waiting again; a second Wait
    // still rereads both files.
    m_pid = -1;
    // The files are read only after the child has ended, so they hold all of its output.
    result.out = testsupport::ReadFile(m_capture.file("out"));
    result.err = testsupport::ReadFile(m_capture.file("err"));
    return result;
}

CliResult RunCli(const std::vector<std::string>& args, const RunSettings& settings) {
    // Wait runs on the temporary, whose destructor then finds m_pid at -1 and does nothing.
    return RunningCli(args, settings).Wait();
}

bool Shell(const std::string& commandLine) {
    // std::system returns the raw wait status, which is zero only when the shell exited with 0.
    return std::system(commandLine.c_str()) == 0;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Each quote becomes '\'' (close the quotes, an escaped quote, reopen them), so it's
        // becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace clitest
