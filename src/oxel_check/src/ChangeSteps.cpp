// Steps for the changed regions of one file, each search grown with context until it lands
// where it belongs.
//
// With the steps installed in order, step i sees the edited text above its region and the
// original below it; uninstalled in order, it sees the original above and the edited text from
// its region on. Both states are built from the two line lists, so each step is checked with
// the engine's own search on exactly the text it will meet, without running the whole mod.
#include "oxel_check/ChangeSteps.h"

#include <dtl/dtl.hpp>
#include <optional>
#include <variant>

#include "mod_common/AsciiText.h"
#include "mod_common/CommonEnds.h"
#include "mod_common/ModTags.h"
#include "mod_common/TextLines.h"
#include "mod_engine/ApplyStep.h"
#include "mod_engine/Mod.h"

namespace oxelcheck {
namespace {

using modcommon::kCrLf;
using Lines = std::vector<std::string_view>;

struct Hunk {
    size_t oStart = 0;
    size_t oCount = 0;
    size_t eStart = 0;
    size_t eCount = 0;
    size_t oEnd() const { return oStart + oCount; }
    size_t eEnd() const { return eStart + eCount; }
};

// A text as lines; `offsets[i]` is where line i starts when every line ends in CR LF.
struct LineText {
    Lines lines;
    std::vector<size_t> offsets;
    std::vector<bool> hasTag;  // a mod tag in a content line would end or open a block

    void Index() {
        offsets.assign(1, 0);
        hasTag.clear();
        for (std::string_view line : lines) {
            offsets.push_back(offsets.back() + line.size() + 2);
            bool tag = false;
            if (line.find('<') != std::string_view::npos) {
                const std::string lower = modcommon::AsciiLower(line);
                for (std::string_view t : modcommon::ModTags) {
                    tag = tag || lower.find(t) != std::string::npos;
                }
            }
            hasTag.push_back(tag);
        }
    }
};

LineText SplitFile(std::string_view text, bool& finalBreak) {
    LineText out;
    finalBreak = text.empty() || text.substr(text.size() >= 2 ? text.size() - 2 : 0) == kCrLf;
    if (!text.empty()) {
        out.lines = modcommon::SplitCrLf(text);
        if (finalBreak) {
            out.lines.pop_back();
        }
    }
    out.Index();
    return out;
}

std::vector<Hunk> DiffLines(const Lines& a, const Lines& b) {
    const auto [head, tail] = modcommon::FindCommonEnds(a, b);
    std::vector<Hunk> hunks;
    const Lines midA(a.begin() + static_cast<long>(head), a.end() - static_cast<long>(tail));
    const Lines midB(b.begin() + static_cast<long>(head), b.end() - static_cast<long>(tail));
    if (midA.empty() && midB.empty()) {
        return hunks;
    }
    if (midA.empty() || midB.empty()) {
        hunks.push_back({head, midA.size(), head, midB.size()});
        return hunks;
    }
    dtl::Diff<std::string_view, Lines> diff(midA, midB);
    diff.compose();
    size_t o = head;
    size_t e = head;
    std::optional<Hunk> open;
    auto close = [&] {
        if (open) {
            hunks.push_back(*open);
            open.reset();
        }
    };
    for (const auto& element : diff.getSes().getSequence()) {
        const auto type = element.second.type;
        if (type == dtl::SES_COMMON) {
            close();
            ++o;
            ++e;
            continue;
        }
        if (!open) {
            open = Hunk{o, 0, e, 0};
        }
        if (type == dtl::SES_DELETE) {
            ++open->oCount;
            ++o;
        } else {
            ++open->eCount;
            ++e;
        }
    }
    close();
    return hunks;
}

// A region of only added (or only removed) lines can often stand a line higher or lower with
// the same result, and the diff may put it apart from a neighbour it could touch: one block
// typed in at once ("\t}", "" after "}", "") would come out as two actions. Such a region is
// slid towards its neighbour, and joined to it when they meet.
std::vector<Hunk> JoinNeighbours(std::vector<Hunk> hunks, const Lines& a, const Lines& b) {
    auto touches = [](const Hunk& x, const Hunk& y) {
        return x.oEnd() == y.oStart && x.eEnd() == y.eStart;
    };
    auto join = [](Hunk& x, const Hunk& y) {
        x.oCount = y.oEnd() - x.oStart;
        x.eCount = y.eEnd() - x.eStart;
    };
    std::vector<Hunk> out;
    for (size_t i = 0; i < hunks.size(); ++i) {
        Hunk h = hunks[i];
        const bool added = h.oCount == 0;
        if (added == (h.eCount == 0)) {
            out.push_back(h);
            continue;
        }
        const Lines& side = added ? b : a;
        auto start = [&](const Hunk& x) { return added ? x.eStart : x.oStart; };
        auto end = [&](const Hunk& x) { return added ? x.eEnd() : x.oEnd(); };
        Hunk up = h;
        while (!out.empty() && !touches(out.back(), up) && start(up) > 0 &&
               side[start(up) - 1] == side[end(up) - 1]) {
            --up.oStart;
            --up.eStart;
        }
        if (!out.empty() && touches(out.back(), up)) {
            join(out.back(), up);
            continue;
        }
        Hunk down = h;
        const bool hasNext = i + 1 < hunks.size();
        while (hasNext && !touches(down, hunks[i + 1]) && end(down) < side.size() &&
               side[start(down)] == side[end(down)]) {
            ++down.oStart;
            ++down.eStart;
        }
        if (hasNext && touches(down, hunks[i + 1])) {
            join(down, hunks[i + 1]);
            hunks[i + 1] = down;
            continue;
        }
        out.push_back(h);
    }
    return out;
}

void AppendJoined(std::string& out, const Lines& lines, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (i > from) {
            out += kCrLf;
        }
        out += lines[i];
    }
}

std::string Join(const Lines& lines, size_t from, size_t to) {
    std::string out;
    AppendJoined(out, lines, from, to);
    return out;
}

// The first `count` lines of `a`, then `b` from line `from`, ended as the file is ended.
std::string State(const LineText& a, size_t count, const LineText& b, size_t from,
                  bool finalBreak) {
    std::string text;
    text.reserve(a.offsets[count] + b.offsets.back() - b.offsets[from]);
    for (size_t i = 0; i < count; ++i) {
        text.append(a.lines[i]).append(kCrLf);
    }
    for (size_t i = from; i < b.lines.size(); ++i) {
        text.append(b.lines[i]).append(kCrLf);
    }
    if (!finalBreak && !text.empty()) {
        text.resize(text.size() - 2);
    }
    return text;
}

// The engine finds `text` first, as whole lines with a line break after them, at `offset`.
bool LandsAt(const std::string& state, const std::string& text, size_t offset) {
    if (text.empty()) {
        return false;  // an empty search or action text can't be installed or uninstalled
    }
    const auto found = kestrune::FindWholeLines(state, text);
    const auto* range = std::get_if<kestrune::SpliceRange>(&found);
    return range != nullptr && range->at == offset && range->length == text.size() + 2;
}

// The editor's reader drops the empty lines a text starts with, so such a step would change
// once the mod is saved and opened again; a line more of context above avoids it.
bool StartsWithEmptyLine(std::string_view text) {
    return text.substr(0, 2) == kCrLf;
}

class Placer {
  public:
    Placer(const LineText& o, const LineText& e, bool finalBreak, size_t usable)
        : m_o(o), m_e(e), m_final(finalBreak), m_usable(usable) {}

