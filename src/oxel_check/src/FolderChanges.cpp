// Comparing two forum folders file by file.
#include "oxel_check/FolderChanges.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "mod_common/ReadFile.h"
#include "mod_engine/LineBreaks.h"
#include "oxel_core/ModEncoding.h"

namespace oxelcheck {
namespace {

namespace fs = std::filesystem;

// Regular files under `folder` by their "/"-separated relative path. False when the folder
// can't be listed.
bool ListFiles(const std::string& folder, std::map<std::string, std::string>& files,
               std::string& error) {
    // The error_code overloads keep the listing from throwing, so every failure reaches the caller
    // as a false result plus `error`.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder + ": not a folder";
        return false;
    }
    // The walk stops at the first error, and that error fails the whole listing below rather than
    // giving a partial map.
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A separate error code keeps a failure on one entry from ending the walk or counting as a
        // listing failure.
        std::error_code statError;
        if (it->is_regular_file(statError)) {
            // Keys are "/"-separated relative paths so both folders' maps compare by the same key;
            // values are the full paths used for reading. The std::map keeps the later loops in
            // path order.
            files[fs::relative(it->path(), folder, statError).generic_string()] =
                it->path().string();
        }
    }
    if (ec) {
        error = folder + ": " + ec.message();
        return false;
    }
    return true;
}

// The style a whole file keeps: written back by the installer in one style, a file whose
// breaks are mixed (or lone CRs) comes back different. `asCrLf` is the file with CR LF breaks.
bool UniformBreaks(const std::string& bytes, const std::string& asCrLf, bool crlf) {
    // With CR LF style the file is uniform only when converting it to CR LF changes nothing; with
    // the other style it must hold no CR byte at all. For example, "a\r\nb\nc" converts to
    // "a\r\nb\r\nc", which differs, so it counts as mixed.
    return crlf ? asCrLf == bytes : bytes.find('\r') == std::string::npos;
}

// The encoding the changed texts' own bytes show; nothing while they are plain ASCII.
std::optional<modcommon::TextEncoding> ChangesEncodingEvidence(const FolderChanges& changes) {
    // Search and action texts of every step are joined, so the encoding is judged from all changed
    // text at once; unchanged file content plays no part.
    std::string forumTexts;
    for (const ChangedFile& file : changes.files) {
        for (const ChangeStep& step : file.steps) {
            forumTexts.append(step.searchText).append(step.actionText);
        }
    }
    return oxel::EncodingEvidence(forumTexts);
}

}  // namespace

size_t FolderChanges::ActionCount() const {
    size_t count = 0;
    for (const ChangedFile& file : files) {
        // Each step is one action, so the count is the total of steps over all changed files.
        count += file.steps.size();
    }
    return count;
}

FolderChanges CompareFolders(const std::string& originalFolder, const std::string& editedFolder) {
    FolderChanges out;
    std::map<std::string, std::string> original;
    std::map<std::string, std::string> edited;
    // `out.error` is filled by the failing listing. The edited folder isn't listed when the
    // original fails, and the result then has no files and no left-out entries.
    if (!ListFiles(originalFolder, original, out.error) ||
        !ListFiles(editedFolder, edited, out.error)) {
        return out;
    }
    // Paths only in the original can't be expressed as steps and are left out with a reason.
    for (const auto& [path, full] : original) {
        if (!edited.count(path)) {
            out.left.push_back({path, "deleted in the edited copy"});
        }
    }
    for (const auto& [path, full] : edited) {
        auto match = original.find(path);
        if (match == original.end()) {
            out.left.push_back({path, "added in the edited copy"});
            continue;
        }
        std::string a;
        std::string b;
        // The edited copy is read only when the original was read, so the reported reason is that
        // of the first file that failed.
        auto failure = modcommon::ReadRegularFile(match->second, a);
        if (!failure) {
            failure = modcommon::ReadRegularFile(full, b);
        }
        if (failure) {
            out.left.push_back({path, "can't be read: " + failure->reason});
            continue;
        }
        // Byte-identical copies need no step and aren't reported.
        if (a == b) {
            continue;
        }
        // A NUL byte in either copy marks the file as binary, and it is left out before any line
        // handling.
        if (a.find('\0') != std::string::npos || b.find('\0') != std::string::npos) {
            out.left.push_back({path, "a binary file"});
            continue;
        }
        // The two copies must keep the same break style, since steps can't change the style of a
        // whole file.
        const bool crlf = kestrune::DetectLineBreakStyle(a);
        if (kestrune::DetectLineBreakStyle(b) != crlf) {
            out.left.push_back({path, "its line-break style changed"});
            continue;
        }
        // Both copies are turned to CR LF so that StepsForChange, and the step texts it makes,
        // always work on CR LF lines; the check below keeps this conversion from hiding mixed
        // breaks.
        std::string crlfA = kestrune::ConvertLineBreaks(a, "\r\n");
        std::string crlfB = kestrune::ConvertLineBreaks(b, "\r\n");
        if (!UniformBreaks(a, crlfA, crlf) || !UniformBreaks(b, crlfB, crlf)) {
            out.left.push_back(
                {path, "its line breaks are mixed, and an install would make them all alike"});
            continue;
        }
        // StepsForChange can leave parts of a change out with reasons and still give steps for the
        // rest, so one path can be both in `left` and in `files`.
        FileSteps steps = StepsForChange(crlfA, crlfB);
        for (std::string& reason : steps.left) {
            out.left.push_back({path, std::move(reason)});
        }
        if (!steps.steps.empty()) {
            out.files.push_back({path, std::move(steps.steps)});
        }
    }
    // The stable sort by path merges the "deleted" entries, pushed first, into path order, while
    // the reasons for one path keep the order in which they were added.
    std::stable_sort(out.left.begin(), out.left.end(),
                     [](const LeftOut& x, const LeftOut& y) { return x.path < y.path; });
    return out;
}

