// A plan of several installs and uninstalls, simulated in memory in the order given, from the
// forum's files as they are. Nothing is written. A failing step is traced to whatever last
// changed the lines it needed: an earlier mod of the plan, or a mod the files show installed.
//
//   kestrune::ForumFiles files(forumFolder, linebreakCheck);
//   kestrune::PlanResult result = kestrune::SimulatePlan(
//       {{"Polls.mod", true, polls}, {"Karma.mod", false, karma}}, installed, files);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestrune_core/ForumFiles.h"
#include "mod_common/StepCode.h"
#include "mod_engine/Mod.h"

namespace kestrune {

struct PlanItem {
    std::string name;
    bool install = true;  // false: uninstall
    TMod mod;
};

// A mod the files show installed, a suspect when a step finds its lines changed.
struct InstalledMod {
    std::string name;
    TMod mod;
};

struct Culprit {
    bool inPlan = false;  // true: entry `entry` of the plan; false: an installed mod
    int entry = -1;       // from 0
    std::string name;
};

struct PlanStepFailure {
    int step = 0;  // from 1
    modcommon::StepCode code = modcommon::StepCode::Applied;
    std::string message;               // the error message, its path filled in
    std::string searched;              // the text the step looked for
    std::string content;               // the step's file as it stood then (empty without a buffer)
    std::optional<Culprit> changedBy;  // for NotFound and PartOfLine, when one is found
};

struct PlanItemResult {
    bool succeeded = false;  // every step succeeded: a run would have written the files
    std::optional<modcommon::FileFailure> loadFailure;
    std::vector<PlanStepFailure> failures;
};

struct PlanResult {
    std::vector<PlanItemResult> items;  // one per plan entry, in order
    bool succeeded() const;
};

// Runs every entry on the simulated files as a run would: all its steps, in order, with the
// files taken as the new state only when every step succeeded. `installed` are the suspects
// beside the plan's own entries. `files` ends holding the state after the plan.
PlanResult SimulatePlan(const std::vector<PlanItem>& plan,
                        const std::vector<InstalledMod>& installed, ForumFiles& files);

}  // namespace kestrune
