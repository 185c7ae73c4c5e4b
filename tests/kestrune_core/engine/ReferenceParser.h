// The parser written the plain way, line by line with a forward scan for every block, as a
// yardstick for the real one (which must give the same mod in linear time). Small inputs only:
// it is quadratic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mod_common/AsciiText.h"
#include "mod_common/ModTags.h"
#include "mod_engine/ErrorMessages.h"
#include "mod_engine/ModParser.h"

namespace enginetest {

// Each of CR, LF and a CR LF pair ends one line. A break at the very end adds no empty last line,
// and empty text gives no lines: "a\r\n\nb\r\n" becomes "a", "", "b".
inline std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t brk = text.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, brk - pos));
        pos = brk + 1;
        // A CR directly followed by LF counts as a single break; without this skip, every CR LF
        // would yield an extra empty line.
        if (text[brk] == '\r' && pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
    }
    return lines;
}

// Each line is checked against all ten tag pairs without regard to case. Groups 0 to 5 fill mod
// fields from the lines that follow. Group 6 gathers search text. Groups 7 to 9 gather action text
// and end in a step of kind 2*g. The forward scan for each block's closing tag is what makes this
// quadratic.
inline kestrune::ParseReport ReferenceParse(kestrune::TMod& mod, std::string text,
                                            const std::string& modPath,
                                            const std::string& scriptPath,
                                            const modcommon::MessageBoxFn& box) {
    using modcommon::ModTags;
    kestrune::ParseReport report;
    // Only the first fault code is kept, but each fault shows its own box. The answer Ok sets
    // report.stopped and tells the caller to return; any other answer lets parsing go on.
    auto fault = [&](int code, const std::vector<std::string>& args) {
        if (report.faultCode == 0) {
            report.faultCode = code;
        }
        modcommon::BoxRequest request{modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, "Error",
                                      kestrune::ErrorBoxText(code, args)};
        report.stopped = box(request) == modcommon::BoxAnswer::Ok;
        return report.stopped;
    };
    mod.Steps.clear();
    // Everything from the first NUL byte on is dropped; with no NUL, find returns npos and the
    // whole text stays.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines = SplitLines(text);
    mod.FileName = kestrune::FileNamePart(modPath);
    std::string search, action, file;
    // The file carries over from step to step, while search and action are cleared once a step is
    // made. For example, g = 8 makes a step of kind 16.
    auto makeStep = [&](int g) {
        mod.Steps.push_back({file, search, static_cast<modcommon::ActionKind>(2 * g), action});
        search.clear();
        action.clear();
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // Tags are found in the lowered copy, but content is cut from the original line at the
        // same offsets, so both must keep one byte per byte.
        std::string lower = modcommon::AsciiLower(lines[i]);
        for (int g = 0; g < 10; ++g) {
            std::string t(ModTags[2 * g]);
            std::string c(ModTags[2 * g + 1]);
            if (lower.find(t) == std::string::npos) {
                continue;
            }
            // A line longer than its opening tag is read as a block on one line, with content
            // assumed to start right after the tag's length.
            if (lines[i].size() > t.size()) {
                if (g >= 6) {
                    size_t p = lower.find(c);
                    std::string content;
                    if (p != std::string::npos) {
                        // If t has 3 bytes and c is found at offset 6, the content is bytes 3 to
                        // 5. A closing tag at or before the tag's end gives empty content.
                        content = p > t.size() ? lines[i].substr(t.size(), p - t.size()) : "";
                    } else if (g > 6) {
                        content = lines[i].substr(t.size());
                    }
                    if (g == 6) {
                        search += content;
                    } else {
                        action += content;
                        makeStep(g);
                    }
                } else if (fault(15, {})) {
                    return report;
                }
                continue;
            }
            // An opening tag on the last line has nothing after it and is skipped without a fault.
            if (i + 1 == lines.size()) {
                continue;
            }
            for (size_t j = i + 1; j < lines.size(); ++j) {
                // When the closing tag is found, groups 7 to 9 make their step. Search text from
                // group 6 stays pending for the next step.
                if (modcommon::AsciiLower(lines[j]).find(c) != std::string::npos) {
                    if (g >= 7) {
                        makeStep(g);
                    }
                    break;
                }
                const std::string& line = lines[j];
                std::string* pending = g == 6 ? &search : &action;
                switch (g) {
                    case 0:
                        mod.Id = line;
                        break;
                    case 1:
                        mod.Version = line;
                        break;
                    case 2:
                        if (!mod.ModInfo.empty()) {
                            mod.ModInfo += "\r\n";
                        }
                        mod.ModInfo += line;
                        break;
                    case 3:
                        mod.Author = line;
                        break;
                    case 4:
                        mod.Homepage = line;
                        break;
                    case 5:
                        file = kestrune::AdaptFileName(line, scriptPath);
                        break;
                    default:
                        // A break goes before every line after the first. It also goes before a
                        // first line that follows a blank one, so blank lines inside a block
                        // survive: "", "x" gives "\r\nx".
                        if (!pending->empty() || lines[j - 1].empty()) {
                            *pending += "\r\n";
                        }
                        *pending += line;
                        break;
                }
                // Reaching the last line without a closing tag raises fault 9, naming the closing
                // tag. This is checked only after that line's text is stored.
                if (j + 1 == lines.size() && fault(9, {c})) {
                    return report;
                }
            }
        }
    }
    return report;
}

}  // namespace enginetest
