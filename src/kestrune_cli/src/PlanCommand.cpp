// plan: a sequence of installs (+MOD) and uninstalls (-MOD) simulated in memory from the files
// as they are, each failing step traced to the mod that last changed the lines it needed.
#include "kestrune_cli/Commands.h"
#include "kestrune_cli/FailureHint.h"
#include "kestrune_cli/JsonWriter.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_core/FolderStates.h"
#include "kestrune_core/InstallPlan.h"
#include "kestrune_core/ModFolders.h"
#include "mod_common/ReadFile.h"
#include "mod_common/StepCode.h"
#include "mod_engine/ErrorMessages.h"

namespace kestrune::cli {
namespace {

// The hint depends on how the search failed. A search that matched only part of a line gets
// PartialLineHint, a search that found nothing gets NearestLineHint over the file's content, and
// any other code gets an empty string.
std::string Hint(const PlanStepFailure& failure) {
    using modcommon::StepCode;
    if (failure.code == StepCode::PartOfLine) {
        return PartialLineHint(failure.content, failure.searched);
    }
    return failure.code == StepCode::NotFound ? NearestLineHint(failure.content, failure.searched)
                                              : std::string();
}

// Culprit entries are counted from 0 but printed from 1. The sign comes from that plan entry, so a
// culprit at entry 2 whose plan item is an install reads "+Name (entry 3 of this plan)".
std::string CulpritText(const Culprit& culprit, const std::vector<PlanItem>& plan) {
    if (culprit.inPlan) {
        return (plan[static_cast<size_t>(culprit.entry)].install ? "+" : "-") + culprit.name +
               " (entry " + std::to_string(culprit.entry + 1) + " of this plan)";
    }
    return culprit.name + " (installed, by the files)";
}

void WriteText(const std::vector<PlanItem>& plan, const PlanResult& result,
               const std::string& forumFolder, std::ostream& out) {
    out << "Simulated on the files under " << forumFolder << "; nothing is written.\n";
    // Counts failing plan items, not failing steps, so the summary's "N of M mods" compares like
    // with like.
    int failed = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        const PlanItem& item = plan[i];
        const PlanItemResult& outcome = result.items[i];
        failed += outcome.succeeded ? 0 : 1;
        out << i + 1 << ". " << (item.install ? "install " : "uninstall ") << item.name << ": "
            << (outcome.succeeded ? "ok" : "fails") << "\n";
        if (outcome.loadFailure) {
            out << "   could not read " << outcome.loadFailure->path << ": "
                << outcome.loadFailure->reason << "\n";
        }
        for (const PlanStepFailure& failure : outcome.failures) {
            // failure.step counts from 1, so step 1 reads Steps[0]; each failure's step must lie
            // within the mod's Steps.
            const TStep& step = item.mod.Steps[static_cast<size_t>(failure.step - 1)];
            out << "   step " << failure.step << " (" << step.FileToEdit << "): ERR("
                << modcommon::MessageNumber(failure.code) << "): " << ToTerminal(failure.message)
                << "\n";
            // Indented puts five spaces before each hint line and returns nothing for an empty
            // hint, so codes without a hint add no line.
            out << Indented(Hint(failure), "     ");
            if (failure.changedBy) {
                out << "     the lines it needs were last changed by "
                    << CulpritText(*failure.changedBy, plan) << "\n";
            }
        }
    }
    if (failed == 0) {
        out << "\nEvery step of the plan succeeds.\n";
    } else {
        // For example, a plan of 3 entries with one failing item prints "1 of 3 mods would fail".
        out << "\n"
            << failed << " of " << plan.size()
            << " mods would fail; a real run of each would change nothing.\n";
    }
}

void WriteJson(const std::vector<PlanItem>& plan, const PlanResult& result, std::ostream& out) {
    JsonWriter json(out);
    json.BeginObject();
    // The top-level flag comes from the whole result, while each entry below carries its own;
    // result.items and plan are read by the same index and must be the same length.
    json.Key("succeeded").Bool(result.succeeded());
    json.Key("plan").BeginArray();
    for (size_t i = 0; i < plan.size(); ++i) {
        const PlanItemResult& outcome = result.items[i];
        json.BeginObject();
        json.Key("mod").String(plan[i].name);
        json.Key("action").String(plan[i].install ? "install" : "uninstall");
        json.Key("succeeded").Bool(outcome.succeeded);
        json.Key("failures").BeginArray();
        for (const PlanStepFailure& failure : outcome.failures) {
            json.BeginObject();
            json.Key("step").Int(failure.step);
            json.Key("code").Int(modcommon::MessageNumber(failure.code));
            json.Key("message").String(failure.message);
            json.Key("hint").String(Hint(failure));
            // The mod that last changed the lines the step needed: "entry" is its place in
            // the plan, null for a mod the files show installed.
            json.Key("changedBy");
            if (failure.changedBy) {
                // The culprit object opens here and gets its "entry" key; the branch below writes
                // that key's value before the object is closed.
                json.BeginObject().Key("mod").String(failure.changedBy->name).Key("entry");
                if (failure.changedBy->inPlan) {
                    // Shown from 1, as in the text output, so the two outputs name the same entry.
                    json.Int(failure.changedBy->entry + 1);
                } else {
                    json.Null();
                }
                json.EndObject();
            } else {
                json.Null();
            }
            json.EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
    // Finish follows the closing of the outer object, so the JSON is complete before the writer is
    // done.
    json.Finish();
}

}  // namespace

int PlanCommand(CliSession& cli, std::ostream& out) {
    // With no main script, the command ends with that code before any mod is parsed.
    if (auto noScript = cli.MissingScript()) {
        return *noScript;
    }
    std::vector<PlanItem> plan;
    for (const std::string& word : cli.options().plan) {
        std::optional<int> exitCode;
        // Each word carries a leading sign: "-Foo" looks up "Foo" and makes an uninstall, "+Foo"
        // an install; an unknown name returns the exit code the lookup set.
        std::optional<ParsedMod> parsed = cli.ParseListedMod(word.substr(1), exitCode);
        if (!parsed) {
            return *exitCode;
        }
        // A mod read only in part must not be run, not even in memory: its reverse is unsure.
        if (parsed->parse.faulted()) {
            // One faulted mod ends the whole command before anything is simulated.
            return kExitBadInput;
        }
        // The name stored is the listed mod's own name, not the word as typed.
        plan.push_back({cli.mods()[static_cast<size_t>(parsed->ref.item)].name, word.front() == '+',
                        std::move(parsed->mod)});
    }

    ForumFiles files = cli.Forum();
    std::vector<InstalledMod> installed;
    // Only mods the files judge Installed go to the simulation beside the plan; what install.log
    // records does not decide this list.
    for (ListedModState& listed : JudgeListedMods(cli.folder(), cli.selectedFolderName(),
                                                  cli.mods(), cli.scriptPath(), files)) {
        if (listed.status.state == ModState::Installed) {
            installed.push_back({listed.name, std::move(listed.mod)});
        }
    }
    const PlanResult result = SimulatePlan(plan, installed, files);
    if (cli.options().json) {
        WriteJson(plan, result, out);
    } else {
        WriteText(plan, result, files.forumFolder(), out);
    }
    // Any failing item makes the exit code kExitStepFailed, whether the output was text or JSON.
    return result.succeeded() ? kExitOk : kExitStepFailed;
}

}  // namespace kestrune::cli
