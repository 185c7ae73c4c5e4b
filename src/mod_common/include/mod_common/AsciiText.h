// Case and blanks of byte strings. Only ASCII is touched: bytes of other code pages keep their
// length and meaning, so a file in any single-byte code page or UTF-8 survives unchanged.
#pragma once

#include <string>
#include <string_view>

namespace modcommon {

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text);

// True when `a` and `b` are equal ignoring ASCII letter case; other bytes must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Without spaces and tabs at either end, or at the end only.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimRightBlanks(std::string_view text);

// Without blanks and control characters (bytes up to 0x20) at either end, as an ini value is
// read; bytes of 0x80 and above are text and stay.
std::string_view TrimSpaceAndControls(std::string_view text);

}  // namespace modcommon
