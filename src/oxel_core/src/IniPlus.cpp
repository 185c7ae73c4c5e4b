// INI file reading and writing with the profile functions' rules.
#include "oxel_core/IniPlus.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <variant>

#include "mod_common/AsciiText.h"
#include "mod_common/SafeWrite.h"

namespace oxel {
namespace {

// Both ends must carry the same quote mark, and a lone quote is too short to count, so a single "
// stays as it is.
bool Quoted(std::string_view s) {
    return s.size() >= 2 && s.front() == s.back() && (s.front() == '"' || s.front() == '\'');
}

// Section and key names compare trimmed and ASCII-lowercased, so " Main " and "main" name the same
// section.
std::string NameKey(std::string_view name) {
    return modcommon::AsciiLower(modcommon::TrimBlanks(name));
}

// Accepts an optional sign with decimal digits, or a 0x prefix with one to eight hex digits and no
// sign. Empty text or any stray character gives no value. Hex keeps the raw 32 bits, so 0xFFFFFFFF
// reads as -1.
std::optional<int32_t> ParseProfileInteger(std::string_view text) {
    bool negative = false;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || (base == 16 && text.size() > 8)) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
        // The limit is one above INT32_MAX so that 2147483648 can still be negated to INT32_MIN.
        // It also stops the 64-bit value from overflowing on long inputs.
        if (base == 10 && value > int64_t{INT32_MAX} + 1) {
            return std::nullopt;
        }
    }
    if (base == 16) {
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    value = negative ? -value : value;
    // Catches an unsigned or plus-signed 2147483648, which passed the digit check above.
    if (value > INT32_MAX || value < INT32_MIN) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

// A missing file leaves the object empty with no error, so a later save creates it. Any other read
// failure is kept, and UpdateFile then refuses to overwrite the file.
TIniPlus::TIniPlus(std::string path) : m_path(std::move(path)) {
    std::string text;
    auto error = modcommon::ReadRegularFile(m_path, text);
    if (!error) {
        LoadText(text);
        return;
    }
    struct stat st {};
    // errno is tested straight after stat, before any other call can change it.
    if (::stat(m_path.c_str(), &st) != 0 && errno == ENOENT) {
        return;  // a first start: nothing to read yet
    }
    m_loadError = std::move(error);
}

// A trimmed line starting with '[' is a section even if it also holds '='. Its name runs to the
// first ']', or to the end when there is none, so "[ Main ]x" names "main". Otherwise a line with
// '=' is a key. The raw text is kept so lines are written back as read.
TIniPlus::Line TIniPlus::ParseLine(std::string text) {
    Line line;
    const std::string_view trimmed = modcommon::TrimBlanks(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        const size_t close = trimmed.find(']');
        line.kind = LineKind::Section;
        line.name =
            NameKey(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (const size_t eq = text.find('='); eq != std::string::npos) {
        line.kind = LineKind::Key;
        line.name = NameKey(std::string_view(text).substr(0, eq));
    }
    line.text = std::move(text);
    return line;
}

void TIniPlus::LoadText(std::string_view text) {
    m_lines.clear();
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            m_lines.push_back(ParseLine(std::string(text.substr(start, i - start))));
            // CRLF counts as one break, but a lone CR or LF also splits, so "a\r\n\r\nb" gives
            // "a", "" and "b".
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Text after the last break is a line of its own; a trailing break adds no empty line.
    if (start < text.size()) {
        m_lines.push_back(ParseLine(std::string(text.substr(start))));
    }
}

std::string TIniPlus::Text() const {
    std::string out;
    for (const Line& line : m_lines) {
        out += line.text;
        // Every line, the last included, ends in CRLF, so loading the result gives back the same
        // lines.
        out += "\r\n";
    }
    return out;
}

std::optional<modcommon::FileFailure> TIniPlus::UpdateFile(modcommon::FileSystem& fs) const {
    if (m_loadError) {
        return modcommon::FileFailure{
            m_path, "the file could not be read, so it is left as it is: " + m_loadError->reason};
    }
    if (m_path.empty()) {
        return modcommon::FileFailure{m_path, "no file name"};
    }
    if (auto failure = modcommon::WriteFileAtomically(m_path, Text(), fs)) {
        return *failure;
    }
    return std::nullopt;
}

// Only the first section of a given name is found, so a later duplicate is not reached by key
// look-ups or writes.
size_t TIniPlus::FindSection(std::string_view section) const {
    const std::string name = NameKey(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::Section && m_lines[i].name == name) {
            return i;
        }
    }
    return std::string::npos;
}

size_t TIniPlus::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != LineKind::Section) {
        ++i;
    }
    return i;
}

// Finds the first matching key in the first matching section. Lines before any header belong to no
// section and are never found.
size_t TIniPlus::FindKey(std::string_view section, std::string_view key) const {
    const size_t header = FindSection(section);
    if (header == std::string::npos) {
        return std::string::npos;
    }
    const std::string name = NameKey(key);
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == LineKind::Key && m_lines[i].name == name) {
            return i;
        }
    }
    return std::string::npos;
}