    // Steps for `hunks` in order; a region that no context can place merges with a neighbour.
    // nullopt when even that fails.
    std::optional<std::vector<ChangeStep>> Place(std::vector<Hunk> hunks) {
        std::vector<ChangeStep> steps;
        size_t i = 0;
        while (i < hunks.size()) {
            if (auto step = PlaceOne(hunks, i)) {
                steps.push_back(std::move(*step));
                ++i;
            } else if (i + 1 < hunks.size()) {
                Merge(hunks, i);
            } else if (i > 0) {
                steps.pop_back();
                Merge(hunks, --i);
            } else {
                return std::nullopt;
            }
        }
        return steps;
    }

  private:
    static void Merge(std::vector<Hunk>& hunks, size_t i) {
        Hunk& h = hunks[i];
        const Hunk& next = hunks[i + 1];
        h.oCount = next.oEnd() - h.oStart;
        h.eCount = next.eEnd() - h.eStart;
        hunks.erase(hunks.begin() + static_cast<long>(i) + 1);
    }

    // Untagged lines of `t` directly above line `at`, down to line `floor`.
    static size_t FreeAbove(const LineText& t, size_t at, size_t floor) {
        size_t n = 0;
        while (at - n > floor && !t.hasTag[at - n - 1]) {
            ++n;
        }
        return n;
    }
    static size_t FreeBelow(const LineText& t, size_t at, size_t ceiling) {
        size_t n = 0;
        while (at + n < ceiling && !t.hasTag[at + n]) {
            ++n;
        }
        return n;
    }

    std::optional<ChangeStep> PlaceOne(const std::vector<Hunk>& hunks, size_t i) {
        const Hunk& h = hunks[i];
        const std::string install = State(m_e, h.eStart, m_o, h.oStart, m_final);
        const std::string uninstall = State(m_o, h.oStart, m_e, h.eStart, m_final);
        if (h.oCount == 0) {
            if (auto step = PlaceAddition(h, install, uninstall)) {
                return step;
            }
        }
        const size_t prevEnd = i > 0 ? hunks[i - 1].oEnd() : 0;
        const size_t nextStart = i + 1 < hunks.size() ? hunks[i + 1].oStart : m_usable;
        if (nextStart < h.oEnd()) {
            return std::nullopt;
        }
        return PlaceReplace(h, install, uninstall, FreeAbove(m_o, h.oStart, prevEnd),
                            FreeBelow(m_o, h.oEnd(), nextStart));
    }

