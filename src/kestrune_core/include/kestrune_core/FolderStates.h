// The state of every mod in the selected mod folder, beside what install.log records: for the
// command line's status and the mod list's marks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestrune_core/ForumFiles.h"
#include "kestrune_core/ModState.h"
#include "kestrune_core/ModVersions.h"
#include "kestrune_core/ProgramFolder.h"

namespace kestrune {

struct ListedModState {
    std::string name;  // the mod file's name, as the list shows it
    std::string key;   // its install.log key
    bool recorded = false;
    TMod mod;
    // A mod whose parse reported a fault is not judged (unknown): its steps may be cut short.
    bool parseFaulted = false;
    // A file without any mod tag is no mod: not judged either.
    bool notAMod = false;
    // Installed mods only: the other versions of it waiting in the folder.
    std::vector<WaitingVersion> waiting;
    ModStatus status;

    bool agrees() const { return RecordAgrees(recorded, status.state); }
};

// Parses (quietly: faults are kept, not shown) and judges every mod of `mods` (the listing of
// `modFolder`), or only item `only`, over `files`, which they share. `scriptPath` is the
// forum's main script, which a mod's file names may refer to.
std::vector<ListedModState> JudgeListedMods(const ProgramFolder& folder,
                                            const std::string& modFolder,
                                            const std::vector<ListedMod>& mods,
                                            const std::string& scriptPath, ForumFiles& files,
                                            std::optional<int> only = std::nullopt);

// One line for the mod list's tooltip: "Files: installed" and, when install.log says
// otherwise, what it records.
std::string StateLine(const ListedModState& listed);

}  // namespace kestrune
