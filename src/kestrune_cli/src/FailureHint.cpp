// Explaining failed searches: partial occurrences and the nearest line.
#include "kestrune_cli/FailureHint.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "kestrune_cli/EncodingHint.h"
#include "mod_common/AsciiText.h"
#include "mod_common/CommonEnds.h"
#include "mod_common/StepCode.h"
#include "mod_common/TextLines.h"

namespace kestrune::cli {
namespace {

// DescribeSearch prints at most this many search lines; a 12-line search shows 8 of them and then
// "... (4 more lines)".
constexpr size_t kShownSearchLines = 8;

// Shared start plus shared end (not overlapping the start), of the texts without end blanks.
size_t Likeness(std::string_view a, std::string_view b) {
    // The two texts are trimmed first, so end blanks never count; for "abcXdef" and "abcYdef" head
    // is 3 and tail is 3, giving 6.
    const modcommon::CommonEnds ends =
        modcommon::FindCommonEnds(modcommon::TrimBlanks(a), modcommon::TrimBlanks(b));
    return ends.head + ends.tail;
}

// Each shown file line is prefixed by its number counted from 1, matching the line format the
// encoding hint uses.
std::string Numbered(size_t number, std::string_view line) {
    return "  " + std::to_string(number) + "| " + std::string(line) + "\n";
}

std::string DescribeSearch(int step, const std::string& file, std::string_view searched) {
    std::string out = "hint: step " + std::to_string(step) + " (" + file + ") looks for:\n";
    // The search text is split at CR LF, the line ending step texts are matched with.
    std::vector<std::string_view> lines = modcommon::SplitCrLf(searched);
    for (size_t i = 0; i < lines.size() && i < kShownSearchLines; ++i) {
        out += "  | " + std::string(lines[i]) + "\n";
    }
    // The count of hidden lines is reported, so a long search still shows its true size.
    if (lines.size() > kShownSearchLines) {
        out += "  | ... (" + std::to_string(lines.size() - kShownSearchLines) + " more lines)\n";
    }
    return out;
}

// Steps match lines ended by CR LF; a file with LF alone (LinebreakCheck off) matches none.
std::string LineEndNote(std::string_view content) {
    // The note appears only when the file has some LF and no CR LF at all; a file with no line
    // break, or with even one CR LF, gets none.
    if (content.find('\n') != std::string_view::npos &&
        content.find("\r\n") == std::string_view::npos) {
        return "hint: the lines of this file end in LF alone, but steps match lines ended by CR "
               "LF; LinebreakCheck=on (the default) converts them while the mod is applied\n";
    }
    return {};
}

}  // namespace

std::string PartialLineHint(std::string_view content, std::string_view searched) {
    size_t position = content.find(searched);
    // An empty search would be found at position 0, so it is rejected explicitly before reporting
    // a line.
    if (searched.empty() || position == std::string_view::npos) {
        return {};
    }
    size_t number = modcommon::LineNumberAt(content, position);
    std::vector<std::string_view> lines = modcommon::SplitLf(content);
    // LineNumberAt counts from 1, so the line's index in the split file is one less.
    return "hint: it occurs at line " + std::to_string(number) + ", but not as whole lines:\n" +
           Numbered(number, lines[number - 1]);
}

std::string NearestLineHint(std::string_view content, std::string_view searched) {
    // An encoding mismatch explains the failure better than a near line, so it is checked first
    // and wins.
    if (std::string hint = EncodingHint(content, searched); !hint.empty()) {
        return hint;
    }
    const std::vector<std::string_view> fileLines = modcommon::SplitLf(content);
    const std::unordered_set<std::string_view> present(fileLines.begin(), fileLines.end());
    const std::vector<std::string_view> searchLines = modcommon::SplitCrLf(searched);

    // The first search line that is not any whole line of the file is the one reported.
    auto missing = std::find_if(searchLines.begin(), searchLines.end(),
                                [&](std::string_view line) { return !present.count(line); });
    // When every search line exists somewhere, the failure is their order or spacing, so the first
    // occurrence of the first search line is reported instead.
    if (missing == searchLines.end()) {
        auto first = std::find(fileLines.begin(), fileLines.end(), searchLines.front());
        size_t number = static_cast<size_t>(first - fileLines.begin()) + 1;
        return "hint: every line of it is in the file, but not one after another; its first "
               "line is line " +
               std::to_string(number) + "\n";
    }
    // The missing line's position within the search, counted from 1.
    const size_t which = static_cast<size_t>(missing - searchLines.begin()) + 1;
    const std::string_view wanted = *missing;

    const char* how = nullptr;
    // fileLines.size() means that no candidate has been found yet; each pass runs only while that
    // holds and stops at its first hit.
    size_t best = fileLines.size();
    for (size_t i = 0; i < fileLines.size() && best == fileLines.size(); ++i) {
        // A blank wanted line is skipped here, otherwise it would match the first blank line of
        // the file.
        if (!modcommon::TrimBlanks(wanted).empty() &&
            modcommon::TrimBlanks(fileLines[i]) == modcommon::TrimBlanks(wanted)) {
            best = i;
            how = "which differs only in blanks at its ends";
        }
    }
    // A second pass looser than the first, ignoring letter case as well as end blanks.
    for (size_t i = 0; i < fileLines.size() && best == fileLines.size(); ++i) {
        if (modcommon::EqualIgnoringCase(modcommon::TrimBlanks(fileLines[i]),
                                         modcommon::TrimBlanks(wanted))) {
            best = i;
            how = "which differs only in letter case or blanks at its ends";
        }
    }
    if (best == fileLines.size()) {
        size_t bestLikeness = 0;
        for (size_t i = 0; i < fileLines.size(); ++i) {
            size_t likeness = Likeness(wanted, fileLines[i]);
            // Strict comparison keeps the earliest of equally similar lines, and a likeness of 0
            // everywhere leaves no candidate.
            if (likeness > bestLikeness) {
                bestLikeness = likeness;
                best = i;
            }
        }
        how = "the most similar one";
    }
    std::string out = "hint: its line " + std::to_string(which) + " is no line of the file";
    // Reached only when every pass found nothing, including no line sharing any start or end with
    // the wanted one.
    if (best == fileLines.size()) {
        return out + ", and no line of the file resembles it\n";
    }
    return out + "; the nearest is line " + std::to_string(best + 1) + ", " + how + ":\n" +
           Numbered(best + 1, fileLines[best]);
}

std::string ExplainFailures(const TMod& mod, bool install, const std::vector<StepReport>& steps) {
    std::string out;
    int unexplained = 0;
    for (const StepReport& report : steps) {
        if (!modcommon::IsSearchFailure(report.code)) {
            continue;
        }
        // A failed step without the file's text cannot be explained; it is only counted for the
        // closing line.
        if (!report.fileText) {
            ++unexplained;
            continue;
        }
        // Step numbers in reports count from 1, hence the minus one.
        const TStep& step = mod.Steps[static_cast<size_t>(report.step - 1)];
        // Installing looks for the search text; uninstalling looks for the action text the install
        // put in.
        const std::string& searched = install ? step.SearchText : step.ActionText;
        const std::string& content = *report.fileText;
        out += DescribeSearch(report.step, step.FileToEdit, searched);
        // A PartOfLine failure means the text exists inside a line, so it gets the partial-line
        // hint; others get the nearest-line hint.
        out += report.code == modcommon::StepCode::PartOfLine ? PartialLineHint(content, searched)
                                                              : NearestLineHint(content, searched);
        out += LineEndNote(content);
    }
    if (unexplained > 0) {
        out += "hint: " + std::to_string(unexplained) +
               " more steps failed the same way; is this mod meant for this forum version?\n";
    }
    return out;
}

}  // namespace kestrune::cli
