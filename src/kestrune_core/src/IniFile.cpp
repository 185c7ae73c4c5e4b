// The installer's settings object: reading and writing rules of its INI text.
#include "kestrune_core/IniFile.h"

#include <algorithm>

#include "mod_common/AsciiText.h"
#include "mod_common/TextLines.h"

namespace kestrune {

// The key is everything before the first '='. For "a=b=c" the key is "a" and the value is "b=c". A
// line without '=' has no key.
std::optional<std::string_view> EntryKey(std::string_view line) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(0, eq);
}

// A line without '=' gives an empty value, so ReadString treats it the same as an entry that is
// present but empty.
std::string_view EntryValue(std::string_view line) {
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
}

IniFile::IniFile(std::string path) : m_path(std::move(path)) {}

// Lines are trimmed, and empty lines and ';' comments are dropped. Lines that come before the
// first "[section]" are dropped too. A repeated section name opens a second section, but lookups
// only ever find the first one.
IniFile IniFile::FromText(std::string path, std::string_view bytes) {
    IniFile ini(std::move(path));
    Section* current = nullptr;
    for (const std::string& raw : modcommon::SplitLines(bytes)) {
        std::string_view line = modcommon::TrimSpaceAndControls(raw);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            ini.m_sections.push_back(
                {std::string(modcommon::TrimSpaceAndControls(line.substr(1, line.size() - 2))),
                 {}});
            current = &ini.m_sections.back();
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            current->lines.emplace_back(line);
        } else {
            // Entries are stored with the spaces around '=' removed, so " Skin = on " is kept as
            // "Skin=on" and its key compares equal to "Skin".
            current->lines.push_back(
                std::string(modcommon::TrimSpaceAndControls(line.substr(0, eq))) + "=" +
                std::string(modcommon::TrimSpaceAndControls(line.substr(eq + 1))));
        }
    }
    return ini;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const Section& section : m_sections) {
        if (modcommon::EqualIgnoringCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

// Section and key are matched ignoring case, and the first matching entry wins. The value comes
// back exactly as it was trimmed at parse time. The default is returned when either the section or
// the key is missing.
std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    if (const Section* found = FindSection(section)) {
        for (const std::string& line : found->lines) {
            auto lineKey = EntryKey(line);
            if (lineKey && modcommon::EqualIgnoringCase(*lineKey, key)) {
                return std::string(EntryValue(line));
            }
        }
    }
    return std::string(defaultValue);
}

// The first entry with a matching key is overwritten in place. Otherwise the entry goes at the end
// of the section. A missing section is created at the end of the file, under the name exactly as
// passed.
void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A value is one line: a script path holding a line break would otherwise write a second
    // line that is read back as an entry of its own (say "EnableSkin=off").
    value = value.substr(0, value.find_first_of("\r\n"));
    std::string entry = std::string(key) + "=" + std::string(value);
    auto found = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) {
        return modcommon::EqualIgnoringCase(s.name, section);
    });
    if (found == m_sections.end()) {
        m_sections.push_back({std::string(section), {std::move(entry)}});
        return;
    }
    for (std::string& line : found->lines) {
        auto lineKey = EntryKey(line);
        if (lineKey && modcommon::EqualIgnoringCase(*lineKey, key)) {
            line = std::move(entry);
            return;
        }
    }
    found->lines.push_back(std::move(entry));
}

// Every stored line of the first matching section is returned, including lines that have no '='.
std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    const Section* found = FindSection(section);
    return found ? found->lines : std::vector<std::string>{};
}

// Each section is written with CRLF breaks and followed by a blank line. Comments and lines that
// FromText dropped are not written back.
std::string IniFile::ToText() const {
    std::string out;
    for (const Section& section : m_sections) {
        out += "[" + section.name + "]\r\n";
        for (const std::string& line : section.lines) {
            out += line + "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

// The whole text is rebuilt and written in one atomic write. Sections that were never loaded or
// set are lost.
std::optional<modcommon::FileFailure> IniFile::UpdateFile(modcommon::FileSystem& fs) const {
    return modcommon::WriteFileAtomically(m_path, ToText(), fs);
}

}  // namespace kestrune
