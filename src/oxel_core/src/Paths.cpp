// Path functions over a path style, aware of double-byte characters.
#include "oxel_core/Paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

namespace oxel {
namespace {

// Width of the character that starts at `i`: 2 for a lead byte followed by another byte.
size_t CharWidth(std::string_view s, size_t i, const PathStyle& style) {
    // The lead-byte test runs only when another byte follows, so a lead byte at the very end
    // counts as one character. With no lead-byte function, every byte is one character.
    if (style.leadByte != nullptr && i + 1 < s.size() &&
        style.leadByte(static_cast<unsigned char>(s[i]))) {
        return 2;
    }
    return 1;
}

// Whether `c` separates folders: the separator, and the drive colon where drives exist.
bool IsDelimiter(char c, const PathStyle& style) {
    // With drives off, a colon is an ordinary file-name character.
    return c == style.separator || (style.drives && c == ':');
}

// The last position at a character start holding a delimiter (or only the separator).
size_t LastDelimiter(std::string_view s, const PathStyle& style, bool separatorOnly = false) {
    // Stepping by CharWidth means a trail byte is never tested. For example, in "\x95\x5C" under
    // ShiftJisLeadByte, 0x95 is a lead byte and is in range 0x81–0x9F, so the 0x5C after it is
    // skipped and never taken for a backslash.
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < s.size(); i += CharWidth(s, i, style)) {
        // The scan runs over the whole string and keeps the last hit, so the result is the
        // rightmost delimiter. It is npos when there is none.
        if (separatorOnly ? s[i] == style.separator : IsDelimiter(s[i], style)) {
            last = i;
        }
    }
    return last;
}

// The first separator at a character start at or after `from`.
size_t NextSeparator(std::string_view s, size_t from, const PathStyle& style) {
    // A `from` at or past the end returns npos without testing anything.
    for (size_t i = from; i < s.size(); i += CharWidth(s, i, style)) {
        if (s[i] == style.separator) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool EndsWithSeparator(std::string_view s, const PathStyle& style) {
    return !s.empty() && s.back() == style.separator;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Length of the drive or share prefix.
size_t DriveLength(std::string_view path, const PathStyle& style) {
    if (!style.drives) {
        return 0;
    }
    // Any character before a colon counts as the drive letter. "C:\x" gives 2, and "C:" alone
    // gives 2 as well.
    if (path.size() >= 2 && path[1] == ':') {
        return 2;
    }
    // Share example: in "\\srv\sh\d" the server ends at 5 and the share at 8, so the prefix is
    // "\\srv\sh". A path without a separator after the server or the share is all prefix.
    if (path.size() >= 2 && path[0] == style.separator && path[1] == style.separator) {
        const size_t serverEnd = NextSeparator(path, 2, style);
        if (serverEnd == std::string_view::npos) {
            return path.size();
        }
        const size_t shareEnd = NextSeparator(path, serverEnd + 1, style);
        return shareEnd == std::string_view::npos ? path.size() : shareEnd;
    }
    return 0;
}

// Length of the part no file-system look-up can spell differently: the drive or share with
// the separator after it, or the leading separators of a rooted path.
size_t RootLength(std::string_view path, const PathStyle& style) {
    // Examples: "C:\a" gives 2 from the drive plus one separator, which is 3. "/usr" without
    // drives gives 1. "C:a" gives 2, since no separator follows.
    size_t length = DriveLength(path, style);
    if (length > 0 && path[1] != ':') {
        // A share: only the one separator after it belongs to the root.
        return length < path.size() && path[length] == style.separator ? length + 1 : length;
    }
    // Every leading separator is counted, so "//x" without drives gives 2.
    while (length < path.size() && path[length] == style.separator) {
        ++length;
    }
    return length;
}

// Empty components are dropped, so doubled, leading and trailing separators add nothing: "a\\b\"
// gives ["a", "b"]. The `<=` lets a last component without a trailing separator be taken. After
// it, start becomes size + 1 and the loop ends.
std::vector<std::string_view> SplitComponents(std::string_view folder, const PathStyle& style) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = NextSeparator(folder, start, style);
        if (end == std::string_view::npos) {
            end = folder.size();
        }
        if (end > start) {
            parts.push_back(folder.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace

// An empty input becomes the separator alone.
std::string IncludeDelimiter(std::string_view s, const PathStyle& style) {
    std::string out(s);
    if (!EndsWithSeparator(out, style)) {
        out += style.separator;
    }
    return out;
}

std::string Rep(std::string_view s, std::string_view find, std::string_view repl,
                const PathStyle& style) {
    // An empty `find` returns the input unchanged; without this the loop would match at every
    // position without moving forward.
    if (s.empty() || find.empty()) {
        return std::string(s);
    }
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        // Matches are tried only at character starts, so a match that would begin on the trail
        // byte of a double-byte character is copied over unchanged.
        if (s.compare(i, find.size(), find) == 0) {
            out += repl;
            i += find.size();
        } else {
            const size_t width = CharWidth(s, i, style);
            out += s.substr(i, width);
            i += width;
        }
    }
    return out;
}

// Only a trailing separator is dropped before the search, so "a\b\" gives "a\". Drive colons are
// not searched for, so "C:x" gives an empty string.
std::string updir(std::string_view dir, const PathStyle& style) {
    std::string_view w = dir;
    if (EndsWithSeparator(w, style)) {
        w.remove_suffix(1);
    }
    const size_t p = LastDelimiter(w, style, true);
    return p == std::string_view::npos ? std::string() : std::string(dir.substr(0, p + 1));
}

// Resolves `rel` against the folder of `base`. Example: base "C:\f\index.php" and rel "../m/a.php"
// give folder "C:\f\" and r "..\m\a.php". The ".." moves the folder up to "C:\", so the result is
// "C:\m\a.php". Only leading "./" and "../" are consumed; any later in `rel` stay in the result.
std::string chabspath(std::string_view base, std::string_view rel, const PathStyle& style) {
    std::string folder = ExtractFileDir(base, style);
    if (folder.empty()) {
        return std::string();
    }
    folder = IncludeDelimiter(folder, style);
    std::string r =
        Rep(rel, std::string(1, style.ForeignSeparator()), std::string(1, style.separator), style);
    const std::string here = std::string(".") + style.separator;
    const std::string up = std::string("..") + style.separator;
    std::string_view rest = r;
    if (StartsWith(rest, here)) {
        rest.remove_prefix(here.size());
    }
    while (StartsWith(rest, up)) {
        rest.remove_prefix(up.size());
        // Going up past the first separator leaves the folder empty, so further steps keep it
        // empty and the result is the rest alone.
        folder = updir(folder, style);
    }
    return folder + std::string(rest);
}

// Walks the folder components the two paths share, then writes ".." for each remaining base folder
// and the remaining destination folders. Example: base "C:\f\a\i.php" and dest "C:\f\b\x.php"
// share "f", so the result is "..\b\x.php".
std::string RelativePath(std::string_view baseFile, std::string_view destFile,
                         const PathStyle& style) {
    const std::string baseDrive = ExtractFileDrive(baseFile, style);
    const std::string destDrive = ExtractFileDrive(destFile, style);
    // Drives are compared with the style's letter-case rule. When they differ, no relative form
    // exists and the destination is returned whole.
    if (!SameFileName(baseDrive, destDrive, style)) {
        return std::string(destFile);
    }
    // The drive is cut off so that only folder names are split and compared.
    const std::string baseFolder = ExtractFilePath(baseFile, style).substr(baseDrive.size());
    const std::string destFolder = ExtractFilePath(destFile, style).substr(destDrive.size());
    const auto baseParts = SplitComponents(baseFolder, style);
    const auto destParts = SplitComponents(destFolder, style);
    size_t common = 0;
    while (common < baseParts.size() && common < destParts.size() &&
           SameFileName(baseParts[common], destParts[common], style)) {
        ++common;
    }
    std::string out;
    for (size_t i = common; i < baseParts.size(); ++i) {
        out += "..";
        out += style.separator;
    }
    for (size_t i = common; i < destParts.size(); ++i) {
        out += destParts[i];
        out += style.separator;
    }
    return out + ExtractFileName(destFile, style);
}

// Returns no name when the path does not exist. Otherwise it returns the folder entry spelled
// exactly as given, else the first entry with the same device and inode, else the name as given.
// lstat does not follow symbolic links, so a link is matched as the link itself.
std::optional<std::string> HostEntryName(const std::string& path) {
    struct stat target {};
    if (::lstat(path.c_str(), &target) != 0) {
        return std::nullopt;
    }
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    if (name.empty()) {
        return std::nullopt;
    }
    // A bare name is looked up in the current folder.
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : ".";
    std::error_code ec;
    // On a case-insensitive file system the entry may be spelled otherwise: find it by identity.
    std::optional<std::string> sameFile;
    // An error opening or advancing the iterator ends the loop without a report, and the fallback
    // below is used.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry == name) {
            return entry;
        }
        struct stat st {};
        if (!sameFile && ::lstat(it->path().c_str(), &st) == 0 && st.st_dev == target.st_dev &&
            st.st_ino == target.st_ino) {
            sameFile = entry;
        }
    }
    return sameFile ? sameFile : std::optional<std::string>(name);
}

// Rebuilds the path from the root outward, asking `lookup` for the spelling of each component
// under the folder already expanded. Example: for "/a/b" the root is 1, so "/a" is expanded first
// to, say, "/A". Then "/A/" plus "b" is looked up.
std::string ExpandShortName(std::string_view name, const PathStyle& style,
                            const EntryNameLookup& lookup) {
    const size_t root = RootLength(name, style);
    // A path that is all root, such as "C:\" or "/", is returned as it is.
    if (name.size() <= root) {
        return std::string(name);
    }
    const std::string folder = ExtractFilePath(name, style);
    const std::string file(name.substr(folder.size()));
    // A path ending in a delimiter has no last component and is returned unchanged.
    if (file.empty()) {
        return std::string(name);
    }
    std::string expanded;
    if (folder.size() <= root) {
        expanded = folder;
    } else {
        std::string_view inner = folder;
        if (EndsWithSeparator(inner, style)) {
            inner.remove_suffix(1);
        }
        // The recursion gets the folder without its trailing separator, so its last folder name
        // becomes the component to expand.
        expanded = ExpandShortName(inner, style, lookup);
        if (!expanded.empty() && !EndsWithSeparator(expanded, style)) {
            expanded += style.separator;
        }
    }
    // An empty lookup function, or a lookup that finds nothing, keeps the spelling given.
    std::optional<std::string> entry = lookup ? lookup(expanded + file) : std::nullopt;
    return expanded + (entry ? *entry : file);
}

std::string ExpandShortName(std::string_view name) {
    return ExpandShortName(name, PathStyle::Host(), HostEntryName);
}

std::string ExtractFileDrive(std::string_view path, const PathStyle& style) {
    return std::string(path.substr(0, DriveLength(path, style)));
}

// The result keeps its trailing delimiter, so "C:a.txt" gives "C:" and "d\f" gives "d\". A path
// without a delimiter gives an empty string.
std::string ExtractFilePath(std::string_view path, const PathStyle& style) {
    const size_t i = LastDelimiter(path, style);
    return i == std::string_view::npos ? std::string() : std::string(path.substr(0, i + 1));
}

// A path ending in a delimiter gives an empty name.
std::string ExtractFileName(std::string_view path, const PathStyle& style) {
    const size_t i = LastDelimiter(path, style);
    return std::string(i == std::string_view::npos ? path : path.substr(i + 1));
}

// Examples: for "C:\a\b.txt" the last separator is at 4 and the delimiter before it is at 2, so
// the result is "C:\a". For "C:\b.txt" the separator at 2 follows the colon at 1, so it is kept,
// giving "C:\". For "C:b" the delimiter is the colon itself, which is kept, giving "C:".
std::string ExtractFileDir(std::string_view path, const PathStyle& style) {
    const size_t i = LastDelimiter(path, style);
    if (i == std::string_view::npos) {
        return std::string();
    }
    // Keep the separator of a root ("C:\", "/", "\\"), drop it after a folder name.
    bool keep = i == 0 || path[i] != style.separator;
    if (!keep) {
        const size_t before = LastDelimiter(path.substr(0, i), style);
        keep = before == i - 1;
    }
    return std::string(path.substr(0, keep ? i + 1 : i));
}

// The dot taken is the last one after the last delimiter. A dot in a folder name is forgotten at
// the next delimiter. Example: "d.x\a.tar.gz" with ".zip" gives "d.x\a.tar.zip". With no such dot,
// `ext` is appended as it is.
std::string ChangeFileExt(std::string_view path, std::string_view ext, const PathStyle& style) {
    size_t dot = std::string_view::npos;
    for (size_t i = 0; i < path.size(); i += CharWidth(path, i, style)) {
        if (path[i] == '.') {
            dot = i;
        } else if (IsDelimiter(path[i], style)) {
            dot = std::string_view::npos;
        }
    }
    std::string out(path.substr(0, dot == std::string_view::npos ? path.size() : dot));
    return out + std::string(ext);
}

}  // namespace oxel
