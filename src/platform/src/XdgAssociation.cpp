// The .mod association on a freedesktop.org desktop: mime package, desktop entry, icon and
// the default-application line, each written whole and crash-safe, and removed again.
#include "platform/XdgAssociation.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_common/SafeWrite.h"
#include "mod_common/TextEncoding.h"
#include "mod_common/TextLines.h"

namespace platform {
namespace {

// Registers the program as the desktop's handler for one file type under the user's XDG data and
// config folders, and undoes that registration. Register writes the shared-mime-info package, an
// optional icon and a desktop entry, then puts the desktop id first in the type's [Default
// Applications] line of mimeapps.list; it stops at the first file that fails. Unregister takes the
// id out of that list and deletes the other files, carrying on past failures and reporting the
// first one. The mimeapps.list editors work on lines that keep their own endings, so lines they
// don't edit are written back with the same content and ending. NotifyAssociationsChanged then has
// the injected runner rebuild the mime and desktop caches.
constexpr std::string_view kDefaultApplications = "[Default Applications]";
// Our glob outweighs the stock "*.mod" of tracker music, so the user's choice wins.
constexpr int kGlobWeight = 60;
// How long RunIfPresent waits for a cache tool before killing it: 30 seconds.
constexpr int kNotifyTimeoutMs = 30000;

// Ensures a trailing slash so folder and file names can be joined by concatenation.
std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

// A relative value is to be ignored, as if unset; older Qt versions pass it through.
std::string XdgFolder(QStandardPaths::StandardLocation location, const char* underHome) {
    // Uses Qt's writable location when it is absolute; otherwise falls back to home plus
    // underHome, so ".config/" gives <home>/.config/.
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder)) {
        return WithSlash(QFile::encodeName(folder).toStdString());
    }
    return WithSlash(QFile::encodeName(QDir::homePath()).toStdString()) + underHome;
}

