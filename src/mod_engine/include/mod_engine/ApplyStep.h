// Applying one step of a mod to the edit buffers, forwards or backwards.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "mod_common/StepCode.h"
#include "mod_engine/DataFiles.h"
#include "mod_engine/Mod.h"

namespace kestrune {

// Installs (install = true) or uninstalls step `stepNumber` (from 1) on its buffer. On any code
// but Applied the buffer is unchanged.
modcommon::StepCode ApplyStep(const TMod& mod, int stepNumber, bool install,
                              const std::string& forumFolder, DataFileList& list);

// The same on the buffers alone, without asking the disk whether the file is writable (so
// never ReadOnly): for reading what the files hold, which a read-only file does not change.
modcommon::StepCode ApplyStepInMemory(const TMod& mod, int stepNumber, bool install,
                                      DataFileList& list);

// The text part of ApplyStep, for callers that hold a file's text themselves (the editor runs
// a mod in memory): the empty-text checks, then the whole-line splice on `content`. Returns
// Applied, NotFound, EmptySearch, EmptyAction or PartOfLine; on any but Applied `content` is
// unchanged.
modcommon::StepCode ApplyStepToText(const TStep& step, bool install, std::string& content);

// The bytes SpliceLines replaces: the whole-line occurrence of the search text and the line
// break after it (none when it ends the text).
struct SpliceRange {
    size_t at = 0;
    size_t length = 0;
};

// Finds the non-empty `search` in `text` as whole lines. Returns where, or NotFound when it does
// not occur at all, or PartOfLine when it occurs only as part of a line. Time linear in the text.
std::variant<SpliceRange, modcommon::StepCode> FindWholeLines(std::string_view text,
                                                              std::string_view search);

// Finds `search` in `text` as whole lines and puts `insert` in its place, dropping the line
// break after it. Returns the new text, or FindWholeLines's code when it finds no whole lines.
//   SpliceLines("a\r\nb\r\nc", "b", "X\r\n") == "a\r\nX\r\nc"
std::variant<std::string, modcommon::StepCode> SpliceLines(std::string_view text,
                                                           std::string_view search,
                                                           std::string_view insert);

// True when the file can't be written: no write bit in its mode, or it can't be examined.
bool IsReadOnlyFile(const std::string& path);

}  // namespace kestrune
