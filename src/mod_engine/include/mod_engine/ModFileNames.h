// File names as a mod spells them, turned into names for the forum at hand. The parser uses
// them, and so does the editor's check, which must name the same files the installer would.
#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// The part of a path after its last "/", "\" or ":".
std::string FileNamePart(std::string_view path);

// A file name from "<edit file>" for the forum whose main script is `scriptPath`: the five
// top-level scripts take the ".pl" or ".cgi" form of that script, then every "\" becomes "/".
//   AdaptFileName("yabb.cgi", "/srv/forum/YaBB.pl") == "YaBB.pl"
std::string AdaptFileName(std::string_view name, std::string_view scriptPath);

// The name of the main script that makes `folder` (ending in "/") a forum's: `preferred` when
// that file is there, else the first of YaBB.pl, YaBB.cgi and index.php that is; empty for none.
std::string MainScriptIn(const std::string& folder, const std::string& preferred = {});

}  // namespace kestrune
