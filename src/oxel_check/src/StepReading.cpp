// Pairing the tree's steps with the installer's reading of the saved bytes.
#include "oxel_check/StepReading.h"

#include <string_view>

#include "mod_common/AsciiText.h"
#include "mod_common/ModTags.h"
#include "mod_common/TextLines.h"

namespace oxelcheck {
namespace {

// How far ahead a step that agrees is looked for before a difference counts as a changed step.
constexpr size_t kLookAhead = 8;

bool SameStep(const kestrune::TStep& a, const kestrune::TStep& b) {
    // Steps agree only when all four fields are equal.
    return a.FileToEdit == b.FileToEdit && a.Kind == b.Kind && a.SearchText == b.SearchText &&
           a.ActionText == b.ActionText;
}

// The first tag standing inside a line of `text`, named with the line; empty when none.
std::string TagInside(std::string_view text, const char* which) {
    // Tags are looked for in a lowered copy, so case doesn't matter, while the same index `k`
    // takes the quoted line from the original text.
    const std::string lower = modcommon::AsciiLower(text);
    const std::vector<std::string_view> lines = modcommon::SplitCrLf(lower);
    const std::vector<std::string_view> original = modcommon::SplitCrLf(text);
    for (size_t k = 0; k < lines.size(); ++k) {
        for (std::string_view tag : modcommon::ModTags) {
            if (lines[k].find(tag) != std::string_view::npos) {
                return " Line " + std::to_string(k + 1) + " of its " + which + " text, \"" +
                       std::string(original[k]) + "\", holds the tag " + std::string(tag) +
                       ", which the installer reads as a tag, not as text.";
            }
        }
    }
    return {};
}

// Why the tree's step may read otherwise: a tag inside one of its lines, or an empty first line.
std::string Reason(const kestrune::TStep& tree) {
    // The first reason found wins: a tag in the search text, then in the action text, then an
    // empty first line of either. Each reason starts with a space so it can be appended to a
    // sentence.
    std::string reason = TagInside(tree.SearchText, "search");
    if (reason.empty()) {
        reason = TagInside(tree.ActionText, "action");
    }
    if (reason.empty() && (tree.SearchText.rfind("\r\n", 0) == 0)) {
        reason = " Its search text begins with an empty line.";
    }
    if (reason.empty() && (tree.ActionText.rfind("\r\n", 0) == 0)) {
        reason = " Its action text begins with an empty line.";
    }
    return reason;
}

// Differing fields are joined as in "kind, search text and action text"; a changed file is named
// as the installer reads it.
std::string Differences(const kestrune::TStep& tree, const kestrune::TStep& read) {
    std::vector<std::string> parts;
    if (tree.FileToEdit != read.FileToEdit) {
        parts.push_back("file to edit \"" + read.FileToEdit + "\"");
    }
    if (tree.Kind != read.Kind) {
        parts.push_back("kind");
    }
    if (tree.SearchText != read.SearchText) {
        parts.push_back("search text");
    }
    if (tree.ActionText != read.ActionText) {
        parts.push_back("action text");
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : (i + 1 == parts.size() ? " and " : ", ")) + parts[i];
    }
    return text;
}

}  // namespace

// The tree steps and the installer steps are walked side by side. Equal steps pair. Otherwise the
// installer is searched up to kLookAhead steps ahead for `tree[t]`, and the steps skipped over
// become extras. Failing that, the tree is searched ahead for `installer[i]`, and the tree steps
// skipped over become unread. Failing both, the two steps pair as one step read differently. An
// index of -1 marks a missing side.
std::vector<StepPairing> PairSteps(const std::vector<kestrune::TStep>& tree,
                                   const std::vector<kestrune::TStep>& installer) {
    std::vector<StepPairing> pairs;
    size_t t = 0;
    size_t i = 0;
    auto extra = [&](size_t index) {
        // An extra step belongs to the tree step before it, or to the first tree step when none
        // came before, and to no step (-1) when the tree is empty.
        const int owner = t > 0 ? static_cast<int>(t - 1) : (t < tree.size() ? 0 : -1);
        std::string reading =
            "The installer reads a step here that the editor's tree does not have.";
        if (owner >= 0) {
            reading += Reason(tree[static_cast<size_t>(owner)]);
        }
        pairs.push_back({static_cast<int>(index), owner, reading});
    };
    // Each pass advances at least one index, so the loop ends once both lists are used up.
    while (t < tree.size() || i < installer.size()) {
        if (t == tree.size()) {
            extra(i++);
            continue;
        }
        if (i == installer.size()) {
            pairs.push_back(
                {-1, static_cast<int>(t),
                 "The installer does not read this action as a step." + Reason(tree[t])});
            ++t;
            continue;
        }
        if (SameStep(tree[t], installer[i])) {
            pairs.push_back({static_cast<int>(i++), static_cast<int>(t++), {}});
            continue;
        }
        size_t ahead = 1;
        while (ahead <= kLookAhead && i + ahead < installer.size() &&
               !SameStep(tree[t], installer[i + ahead])) {
            ++ahead;
        }
        // Past kLookAhead or the end of the list, the step wasn't found. For example, a match at
        // `i + 3` records three extras, and the next pass pairs the match.
        if (ahead <= kLookAhead && i + ahead < installer.size()) {
            // The installer reads steps of its own before it comes to this one.
            for (size_t k = 0; k < ahead; ++k) {
                extra(i++);
            }
            continue;
        }
        ahead = 1;
        // This is reached only when `tree[t]` isn't close ahead in the installer, so installer
        // extras are preferred over unread tree steps.
        while (ahead <= kLookAhead && t + ahead < tree.size() &&
               !SameStep(tree[t + ahead], installer[i])) {
            ++ahead;
        }
        if (ahead <= kLookAhead && t + ahead < tree.size()) {
            for (size_t k = 0; k < ahead; ++k, ++t) {
                pairs.push_back(
                    {-1, static_cast<int>(t),
                     "The installer does not read this action as a step." + Reason(tree[t])});
            }
            continue;
        }
        // With neither step found nearby, the two are taken as the same step read with other
        // fields, and both indexes move on.
        pairs.push_back({static_cast<int>(i), static_cast<int>(t),
                         "The installer reads this step with another " +
                             Differences(tree[t], installer[i]) + " than the editor's tree." +
                             Reason(tree[t])});
        ++i;
        ++t;
    }
    return pairs;
}

}  // namespace oxelcheck
