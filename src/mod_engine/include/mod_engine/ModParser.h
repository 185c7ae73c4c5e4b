// Reads a .mod file into a TMod: the installer's reader, which the editor's check runs too, so that
// it judges a mod exactly as the installer will read it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "mod_common/MessageBox.h"
#include "mod_engine/Mod.h"
#include "mod_engine/ModFileNames.h"

namespace kestrune {

using modcommon::BoxAnswer;
using modcommon::BoxRequest;
using modcommon::MessageBoxFn;

// What the parse reported. A parse that showed a fault (codes 8, 9, 15) may have stopped
// partway; such a mod must never be installed or uninstalled.
struct ParseReport {
    int faultCode = 0;     // the first numbered fault shown, 0 when none
    bool stopped = false;  // a fault box was answered OK, or the text limit below was reached
    // The mod repeats its own blocks so often that its text would outgrow the limit; the
    // parse stopped there (after telling the user).
    bool textLimitReached = false;
    // Not one opening tag in the whole file: whatever it is, it is no mod (a wrong download,
    // random bytes). Parsed, it would be a mod of no steps that installs "successfully".
    bool noTag = false;
    bool faulted() const { return faultCode != 0 || textLimitReached; }
};

// A block whose content holds its own opening tag is collected once for every such line, so a
// hostile file can ask for text quadratic in its size. The parse keeps exactly to the format
// until the text put into the mod would exceed twice the file's size plus this many bytes; a
// well-formed mod never comes near it (its blocks don't overlap: at most two bytes of text per
// byte of file). Single-line forms are not counted: they add at most four times the file.
inline constexpr size_t kParseTextSlack = size_t{64} << 20;

// Fills `mod` (cleared by the caller) from the file at `modPath`. `scriptPath` is the forum's
// main script; only its file name is used, to adapt the top-level script names. Faults are
// shown through `box` (error kind, caption "Error"); an Ok answer stops the parse, any other
// answer lets it go on. Any bytes parse without a crash, in time linear in the file's size.
ParseReport ParseModFile(TMod& mod, const std::string& modPath, const std::string& scriptPath,
                         const MessageBoxFn& box);

// The same on text already in memory (modPath is then used for FileName and messages only).
ParseReport ParseModText(TMod& mod, const std::string& text, const std::string& modPath,
                         const std::string& scriptPath, const MessageBoxFn& box);

}  // namespace kestrune
