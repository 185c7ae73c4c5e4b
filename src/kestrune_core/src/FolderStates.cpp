// Judging the listed mods against the files they share.
#include "kestrune_core/FolderStates.h"

#include "mod_engine/ModParser.h"

namespace kestrune {

// Every listed mod is parsed from the mod folder with message boxes answered quietly. Only the mod
// at index `only` is judged against the shared forum files, or every mod when `only` is empty. So
// an `only` outside the list returns no states at all.
std::vector<ListedModState> JudgeListedMods(const ProgramFolder& folder,
                                            const std::string& modFolder,
                                            const std::vector<ListedMod>& mods,
                                            const std::string& scriptPath, ForumFiles& files,
                                            std::optional<int> only) {
    std::vector<ListedModState> states;
    // Every mod is read, for the versions of one another; only those asked for are judged.
    std::vector<std::string> ids;
    std::vector<std::string> versions;
    for (size_t i = 0; i < mods.size(); ++i) {
        ListedModState listed;
        listed.name = mods[i].name;
        listed.key = mods[i].key;
        listed.recorded = mods[i].recorded;
        const ParseReport report = ParseModFile(listed.mod, folder.ModPath(modFolder, listed.name),
                                                scriptPath, modcommon::AnswerOkQuietly);
        listed.parseFaulted = report.faulted();
        listed.notAMod = report.noTag;
        const bool readable = !listed.parseFaulted && !listed.notAMod;
        // A mod that fails to parse or has no mod tag still adds an empty id, which keeps ids and
        // versions one per mod and in the same order as `mods` for MatchVersions.
        ids.push_back(readable ? listed.mod.Id : std::string());
        versions.push_back(listed.mod.Version);
        // The skip comes after the id and version are stored, so a mod that is not judged still
        // counts toward the versions the other mods wait for.
        if (only && static_cast<int>(i) != *only) {
            continue;
        }
        // An unreadable mod keeps its default status, because there is no parsed mod to judge.
        if (readable) {
            listed.status = JudgeModState(listed.mod, files);
        }
        states.push_back(std::move(listed));
    }
    // Waiting versions are matched back by name, so every state with that name gets the same list.
    for (auto& [name, waiting] : MatchVersions(mods, ids, versions)) {
        for (ListedModState& state : states) {
            if (state.name == name) {
                state.waiting = waiting;
            }
        }
    }
    return states;
}

std::string StateLine(const ListedModState& listed) {
    std::string line = "Files: " + std::string(ModStateWord(listed.status.state));
    if (listed.parseFaulted) {
        line += " (the mod file has faults)";
    } else if (listed.notAMod) {
        line += " (not a mod: the file holds no mod tag)";
    }
    // The install.log part appears only when the log and the files disagree, for example "Files:
    // <word>; install.log: installed".
    if (!listed.agrees()) {
        line += listed.recorded ? "; install.log: installed" : "; install.log: not installed";
    }
    if (!listed.waiting.empty()) {
        line += "; " + WaitingVersionsText(listed.waiting);
    }
    return line;
}

}  // namespace kestrune
