// A parsed mod and its steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mod_common/ModTags.h"

namespace kestrune {

// One action of a mod.
struct TStep {
    std::string FileToEdit;  // relative to the forum folder, "/"-separated on this host
    std::string SearchText;
    modcommon::ActionKind Kind = modcommon::ActionKind::Replace;
    std::string ActionText;
};

struct TMod {
    std::string FileName;  // the mod file's name without its folder
    std::string Id;
    std::string Version;
    std::string ModInfo;  // lines joined with CR LF
    std::string Author;
    std::string Homepage;
    std::vector<TStep> Steps;  // in file order; step N is Steps[N - 1]

    // Empties the six strings and releases every step.
    void Clear();
};

}  // namespace kestrune
