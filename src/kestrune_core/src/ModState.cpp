// Judging a mod's state by round trips of the engine on copies of the files.
#include "kestrune_core/ModState.h"

#include "mod_engine/ApplyStep.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune {

using modcommon::StepCode;
namespace {

bool SameContents(const DataFileList& a, const DataFileList& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Content != b[i].Content) {
            return false;
        }
    }
    return true;
}

// Applies `steps` on `copy` in one direction. Taking out goes in the run's order, and when
// that fails, in reverse: a step that searches for what an earlier one put in can only come
// out first. The failure reported is the run's own.
std::optional<TripFailure> Pass(const TMod& mod, const std::vector<int>& steps, bool install,
                                DataFileList& copy) {
    const DataFileList before = install ? DataFileList{} : copy;
    for (int step : steps) {
        if (const StepCode code = ApplyStepInMemory(mod, step, install, copy);
            code != StepCode::Applied) {
            const TripFailure failure{step, code, false};
            if (install || steps.size() < 2) {
                return failure;
            }
            copy = before;
            for (auto later = steps.rbegin(); later != steps.rend(); ++later) {
                if (ApplyStepInMemory(mod, *later, false, copy) != StepCode::Applied) {
                    return failure;
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Applies `steps` one way on a copy of `current`, then the other way; holds when the copy
// ends as `current` began. `between`, when given, receives the copy after the first way.
std::optional<TripFailure> RoundTrip(const TMod& mod, const std::vector<int>& steps,
                                     bool installFirst, const DataFileList& current,
                                     DataFileList* between = nullptr) {
    DataFileList copy = current;
    if (auto failure = Pass(mod, steps, installFirst, copy)) {
        return failure;
    }
    if (between != nullptr) {
        *between = copy;
    }
    if (auto failure = Pass(mod, steps, !installFirst, copy)) {
        failure->comingBack = true;
        return failure;
    }
    if (!SameContents(copy, current)) {
        return TripFailure{0, StepCode::Applied, true};
    }
    return std::nullopt;
}

// Both readings of `steps` on `current`, and which one the files show. Taking out and
// putting back is the strong reading: lines added before or after their search text can
// always go in once more and come out again, so the other reading alone proves little.
struct Reading {
    std::optional<TripFailure> asApplied;
    std::optional<TripFailure> asNotApplied;
    bool applied = false;
    bool notApplied = false;
    bool ambiguous = false;  // both hold even after taking the steps out: can't tell
};

Reading Read(const TMod& mod, const std::vector<int>& steps, const DataFileList& current) {
    Reading reading;
    DataFileList takenOut;
    reading.asApplied = RoundTrip(mod, steps, false, current, &takenOut);
    reading.asNotApplied = RoundTrip(mod, steps, true, current);
    if (!reading.asApplied) {
        reading.ambiguous = !reading.asNotApplied && !RoundTrip(mod, steps, false, takenOut);
        reading.applied = !reading.ambiguous;
    } else {
        reading.notApplied = !reading.asNotApplied;
    }
    return reading;
}

// Only the step's own buffer is copied: judging a step must not copy every file of the mod.
DataFileList BufferOfStep(const TMod& mod, int step, const DataFileList& all) {
    int index = FindDataFile(mod.Steps[static_cast<size_t>(step - 1)].FileToEdit, all);
    return index < 0 ? DataFileList{} : DataFileList{all[static_cast<size_t>(index)]};
}

}  // namespace

std::string_view ModStateWord(ModState state) {
    switch (state) {
        case ModState::Installed:
            return "installed";
        case ModState::NotInstalled:
            return "not installed";
        case ModState::PartlyInstalled:
            return "partly installed";
        case ModState::Unknown:
            break;
    }
    return "unknown";
}

std::string_view StepStateWord(StepState state) {
    switch (state) {
        case StepState::Applied:
            return "applied";
        case StepState::NotApplied:
            return "not applied";
        case StepState::Unknown:
            break;
    }
    return "unknown";
}

ModStatus JudgeModState(const TMod& mod, ForumFiles& files) {
    ModStatus status;
    DataFileList current;
    if ((status.loadFailure = files.BuffersFor(mod, current))) {
        return status;
    }
    const int count = static_cast<int>(mod.Steps.size());
    std::vector<int> all;
    for (int step = 1; step <= count; ++step) {
        all.push_back(step);
    }
    const Reading whole = Read(mod, all, current);
    if (whole.applied) {
        // The whole mod decides; a step judged alone could miss the text an earlier step of
        // the same mod put in.
        status.state = ModState::Installed;
        for (int step : all) {
            status.steps.push_back({step, StepState::Applied, {}, {}});
        }
        return status;
    }

    bool someApplied = false;
    bool someNotApplied = false;
    for (int step : all) {
        const Reading alone = Read(mod, {step}, BufferOfStep(mod, step, current));
        StepStatus judged{step, StepState::Unknown, alone.asApplied, alone.asNotApplied};
        if (alone.applied || alone.notApplied) {
            judged.state = alone.applied ? StepState::Applied : StepState::NotApplied;
            judged.asApplied.reset();
            judged.asNotApplied.reset();
            (alone.applied ? someApplied : someNotApplied) = true;
        }
        status.steps.push_back(judged);
    }
    if (whole.notApplied && !someApplied) {
        status.state = ModState::NotInstalled;
        for (StepStatus& step : status.steps) {
            step = {step.step, StepState::NotApplied, {}, {}};
        }
    } else if (!whole.ambiguous && someApplied && someNotApplied) {
        status.state = ModState::PartlyInstalled;
    } else {
        status.state = ModState::Unknown;
    }
    return status;
}

std::optional<StepReason> ExplainStep(const StepStatus& step, const TMod& mod,
                                      const std::string& forumFolder, bool recorded) {
    if (step.state != StepState::Unknown) {
        return std::nullopt;
    }
    if (!step.asApplied && !step.asNotApplied) {
        return StepReason{StepCode::Applied,
                          "the files read the same with this step and without it", false, false};
    }
    // Recorded: why it does not read as applied, i.e. why taking it out failed.
    const bool useApplied = step.asApplied && (recorded || !step.asNotApplied);
    const TripFailure& failure = useApplied ? *step.asApplied : *step.asNotApplied;
    StepReason reason;
    reason.code = failure.code;
    if (failure.code == StepCode::Applied) {
        reason.message = useApplied
                             ? "taking it out and putting it back in does not give back the files"
                             : "putting it in and taking it out does not give back the files";
        return reason;
    }
    const TStep& failed = mod.Steps[static_cast<size_t>(failure.step - 1)];
    reason.message =
        FormatErrorMessage(MessageNumber(failure.code), {forumFolder + failed.FileToEdit});
    // Taking out (or putting back after putting in) searches for the action text.
    reason.searchedForAction = useApplied != failure.comingBack;
    reason.onCurrentFiles = !failure.comingBack;
    return reason;
}

bool RecordAgrees(bool recorded, ModState state) {
    switch (state) {
        case ModState::Installed:
            return recorded;
        case ModState::NotInstalled:
            return !recorded;
        case ModState::PartlyInstalled:
            return false;
        case ModState::Unknown:
            break;
    }
    return true;
}

bool RunWouldRepeat(ModState state, bool install) {
    return state == (install ? ModState::Installed : ModState::NotInstalled);
}

bool RunWouldRepeat(const TMod& mod, ForumFiles& files, bool install) {
    const int count = static_cast<int>(mod.Steps.size());
    if (install) {
        // Taking the steps out starts with the first step, or with the last when the run's
        // order fails; when neither comes out of its file the mod can't be installed. Only
        // that step's file is read, and a mod that is not in yet costs next to nothing.
        auto comesOut = [&](int step) {
            const std::string& name = mod.Steps[static_cast<size_t>(step - 1)].FileToEdit;
            const TDataFile* file = files.Find(name);
            if (file == nullptr) {
                return false;
            }
            DataFileList one{*file};
            one.front().FileName = name;
            return ApplyStepInMemory(mod, step, false, one) == StepCode::Applied;
        };
        if (count == 0 || (!comesOut(1) && !comesOut(count))) {
            return false;
        }
    }
    DataFileList current;
    if (files.BuffersFor(mod, current)) {
        return false;  // the run itself reports the file it can't read
    }
    std::vector<int> all;
    for (int step = 1; step <= count; ++step) {
        all.push_back(step);
    }
    // Installed needs this reading to hold, and not installed needs it to fail.
    const bool takesOutAndBack = !RoundTrip(mod, all, false, current);
    if (install ? !takesOutAndBack : takesOutAndBack) {
        return false;
    }
    current.clear();
    return RunWouldRepeat(JudgeModState(mod, files).state, install);
}

}  // namespace kestrune
