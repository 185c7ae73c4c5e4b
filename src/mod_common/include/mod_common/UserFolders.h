// Where a program keeps what it writes: beside itself in a folder the user may write (a build
// folder, an unpacked copy), else in the user's own folders as the XDG base-directory rules name
// them, since an installed program's folder (/usr/bin) is the system's.
//
//   if (modcommon::RunsInstalled(programFolder)) {
//       settingsFolder = modcommon::XdgConfigHome(env) + "kestrune/";
//   }
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace modcommon {

// Reads an environment variable; nothing when it is unset. Tests pass a table of their own.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
Environment ProcessEnvironment();

// True when the program in `programFolder` runs from where a package installed it, or from any
// folder the user can't write: its files then go to the user's folders. The system's program
// folders (the build's install bindir, /usr/bin, /usr/local/bin, /bin) count as installed even
// for root, who could write them, so that root's settings never land in /usr/bin.
bool RunsInstalled(const std::string& programFolder);

// $XDG_CONFIG_HOME, or $HOME/.config when it is unset, empty or not absolute; ends in "/".
std::string XdgConfigHome(const Environment& env);
// $XDG_DATA_HOME, or $HOME/.local/share likewise; ends in "/".
std::string XdgDataHome(const Environment& env);

}  // namespace modcommon
