// Simulating a plan of runs and tracing its failures back.
#include "kestrune_core/InstallPlan.h"

#include <map>

#include "mod_common/StepCode.h"
#include "mod_engine/ApplyStep.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune {
namespace {

// An empty search text never counts as found. Otherwise the text is present only when
// FindWholeLines returns a SpliceRange.
bool HasWholeLines(const std::string& content, const std::string& search) {
    return !search.empty() && std::holds_alternative<SpliceRange>(FindWholeLines(content, search));
}

// What a successful entry did to each of its files.
struct Change {
    // Index of the plan item that made this change.
    int entry = 0;
    std::map<std::string, std::pair<std::string, std::string>> files;  // name: before, after
};

// The latest entry that turned `file` from holding `searched` into not holding it.
std::optional<Culprit> FindInPlan(const std::vector<Change>& changes,
                                  const std::vector<PlanItem>& plan, const std::string& file,
                                  const std::string& searched) {
    // Changes are searched newest first, so the blame goes to the last successful item that
    // removed the text, not an earlier one.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        auto found = change->files.find(file);
        if (found != change->files.end() && HasWholeLines(found->second.first, searched) &&
            !HasWholeLines(found->second.second, searched)) {
            return Culprit{true, change->entry, plan[static_cast<size_t>(change->entry)].name};
        }
    }
    return std::nullopt;
}

// An installed mod whose removal, on the files as they were before the plan, brings
// `searched` back into `file`. That may be the failing mod itself, installed once already.
std::optional<Culprit> FindInstalled(const std::vector<InstalledMod>& installed, ForumFiles& start,
                                     const std::string& file, const std::string& searched) {
    for (const InstalledMod& suspect : installed) {
        DataFileList buffers;
        // Suspects are skipped when their buffers cannot be loaded or do not include the failing
        // file. BuffersFor copies, so the start cache stays unchanged.
        if (start.BuffersFor(suspect.mod, buffers) || FindDataFile(file, buffers) < 0) {
            continue;
        }
        bool removed = true;
        // Every step is undone in memory, and the loop stops at the first step that does not
        // apply. A mod is blamed only if its whole removal succeeds.
        for (int step = 1; removed && step <= static_cast<int>(suspect.mod.Steps.size()); ++step) {
            removed = ApplyStepInMemory(suspect.mod, step, false, buffers) ==
                      modcommon::StepCode::Applied;
        }
        if (removed &&
            HasWholeLines(buffers[static_cast<size_t>(FindDataFile(file, buffers))].Content,
                          searched)) {
            // A mod that was installed before the plan has no entry in it, so it is reported with
            // entry -1. The first matching mod in the installed list wins.
            return Culprit{false, -1, suspect.name};
        }
    }
    return std::nullopt;
}

}  // namespace

// An empty plan counts as succeeded.
bool PlanResult::succeeded() const {
    for (const PlanItemResult& item : items) {
        if (!item.succeeded) {
            return false;
        }
    }
    return true;
}

// Items run in order on the caller's cache. Replace writes each successful item's buffers back, so
// later items see its changes. A failed item leaves the files as they were. The files are
// therefore left as the plan would leave them.
PlanResult SimulatePlan(const std::vector<PlanItem>& plan,
                        const std::vector<InstalledMod>& installed, ForumFiles& files) {
    // This copy is taken before any item runs, so FindInstalled judges suspects on the files as
    // they were before the plan.
    ForumFiles start = files;  // the suspects are judged on the files before the plan
    std::vector<Change> changes;
    PlanResult result;
    for (size_t entry = 0; entry < plan.size(); ++entry) {
        const PlanItem& item = plan[entry];
        PlanItemResult outcome;
        DataFileList buffers;
        if ((outcome.loadFailure = files.BuffersFor(item.mod, buffers))) {
            result.items.push_back(std::move(outcome));
            continue;
        }
        // The contents from before the steps are kept so that a success can record, for each file,
        // what it looked like before and after.
        const DataFileList before = buffers;
        // Every step runs even after one fails, so an item reports all of its failing steps, not
        // only the first.
        for (int step = 1; step <= static_cast<int>(item.mod.Steps.size()); ++step) {
            const modcommon::StepCode code =
                ApplyStep(item.mod, step, item.install, files.forumFolder(), buffers);
            if (code == modcommon::StepCode::Applied) {
                continue;
            }
            const TStep& failed = item.mod.Steps[static_cast<size_t>(step - 1)];
            PlanStepFailure failure;
            failure.step = step;
            failure.code = code;
            failure.message = FormatErrorMessage(modcommon::MessageNumber(code),
                                                 {files.forumFolder() + failed.FileToEdit});
            // Installing searches for SearchText, while uninstalling searches for the ActionText
            // that the install added.
            failure.searched = item.install ? failed.SearchText : failed.ActionText;
            const int index = FindDataFile(failed.FileToEdit, buffers);
            if (index >= 0) {
                failure.content = buffers[static_cast<size_t>(index)].Content;
            }
            // Blame is looked for only when a search failed. Earlier items in the plan are checked
            // first, then mods that were already installed.
            if (modcommon::IsSearchFailure(code)) {
                failure.changedBy = FindInPlan(changes, plan, failed.FileToEdit, failure.searched);
                if (!failure.changedBy) {
                    failure.changedBy =
                        FindInstalled(installed, start, failed.FileToEdit, failure.searched);
                }
            }
            outcome.failures.push_back(std::move(failure));
        }
        outcome.succeeded = outcome.failures.empty();
        if (outcome.succeeded) {
            Change change{static_cast<int>(entry), {}};
            for (size_t i = 0; i < buffers.size(); ++i) {
                // Each buffer is paired by position with its copy from before the steps.
                change.files[buffers[i].FileName] = {before[i].Content, buffers[i].Content};
            }
            changes.push_back(std::move(change));
            files.Replace(buffers);
        }
        result.items.push_back(std::move(outcome));
    }
    return result;
}

}  // namespace kestrune
