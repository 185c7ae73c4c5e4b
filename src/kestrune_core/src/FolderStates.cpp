// Judging the listed mods against the files they share.
#include "kestrune_core/FolderStates.h"

#include "kestrune_core/ModFolders.h"
#include "kestrune_core/ModParser.h"
#include "mod_common/ReadFile.h"

namespace kestrune {

std::vector<ListedModState> JudgeListedMods(const InstallerSession& session, ForumFiles& files,
                                            std::optional<int> only) {
    std::vector<ListedModState> states;
    const std::string folder = session.selectedFolderName();
    // Ok stops a parse at its first fault; the fault is kept in the report.
    const modcommon::MessageBoxFn quiet = [](const modcommon::BoxRequest&) {
        return modcommon::BoxAnswer::Ok;
    };
    for (size_t i = 0; i < session.mods().size(); ++i) {
        if (only && static_cast<int>(i) != *only) {
            continue;
        }
        ListedModState listed;
        listed.name = session.mods()[i].name;
        listed.key = ModLogKey(folder, listed.name);
        listed.recorded = session.log().Contains(listed.key);
        const ParseReport report =
            ParseModFile(listed.mod, ModFilePath(session.programFolder(), folder, listed.name),
                         session.scriptPath(), quiet);
        listed.parseFaulted = report.faulted();
        if (!listed.parseFaulted) {
            listed.status = JudgeModState(listed.mod, files);
        }
        states.push_back(std::move(listed));
    }
    return states;
}

std::vector<ListedModState> JudgeListedMods(const InstallerSession& session) {
    // Without the main script there is no forum folder to read from.
    if (!modcommon::IsExistingFile(session.scriptPath())) {
        return {};
    }
    ForumFiles files(session.ForumFolder(), session.LinebreakCheck());
    return JudgeListedMods(session, files);
}

std::string StateLine(const ListedModState& listed) {
    std::string line = "Files: " + std::string(ModStateWord(listed.status.state));
    if (listed.parseFaulted) {
        line += " (the mod file has faults)";
    }
    if (!listed.agrees()) {
        line += listed.recorded ? "; install.log: installed" : "; install.log: not installed";
    }
    return line;
}

}  // namespace kestrune
