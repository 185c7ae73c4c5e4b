// The editor's command line for scripts, run without a display:
//   oxel --from-changes ORIGINAL EDITED --output FILE.mod [--name TEXT] [--version TEXT]
//        [--author TEXT]
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace oxelcheck {

inline constexpr const char* kFromChangesOption = "--from-changes";

// Exit codes: every change is in the mod; some could not be expressed (the mod is still
// written with the rest); a usage error, an unreadable folder, a name, version or author the
// mod's encoding can't hold, or an unwritable mod; no change a mod can make (the folders are
// alike, or every difference is left out), so no mod is written.
inline constexpr int kAllChanges = 0;
inline constexpr int kSomeChangesLeft = 1;
inline constexpr int kUsageError = 2;
inline constexpr int kNoChanges = 3;

// `args` are the program's arguments after its name, the first being "--from-changes". Prints
// the summary to `out` and problems to `err`.
int RunFromChanges(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace oxelcheck
