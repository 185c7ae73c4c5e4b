// Line-break styles of forum files.
#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// True for the CR LF style, false for the LF style; a text without LF is CR LF style.
bool DetectLineBreakStyle(std::string_view text);

// Every line break (CR LF, lone CR, lone LF) becomes `lineBreak`, in one pass.
std::string ConvertLineBreaks(std::string_view text, std::string_view lineBreak);

// ConvertLineBreaks where the text lies: a text in the style already is left alone, not
// copied, and a change to a one-byte break shrinks it in place, with no second buffer.
void ConvertLineBreaksInPlace(std::string& text, std::string_view lineBreak);

// DetectLineBreakStyle, then ConvertLineBreaksInPlace to CR LF, in one scan of the text where
// its CRs all stand in CR LF pairs: what loading a file to edit needs. Gives the style.
bool ConvertToCrLfKeepingStyle(std::string& text);

}  // namespace kestrune
