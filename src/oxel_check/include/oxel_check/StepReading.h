// The editor's steps beside the installer's reading of the same bytes. Both readers agree on a
// well-formed mod; where they don't (a tag inside a line of a text, a block cut short), the
// installer's steps are the ones that run, and the author must hear where they part.
#pragma once

#include <string>
#include <vector>

#include "mod_engine/Mod.h"

namespace oxelcheck {

// One step of either reading, in the installer's order. `installer` is the index of the
// installer's step, or -1 for an action of the tree that the installer does not read; `tree`
// is the tree's action it belongs to, or -1 when the tree has none before it.
struct StepPairing {
    int installer = -1;
    int tree = -1;
    std::string reading;  // how the installer's reading differs; empty when it agrees
};

// Pairs equal steps in order; a run of steps that differ is paired one to one as far as it goes,
// and the rest are extra steps of the installer (given to the tree's action before them) or
// actions the installer doesn't read.
std::vector<StepPairing> PairSteps(const std::vector<kestrune::TStep>& tree,
                                   const std::vector<kestrune::TStep>& installer);

}  // namespace oxelcheck
