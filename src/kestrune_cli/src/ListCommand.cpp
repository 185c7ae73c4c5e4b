// list: the mod folders, the selected folder's mods with their ticks, and the counter.
#include "kestrune_cli/Commands.h"
#include "kestrune_cli/JsonWriter.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_core/ModVersions.h"

namespace kestrune::cli {
namespace {

using Waiting = std::map<std::string, std::vector<WaitingVersion>>;

// Folders are listed with "* " on the selected one, then the mods with [x] when recorded and any
// waiting versions in parentheses.
void WriteText(const CliSession& session, const Waiting& waiting, std::ostream& out) {
    out << "Mod folders:\n";
    for (size_t i = 0; i < session.folders().size(); ++i) {
        // selectedFolder() is an int, so the index is converted before comparing.
        const bool selected = static_cast<int>(i) == session.selectedFolder();
        out << (selected ? "* " : "  ") << ToTerminal(session.folders()[i]) << "\n";
    }
    out << "\nMods in \"" << ToTerminal(session.selectedFolderName()) << "\":\n";
    for (const ListedMod& mod : session.mods()) {
        out << (mod.recorded ? "[x] " : "[ ] ") << ToTerminal(mod.name);
        // Waiting versions are looked up by the mod's listed name.
        if (auto found = waiting.find(mod.name); found != waiting.end()) {
            out << "  (" << ToTerminal(WaitingVersionsText(found->second)) << ")";
        }
        out << "\n";
    }
    out << "\n" << session.CounterText() << "\n";
}

// Each mod gets an "updates" array, empty when nothing waits for it, so readers need not test for
// the key.
void WriteJson(const CliSession& session, const Waiting& waiting, std::ostream& out) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("script").String(session.scriptPath());
    json.Key("detectedScript").String(session.DetectedScript());
    json.Key("folders").BeginArray();
    for (const std::string& folder : session.folders()) {
        json.String(folder);
    }
    json.EndArray();
    json.Key("selectedFolder").String(session.selectedFolderName());
    json.Key("mods").BeginArray();
    for (const ListedMod& mod : session.mods()) {
        // Chained calls return the same writer, so a whole object can be built in one statement.
        json.BeginObject().Key("name").String(mod.name).Key("installed").Bool(mod.recorded);
        json.Key("updates").BeginArray();
        if (auto found = waiting.find(mod.name); found != waiting.end()) {
            for (const WaitingVersion& version : found->second) {
                json.BeginObject().Key("name").String(version.name);
                json.Key("version").String(version.version).EndObject();
            }
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.Key("installedMods").BeginArray();
    // The log's own entries are listed separately from the per-mod installed flags.
    for (const std::string& entry : session.log().entries()) {
        json.String(entry);
    }
    json.EndArray();
    json.Key("counter").String(session.CounterText());
    json.EndObject();
    json.Finish();
}

}  // namespace

int ListCommand(CliSession& cli, std::ostream& out) {
    // Waiting versions are computed once and shared by both output forms; the command always ends
    // with kExitOk.
    const Waiting waiting =
        WaitingVersions(cli.folder(), cli.selectedFolderName(), cli.mods(), cli.scriptPath());
    if (cli.options().json) {
        WriteJson(cli, waiting, out);
    } else {
        WriteText(cli, waiting, out);
    }
    return kExitOk;
}

}  // namespace kestrune::cli