bool TIniPlus::SectionExists(std::string_view section) const {
    return FindSection(section) != std::string::npos;
}

bool TIniPlus::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(section, key) != std::string::npos;
}

// Keys keep their file spelling and order, trimmed but not lowercased, and a duplicate key is
// listed each time it appears.
std::vector<std::string> TIniPlus::KeysOf(std::string_view section) const {
    std::vector<std::string> keys;
    const size_t header = FindSection(section);
    if (header == std::string::npos) {
        return keys;
    }
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == LineKind::Key) {
            const std::string& text = m_lines[i].text;
            keys.emplace_back(
                modcommon::TrimBlanks(std::string_view(text).substr(0, text.find('='))));
        }
    }
    return keys;
}

std::string TIniPlus::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    std::string_view value = defaultValue;
    const size_t i = FindKey(section, key);
    if (i != std::string::npos) {
        const std::string& text = m_lines[i].text;
        // The value is everything after the first '=', trimmed, with one pair of matching quotes
        // removed. So key = "  a " reads as two blanks, an a and one blank.
        value = modcommon::TrimBlanks(std::string_view(text).substr(text.find('=') + 1));
        if (Quoted(value)) {
            value = value.substr(1, value.size() - 2);
        }
    }
    return std::string(value.substr(0, kMaxValueLength));
}

int32_t TIniPlus::ReadInteger(std::string_view section, std::string_view key,
                              int32_t defaultValue) const {
    // An empty string never parses, so a missing key and a non-numeric value both give the
    // default.
    return ParseProfileInteger(ReadString(section, key, "")).value_or(defaultValue);
}

bool TIniPlus::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // Any non-zero integer is true; text such as "yes" is not an integer and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniPlus::ReadFont(std::string_view section, std::string_view key, Font& font) const {
    // A bad string keeps the font as it was rather than half-applying what could be read.
    if (std::optional<Font> read = StringToFont(ReadString(section, key, FontToString(font)))) {
        font = *std::move(read);
    }
}

void TIniPlus::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Cut at the first CR, LF or NUL, since a value must stay on its one line.
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    std::string stored(value);
    // Quoted when either end has blanks or the value already looks quoted, so ReadString gives it
    // back unchanged. A value "x" with its quotes is stored as ""x"", and reading strips one pair.
    if (modcommon::TrimBlanks(value).size() != value.size() || Quoted(value)) {
        stored = '"' + stored + '"';
    }
    const size_t existing = FindKey(section, key);
    if (existing != std::string::npos) {
        Line& line = m_lines[existing];
        // The line is rewritten whole, keeping the key's spelling from the file.
        const std::string_view name =
            modcommon::TrimBlanks(std::string_view(line.text).substr(0, line.text.find('=')));
        line = ParseLine(std::string(name) + "=" + stored);
        return;
    }
    Line entry = ParseLine(std::string(modcommon::TrimBlanks(key)) + "=" + stored);
    const size_t header = FindSection(section);
    if (header == std::string::npos) {
        m_lines.push_back(ParseLine("[" + std::string(modcommon::TrimBlanks(section)) + "]"));
        m_lines.push_back(std::move(entry));
        return;
    }
    // After the section's last non-empty line, so blank lines before the next section stay.
    size_t at = SectionEnd(header);
    // Steps back over blank lines but never above the header. With [S], a=1, a blank line, [T],
    // the new key goes in at index 2, before the blank.
    while (at > header + 1 && modcommon::TrimBlanks(m_lines[at - 1].text).empty()) {
        --at;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

void TIniPlus::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniPlus::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniPlus::WriteFont(std::string_view section, std::string_view key, const Font& font) {
    WriteString(section, key, FontToString(font));
}

void TIniPlus::EraseSection(std::string_view section) {
    // Searched again after each erase, because indices shift and one name may head several
    // sections. Each erase runs from the header up to the next header.
    for (size_t header = FindSection(section); header != std::string::npos;
         header = FindSection(section)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    }
}

}  // namespace oxel
