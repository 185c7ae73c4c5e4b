// One step of a mod applied to its edit buffer, forwards to install or backwards to uninstall.
#include "mod_engine/ApplyStep.h"
#include "mod_common/StepCode.h"
#include "mod_common/TextLines.h"

namespace kestrune {

using modcommon::ActionKind;
using modcommon::StepCode;

StepCode ApplyStep(const TMod& mod, int stepNumber, bool install, const std::string& forumFolder,
                   DataFileList& list) {
    if (stepNumber < 1 || static_cast<size_t>(stepNumber) > mod.Steps.size()) {
        return StepCode::NoFile;  // no such step, so no file for it either
    }
    const TStep& step = mod.Steps[static_cast<size_t>(stepNumber - 1)];
    if (FindDataFile(step.FileToEdit, list) < 0) {
        return StepCode::NoFile;
    }
    if (IsReadOnlyFile(forumFolder + step.FileToEdit)) {
        return StepCode::ReadOnly;
    }
    return ApplyStepInMemory(mod, stepNumber, install, list);
}

StepCode ApplyStepInMemory(const TMod& mod, int stepNumber, bool install, DataFileList& list) {
    if (stepNumber < 1 || static_cast<size_t>(stepNumber) > mod.Steps.size()) {
        return StepCode::NoFile;
    }
    const TStep& step = mod.Steps[static_cast<size_t>(stepNumber - 1)];
    int index = FindDataFile(step.FileToEdit, list);
    if (index < 0) {
        return StepCode::NoFile;
    }
    return ApplyStepToText(step, install, list[static_cast<size_t>(index)].Content);
}

StepCode ApplyStepToText(const TStep& step, bool install, std::string& content) {
    // Both directions test the search text first; uninstalling searches for the action text.
    if (step.SearchText.empty()) {
        return install ? StepCode::EmptySearch : StepCode::EmptyAction;
    }
    if (step.ActionText.empty()) {
        return install ? StepCode::EmptyAction : StepCode::EmptySearch;
    }

    using modcommon::kCrLf;
    const std::string& find = install ? step.SearchText : step.ActionText;
    auto found = FindWholeLines(content, find);
    if (const StepCode* code = std::get_if<StepCode>(&found)) {
        return *code;  // not there, or only part of a line
    }
    std::string insert;
    if (install) {
        const bool after = step.Kind == ActionKind::AddAfter;
        const std::string& first = after ? step.SearchText : step.ActionText;
        insert.append(first).append(kCrLf);
        if (step.Kind != ActionKind::Replace) {
            const std::string& second = after ? step.ActionText : step.SearchText;
            insert.append(second).append(kCrLf);
        }
    } else if (step.Kind == ActionKind::Replace) {
        insert.append(step.SearchText).append(kCrLf);
    }
    // In place: only the tail moves, and a buffer of many megabytes is not copied per step.
    const SpliceRange& range = std::get<SpliceRange>(found);
    content.replace(range.at, range.length, insert);
    return StepCode::Applied;
}

}  // namespace kestrune