// Escapes the five XML special characters, so the type name, description, icon name and glob are
// safe in both attribute values and element text.
std::string XmlEscape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// The program as one Exec argument: quoted, with the characters special inside quotes and "%"
// escaped, then the string-value escape of the backslash laid over it.
std::string ExecArgument(std::string_view program) {
    // For /opt/a"b%c the first pass gives "/opt/a\"b%%c" and the second pass doubles the
    // backslash, giving "/opt/a\\"b%%c". Both passes are needed, and they must run in this order.
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted.push_back('\\');
        }
        if (c == '%') {
            quoted.push_back('%');
        }
        quoted.push_back(c);
    }
    quoted.push_back('"');
    std::string out;
    for (const char c : quoted) {
        if (c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

// One line of mimeapps.list: its content and its own line ending, kept as found.
struct Line {
    std::string content;
    std::string ending;
};

// Pairs each line's content with its own terminator, so an edit can change the content while
// JoinLines puts back each ending as it was found. The code below treats an empty ending as a
// final line with no terminator.
std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    for (size_t pos = 0; pos < text.size();) {
        const modcommon::LineSpan span = modcommon::LineAt(text, pos);
        lines.push_back({text.substr(span.begin, span.end - span.begin),
                         text.substr(span.end, span.next - span.end)});
        pos = span.next;
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        text += line.content + line.ending;
    }
    return text;
}

// Blanks around the brackets are allowed, matching the trimming done for the Default Applications
// header.
bool IsHeader(const Line& line) {
    const std::string_view s = modcommon::TrimBlanks(line.content);
    return !s.empty() && s.front() == '[' && s.back() == ']';
}

bool IsDefaultApplicationsHeader(const Line& line) {
    return modcommon::TrimBlanks(line.content) == kDefaultApplications;
}

// The key of a "key=value" line, or empty for headers, comments and blank lines.
std::string_view KeyOf(const Line& line) {
    // A line is a comment only when its first byte is '#', and a line without '=' has no key, so
    // neither kind can match a MIME type.
    const std::string_view s = line.content;
    if (s.empty() || s.front() == '#' || IsHeader(line)) {
        return {};
    }
    const size_t eq = s.find('=');
    return eq == std::string_view::npos ? std::string_view{}
                                        : modcommon::TrimBlanks(s.substr(0, eq));
}

std::vector<std::string> ListValues(const Line& line) {
    std::vector<std::string> values;
    std::string_view rest = line.content;
    // Callers pass only lines whose key matched, so an '=' is present. The text after it is split
    // on ';' with blanks trimmed and empty items dropped: "a.desktop; ;b.desktop" gives two
    // values.
    rest.remove_prefix(rest.find('=') + 1);
    while (!rest.empty()) {
        const size_t semi = rest.find(';');
        const std::string_view item = modcommon::TrimBlanks(rest.substr(0, semi));
        if (!item.empty()) {
            values.emplace_back(item);
        }
        rest.remove_prefix(semi == std::string_view::npos ? rest.size() : semi + 1);
    }
    return values;
}

// Every value gets a trailing ';': values {a, b} give "key=a;b;".
std::string ListLine(const std::string& key, const std::vector<std::string>& values) {
    std::string line = key + "=";
    for (const std::string& value : values) {
        line += value + ";";
    }
    return line;
}

// Index one past the last line of the section whose header is at `header`.
size_t SectionEnd(const std::vector<Line>& lines, size_t header) {
    size_t end = header + 1;
    while (end < lines.size() && !IsHeader(lines[end])) {
        ++end;
    }
    return end;
}

// The file's bytes; nothing when it is not there or can't be read (then `failure` says why).
std::optional<std::string> ReadIfPresent(const std::string& path, modcommon::FileSystem& fs,
                                         std::optional<modcommon::FileFailure>& failure) {
    // A missing file (ENOENT) is simply absent. Any other stat error is recorded with its errno
    // text, and the file is not read.
    struct stat st {};
    if (fs.Stat(path, &st) != 0) {
        if (errno != ENOENT) {
            failure = modcommon::FileFailure(path, std::strerror(errno));
        }
        return std::nullopt;
    }
    std::string bytes;
    if (auto readFailure = modcommon::ReadRegularFile(path, bytes)) {
        failure = std::move(readFailure);
        return std::nullopt;
    }
    return bytes;
}

std::optional<modcommon::FileFailure> WriteInFolder(const std::string& path,
                                                    const std::string& bytes,
                                                    modcommon::FileSystem& fs) {
    // Makes the parent folders first, so the write works when folders such as mime/packages don't
    // exist yet.
    if (auto failure = modcommon::MakeFolders(std::filesystem::path(path).parent_path())) {
        return failure;
    }
    return modcommon::WriteFileAtomically(path, bytes, fs);
}

// Removes the file if it is there; true when it was. A refusal is recorded, once.
bool RemoveIfPresent(const std::string& path, modcommon::FileSystem& fs,
                     std::optional<modcommon::FileFailure>& failure) {
    // Only the first refusal is kept, so Unregister reports the earliest failure while still
    // trying the remaining files.
    if (fs.Unlink(path) == 0) {
        return true;
    }
    if (errno != ENOENT && !failure) {
        failure = modcommon::FileFailure(path, std::strerror(errno));
    }
    return false;
}

}  // namespace

XdgDirs XdgDirs::FromEnvironment() {
    return {XdgFolder(QStandardPaths::GenericDataLocation, ".local/share/"),
            XdgFolder(QStandardPaths::GenericConfigLocation, ".config/")};
}

