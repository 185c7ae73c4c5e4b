// oxel --check: the check of a saved mod against one or several forums, as a table or JSON.
#include "oxel_check/CheckCommand.h"

#include <cstdio>
#include <string_view>

#include "mod_common/ReadFile.h"
#include "oxel_check/CheckRun.h"
#include "oxel_core/Document.h"
#include "oxel_core/ModReader.h"

namespace oxelcheck {
namespace {

constexpr const char* kCheckUsage =
    "usage: oxel --check FILE.mod --script SCRIPT [--script SCRIPT...] [--json]\n";

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
size_t Utf8Length(std::string_view text, size_t at) {
    // Each byte is read as unsigned char so that comparisons against 0x80 and above still hold
    // where plain char is signed.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    // The allowed range of the second byte: any continuation byte by default, narrowed below for
    // the leads E0, ED, F0 and F4 so that overlong forms, UTF-16 surrogates and code points above
    // U+10FFFF are refused, as UTF-8 requires.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The bounds test runs before any byte past the lead is read. For example, "\xE2\x82" at 0
    // asks for 3 bytes where only 2 remain, so the result is 0.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    // The third and fourth bytes only need to be plain continuation bytes. For "€" (E2 82 AC):
    // lead E2 gives length 3, 82 and AC both lie in 80..BF, so the result is 3.
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

std::string Escaped(unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    return buffer;
}

// Writes a single object whose "forums" array holds one entry per report, in the order the scripts
// were given. Each entry carries its steps with their install and uninstall outcome, the "line"
// where taking the step out landed (only when known), the joined cause and the warnings.
void PrintJson(const std::vector<CheckReport>& reports, std::ostream& out) {
    out << "{\"forums\": [";
    for (size_t f = 0; f < reports.size(); ++f) {
        const CheckReport& report = reports[f];
        out << (f == 0 ? "" : ", ") << "{\"script\": " << JsonString(report.script);
        // The command refuses a missing forum before it checks: only a parse fault is left.
        if (!report.parseFault.empty()) {
            out << ", \"fault\": " << JsonString(report.parseFault);
        }
        out << ", \"steps\": [";
        for (size_t r = 0; r < report.rows.size(); ++r) {
            const CheckRow& row = report.rows[r];
            out << (r == 0 ? "" : ", ") << "{\"step\": " << row.step
                << ", \"installs\": " << (row.Installed() ? "true" : "false")
                << ", \"code\": " << modcommon::MessageNumber(row.code)
                << ", \"restores\": " << (row.Restores() ? "true" : "false");
            if (row.uninstallLine != 0) {
                out << ", \"line\": " << row.uninstallLine;
            }
            // The cause is the row's reading, install failure, hint and uninstall cause joined by
            // CauseText, and may be an empty string.
            out << ", \"cause\": " << JsonString(CauseText(row)) << ", \"warnings\": [";
            for (size_t w = 0; w < row.warnings.size(); ++w) {
                out << (w == 0 ? "" : ", ") << JsonString(row.warnings[w]);
            }
            out << "]}";
        }
        out << "]}";
    }
    out << "]}\n";
}

// One block per forum: the header, the refusal if there is one, a line per row followed by its
// cause and warnings, then the totals and a blank line.
void PrintTable(const CheckReport& report, std::ostream& out) {
    out << "Forum " << report.script << "\n";
    if (!report.parseFault.empty()) {
        out << "  The installer refuses the mod: " << report.parseFault << "\n";
    }
    size_t problems = 0;
    size_t warned = 0;
    for (const CheckRow& row : report.rows) {
        // The bools add 0 or 1, so the totals count rows, not single findings.
        problems += row.HasProblem();
        warned += !row.warnings.empty();
        out << "  Step " << (row.step == 0 ? std::string("-") : std::to_string(row.step)) << "  "
            << (row.fileToEdit.empty() ? std::string("(no file to edit)") : row.fileToEdit)
            << "  install: " << InstallText(row) << "  uninstall: " << UninstallText(row) << "\n";
        if (row.HasProblem()) {
            out << "    " << CauseText(row) << "\n";
        }
        for (const std::string& warning : row.warnings) {
            out << "    Warning: " << warning << "\n";
        }
    }
    // For example, a single row gives "1 step checked", and three give "3 steps checked".
    const size_t count = report.rows.size();
    out << "  " << count << (count == 1 ? " step" : " steps") << " checked: " << problems
        << " with problems, " << warned << " with warnings.\n\n";
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t length = Utf8Length(text, at);
        if (length == 0) {
            json += Escaped(c);  // not UTF-8: the byte as a Latin-1 character
            ++at;
            continue;
        }
        // These characters are all ASCII, so length is 1 here.
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\r') {
            json += "\\r";
        } else if (c == '\t') {
            json += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            json += Escaped(c);
        } else {
            json.append(text.substr(at, length));
        }
        at += length;
    }
    return json + "\"";
}

// args[0] must be kCheckOption. Bad arguments, an unreadable mod or a missing script all give
// kCheckUsageError before anything is printed on out. Otherwise the result is kCheckPasses only
// when every forum passes.
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string modPath;
    std::vector<std::string> scripts;
    bool json = false;
    // The scan starts at 1; args[0] is tested after the loop.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--script") {
            if (i + 1 == args.size()) {
                err << "oxel: --script needs a value\n" << kCheckUsage;
                return kCheckUsageError;
            }
            // The value is taken as it stands, even if it begins with "--".
            scripts.push_back(args[++i]);
        } else if (args[i] == "--json") {
            json = true;
        } else if (args[i].rfind("--", 0) == 0) {
            err << "oxel: unknown option " << args[i] << "\n" << kCheckUsage;
            return kCheckUsageError;
        } else if (modPath.empty()) {
            modPath = args[i];
        } else {
            err << "oxel: one mod at a time; " << args[i] << " is one too many\n" << kCheckUsage;
            return kCheckUsageError;
        }
    }
    // Both the "no mod" and the "no forum" messages can print together; a wrong args[0] alone
    // prints only the usage.
    if (args.empty() || args[0] != kCheckOption || modPath.empty() || scripts.empty()) {
        err << (modPath.empty() ? "oxel: no mod to check\n" : "")
            << (scripts.empty() ? "oxel: no forum to check against (--script)\n" : "")
            << kCheckUsage;
        return kCheckUsageError;
    }
    std::string bytes;
    if (auto failure = modcommon::ReadRegularFile(modPath, bytes)) {
        err << "oxel: can't read the mod " << failure->path << ": " << failure->reason << "\n";
        return kCheckUsageError;
    }
    // Every script is tested before any check runs, so a missing one stops the command, and no
    // report ever carries forumMissing.
    for (const std::string& script : scripts) {
        if (!modcommon::IsExistingFile(script)) {
            err << "oxel: the forum's main script " << script
                << " is missing; give the path of YaBB.pl or YaBB.cgi\n";
            return kCheckUsageError;
        }
    }

    // The editor's reading of the same bytes, to say where the installer's differs.
    oxel::Document tree;
    oxel::ReadModText(tree, bytes, modcommon::AnswerOkQuietly);
    std::vector<CheckReport> reports;
    bool passes = true;
    for (const std::string& script : scripts) {
        // Each forum is checked against the same bytes and tree, one report each.
        reports.push_back(CheckModBytes(bytes, modPath, tree, script));
        passes = passes && reports.back().Passes();
    }
    if (json) {
        PrintJson(reports, out);
    } else {
        for (const CheckReport& report : reports) {
            PrintTable(report, out);
        }
        // Only the table form ends with a verdict line; the JSON form carries none.
        out << (passes ? "Every step installs and uninstalls to the original bytes on "
                       : "Some step does not install, or uninstalling it does not give the "
                         "original bytes back, on ")
            << (scripts.size() == 1 ? "the forum" : "the forums checked") << ".\n";
    }
    return passes ? kCheckPasses : kCheckFails;
}

}  // namespace oxelcheck
