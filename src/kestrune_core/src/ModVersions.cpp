#include "kestrune_core/ModVersions.h"

#include "kestrune_core/ModParser.h"

namespace kestrune {

std::map<std::string, std::vector<WaitingVersion>> WaitingVersions(
    const ProgramFolder& folder, const std::string& modFolder, const std::vector<ListedMod>& mods,
    const std::string& scriptPath) {
    const modcommon::MessageBoxFn quiet = [](const modcommon::BoxRequest&) {
        return modcommon::BoxAnswer::Ok;
    };
    struct Read {
        const ListedMod* listed;
        TMod mod;
    };
    std::vector<Read> read;
    for (const ListedMod& listed : mods) {
        Read one{&listed, {}};
        const ParseReport report =
            ParseModFile(one.mod, folder.ModPath(modFolder, listed.name), scriptPath, quiet);
        if (!report.faulted() && !report.noTag && !one.mod.Id.empty()) {
            read.push_back(std::move(one));
        }
    }
    std::map<std::string, std::vector<WaitingVersion>> waiting;
    for (const Read& installed : read) {
        if (!installed.listed->recorded) {
            continue;
        }
        for (const Read& other : read) {
            if (&other != &installed && !other.listed->recorded &&
                other.mod.Id == installed.mod.Id && other.mod.Version != installed.mod.Version) {
                waiting[installed.listed->name].push_back({other.listed->name, other.mod.Version});
            }
        }
    }
    return waiting;
}

std::string WaitingVersionsText(const std::vector<WaitingVersion>& versions) {
    std::string text = "update available: ";
    for (size_t i = 0; i < versions.size(); ++i) {
        text += (i > 0 ? "; " : "") + versions[i].name + ", version " + versions[i].version;
    }
    return text;
}

}  // namespace kestrune