    // Lines only added: after the line above them, or before the first line of the file. The
    // added lines must also be the first of their kind at uninstall time, else it's a replace.
    std::optional<ChangeStep> PlaceAddition(const Hunk& h, const std::string& install,
                                            const std::string& uninstall) {
        ChangeStep step;
        step.line = h.oStart + 1;
        step.actionText = Join(m_e.lines, h.eStart, h.eEnd());
        if (StartsWithEmptyLine(step.actionText) ||
            !LandsAt(uninstall, step.actionText, m_o.offsets[h.oStart])) {
            return std::nullopt;
        }
        if (h.oStart == 0) {
            step.kind = oxel::kKindAddBefore;
            const size_t most = FreeBelow(m_o, 0, m_usable);
            for (size_t b = 1; b <= most; ++b) {
                step.searchText = Join(m_o.lines, 0, b);
                if (LandsAt(install, step.searchText, 0)) {
                    return step;
                }
            }
            return std::nullopt;
        }
        step.kind = oxel::kKindAddAfter;
        const size_t most = FreeAbove(m_e, h.eStart, 0);
        for (size_t a = 1; a <= most; ++a) {
            step.searchText = Join(m_e.lines, h.eStart - a, h.eStart);
            if (LandsAt(install, step.searchText, m_e.offsets[h.eStart - a])) {
                while (StartsWithEmptyLine(step.searchText) && a < most) {
                    std::string longer = Join(m_e.lines, h.eStart - a - 1, h.eStart);
                    if (!LandsAt(install, longer, m_e.offsets[h.eStart - a - 1])) {
                        break;
                    }
                    step.searchText = std::move(longer);
                    ++a;
                }
                return step;
            }
        }
        return std::nullopt;
    }

    // Context above and below the region is taken only from the unchanged lines between it and
    // its neighbours: those read the same whichever neighbours are installed.
    std::optional<ChangeStep> PlaceReplace(const Hunk& h, const std::string& install,
                                           const std::string& uninstall, size_t maxAbove,
                                           size_t maxBelow) {
        ChangeStep step;
        step.kind = oxel::kKindReplace;
        step.line = h.oStart + 1;
        auto build = [&](size_t a, size_t b) {
            step.searchText = Join(m_o.lines, h.oStart - a, h.oEnd() + b);
            std::string action;
            AppendJoined(action, m_o.lines, h.oStart - a, h.oStart);
            if (a > 0 && h.eCount > 0) {
                action += kCrLf;
            }
            AppendJoined(action, m_e.lines, h.eStart, h.eEnd());
            if (b > 0 && (a > 0 || h.eCount > 0)) {
                action += kCrLf;
            }
            AppendJoined(action, m_o.lines, h.oEnd(), h.oEnd() + b);
            step.actionText = std::move(action);
            // Nothing at all between the context lines of a pure removal is one empty line.
            const bool lines = a + h.oCount + b > 0 && a + h.eCount + b > 0;
            return lines && LandsAt(install, step.searchText, m_e.offsets[h.eStart - a]) &&
                   LandsAt(uninstall, step.actionText, m_o.offsets[h.oStart - a]);
        };
        size_t a = 0;
        size_t b = 0;
        bool above = true;
        while (!build(a, b)) {
            if (a == maxAbove && b == maxBelow) {
                return std::nullopt;
            }
            if ((above && a < maxAbove) || b == maxBelow) {
                ++a;
            } else {
                ++b;
            }
            above = !above;
        }
        while (a < maxAbove &&
               (StartsWithEmptyLine(step.searchText) || StartsWithEmptyLine(step.actionText))) {
            if (!build(a + 1, b)) {
                build(a, b);
                break;
            }
            ++a;
        }
        return step;
    }

    const LineText& m_o;
    const LineText& m_e;
    bool m_final;
    size_t m_usable;
};

bool AnyTag(const LineText& t, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (t.hasTag[i]) {
            return true;
        }
    }
    return false;
}

std::string LineRange(const Hunk& h) {
    if (h.oCount == 0) {
        return h.oStart == 0 ? "before line 1" : "after line " + std::to_string(h.oStart);
    }
    if (h.oCount == 1) {
        return "line " + std::to_string(h.oStart + 1);
    }
    return "lines " + std::to_string(h.oStart + 1) + "-" + std::to_string(h.oEnd());
}

