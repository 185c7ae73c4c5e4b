/*
 * Case folding and trimming of byte strings by ASCII rules. The trims return views into the
 * caller's text, so that text must outlive what they return.
 */
#include "mod_common/AsciiText.h"

#include <algorithm>

namespace modcommon {
namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = AsciiLower(c);
    }
    return out;
}

// Sizes are compared first, so std::equal never reads past the end of b. "ABC" and "abc" match;
// "ab" and "abc" do not.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // Text made only of blanks has already returned empty. For " a b\t", first is 1 and last is 3,
    // so substr(1, 3) gives "a b".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view TrimRightBlanks(std::string_view text) {
    const size_t end = text.find_last_not_of(kBlanks);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view TrimSpaceAndControls(std::string_view text) {
    // Every byte up to and including space counts, so tabs, CR, LF and NUL are trimmed. Bytes
    // above 127 are kept, since they are compared as unsigned.
    auto trimmable = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && trimmable(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && trimmable(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace modcommon
