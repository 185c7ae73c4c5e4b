// Telling a search that fails for its bytes' encoding from one that fails for its text.
#include "kestrune_cli/EncodingHint.h"

#include <optional>
#include <variant>

#include "mod_common/TextEncoding.h"
#include "mod_common/TextLines.h"
#include "mod_engine/ApplyStep.h"

namespace kestrune::cli {
namespace {

// Where `search` stands as whole lines in `content`: its line number, counted from 1.
std::optional<size_t> WholeLinesAt(std::string_view content, std::string_view search) {
    const auto found = FindWholeLines(content, search);
    const auto* range = std::get_if<SpliceRange>(&found);
    if (range == nullptr) {
        return std::nullopt;
    }
    return modcommon::LineNumberAt(content, range->at);
}

std::string Hint(const char* which, std::string_view content, size_t line) {
    return std::string("hint: ") + which + "; converted, it would match at line " +
           std::to_string(line) + ":\n  " + std::to_string(line) + "| " +
           std::string(modcommon::SplitLf(content)[line - 1]) + "\n";
}

}  // namespace

std::string EncodingHint(std::string_view content, std::string_view searched) {
    if (!modcommon::HasNonAscii(searched)) {
        return {};
    }
    if (const auto single = modcommon::Utf8ToLatin1(searched)) {
        if (const auto line = WholeLinesAt(content, *single)) {
            return Hint("the mod's text is UTF-8, the file is single-byte", content, *line);
        }
    }
    if (const auto line = WholeLinesAt(content, modcommon::Latin1ToUtf8(searched))) {
        return Hint("the mod's text is single-byte, the file is UTF-8", content, *line);
    }
    return {};
}

}  // namespace kestrune::cli
