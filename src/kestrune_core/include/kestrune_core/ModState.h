// Whether a mod is installed, read from the forum's files rather than from install.log.
//
// The engine itself decides, on copies in memory: a mod is installed when taking all its
// steps out and putting them back in gives the files back byte for byte, and not installed
// when putting them in and taking them out does and no step alone reads as applied. Lines
// added before or after their search text can always go in once more and come out again, so
// the first reading decides; when both hold, only files that still read as installed with the
// steps taken out are unknown. A mod neither way is partly installed when its steps, judged
// the same way one by one, split into applied and not applied; else unknown.
//
//   kestrune::ForumFiles files(forumFolder, linebreakCheck);  // shared by every mod judged
//   kestrune::ModStatus status = kestrune::JudgeModState(mod, files);
//   if (!kestrune::RecordAgrees(log.Contains(key), status.state)) { ... }
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrune_core/ForumFiles.h"
#include "mod_common/StepCode.h"
#include "mod_engine/Mod.h"

namespace kestrune {

enum class ModState { Installed, NotInstalled, PartlyInstalled, Unknown };
enum class StepState { Applied, NotApplied, Unknown };

// The words other tools read: "installed", "not installed", "partly installed", "unknown";
// "applied", "not applied", "unknown".
std::string_view ModStateWord(ModState state);
std::string_view StepStateWord(StepState state);

// Why one round trip on a copy did not give the files back: the step that failed and its
// code, on the way there (`comingBack` false) or back; or Applied (step 0) when every step
// succeeded but the bytes came back different.
struct TripFailure {
    int step = 0;
    modcommon::StepCode code = modcommon::StepCode::Applied;
    bool comingBack = false;
};

struct StepStatus {
    int step = 0;  // from 1
    StepState state = StepState::Unknown;
    // Unknown steps only: why each reading failed; empty when it held.
    std::optional<TripFailure> asApplied;     // uninstall, then install again
    std::optional<TripFailure> asNotApplied;  // install, then uninstall again
};

struct ModStatus {
    ModState state = ModState::Unknown;
    std::vector<StepStatus> steps;  // one per step, in order
    std::optional<modcommon::FileFailure>
        loadFailure;  // a file could not be read: nothing was judged
};

// Judges `mod` on copies of `files`; changes nothing there or on disk. A read-only file is
// read like any other: it holds the mod or not all the same.
ModStatus JudgeModState(const TMod& mod, ForumFiles& files);

// The code and message that explain an unknown step, and which text it looked for.
struct StepReason {
    modcommon::StepCode code = modcommon::StepCode::Applied;
    std::string message;
    bool searchedForAction = false;  // the failing search was the uninstall direction's
    bool onCurrentFiles = false;     // failed on the files as they are, so a hint can point
};

// The reason to show for an unknown step: the reading nearest to what install.log claims
// (recorded: why it is not seen applied; not recorded: why it is not seen missing). Empty
// for a step that is not unknown.
std::optional<StepReason> ExplainStep(const StepStatus& step, const TMod& mod,
                                      const std::string& forumFolder, bool recorded);

// Whether install.log's record can stand beside what the files show. A mod in part is never
// right; an unknown state contradicts neither record.
bool RecordAgrees(bool recorded, ModState state);

// True when running the mod in this direction would repeat what the files already show:
// installing an installed mod (its lines would go in twice) or uninstalling one that is not.
bool RunWouldRepeat(ModState state, bool install);

// The same judged on the files, with as little work as the answer needs: the one reading that
// rules a repeat out (taking the steps out and putting them back) usually settles it, and the
// whole judgement runs only when it does not. The guard in front of every run uses this.
bool RunWouldRepeat(const TMod& mod, ForumFiles& files, bool install);

}  // namespace kestrune
