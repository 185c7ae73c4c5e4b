// The journal's text: one record a line, fields percent-encoded, sealed by a hash of the rest so
// that a torn or garbled journal is never acted on.
#include "mod_common/Journal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "mod_common/ContentHash.h"
#include "mod_common/FileSystem.h"

namespace modcommon {
namespace {

// Version 3 fingerprints with XXH3; version 2, FNV-1a, is still recovered.
constexpr std::string_view kHeader = "kestrune-journal 3";
// The version 2 header is still parsed. Any other first line beginning with kKind is reported as
// written by another version.
constexpr std::string_view kFnvHeader = "kestrune-journal 2";
constexpr std::string_view kKind = "kestrune-journal ";

// Percent-encodes space, control bytes, bytes of 127 and above, and '%' itself as %XX with
// upper-case hex. A field therefore never holds a space, so Fields can split on spaces; "a b"
// becomes "a%20b".
std::string Encode(std::string_view field) {
    std::string out;
    for (unsigned char c : field) {
        if (c <= 0x20 || c >= 0x7f || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out.empty() ? "%" : out;  // a lone "%" stands for the empty field
}

// Only upper-case hex is accepted, matching what Encode writes; a lower-case digit makes Decode
// fail.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> Decode(std::string_view field) {
    if (field == "%") {
        return std::string();
    }
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // A '%' needs two characters after it, so "a%4" fails instead of reading past the end.
        if (i + 2 >= field.size()) {
            return std::nullopt;
        }
        int high = HexValue(field[i + 1]);
        int low = HexValue(field[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For example, "%41" gives 4*16+1 = 65, the byte 'A'.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Every space cuts a field, so "a  b" gives "a", "", "b", and an empty line gives one empty field.
// f[0] therefore always exists for the parser.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= line.size()) {
        size_t space = line.find(' ', start);
        if (space == std::string_view::npos) {
            space = line.size();
        }
        fields.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return fields;
}

// An absent id is written as two dashes, so a file line keeps nine fields either way.
std::string FormatId(const std::optional<ContentId>& id) {
    return id ? std::to_string(id->size) + " " + id->hash : std::string("- -");
}

bool IsHash(std::string_view s) {
    return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// At most 19 digits always fits in uint64_t, so stoull can't fail with out-of-range; empty text
// and non-digits are refused here first.
std::optional<uint64_t> ParseSize(std::string_view s) {
    if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::stoull(std::string(s));
}

// Absolute, without "." or ".." parts or doubled slashes.
bool IsPlainAbsolute(const std::string& path) {
    // Strips the leading slash and at most one trailing slash before checking the parts:
    // "/srv/forum/" checks "srv/forum". A lone "/" fails on its size of 1.
    return path.size() > 1 && path.front() == '/' &&
           IsRelativeName(std::string_view(path).substr(1, path.size() - 1 - (path.back() == '/')));
}

// The process id a temporary's name carries (a later start removes the temporaries of writers
// that have ended), asked of the system once rather than once a name; a forked child asks again.
std::atomic<pid_t> g_processId{0};

void ForgetProcessId() {
    g_processId.store(0, std::memory_order_relaxed);
}

// The pid is cached after the first getpid. The atfork handler, registered once through the static
// initializer, zeroes the cache in a forked child so the child asks again.
pid_t OwnProcessId() {
    pid_t pid = g_processId.load(std::memory_order_relaxed);
    if (pid == 0) {
        [[maybe_unused]] static const int registered =
            ::pthread_atfork(nullptr, nullptr, ForgetProcessId);
        pid = ::getpid();
        g_processId.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

}  // namespace

// The name is ".<leaf>.<tag>-<pid>-<count>-<time>" in the target's folder. It joins the decimal
// pid, a per-process counter, and the low 24 bits of the steady clock in hex, so different writers
// and different calls get different names. The pid comes right after the tag so that
// RemoveTemporaries can read it back.
std::string SiblingName(const std::string& target, std::string_view tag) {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char unique[64];
    std::snprintf(unique, sizeof unique, "%ld-%u-%llx", static_cast<long>(OwnProcessId()),
                  counter++, static_cast<unsigned long long>(now) & 0xffffffull);
    std::filesystem::path p(target);
    std::string name = "." + p.filename().string() + "." + std::string(tag) + "-" + unique;
    return (p.parent_path() / name).string();
}

bool IsSiblingName(const std::string& target, const std::string& candidate, std::string_view tag) {
    std::filesystem::path t(target);
    std::filesystem::path c(candidate);
    // The folder must match as well as the leaf, so a file with a similar name in another folder
    // is not taken.
    return c.parent_path() == t.parent_path() && IsSiblingLeaf(target, c.filename().string(), tag);
}

bool IsSiblingLeaf(const std::string& target, const std::string& candidate, std::string_view tag) {
    const std::string prefix = "." + std::string(LeafOf(target)) + "." + std::string(tag) + "-";
    // At least one character must follow the prefix, and only hex digits and dashes may, which are
    // the characters SiblingName writes there.
    return candidate.size() > prefix.size() && candidate.compare(0, prefix.size(), prefix) == 0 &&
           candidate.find_first_not_of("0123456789abcdef-", prefix.size()) == std::string::npos;
}

bool IsRelativeName(std::string_view name) {
    // A NUL would end the name a system call sees before the one checked here.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // Splitting at every slash makes an empty part fail, so "a//b" and a trailing slash are
    // refused, as are "." and "..".
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) {
            slash = name.size();
        }
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

void RemoveTemporaries(const std::string& target, FileSystem& fs, bool onlyOfEndedWriters) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    const std::string prefix = "." + std::filesystem::path(target).filename().string() + ".tmp-";
    // If the folder can't be opened, ec is set and the loop sees no entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string path = entry.path().string();
        if (!IsSiblingName(target, path, "tmp")) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        // The pid is read from just after ".<leaf>.tmp-"; strtol stops at the dash that follows
        // it.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 only checks whether the process exists. A writer counts as ended only on ESRCH,
        // so a process that can't be checked for any other reason keeps its temporaries.
        if (!onlyOfEndedWriters ||
            (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            fs.Unlink(path);
        }
    }
}

std::string FormatJournal(const Journal& journal) {
    // The header tells the parser which hash seals the journal and fingerprints its files.
    const bool fnv = journal.hashes == HashKind::Fnv1a;
    std::string text = std::string(fnv ? kFnvHeader : kHeader) + "\n";
    text += "title " + Encode(journal.title) + "\n";
    text += std::string("state ") + (journal.undo ? "undo" : "commit") + "\n";
    for (const std::string& root : journal.roots) {
        text += "root " + Encode(root) + "\n";
    }
    for (const JournalEntry& e : journal.files) {
        // A file line has nine fields: "file", the root index, the name, the temporary, the backup
        // or "-", the before size and hash or "- -", and the after size and hash.
        text += "file " + std::to_string(e.root) + " " + Encode(e.name) + " " + Encode(e.temp) +
                " " + (e.backup.empty() ? std::string("-") : Encode(e.backup)) + " " +
                FormatId(e.before) + " " + FormatId(e.after) + "\n";
    }
    // The seal covers every byte above it, header included; ParseJournal recomputes it over the
    // same span.
    text += "end " + ContentHash(text, journal.hashes) + "\n";
    return text;
}

std::optional<Journal> ParseJournal(std::string_view text, std::string& whyNot) {
    Journal journal;
    // The hash kind comes from the header before the seal is checked, because the seal is written
    // in that kind. Any other first line is checked with XXH3 and, if it is not the version 3
    // header, refused below.
    if (text.substr(0, kFnvHeader.size() + 1) == std::string(kFnvHeader) + "\n") {
        journal.hashes = HashKind::Fnv1a;
    }
    // rfind takes the last "end ", which must begin a line and be followed by exactly the matching
    // hash and a newline. Text after the seal, or a journal cut short, fails here.
    const size_t endAt = text.rfind("end ");
    if (endAt == std::string_view::npos || (endAt > 0 && text[endAt - 1] != '\n') ||
        text.substr(endAt) != "end " + ContentHash(text.substr(0, endAt), journal.hashes) + "\n") {
        whyNot = "the journal is incomplete or damaged";
        return std::nullopt;
    }
    auto bad = [&](std::string reason) {
        whyNot = std::move(reason);
        return std::optional<Journal>();
    };
    size_t start = 0;
    int lineNumber = 0;
    bool sawState = false;
    // Only the lines above the seal are read, and each of them is covered by its hash.
    while (start < endAt) {
        const size_t lf = text.find('\n', start);
        const std::string_view line = text.substr(start, lf - start);
        start = lf + 1;
        const std::vector<std::string_view> f = Fields(line);
        // The first line must equal the header chosen above exactly; a kKind header with another
        // number gets its own reason.
        if (lineNumber++ == 0) {
            if (line != (journal.hashes == HashKind::Fnv1a ? kFnvHeader : kHeader)) {
                return bad(line.substr(0, kKind.size()) == kKind
                               ? "the journal was written by another version of Kestrune"
                               : "the journal is of an unknown kind");
            }
            continue;
        }
        // Repeated title or state lines are accepted, and the last one wins.
        if (f[0] == "title" && f.size() == 2) {
            auto title = Decode(f[1]);
            if (!title) {
                return bad("the journal is garbled");
            }
            journal.title = *title;
        } else if (f[0] == "state" && f.size() == 2 && (f[1] == "commit" || f[1] == "undo")) {
            journal.undo = f[1] == "undo";
            sawState = true;
        } else if (f[0] == "root" && f.size() == 2) {
            auto root = Decode(f[1]);
            // A root must be absolute, end in "/", hold no "." or ".." parts, and not be "/"
            // itself.
            if (!root || !IsPlainAbsolute(*root) || root->back() != '/' || *root == "/") {
                return bad("the journal names an unusable folder");
            }
            journal.roots.push_back(*root);
        } else if (f[0] == "file" && f.size() == 9) {
            JournalEntry e;
            auto root = ParseSize(f[1]);
            auto name = Decode(f[2]);
            auto temp = Decode(f[3]);
            // A backup written as "-" decodes to empty, meaning there is no backup.
            auto backup = f[4] == "-" ? std::optional<std::string>("") : Decode(f[4]);
            auto afterSize = ParseSize(f[7]);
            if (!root || !name || !temp || !backup || !afterSize || !IsHash(f[8])) {
                return bad("the journal is garbled");
            }
            // The before fields are either both dashes or a valid size and hash; a single dash is
            // garbled.
            if (f[5] != "-" || f[6] != "-") {
                auto beforeSize = ParseSize(f[5]);
                if (!beforeSize || !IsHash(f[6])) {
                    return bad("the journal is garbled");
                }
                e.before = ContentId{*beforeSize, std::string(f[6]), journal.hashes};
            }
            e.name = *name;
            e.temp = *temp;
            e.backup = *backup;
            e.after = ContentId{*afterSize, std::string(f[8]), journal.hashes};
            // The root index must name a root listed above it, so root lines have to come before
            // the file lines that use them.
            if (*root >= journal.roots.size() || !IsRelativeName(e.name)) {
                return bad("the journal names a file outside its folders: " + e.name);
            }
            e.root = static_cast<size_t>(*root);
            if (!IsSiblingLeaf(e.name, e.temp, "tmp") ||
                (!e.backup.empty() && !IsSiblingLeaf(e.name, e.backup, "bak")) ||
                e.backup.empty() != !e.before) {
                return bad("the journal names files that are not of our own naming: " + e.name);
            }
            journal.files.push_back(std::move(e));
        } else {
            return bad("the journal is garbled");
        }
    }
    // Even with a valid seal, a journal without a state line or without any file is refused.
    if (!sawState || journal.files.empty()) {
        return bad("the journal is incomplete or damaged");
    }
    return journal;
}

}  // namespace modcommon
