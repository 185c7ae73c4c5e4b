// The file-type key store: an INI-like file of "[key]" headers, each followed by its default
// value as '@="..."' when it has one.
#include "platform/RegistryStore.h"
#include "platform/XdgAssociation.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_common/SafeWrite.h"

namespace platform {
namespace {

// Keeps file-type keys in one text file under a folder, in the way the registry holds them. Every
// public call loads the whole file into a map keyed by lower-cased name and works on that map; a
// call that changes something writes the whole file back atomically. Parse and Serialize read and
// write the '[name]' and '@="..."' lines, and Escape and Unescape carry values holding quotes,
// backslashes or control bytes through them unchanged. Adding a key also adds each of its
// backslash-separated parents, and deleting a key removes its subkeys too. A missing file reads as
// an empty store; an unreadable one gives a FileFailure, and nothing is written after it.
struct Key {
    std::string name;  // as first created, letter case kept
    std::optional<std::string> value;
};

// Keyed by the lower-cased name, so lookups ignore letter case as the registry does.
using Keys = std::map<std::string, Key>;

// Refuses an empty name, a leading or trailing backslash, and two backslashes in a row, so each
// backslash in an accepted name sits between two non-empty parts for AddKey. Control bytes are
// refused because the name is written as a bare header line.
bool IsValidKeyName(const std::string& name) {
    if (name.empty() || name.front() == '\\' || name.back() == '\\' ||
        name.find("\\\\") != std::string::npos) {
        return false;
    }
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// Adds the key and every parent it names, as creating a registry key does.
Key& AddKey(Keys& keys, const std::string& name) {
    // Each backslash ends a parent name: for A\B\C the loop adds A and A\B, then the key itself.
    // try_emplace leaves an existing entry alone, keeping its spelling and value.
    for (size_t cut = name.find('\\'); cut != std::string::npos; cut = name.find('\\', cut + 1)) {
        const std::string parent = name.substr(0, cut);
        keys.try_emplace(modcommon::AsciiLower(parent), Key{parent, std::nullopt});
    }
    return keys.try_emplace(modcommon::AsciiLower(name), Key{name, std::nullopt}).first->second;
}

// Writes backslash, quote, CR and LF as two-character escapes and other control bytes as \xHH, so
// a value always fits on one '@=' line and Unescape gets back the same bytes. Bytes of 0x80 and
// above are copied as they are.
std::string Escape(const std::string& value) {
    std::string out;
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (b < 0x20 || b == 0x7F) {
                    // Four characters plus the terminating NUL; b is at most 0x7F here, so two hex
                    // digits are always enough.
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02X", b);
                    out += hex;
                } else {
                    out.push_back(c);
                }
        }
    }
    return out;
}

// The value of one hex digit in either letter case, or -1 when c is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The text between the quotes of '"..."', escapes undone. A damaged escape is kept as written.
std::string Unescape(std::string_view quoted) {
    // The quotes are stripped only when both are there; an unquoted or half-quoted value is
    // unescaped as it stands.
    if (quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"') {
        quoted = quoted.substr(1, quoted.size() - 2);
    }
    std::string out;
    for (size_t i = 0; i < quoted.size(); ++i) {
        const char c = quoted[i];
        // A backslash that is the last character has nothing after it to escape, so it is kept.
        if (c != '\\' || i + 1 == quoted.size()) {
            out.push_back(c);
            continue;
        }
        const char next = quoted[i + 1];
        if (next == '\\' || next == '"') {
            out.push_back(next);
            ++i;
        } else if (next == 'r') {
            out.push_back('\r');
            ++i;
        } else if (next == 'n') {
            out.push_back('\n');
            ++i;
        } else if (next == 'x' && i + 3 < quoted.size() && HexDigit(quoted[i + 2]) >= 0 &&
                   HexDigit(quoted[i + 3]) >= 0) {
            // Taken only when two hex digits follow the 'x': \x1F gives byte 31 and skips three
            // more characters. Otherwise the else branch keeps the backslash, and the next passes
            // copy the rest as written.
            out.push_back(
                static_cast<char>(HexDigit(quoted[i + 2]) * 16 + HexDigit(quoted[i + 3])));
            i += 3;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A line that is neither a valid header nor an '@=' line under one is dropped, so comments and
// junk are lost on the next save. A header with an invalid name clears current, so its '@=' line
// is not given to the key before it. A header repeated in any letter case reaches the same entry,
// and the later value replaces the earlier one.
Keys Parse(const std::string& text) {
    Keys keys;
    Key* current = nullptr;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Strips the CR so a file with CRLF endings parses the same as one with LF endings.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string name = line.substr(1, line.size() - 2);
            current = IsValidKeyName(name) ? &AddKey(keys, name) : nullptr;
        } else if (current != nullptr && line.rfind("@=", 0) == 0) {
            current->value = Unescape(std::string_view(line).substr(2));
        }
    }
    return keys;
}

// Keys come out in map order, sorted by lower-cased name, so a parent comes before its subkeys and
// the file's layout does not depend on the order keys were added.
std::string Serialize(const Keys& keys) {
    std::string out = "; File-type keys of Oxel's .mod association\n";
    for (const auto& [lower, key] : keys) {
        out += "\n[" + key.name + "]\n";
        if (key.value) {
            out += "@=\"" + Escape(*key.value) + "\"\n";
        }
    }
    return out;
}

// The store's keys, or why the file exists but can't be read.
std::optional<modcommon::FileFailure> Load(const std::string& path, Keys& keys) {
    std::error_code ec;
    // A missing file, or an exists() error caught in ec, counts as an empty store and not as a
    // failure.
    if (!std::filesystem::exists(path, ec)) {
        keys.clear();
        return std::nullopt;
    }
    std::string text;
    if (auto failure = modcommon::ReadRegularFile(path, text)) {
        return failure;
    }
    keys = Parse(text);
    return std::nullopt;
}

std::optional<modcommon::FileFailure> Save(const std::string& folder, const std::string& path,
                                           const Keys& keys, modcommon::FileSystem& fs) {
    // With an empty folder, no folders are made before the write.
    if (!folder.empty()) {
        if (auto failure = modcommon::MakeFolders(folder)) {
            return failure;
        }
    }
    return modcommon::WriteFileAtomically(path, Serialize(keys), fs);
}

}  // namespace

// Appends a slash so that a file name can be joined to the folder by plain concatenation; an empty
// folder stays empty.
RegistryStore::RegistryStore(std::string folder, modcommon::FileSystem& fs)
    : m_folder(std::move(folder)), m_fs(fs) {
    if (!m_folder.empty() && m_folder.back() != '/') {
        m_folder.push_back('/');
    }
}

std::string RegistryStore::DefaultFolder() {
    return XdgDirs::FromEnvironment().configHome + "oxel/";
}

std::optional<modcommon::FileFailure> RegistryStore::setDefaultValue(const std::string& key,
                                                                     const std::string& value) {
    // Checked before loading, so an invalid name causes no read and no write.
    if (!IsValidKeyName(key)) {
        return modcommon::FileFailure(filePath(), "Invalid key name: " + key);
    }
    Keys keys;
    if (auto failure = Load(filePath(), keys)) {
        return failure;
    }
    // Creates the key and any missing parents, then sets or replaces its value; other keys keep
    // their values.
    AddKey(keys, key).value = value;
    return Save(m_folder, filePath(), keys, m_fs);
}

std::optional<std::string> RegistryStore::defaultValue(
    const std::string& key, std::optional<modcommon::FileFailure>* failure) const {
    Keys keys;
    std::optional<modcommon::FileFailure> loadFailure = Load(filePath(), keys);
    if (failure != nullptr) {
        *failure = loadFailure;
    }
    // The load outcome is reported whether or not the key exists. A missing key and a key that has
    // no value both give nullopt.
    const auto found = keys.find(modcommon::AsciiLower(key));
    if (loadFailure || found == keys.end()) {
        return std::nullopt;
    }
    return found->second.value;
}

bool RegistryStore::keyExists(const std::string& key,
                              std::optional<modcommon::FileFailure>* failure) const {
    Keys keys;
    std::optional<modcommon::FileFailure> loadFailure = Load(filePath(), keys);
    if (failure != nullptr) {
        *failure = loadFailure;
    }
    return !loadFailure && keys.count(modcommon::AsciiLower(key)) != 0;
}

std::optional<modcommon::FileFailure> RegistryStore::deleteKeyTree(const std::string& key) {
    Keys keys;
    if (auto failure = Load(filePath(), keys)) {
        return failure;
    }
    const std::string lower = modcommon::AsciiLower(key);
    // An invalid or absent key is not an error, and the file is not rewritten.
    if (!IsValidKeyName(key) || keys.count(lower) == 0) {
        return std::nullopt;
    }
    // Matching on the name plus a backslash removes a\b and a\b\c for key a, but not a sibling
    // such as ab.
    const std::string subkeyPrefix = lower + "\\";
    for (auto it = keys.begin(); it != keys.end();) {
        if (it->first == lower || it->first.rfind(subkeyPrefix, 0) == 0) {
            it = keys.erase(it);
        } else {
            ++it;
        }
    }
    return Save(m_folder, filePath(), keys, m_fs);
}

}  // namespace platform
