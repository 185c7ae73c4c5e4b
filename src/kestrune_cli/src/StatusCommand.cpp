// status: what the forum files show of each mod, beside what install.log records, one line a
// mod and a line for each step that stands out, so that a script or a cron job can watch a
// forum: exit 5 when the two disagree, 6 when the files can't vouch for a record.
#include <algorithm>

#include "kestrune_cli/Commands.h"
#include "kestrune_cli/FailureHint.h"
#include "kestrune_cli/JsonWriter.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_core/FolderStates.h"
#include "mod_common/ReadFile.h"
#include "mod_common/StepCode.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune::cli {
namespace {

// Where the step's search failed on the files as they are, shown as a run's failure is.
std::string Hint(const StepReason& reason, const TStep& step, ForumFiles& files) {
    const TDataFile* file = files.Find(step.FileToEdit);
    if (!reason.onCurrentFiles || file == nullptr || !modcommon::IsSearchFailure(reason.code)) {
        return {};
    }
    const std::string& searched = reason.searchedForAction ? step.ActionText : step.SearchText;
    return reason.code == modcommon::StepCode::PartOfLine
               ? PartialLineHint(file->Content, searched)
               : NearestLineHint(file->Content, searched);
}

std::string ReasonText(const StepReason& reason) {
    const std::string message = ToTerminal(reason.message);
    return reason.code == modcommon::StepCode::Applied
               ? message
               : "ERR(" + std::to_string(modcommon::MessageNumber(reason.code)) + "): " + message;
}

// What to run so that install.log says what the files show.
std::string Remedy(const ListedModState& listed) {
    switch (listed.status.state) {
        case ModState::Installed:
            return "record it with: kestrune-cli mark \"" + ToTerminal(listed.name) + "\"";
        case ModState::NotInstalled:
            return "drop the record with: kestrune-cli unmark \"" + ToTerminal(listed.name) + "\"";
        default:
            return "see the steps above; uninstall or install it by hand, then mark or unmark it";
    }
}

// The files a mod edits that are gone or empty: what a power cut or a bad restore leaves.
std::vector<std::string> MissingOrEmpty(const ListedModState& listed, ForumFiles& files) {
    std::vector<std::string> names;
    if (listed.parseFaulted || listed.notAMod) {
        return names;
    }
    for (const std::string& name : DistinctFileNames(listed.mod)) {
        const TDataFile* file = files.Find(name);
        if (file == nullptr || file->Content.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

// Nobody can vouch for this mod's record: its files can't tell, or one it edits is damaged. A
// mod file with faults that install.log does not record is only a bad file in the folder.
bool CannotVouch(const ListedModState& listed, const std::vector<std::string>& damaged) {
    if (listed.parseFaulted || listed.notAMod) {
        return listed.recorded;
    }
    return listed.status.state == ModState::Unknown || !damaged.empty();
}

// A step is worth a line when it does not read as the mod's state says (or with --verbose).
bool ShowStep(const StepStatus& step, ModState state, bool verbose) {
    switch (state) {
        case ModState::Installed:
            return verbose || step.state != StepState::Applied;
        case ModState::NotInstalled:
            return verbose || step.state != StepState::NotApplied;
        default:
            return true;
    }
}

// What status says of one mod, decided once for the text and the JSON alike.
struct Verdict {
    std::vector<std::string> damaged;  // edited files missing or empty
    bool unvouched = false;            // marked ??: nobody can vouch for the record
    bool disagrees = false;            // marked !!: the record says the opposite of the files
};

Verdict Judge(const ListedModState& listed, ForumFiles& files) {
    Verdict verdict;
    verdict.damaged = MissingOrEmpty(listed, files);
    verdict.unvouched = CannotVouch(listed, verdict.damaged);
    verdict.disagrees = !listed.agrees() && !verdict.unvouched;
    return verdict;
}

void WriteText(const std::vector<ListedModState>& states, const std::vector<Verdict>& verdicts,
               ForumFiles& files, bool verbose, std::ostream& out) {
    int disagreeing = 0;
    int unvouched = 0;
    for (size_t i = 0; i < states.size(); ++i) {
        const ListedModState& listed = states[i];
        const std::vector<std::string>& damaged = verdicts[i].damaged;
        disagreeing += verdicts[i].disagrees ? 1 : 0;
        unvouched += verdicts[i].unvouched ? 1 : 0;
        out << (verdicts[i].unvouched   ? "?? "
                : verdicts[i].disagrees ? "!! "
                                        : "   ")
            << ToTerminal(listed.name) << " (" << ToTerminal(listed.key)
            << "): install.log: " << (listed.recorded ? "installed" : "not installed")
            << "; files: " << ModStateWord(listed.status.state) << "\n";
        if (listed.parseFaulted) {
            out << "   the mod file has faults; see: kestrune-cli info \""
                << ToTerminal(listed.name) << "\"\n";
        }
        if (!listed.waiting.empty()) {
            out << "   " << ToTerminal(WaitingVersionsText(listed.waiting)) << "\n";
        }
        if (listed.status.loadFailure) {
            out << "   could not read " << ToTerminal(listed.status.loadFailure->path) << ": "
                << listed.status.loadFailure->reason << "\n";
        }
        for (const StepStatus& step : listed.status.steps) {
            if (!ShowStep(step, listed.status.state, verbose)) {
                continue;
            }
            out << "     step " << step.step << ": " << StepStateWord(step.state);
            std::optional<StepReason> reason =
                ExplainStep(step, listed.mod, files.forumFolder(), listed.recorded);
            if (!reason) {
                out << "\n";
                continue;
            }
            out << " - " << ReasonText(*reason) << "\n";
            out << Indented(
                Hint(*reason, listed.mod.Steps[static_cast<size_t>(step.step - 1)], files),
                "       ");
        }
        for (const std::string& name : damaged) {
            out << "?? " << ToTerminal(files.forumFolder() + name)
                << (files.Find(name) == nullptr ? " is missing" : " is empty") << "\n";
        }
        const bool unreadable = listed.parseFaulted || listed.notAMod;
        if (verdicts[i].unvouched && damaged.empty() && !unreadable) {
            out << "?? the files can't tell whether it is installed: see the steps above\n";
        } else if (unreadable && verdicts[i].unvouched) {
            out << "?? install.log records it, but its mod file can't be read whole\n";
        } else if (verdicts[i].disagrees) {
            out << "!! install.log disagrees with the files: " << Remedy(listed) << "\n";
        }
    }
    out << "\n";
    if (disagreeing == 0 && unvouched == 0) {
        out << "install.log agrees with the files for every mod shown.\n";
    }
    if (disagreeing > 0) {
        out << disagreeing << " of " << states.size()
            << " mods: install.log disagrees with the files (marked !!).\n";
    }
    if (unvouched > 0) {
        out << unvouched << " of " << states.size()
            << " mods: the files can't tell whether they are installed, or a file they edit is "
               "missing or empty (marked ?\?).\n";
    }
}

void WriteJson(const std::vector<ListedModState>& states, const std::vector<Verdict>& verdicts,
               const std::string& forumFolder, std::ostream& out) {
    JsonWriter json(out);
    json.BeginObject().Key("mods").BeginArray();
    for (size_t i = 0; i < states.size(); ++i) {
        const ListedModState& listed = states[i];
        json.BeginObject();
        json.Key("name").String(listed.name);
        json.Key("key").String(listed.key);
        json.Key("recorded").Bool(listed.recorded);
        json.Key("state").String(ModStateWord(listed.status.state));
        json.Key("agrees").Bool(listed.agrees() && !verdicts[i].unvouched);
        json.Key("vouched").Bool(!verdicts[i].unvouched);
        json.Key("missingOrEmpty").BeginArray();
        for (const std::string& name : verdicts[i].damaged) {
            json.String(name);
        }
        json.EndArray();
        json.Key("steps").BeginArray();
        for (const StepStatus& step : listed.status.steps) {
            std::optional<StepReason> reason =
                ExplainStep(step, listed.mod, forumFolder, listed.recorded);
            json.BeginObject();
            json.Key("step").Int(step.step);
            json.Key("state").String(StepStateWord(step.state));
            json.Key("code").Int(reason ? modcommon::MessageNumber(reason->code) : 0);
            json.Key("message").String(reason ? reason->message : std::string());
            json.EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
    json.Finish();
}

}  // namespace

int StatusCommand(CliSession& cli, std::ostream& out) {
    std::optional<int> only;
    if (!cli.options().mod.empty()) {
        std::optional<int> exitCode;
        std::optional<ModRef> ref = cli.FindListedMod(exitCode);
        if (!ref) {
            return *exitCode;
        }
        only = ref->item;
    }
    if (auto noScript = cli.MissingScript()) {
        return *noScript;
    }
    ForumFiles files = cli.Forum();
    const std::vector<ListedModState> states = JudgeListedMods(
        cli.folder(), cli.selectedFolderName(), cli.mods(), cli.scriptPath(), files, only);
    std::vector<Verdict> verdicts;
    for (const ListedModState& listed : states) {
        verdicts.push_back(Judge(listed, files));
    }
    if (cli.options().json) {
        WriteJson(states, verdicts, files.forumFolder(), out);
    } else {
        WriteText(states, verdicts, files, cli.options().verbose, out);
    }
    auto any = [&](bool Verdict::*mark) {
        return std::any_of(verdicts.begin(), verdicts.end(),
                           [&](const Verdict& verdict) { return verdict.*mark; });
    };
    if (any(&Verdict::unvouched)) {
        return kExitUnknown;
    }
    return any(&Verdict::disagrees) ? kExitDisagree : kExitOk;
}

}  // namespace kestrune::cli
