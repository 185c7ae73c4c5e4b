// status: what the forum files show of each mod, beside what install.log records, so that a
// script or a cron job can watch a forum (exit 5 when the two disagree).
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
            return "record it with: kestrune-cli mark \"" + listed.name + "\"";
        case ModState::NotInstalled:
            return "drop the record with: kestrune-cli unmark \"" + listed.name + "\"";
        default:
            return "see the steps above; uninstall or install it by hand, then mark or unmark it";
    }
}

void WriteText(const std::vector<ListedModState>& states, ForumFiles& files, std::ostream& out) {
    int disagreeing = 0;
    for (const ListedModState& listed : states) {
        const bool agrees = listed.agrees();
        disagreeing += agrees ? 0 : 1;
        out << (agrees ? "   " : "!! ") << ToTerminal(listed.name) << " (" << ToTerminal(listed.key)
            << ")\n";
        out << "   install.log: " << (listed.recorded ? "installed" : "not installed")
            << "; files: " << ModStateWord(listed.status.state) << "\n";
        if (listed.parseFaulted) {
            out << "   the mod file has faults; see: kestrune-cli info \"" << listed.name << "\"\n";
        }
        if (listed.status.loadFailure) {
            out << "   could not read " << listed.status.loadFailure->path << ": "
                << listed.status.loadFailure->reason << "\n";
        }
        for (const StepStatus& step : listed.status.steps) {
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
        if (!agrees) {
            out << "!! install.log disagrees with the files: " << Remedy(listed) << "\n";
        }
    }
    if (disagreeing == 0) {
        out << "\ninstall.log agrees with the files for every mod shown.\n";
    } else {
        out << "\n"
            << disagreeing << " of " << states.size()
            << " mods: install.log disagrees with the files (marked !!).\n";
    }
}

void WriteJson(const std::vector<ListedModState>& states, const std::string& forumFolder,
               std::ostream& out) {
    JsonWriter json(out);
    json.BeginObject().Key("mods").BeginArray();
    for (const ListedModState& listed : states) {
        json.BeginObject();
        json.Key("name").String(listed.name);
        json.Key("key").String(listed.key);
        json.Key("recorded").Bool(listed.recorded);
        json.Key("state").String(ModStateWord(listed.status.state));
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
    if (cli.options().json) {
        WriteJson(states, files.forumFolder(), out);
    } else {
        WriteText(states, files, out);
    }
    for (const ListedModState& listed : states) {
        if (!listed.agrees()) {
            return kExitDisagree;
        }
    }
    return kExitOk;
}

}  // namespace kestrune::cli
