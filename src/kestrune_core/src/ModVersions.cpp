/*
 * Finds, for each mod the install log records, the other mod files in the same folder that carry
 * the same Id under a different Version. WaitingVersions parses every listed file into id and
 * version vectors that line up with the mod list, and MatchVersions pairs recorded mods with
 * unrecorded ones. WaitingVersionsText turns one mod's list into a line of text.
 */
#include "kestrune_core/ModVersions.h"

#include "mod_engine/ModParser.h"

namespace kestrune {

bool AreVersionsOfOneMod(const std::string& id, const std::string& version,
                         const std::string& otherId, const std::string& otherVersion) {
    // An empty id never matches, so a file that failed to parse or had no tag is never paired, and
    // an equal version is not another version.
    return !id.empty() && id == otherId && version != otherVersion;
}

// `ids` and `versions` must line up with `mods` index by index. Only recorded mods with at least
// one match get a key: A (recorded, x, 1.0) and B (unrecorded, x, 1.1) give {A: [{B, 1.1}]}.
std::map<std::string, std::vector<WaitingVersion>> MatchVersions(
    const std::vector<ListedMod>& mods, const std::vector<std::string>& ids,
    const std::vector<std::string>& versions) {
    std::map<std::string, std::vector<WaitingVersion>> waiting;
    for (size_t i = 0; i < mods.size(); ++i) {
        if (!mods[i].recorded) {
            continue;
        }
        for (size_t j = 0; j < mods.size(); ++j) {
            if (j != i && !mods[j].recorded &&
                AreVersionsOfOneMod(ids[i], versions[i], ids[j], versions[j])) {
                waiting[mods[i].name].push_back({mods[j].name, versions[j]});
            }
        }
    }
    return waiting;
}

std::map<std::string, std::vector<WaitingVersion>> WaitingVersions(
    const ProgramFolder& folder, const std::string& modFolder, const std::vector<ListedMod>& mods,
    const std::string& scriptPath) {
    std::vector<std::string> ids;
    std::vector<std::string> versions;
    for (const ListedMod& listed : mods) {
        TMod mod;
        const ParseReport report = ParseModFile(mod, folder.ModPath(modFolder, listed.name),
                                                scriptPath, modcommon::AnswerOkQuietly);
        // A faulted or untagged file gets an empty id, which AreVersionsOfOneMod rejects.
        const bool usable = !report.faulted() && !report.noTag;
        ids.push_back(usable ? mod.Id : std::string());
        versions.push_back(mod.Version);
    }
    return MatchVersions(mods, ids, versions);
}

std::string WaitingVersionsText(const std::vector<WaitingVersion>& versions) {
    std::string text = "update available: ";
    for (size_t i = 0; i < versions.size(); ++i) {
        // Two entries give "update available: b.mod, version 1.1; c.mod, version 1.2". An empty
        // list gives only the prefix.
        text += (i > 0 ? "; " : "") + versions[i].name + ", version " + versions[i].version;
    }
    return text;
}

}  // namespace kestrune
