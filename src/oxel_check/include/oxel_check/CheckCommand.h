// The check without a window, for scripts and for testing a mod against several forums at once:
//   oxel --check FILE.mod --script SCRIPT [--script SCRIPT...] [--json]
// The forums are only read.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace oxelcheck {

inline constexpr const char* kCheckOption = "--check";

// Exit codes: every step installs and taking the mod out gives back the original bytes, on every
// forum; some step doesn't (or the installer refuses the mod); a usage error, a mod that can't
// be read or a forum whose main script is missing.
inline constexpr int kCheckPasses = 0;
inline constexpr int kCheckFails = 1;
inline constexpr int kCheckUsageError = 2;

// `args` are the program's arguments after its name, the first being "--check". Prints a table
// per forum (or the JSON report) to `out` and problems to `err`.
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `text` as a JSON string with its quotes. Bytes that are no UTF-8 are taken as Latin-1, so any
// bytes give valid JSON.
std::string JsonString(std::string_view text);

}  // namespace oxelcheck