void RunIfPresent(const std::string& program, const std::vector<std::string>& args) {
    // A tool that is not found is skipped without any error.
    const QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (found.isEmpty()) {
        return;
    }
    QStringList arguments;
    for (const std::string& arg : args) {
        arguments << QString::fromStdString(arg);
    }
    QProcess process;
    process.start(found, arguments);
    // Waits at most kNotifyTimeoutMs. A tool still running after that is killed and waited for
    // before the QProcess goes out of scope.
    if (process.waitForStarted() && !process.waitForFinished(kNotifyTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
}

// Declares identity.mimeType as a subclass of text/plain, with the type's description and weighted
// glob. The icon element is written only when Register will install an icon.
std::string MimePackageXml(const XdgIdentity& identity, const DesktopFileType& type, bool icon) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        XmlEscape(identity.mimeType) + "\">\n    <comment>" +
        XmlEscape(modcommon::DisplayUtf8(type.description)) +
        "</comment>\n    <sub-class-of type=\"text/plain\"/>\n";
    if (icon) {
        xml += "    <icon name=\"" + XmlEscape(identity.iconName) + "\"/>\n";
    }
    xml += "    <glob pattern=\"" + XmlEscape(modcommon::DisplayUtf8(type.glob)) + "\" weight=\"" +
           std::to_string(kGlobWeight) + "\"/>\n  </mime-type>\n</mime-info>\n";
    return xml;
}

// Only the program path is quoted and escaped; Name and Icon are written as given, and %f hands
// the program a single file path.
std::string DesktopEntryText(const XdgIdentity& identity, const DesktopFileType& type, bool icon) {
    std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" +
        identity.programName + "\n" + "Exec=" + ExecArgument(type.program) + " %f\n";
    if (icon) {
        text += "Icon=" + identity.iconName + "\n";
    }
    // Like the registry's file type, the entry opens files but adds nothing to the menus.
    text += "MimeType=" + identity.mimeType + ";\nNoDisplay=true\nTerminal=false\n";
    return text;
}

// Edits only the first [Default Applications] section. If it has a line for the type, the desktop
// id moves to the front and its other copy is dropped, so "t=x;ours;" becomes "t=ours;x;".
// Otherwise a new line for the type goes right after the header. When there is no such section,
// one is appended at the end of the file.
std::string MimeAppsWithDefault(const std::string& text, const std::string& mimeType,
                                const std::string& desktopId) {
    std::vector<Line> lines = SplitLines(text);
    for (size_t header = 0; header < lines.size(); ++header) {
        if (!IsDefaultApplicationsHeader(lines[header])) {
            continue;
        }
        const size_t end = SectionEnd(lines, header);
        for (size_t i = header + 1; i < end; ++i) {
            if (KeyOf(lines[i]) == mimeType) {
                std::vector<std::string> values{desktopId};
                for (std::string& value : ListValues(lines[i])) {
                    if (value != desktopId) {
                        values.push_back(std::move(value));
                    }
                }
                lines[i].content = ListLine(mimeType, values);
                return JoinLines(lines);
            }
        }
        // The new line copies the header's ending, so a CRLF file stays CRLF. A header that was
        // the last, unterminated line gets a newline so it does not run into the new line.
        const std::string ending = lines[header].ending.empty() ? "\n" : lines[header].ending;
        if (lines[header].ending.empty()) {
            lines[header].ending = "\n";
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(header) + 1,
                     Line{ListLine(mimeType, {desktopId}), ending});
        return JoinLines(lines);
    }
    // An unterminated last line gets a newline so it is not joined to the appended header.
    if (!lines.empty() && lines.back().ending.empty()) {
        lines.back().ending = "\n";
    }
    lines.push_back({std::string(kDefaultApplications), "\n"});
    lines.push_back({ListLine(mimeType, {desktopId}), "\n"});
    return JoinLines(lines);
}

// Unlike MimeAppsWithDefault, walks every [Default Applications] section and every line for the
// type in it, removing the desktop id; a line left with no values is deleted. SectionEnd is worked
// out again on each pass because erasing shifts the lines up.
std::string MimeAppsWithoutDefault(const std::string& text, const std::string& mimeType,
                                   const std::string& desktopId) {
    std::vector<Line> lines = SplitLines(text);
    for (size_t header = 0; header < lines.size(); ++header) {
        if (!IsDefaultApplicationsHeader(lines[header])) {
            continue;
        }
        bool changed = false;
        for (size_t i = header + 1; i < SectionEnd(lines, header);) {
            if (KeyOf(lines[i]) != mimeType) {
                ++i;
                continue;
            }
            std::vector<std::string> values = ListValues(lines[i]);
            const size_t before = values.size();
            std::erase(values, desktopId);
            if (values.size() == before) {
                ++i;
            } else if (values.empty()) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                lines[i].content = ListLine(mimeType, values);
                changed = true;
                ++i;
            }
        }
        // A section left with nothing at all under it is the one registering added.
        if (changed && SectionEnd(lines, header) == header + 1) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header));
            // Steps back so the loop's ++header lands on the line that moved into this slot. At 0
            // the unsigned value wraps round, and the increment brings it back to 0.
            --header;
        }
    }
    return JoinLines(lines);
}

// Both folders get a trailing slash so the path helpers can append subfolder names directly.
XdgAssociation::XdgAssociation(XdgIdentity identity, XdgDirs dirs, CommandRunner runner,
                               std::string iconPng, int iconSize, modcommon::FileSystem& fs)
    : m_dirs{WithSlash(std::move(dirs.dataHome)), WithSlash(std::move(dirs.configHome))},
      m_runner(std::move(runner)),
      m_iconPng(std::move(iconPng)),
      m_iconSize(iconSize),
      m_identity(std::move(identity)),
      m_fs(fs) {}

