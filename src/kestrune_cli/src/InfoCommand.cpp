// info: what the main window shows of a mod, and each of its steps.
#include "kestrune_cli/Commands.h"
#include "kestrune_cli/JsonWriter.h"
#include "kestrune_cli/TerminalText.h"
#include "kestrune_core/ModInfoView.h"
#include "mod_common/ModTags.h"

namespace kestrune::cli {
namespace {

// Replace and any other value give "replace"; the name also serves as the action block's tag and
// the JSON kind.
std::string KindName(modcommon::ActionKind kind) {
    switch (kind) {
        case modcommon::ActionKind::AddBefore:
            return "add before";
        case modcommon::ActionKind::AddAfter:
            return "add after";
        case modcommon::ActionKind::Replace:
            break;
    }
    return "replace";
}

// A text between its tag lines, as the .mod file holds it, so that blanks at the line ends
// stay visible as such.
void WriteBlock(std::ostream& out, std::string_view tag, const std::string& text) {
    out << "<" << tag << ">\n";
    // Empty text prints the two tags on adjacent lines, with no empty line between them.
    if (!text.empty()) {
        out << ToTerminal(text) << "\n";
    }
    out << "</" << tag << ">\n";
}

void WriteText(const TMod& mod, const ModInfoView& info, bool installed, std::ostream& out) {
    out << "File: " << mod.FileName << (installed ? " (installed)" : "") << "\n";
    out << "Name: " << info.name << "\n";
    out << "Version: " << info.version << "\n";
    out << "Author: " << info.author << "\n";
    out << "Homepage: " << info.homepage << "\n";
    out << "Description:\n";
    if (!info.description.empty()) {
        out << ToTerminal(info.description) << "\n";
    }
    // Element 0 is printed as the header; the listing starts at element 2, so element 1 is never
    // shown.
    out << "Files To Edit: " << info.filesToEdit.front() << "\n";
    for (size_t i = 2; i < info.filesToEdit.size(); ++i) {
        out << "  " << info.filesToEdit[i] << "\n";
    }
    // The text form shows the view's count, while the JSON form reports mod.Steps.size().
    out << "Total Actions: " << info.steps << "\n";
    for (size_t i = 0; i < mod.Steps.size(); ++i) {
        const TStep& step = mod.Steps[i];
        // Steps are numbered from 1, as in failure reports.
        out << "\nStep " << i + 1 << ": " << KindName(step.Kind) << " in " << step.FileToEdit
            << "\n";
        WriteBlock(out, "search for", step.SearchText);
        WriteBlock(out, KindName(step.Kind), step.ActionText);
    }
}

// The JSON form carries the same fields as the text form, but with raw strings, since JsonQuote
// does its own conversion and escaping.
void WriteJson(const TMod& mod, const ModInfoView& info, bool installed, std::ostream& out) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("file").String(mod.FileName);
    json.Key("installed").Bool(installed);
    json.Key("name").String(info.name);
    json.Key("version").String(info.version);
    json.Key("author").String(info.author);
    json.Key("homepage").String(info.homepage);
    json.Key("description").String(info.description);
    json.Key("filesToEditHeader").String(info.filesToEdit.front());
    json.Key("filesToEdit").BeginArray();
    // Same skip as the text form: element 0 is the header and element 1 is left out.
    for (size_t i = 2; i < info.filesToEdit.size(); ++i) {
        json.String(info.filesToEdit[i]);
    }
    json.EndArray();
    json.Key("actions").Int(static_cast<long long>(mod.Steps.size()));
    json.Key("steps").BeginArray();
    for (size_t i = 0; i < mod.Steps.size(); ++i) {
        const TStep& step = mod.Steps[i];
        json.BeginObject();
        json.Key("number").Int(static_cast<long long>(i + 1));
        json.Key("file").String(step.FileToEdit);
        json.Key("kind").String(KindName(step.Kind));
        json.Key("search").String(step.SearchText);
        json.Key("action").String(step.ActionText);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
}

}  // namespace

int InfoCommand(CliSession& cli, std::ostream& out) {
    std::optional<int> exitCode;
    // When no mod is returned, FindParsedMod has set exitCode, which is returned as is.
    std::optional<ParsedMod> parsed = cli.FindParsedMod(exitCode);
    if (!parsed) {
        return *exitCode;
    }
    const ModInfoView info = MakeModInfoView(parsed->mod);
    // A mod counts as installed only when it is listed (non-negative item) and that listing is
    // recorded.
    const bool installed =
        parsed->ref.item >= 0 && cli.mods()[static_cast<size_t>(parsed->ref.item)].recorded;
    if (cli.options().json) {
        WriteJson(parsed->mod, info, installed, out);
    } else {
        WriteText(parsed->mod, info, installed, out);
    }
    return kExitOk;
}

}  // namespace kestrune::cli