std::optional<PropertyNotHeld> FirstPropertyNotHeld(const FolderChanges& changes,
                                                    const std::string& name,
                                                    const std::string& version,
                                                    const std::string& author) {
    // The encoding comes from the changed texts, or Latin1 when they show none; `shownByForum` in
    // the result tells which of the two it was.
    const std::optional<modcommon::TextEncoding> shown = ChangesEncodingEvidence(changes);
    const modcommon::TextEncoding encoding = shown.value_or(modcommon::TextEncoding::Latin1);
    const std::pair<oxel::Property, const std::string&> given[] = {
        {oxel::Property::Id, name},
        {oxel::Property::Version, version},
        {oxel::Property::Author, author}};
    // Name, version and author are checked in that order, and only the first property holding a
    // character the encoding can't hold is reported.
    for (const auto& [property, text] : given) {
        if (auto character = oxel::FirstCharacterNotHeld(modcommon::DisplayUtf8(text), encoding)) {
            return PropertyNotHeld{property, std::move(*character), shown.has_value()};
        }
    }
    return std::nullopt;
}

void FillDocument(oxel::Document& doc, const FolderChanges& changes, const std::string& name,
                  const std::string& version, const std::string& author) {
    // This is the same choice as in FirstPropertyNotHeld, so the command's earlier check and the
    // document's encoding agree.
    const std::optional<modcommon::TextEncoding> shown = ChangesEncodingEvidence(changes);
    doc.SetEncoding(shown.value_or(modcommon::TextEncoding::Latin1), shown.has_value());
    doc.SetLoading(true);
    oxel::ActionTree& tree = doc.Tree();
    // One file node per changed file under the root, each with a child per step in `file.steps`
    // order, captioned by the step's kind.
    for (const ChangedFile& file : changes.files) {
        oxel::ActionNode* fileNode =
            tree.Append(tree.Root(), oxel::FileItem(file.path), oxel::ReaderFileCaption(file.path));
        for (const ChangeStep& step : file.steps) {
            tree.Append(fileNode, oxel::ActionItem(step.kind, step.searchText, step.actionText),
                        std::string(oxel::KindTable(step.kind).caption));
        }
    }
    // Never UTF-8 properties among single-byte texts: the texts follow them instead.
    if (FirstPropertyNotHeld(changes, name, version, author)) {
        doc.ChangeEncoding(modcommon::TextEncoding::Utf8);
    }
    // The properties are converted with the document's encoding as it stands after the possible
    // switch to UTF-8.
    doc.SetValue(oxel::Property::Id, oxel::InModEncoding(name, doc.Encoding()));
    doc.SetValue(oxel::Property::Version, oxel::InModEncoding(version, doc.Encoding()));
    doc.SetValue(oxel::Property::Author, oxel::InModEncoding(author, doc.Encoding()));
    doc.SetLoading(false);
    // Loading ends before the document is marked modified.
    doc.SetModified(true);
}

// For example, a file with two replace steps and one add-after step gives "path: 3 actions (2
// replace, 0 add before, 1 add after)", then the totals, then the left-out list.
std::string Summary(const FolderChanges& changes) {
    std::string out;
    for (const ChangedFile& file : changes.files) {
        // Counts are indexed by `step.kind`, so each kind must be below kKindCount.
        size_t kinds[oxel::kKindCount] = {};
        for (const ChangeStep& step : file.steps) {
            ++kinds[step.kind];
        }
        out += file.path + ": " + std::to_string(file.steps.size()) + " actions (" +
               std::to_string(kinds[oxel::kKindReplace]) + " replace, " +
               std::to_string(kinds[oxel::kKindAddBefore]) + " add before, " +
               std::to_string(kinds[oxel::kKindAddAfter]) + " add after)\n";
    }
    out += std::to_string(changes.files.size()) + " files, " +
           std::to_string(changes.ActionCount()) + " actions\n";
    // The "Not in the mod" heading is written only when something was left out.
    if (!changes.left.empty()) {
        out += "Not in the mod:\n";
        for (const LeftOut& left : changes.left) {
            out += "  " + left.path + ": " + left.reason + "\n";
        }
    }
    return out;
}

}  // namespace oxelcheck