std::string XdgAssociation::PackagePath() const {
    return m_dirs.dataHome + "mime/packages/" + m_identity.packageFile;
}

std::string XdgAssociation::DesktopEntryPath() const {
    return m_dirs.dataHome + "applications/" + m_identity.desktopId;
}

// Size 48 gives icons/hicolor/48x48/apps/<iconName>.png under the data folder.
std::string XdgAssociation::IconPath() const {
    const std::string size = std::to_string(m_iconSize);
    return m_dirs.dataHome + "icons/hicolor/" + size + "x" + size + "/apps/" + m_identity.iconName +
           ".png";
}

std::string XdgAssociation::MimeAppsPath() const {
    return m_dirs.configHome + "mimeapps.list";
}

std::optional<modcommon::FileFailure> XdgAssociation::Register(const DesktopFileType& type) {
    // Checked before any file is written, so a refused program leaves nothing half-registered.
    if (type.program.find_first_of("\r\n") != std::string::npos ||
        !modcommon::IsValidUtf8(type.program)) {
        // A desktop entry is UTF-8 text of single lines; such a path could not be named in it.
        return modcommon::FileFailure(
            type.program,
            "A desktop entry cannot name a program whose path holds a line break "
            "or is not UTF-8");
    }
    // The package and the entry name the icon only when it will be installed, so neither of them
    // points to a missing file.
    const bool icon = type.withIcon && !m_iconPng.empty();
    if (auto failure = WriteInFolder(PackagePath(), MimePackageXml(m_identity, type, icon), m_fs)) {
        return failure;
    }
    if (icon) {
        if (auto failure = WriteInFolder(IconPath(), m_iconPng, m_fs)) {
            return failure;
        }
    }
    if (auto failure =
            WriteInFolder(DesktopEntryPath(), DesktopEntryText(m_identity, type, icon), m_fs)) {
        return failure;
    }
    std::optional<modcommon::FileFailure> readFailure;
    // A mimeapps.list that exists but cannot be read stops registration, so its contents are not
    // replaced by a file holding just the new line. A missing file starts from empty text.
    const std::optional<std::string> old = ReadIfPresent(MimeAppsPath(), m_fs, readFailure);
    if (readFailure) {
        return readFailure;
    }
    return WriteInFolder(
        MimeAppsPath(),
        MimeAppsWithDefault(old.value_or(""), m_identity.mimeType, m_identity.desktopId), m_fs);
}

bool XdgAssociation::Unregister(std::optional<modcommon::FileFailure>* failure) {
    std::optional<modcommon::FileFailure> firstFailure;
    bool removed = false;
    // mimeapps.list is written only when the edit changed it. If nothing is left, the file is
    // removed rather than written empty.
    if (const auto old = ReadIfPresent(MimeAppsPath(), m_fs, firstFailure)) {
        const std::string updated =
            MimeAppsWithoutDefault(*old, m_identity.mimeType, m_identity.desktopId);
        if (updated != *old) {
            removed = true;
            if (updated.empty()) {
                RemoveIfPresent(MimeAppsPath(), m_fs, firstFailure);
            } else {
                firstFailure = modcommon::WriteFileAtomically(MimeAppsPath(), updated, m_fs);
            }
        }
    }
    // Each removal is tried even after an earlier failure; removed is true if any of the files was
    // changed or deleted.
    removed |= RemoveIfPresent(DesktopEntryPath(), m_fs, firstFailure);
    // With an icon size of zero or less, no icon file is looked for.
    if (m_iconSize > 0) {
        removed |= RemoveIfPresent(IconPath(), m_fs, firstFailure);
    }
    removed |= RemoveIfPresent(PackagePath(), m_fs, firstFailure);
    if (failure != nullptr) {
        *failure = firstFailure;
    }
    return removed;
}

void XdgAssociation::NotifyAssociationsChanged() {
    // Without a runner, the caches are not rebuilt.
    if (!m_runner) {
        return;
    }
    m_runner("update-mime-database", {m_dirs.dataHome + "mime"});
    m_runner("update-desktop-database", {m_dirs.dataHome + "applications"});
}

}  // namespace platform
