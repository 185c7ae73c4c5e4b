// Versions of one mod in a mod folder: files whose <id>s are the same and whose <version>s
// differ. An installed mod for which another version waits can be upgraded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kestrune_core/ProgramFolder.h"

namespace kestrune {

// Two mods are versions of one mod when they name the same, non-empty <id> and differ in their
// <version>.
bool AreVersionsOfOneMod(const std::string& id, const std::string& version,
                         const std::string& otherId, const std::string& otherVersion);

struct WaitingVersion {
    std::string name;     // the other file's name in the mod folder
    std::string version;  // its <version>
};

// For each mod of `mods` (the listing of `modFolder`) that install.log records, the other files
// of the folder that are versions of it, by the installed mod's name. Mods whose files have
// faults or no tag are left out.
std::map<std::string, std::vector<WaitingVersion>> WaitingVersions(
    const ProgramFolder& folder, const std::string& modFolder, const std::vector<ListedMod>& mods,
    const std::string& scriptPath);

// The same over mods already read: `ids` and `versions` of each of `mods` (empty id: left out).
std::map<std::string, std::vector<WaitingVersion>> MatchVersions(
    const std::vector<ListedMod>& mods, const std::vector<std::string>& ids,
    const std::vector<std::string>& versions);

// The words list and status use: "update available: NEW.mod, version 2.0".
std::string WaitingVersionsText(const std::vector<WaitingVersion>& versions);

}  // namespace kestrune
