// Hints for failing searches and warnings for fragile ones.
#include "oxel_check/StepAdvice.h"

#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "mod_common/AsciiText.h"
#include "mod_common/CommonEnds.h"
#include "mod_common/StepCode.h"
#include "mod_common/TextEncoding.h"
#include "mod_common/TextLines.h"
#include "mod_engine/ApplyStep.h"

namespace oxelcheck {
namespace {

using modcommon::kCrLf;

const char* EncodingName(std::string_view bytes) {
    // The choice rests on UTF-8 validity alone.
    return modcommon::IsValidUtf8(bytes) ? "UTF-8" : "a single-byte code page";
}

std::string Quoted(size_t number, std::string_view line) {
    return "line " + std::to_string(number) + ": \"" + std::string(line) + "\"";
}

// How alike two lines are: the shared start plus the shared end, of the lines without their
// end blanks; case-blind equality counts as alike as can be.
size_t Likeness(std::string_view a, std::string_view b) {
    // A case-blind match of an n-byte line scores 2n+1, for example 9 for "abcd"; otherwise the
    // score is the shared head plus shared tail, and 0 when the lines share nothing at either end.
    a = modcommon::TrimBlanks(a);
    b = modcommon::TrimBlanks(b);
    if (modcommon::EqualIgnoringCase(a, b)) {
        return a.size() * 2 + 1;
    }
    const modcommon::CommonEnds ends = modcommon::FindCommonEnds(a, b);
    return ends.head + ends.tail;
}

}  // namespace

// An occurrence counts when it starts at the content's start or right after CR LF, and ends at the
// content's end or right before CR LF. The next search starts at `at + 1`, so overlapping hits are
// found. In "ab\r\nab", "ab" counts 2 with `first` 0. Counting stops at `limit`, and an empty
// search counts none.
WholeLineCount CountWholeLines(std::string_view content, std::string_view search, size_t limit) {
    WholeLineCount result;
    if (search.empty()) {
        return result;
    }
    for (size_t at = content.find(search); at != std::string_view::npos && result.count < limit;
         at = content.find(search, at + 1)) {
        // The `at >= 2` test keeps the two-byte look-back inside the content.
        const bool starts = at == 0 || (at >= 2 && content.substr(at - 2, 2) == kCrLf);
        const size_t end = at + search.size();
        const bool ends = end == content.size() || content.substr(end, 2) == kCrLf;
        if (starts && ends) {
            // Only the first whole-line hit sets `first`; when there is none, `first` keeps its
            // default.
            if (result.count++ == 0) {
                result.first = at;
            }
        }
    }
    return result;
}

// True when the search ends in CR LF and, with all trailing CR LFs removed, still stands as whole
// lines; "x\r\n" in "x\r\ny" is an example.
bool EndsInEmptyLine(std::string_view content, std::string_view search) {
    if (search.size() < 2 || search.substr(search.size() - 2) != kCrLf) {
        return false;
    }
    while (search.size() >= 2 && search.substr(search.size() - 2) == kCrLf) {
        search.remove_suffix(2);
    }
    // A search made only of CR LFs trims to nothing and gives false.
    return !search.empty() && CountWholeLines(content, search, 1).count > 0;
}

std::string FailureHint(std::string_view content, std::string_view search,
                        modcommon::StepCode code) {
    // A mismatch is named only when both sides hold non-ASCII bytes, since pure ASCII is valid in
    // either encoding.
    if (modcommon::HasNonAscii(search) && modcommon::HasNonAscii(content) &&
        modcommon::IsValidUtf8(search) != modcommon::IsValidUtf8(content)) {
        return std::string("The search text is in ") + EncodingName(search) + ", the file in " +
               EncodingName(content) + ".";
    }
    const std::vector<std::string_view> fileLines = modcommon::SplitCrLf(content);
    // This case covers a text found within lines whose trimmed form stands as whole lines; the
    // hint names what follows it in the file.
    if (code == modcommon::StepCode::PartOfLine && EndsInEmptyLine(content, search)) {
        std::string_view trimmed = search;
        while (trimmed.size() >= 2 && trimmed.substr(trimmed.size() - 2) == kCrLf) {
            trimmed.remove_suffix(2);
        }
        const WholeLineCount found = CountWholeLines(content, trimmed, 1);
        const size_t last = modcommon::LineNumberAt(content, found.first + trimmed.size());
        const std::string next = last < fileLines.size() ? Quoted(last + 1, fileLines[last])
                                                         : std::string("the end of the file");
        return "Without its empty last line it stands as whole lines up to line " +
               std::to_string(last) + ", but the file follows that with " + next +
               ", not with an empty line. Remove the empty last line of the search text.";
    }
    if (code == modcommon::StepCode::PartOfLine) {
        // The hint quotes the line holding the first occurrence of the search text.
        const size_t number = modcommon::LineNumberAt(content, content.find(search));
        return "It stands in " + Quoted(number, fileLines[number - 1]) +
               ", but not as whole lines.";
    }
    std::unordered_map<std::string_view, size_t> lineNumbers;
    // Walking backwards leaves the lowest line number for lines that occur more than once.
    for (size_t i = fileLines.size(); i-- > 0;) {
        lineNumbers[fileLines[i]] = i + 1;
    }
    const std::vector<std::string_view> searchLines = modcommon::SplitCrLf(search);
    // The first search line found nowhere in the file decides the hint. Only a strictly higher
    // likeness replaces the best, so ties keep the earliest file line.
    for (size_t k = 0; k < searchLines.size(); ++k) {
        if (lineNumbers.count(searchLines[k])) {
            continue;
        }
        size_t best = 0;
        size_t bestLikeness = 0;
        for (size_t i = 0; i < fileLines.size(); ++i) {
            const size_t likeness = Likeness(searchLines[k], fileLines[i]);
            if (likeness > bestLikeness) {
                bestLikeness = likeness;
                best = i;
            }
        }
        std::string hint = "Its line " + std::to_string(k + 1) + " is no line of the file";
        // With no file line sharing anything, no nearest line is named.
        if (bestLikeness == 0) {
            return hint + ".";
        }
        return hint + "; the nearest is " + Quoted(best + 1, fileLines[best]) + ".";
    }
    // Every line exists somewhere, and the hint points at the first occurrence of the first search
    // line.
    return "Every line of it is in the file, but not one after another; the first is line " +
           std::to_string(lineNumbers[searchLines.front()]) + ".";
}

// Warnings come in a fixed order: more than one whole-line place, then an empty last line, then
// trailing-blank differences.
std::vector<std::string> FragileStepWarnings(std::string_view content, std::string_view search,
                                             bool placeProven) {
    std::vector<std::string> warnings;
    if (search.empty()) {
        return warnings;
    }
    const WholeLineCount found = CountWholeLines(content, search);
    // Several places are only worth a warning when the step's place isn't otherwise proven.
    if (found.count > 1 && !placeProven) {
        warnings.push_back(
            "The search text stands more than once as whole lines; the first, at "
            "line " +
            std::to_string(modcommon::LineNumberAt(content, found.first)) + ", is taken.");
    }

    if (search.size() >= 2 && search.substr(search.size() - 2) == kCrLf) {
        // The text's last line is empty: the file must have an empty line there, not its end.
        std::string_view trimmed = search;
        while (trimmed.size() >= 2 && trimmed.substr(trimmed.size() - 2) == kCrLf) {
            trimmed.remove_suffix(2);
        }
        // `atEnd` means the full text matched with its empty last line at the file's very end.
        // `onlyWithout` means the full text doesn't match as whole lines but its trimmed form
        // does.
        const auto place = kestrune::FindWholeLines(content, search);
        const auto* range = std::get_if<kestrune::SpliceRange>(&place);
        const bool atEnd = range != nullptr && range->at + search.size() == content.size();
        const bool onlyWithout =
            range == nullptr && !trimmed.empty() && CountWholeLines(content, trimmed, 1).count > 0;
        if (atEnd || onlyWithout) {
            warnings.push_back(kEndsInEmptyLineWarning);
        }
    }

    // The blank check runs only when the search doesn't stand as whole lines. A search line warns
    // when its right-trimmed form matches a trimmed file line, the exact line is in no file line,
    // and the line isn't blank. The reverse walk leaves the earliest index for duplicate lines.
    if (found.count == 0) {
        std::unordered_map<std::string_view, size_t> trimmedLines;
        std::unordered_set<std::string_view> exactLines;
        const std::vector<std::string_view> fileLines = modcommon::SplitCrLf(content);
        for (size_t i = fileLines.size(); i-- > 0;) {
            trimmedLines[modcommon::TrimRightBlanks(fileLines[i])] = i;
            exactLines.insert(fileLines[i]);
        }
        const std::vector<std::string_view> searchLines = modcommon::SplitCrLf(search);
        for (size_t k = 0; k < searchLines.size(); ++k) {
            auto match = trimmedLines.find(modcommon::TrimRightBlanks(searchLines[k]));
            if (match != trimmedLines.end() && !exactLines.count(searchLines[k]) &&
                !modcommon::TrimRightBlanks(searchLines[k]).empty()) {
                warnings.push_back(
                    "Line " + std::to_string(k + 1) + " of the search text differs from line " +
                    std::to_string(match->second + 1) + " of the file in its trailing blanks.");
            }
        }
    }
    return warnings;
}

}  // namespace oxelcheck
