#include "mod_common/UserFolders.h"

#include "mod_common/FileSystem.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace modcommon {
namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string Home(const Environment& env) {
    if (auto home = env("HOME"); home && !home->empty()) {
        return WithSlash(*home);
    }
    // No HOME (a bare cron job, say): the account's own folder.
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) {
        return WithSlash(account->pw_dir);
    }
    return "/";
}

// The base-directory rules ignore a relative value.
std::string BaseFolder(const Environment& env, const char* name, const char* underHome) {
    if (auto value = env(name); value && !value->empty() && value->front() == '/') {
        return WithSlash(*value);
    }
    return Home(env) + underHome;
}

// A folder as the system resolves it; one that does not exist stays as named.
std::string Resolved(const std::string& folder) {
    return RealFolder(folder).value_or(WithSlash(folder));
}

}  // namespace

Environment ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

bool RunsInstalled(const std::string& programFolder) {
    const std::string folder = Resolved(programFolder);
    // A package installs into /usr whatever prefix the build was configured with.
    for (const char* bindir : {KESTRUNE_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin"}) {
        if (folder == Resolved(bindir)) {
            return true;
        }
    }
    // A folder that isn't there names no program (a test's made-up path): nothing to protect.
    return ::access(folder.c_str(), W_OK) != 0 && errno != ENOENT;
}

std::string XdgConfigHome(const Environment& env) {
    return BaseFolder(env, "XDG_CONFIG_HOME", ".config/");
}

std::string XdgDataHome(const Environment& env) {
    return BaseFolder(env, "XDG_DATA_HOME", ".local/share/");
}

}  // namespace modcommon
