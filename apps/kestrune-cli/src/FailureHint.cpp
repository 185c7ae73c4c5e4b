// Explaining failed searches: partial occurrences and the nearest line.
#include "FailureHint.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "CommonEnds.h"
#include "EncodingHint.h"

namespace kestrune::cli {
namespace {

// Caps how many lines of the searched text DescribeSearch prints; a 12-line search shows its first
// 8 lines and then "... (4 more lines)".
constexpr size_t kShownSearchLines = 8;

// The lines of a buffer as an editor numbers them: split at LF, a CR before it dropped.
std::vector<std::string_view> FileLines(std::string_view content) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        // A trailing LF yields a last, empty line, so "a\r\nb\n" gives "a", "b", "". Empty content
        // gives one empty line, so the result is never empty and PartialLineHint can index
        // lines[number - 1].
        size_t lf = content.find('\n', start);
        std::string_view line = content.substr(
            start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        // Only one CR, directly before the LF or at the end of the buffer, is dropped; a CR
        // elsewhere stays in the line and then no search line equals it.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (lf == std::string_view::npos) {
            break;
        }
        start = lf + 1;
    }
    return lines;
}

// A mod's text: its lines are joined with CR LF.
std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        // Only CR LF splits; a lone LF stays inside a line. "x\r\ny" gives "x", "y", and the
        // result always has at least one element, which NearestLineHint's searchLines.front()
        // relies on.
        size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 2;
    }
    return lines;
}

// Only spaces and tabs are stripped, not CR; a line of blanks alone becomes empty.
std::string_view TrimBlanks(std::string_view s) {
    const char* blanks = " \t";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Case folding covers ASCII A to Z only; every other byte, including each byte of a UTF-8 letter,
// must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Shared start plus shared end (not overlapping the start), of the texts without end blanks.
size_t Likeness(std::string_view a, std::string_view b) {
    // Worked example: "  foo(bar);" and "foo(baz);" trim to texts sharing the start "foo(ba" (6)
    // and the end ");" (2), so the likeness is 8.
    const CommonEnds ends = FindCommonEnds(TrimBlanks(a), TrimBlanks(b));
    return ends.head + ends.tail;
}

std::string Numbered(size_t number, std::string_view line) {
    return "  " + std::to_string(number) + "| " + std::string(line) + "\n";
}

size_t LineNumberAt(std::string_view content, size_t position) {
    return static_cast<size_t>(std::count(content.begin(), content.begin() + position, '\n')) + 1;
}

std::string DescribeSearch(int step, const std::string& file, std::string_view searched) {
    std::string out = "hint: step " + std::to_string(step) + " (" + file + ") looks for:\n";
    std::vector<std::string_view> lines = TextLines(searched);
    for (size_t i = 0; i < lines.size() && i < kShownSearchLines; ++i) {
        out += "  | " + std::string(lines[i]) + "\n";
    }
    if (lines.size() > kShownSearchLines) {
        out += "  | ... (" + std::to_string(lines.size() - kShownSearchLines) + " more lines)\n";
    }
    return out;
}

// Steps match lines ended by CR LF; a file with LF alone (LinebreakCheck off) matches none.
std::string LineEndNote(std::string_view content) {
    // A file without any LF gets no note, since its single line shows no line ending either way.
    if (content.find('\n') != std::string_view::npos &&
        content.find("\r\n") == std::string_view::npos) {
        return "hint: the lines of this file end in LF alone, but steps match lines ended by CR "
               "LF; LinebreakCheck=on (the default) converts them while the mod is applied\n";
    }
    return {};
}

}  // namespace

// Names only the first occurrence. Its line number is never beyond the number of FileLines
// entries, because FileLines makes one entry per LF plus one.
std::string PartialLineHint(std::string_view content, std::string_view searched) {
    size_t position = content.find(searched);
    if (searched.empty() || position == std::string_view::npos) {
        return {};
    }
    // The number is 1-based, counting the LFs before the match plus one.
    size_t number = LineNumberAt(content, position);
    std::vector<std::string_view> lines = FileLines(content);
    return "hint: it occurs at line " + std::to_string(number) + ", but not as whole lines:\n" +
           Numbered(number, lines[number - 1]);
}