// The changes that no step can make, or an empty text when the region can be made.
std::string WhyLeft(const Hunk& h, const LineText& o, const LineText& e, bool finalBreak,
                    size_t usable) {
    if (AnyTag(o, h.oStart, h.oEnd()) || AnyTag(e, h.eStart, h.eEnd())) {
        return LineRange(h) + ": a line holds a mod tag, which a mod can't carry";
    }
    const bool touchesEnd =
        h.oCount == 0 ? (h.oStart == 0 ? usable == 0 : h.oStart > usable) : h.oEnd() > usable;
    if (touchesEnd || (h.oCount > 0 && h.eCount == 0 && h.oStart == 0 && h.oEnd() == usable)) {
        if (!finalBreak) {
            return LineRange(h) +
                   ": the last line has no line break, and a step that touches it gives it one";
        }
        return LineRange(h) + (o.lines.empty()
                                   ? ": the file is empty, so no step has a line to search for"
                                   : ": every line is removed, and a replacement can't be empty");
    }
    return {};
}

// Installs, then uninstalls, every step on `original` with the engine.
bool RoundTrips(const std::vector<ChangeStep>& steps, const std::string& original,
                const std::string& edited) {
    std::string text = original;
    std::vector<kestrune::TStep> engineSteps;
    for (const ChangeStep& s : steps) {
        kestrune::TStep step;
        step.Kind = oxel::StepKindOf(s.kind);
        step.SearchText = s.searchText;
        step.ActionText = s.actionText;
        if (kestrune::ApplyStepToText(step, true, text) != modcommon::StepCode::Applied) {
            return false;
        }
        engineSteps.push_back(std::move(step));
    }
    if (text != edited) {
        return false;
    }
    for (const kestrune::TStep& step : engineSteps) {
        if (kestrune::ApplyStepToText(step, false, text) != modcommon::StepCode::Applied) {
            return false;
        }
    }
    return text == original;
}

}  // namespace

FileSteps StepsForChange(std::string_view original, std::string_view edited) {
    FileSteps out;
    bool finalO = true;
    bool finalE = true;
    const LineText o = SplitFile(original, finalO);
    const LineText e = SplitFile(edited, finalE);
    if (finalO != finalE) {
        out.left.push_back(finalO ? "the line break at the end of the file was removed"
                                  : "a line break was added at the end of the file");
    }
    // Lines a step may search for or put context from: all, but the last of a file that has no
    // final line break (a step on it would add one).
    const size_t usable = o.lines.size() - (finalO ? 0 : 1);

    // The target: the edited lines where a step can make them, the original ones elsewhere.
    LineText target;
    std::vector<Hunk> hunks;
    size_t o0 = 0;
    std::vector<Hunk> regions = JoinNeighbours(DiffLines(o.lines, e.lines), o.lines, e.lines);
    if (!finalO && !regions.empty()) {
        // A region that runs into the unbreakable last line keeps the rest of its change: the
        // last line pair alone is left out.
        Hunk& last = regions.back();
        if (last.oEnd() == o.lines.size() && last.eEnd() == e.lines.size() && last.oCount > 1 &&
            last.eCount > 1) {
            --last.oCount;
            --last.eCount;
            regions.push_back({last.oEnd(), 1, last.eEnd(), 1});
        }
    }
    for (const Hunk& h : regions) {
        target.lines.insert(target.lines.end(), o.lines.begin() + static_cast<long>(o0),
                            o.lines.begin() + static_cast<long>(h.oStart));
        o0 = h.oEnd();
        const std::string why = WhyLeft(h, o, e, finalO, usable);
        if (!why.empty()) {
            out.left.push_back(why);
            target.lines.insert(target.lines.end(), o.lines.begin() + static_cast<long>(h.oStart),
                                o.lines.begin() + static_cast<long>(h.oEnd()));
            continue;
        }
        hunks.push_back({h.oStart, h.oCount, target.lines.size(), h.eCount});
        target.lines.insert(target.lines.end(), e.lines.begin() + static_cast<long>(h.eStart),
                            e.lines.begin() + static_cast<long>(h.eEnd()));
    }
    target.lines.insert(target.lines.end(), o.lines.begin() + static_cast<long>(o0), o.lines.end());
    target.Index();
    if (hunks.empty()) {
        return out;
    }

    Placer placer(o, target, finalO, usable);
    auto steps = placer.Place(hunks);
    const std::string originalText = State(o, 0, o, 0, finalO);
    const std::string targetText = State(target, target.lines.size(), o, o.lines.size(), finalO);
    if (!steps || !RoundTrips(*steps, originalText, targetText)) {
        out.left.push_back("no steps could be found that make these changes and take them back");
        return out;
    }
    out.steps = std::move(*steps);
    return out;
}

}  // namespace oxelcheck