std::string NearestLineHint(std::string_view content, std::string_view searched) {
    // An encoding explanation, when there is one, replaces every line-based hint below.
    if (std::string hint = EncodingHint(content, searched); !hint.empty()) {
        return hint;
    }
    const std::vector<std::string_view> fileLines = FileLines(content);
    // The set holds views into content, so content must outlive it; duplicate file lines collapse
    // into one entry.
    const std::unordered_set<std::string_view> present(fileLines.begin(), fileLines.end());
    const std::vector<std::string_view> searchLines = TextLines(searched);

    // This is an exact comparison: the search line against file lines whose CR has been dropped.
    auto missing = std::find_if(searchLines.begin(), searchLines.end(),
                                [&](std::string_view line) { return !present.count(line); });
    if (missing == searchLines.end()) {
        // Every search line is present, so this find succeeds; it reports the first occurrence of
        // the first search line, which need not be where the rest would follow.
        auto first = std::find(fileLines.begin(), fileLines.end(), searchLines.front());
        size_t number = static_cast<size_t>(first - fileLines.begin()) + 1;
        return "hint: every line of it is in the file, but not one after another; its first "
               "line is line " +
               std::to_string(number) + "\n";
    }
    const size_t which = static_cast<size_t>(missing - searchLines.begin()) + 1;
    const std::string_view wanted = *missing;

    const char* how = nullptr;
    // fileLines.size() marks "no candidate yet". Each of the first two loops stops at its first
    // match, and a later loop runs only while the mark is still there.
    size_t best = fileLines.size();
    for (size_t i = 0; i < fileLines.size() && best == fileLines.size(); ++i) {
        // A blank wanted line is skipped here, so it cannot match the first blank line of the file
        // in this pass.
        if (!TrimBlanks(wanted).empty() && TrimBlanks(fileLines[i]) == TrimBlanks(wanted)) {
            best = i;
            how = "which differs only in blanks at its ends";
        }
    }
    for (size_t i = 0; i < fileLines.size() && best == fileLines.size(); ++i) {
        if (EqualIgnoringCase(TrimBlanks(fileLines[i]), TrimBlanks(wanted))) {
            best = i;
            how = "which differs only in letter case or blanks at its ends";
        }
    }
    // Last resort: the file line with the highest Likeness. Because the comparison is strict, the
    // earliest line wins a tie. If every likeness is 0, best keeps the mark and the "resembles it"
    // message follows.
    if (best == fileLines.size()) {
        size_t bestLikeness = 0;
        for (size_t i = 0; i < fileLines.size(); ++i) {
            size_t likeness = Likeness(wanted, fileLines[i]);
            if (likeness > bestLikeness) {
                bestLikeness = likeness;
                best = i;
            }
        }
        how = "the most similar one";
    }
    std::string out = "hint: its line " + std::to_string(which) + " is no line of the file";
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
        // Only reports with code 1 or 12 are explained. Code 12 gets the partial-occurrence hint
        // and code 1 gets the nearest-line hint.
        if (report.code != 1 && report.code != 12) {
            continue;
        }
        // A report without file text cannot be explained. It is counted instead, and all such
        // reports are summed into one closing line.
        if (!report.fileText) {
            ++unexplained;
            continue;
        }
        // report.step is 1-based, so step 1 is mod.Steps[0].
        const TStep& step = mod.Steps[static_cast<size_t>(report.step - 1)];
        // An install looks for the search text; an uninstall looks for the action text the install
        // put in.
        const std::string& searched = install ? step.SearchText : step.ActionText;
        const std::string& content = *report.fileText;
        out += DescribeSearch(report.step, step.FileToEdit, searched);
        out += report.code == 12 ? PartialLineHint(content, searched)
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
