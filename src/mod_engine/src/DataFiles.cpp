// The edit buffers: loading the files a mod edits, looking them up, and writing them back.
#include "mod_engine/DataFiles.h"

#include <unordered_set>

#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_engine/LineBreaks.h"

namespace kestrune {
// Works on the text alone, part by part, with a depth count: an absolute name, or any ".." that
// climbs above the forum folder, gives nullopt. Empty parts and "." leave the depth alone. For
// example, "a/../../b" goes 1, 0, then -1, so it is refused, while "a/../b" is accepted. The
// result is simply forumFolder followed by the unchanged name.
std::optional<std::string> ForumFilePath(const std::string& forumFolder,
                                         const std::string& fileToEdit) {
    if (!fileToEdit.empty() && fileToEdit.front() == '/') {
        return std::nullopt;
    }
    // Lexically, part by part: symbolic links inside the forum are the administrator's own
    // choice and are followed as usual.
    int depth = 0;
    size_t start = 0;
    // The test is "<=" so that the part after the last slash is looked at too; stepping past the
    // end then stops the loop.
    while (start <= fileToEdit.size()) {
        size_t end = fileToEdit.find('/', start);
        if (end == std::string::npos) {
            end = fileToEdit.size();
        }
        std::string_view part(fileToEdit.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) {
                return std::nullopt;
            }
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return forumFolder + fileToEdit;
}

// Names are compared in ASCII lower case, so only the first spelling of a file is kept, for
// example "Sources/Post.pl" and not a later "sources/post.pl". The order in which files first
// appear is kept as well.
std::vector<std::string> DistinctFileNames(const TMod& mod) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const TStep& step : mod.Steps) {
        if (seen.insert(modcommon::AsciiLower(step.FileToEdit)).second) {
            names.push_back(step.FileToEdit);
        }
    }
    return names;
}

// `file` is reset first, so it stays empty on every return except success. A name outside the
// forum and a missing file both return no failure and leave `file` empty, so the caller just skips
// them. Only a failed read gives a FileFailure.
std::optional<modcommon::FileFailure> LoadDataFile(const std::string& forumFolder,
                                                   const std::string& name, bool linebreakCheck,
                                                   std::optional<TDataFile>& file) {
    file.reset();
    std::optional<std::string> inside = ForumFilePath(forumFolder, name);
    if (!inside) {
        return std::nullopt;
    }
    const std::string& path = *inside;
    TDataFile loaded;
    loaded.FileName = name;
    modcommon::FileIdentity identity;
    bool missing = false;
    if (auto failure = modcommon::ReadFileToEdit(path, loaded.Content, identity, missing)) {
        return failure;
    }
    if (missing) {
        return std::nullopt;
    }
    // Identity and ReadAs go into each PendingWrite, which lets the writer tell what was read.
    loaded.Identity = identity;
    loaded.ReadAs = modcommon::ContentIdOf(loaded.Content);
    // With the check on, the buffer is turned to CR LF in memory, and CrLfStyle records whether
    // the file read as CR LF (1) or LF (0), for writing it back.
    if (linebreakCheck) {
        loaded.CrLfStyle = ConvertToCrLfKeepingStyle(loaded.Content) ? 1 : 0;
    }
    file = std::move(loaded);
    return std::nullopt;
}

// All or nothing: the first failure empties the list. Files that are missing or outside the forum
// are left out, so the list can be shorter than the set of names.
std::optional<modcommon::FileFailure> LoadDataFiles(DataFileList& list, const TMod& mod,
                                                    const std::string& forumFolder,
                                                    bool linebreakCheck) {
    list.clear();
    for (const std::string& name : DistinctFileNames(mod)) {
        std::optional<TDataFile> file;
        if (auto failure = LoadDataFile(forumFolder, name, linebreakCheck, file)) {
            list.clear();
            return failure;
        }
        if (file) {
            list.push_back(std::move(*file));
        }
    }
    return std::nullopt;
}

// Only CrLfStyle 1 writes CR LF; any other value, the default included, writes LF.
std::string_view WrittenLineBreak(const TDataFile& file) {
    return file.CrLfStyle == 1 ? "\r\n" : "\n";
}

std::string WrittenBytes(const TDataFile& file, bool linebreakCheck) {
    return linebreakCheck ? ConvertLineBreaks(file.Content, WrittenLineBreak(file)) : file.Content;
}

// Each file's content is copied, so the list stays usable after this.
std::vector<modcommon::PendingWrite> DataFileWrites(const DataFileList& list,
                                                    const std::string& forumFolder,
                                                    bool linebreakCheck) {
    std::vector<modcommon::PendingWrite> files;
    files.reserve(list.size());
    for (const TDataFile& file : list) {
        files.push_back({forumFolder + file.FileName, WrittenBytes(file, linebreakCheck),
                         file.Identity, file.ReadAs});
    }
    return files;
}

// Each file's content is converted in place and moved out, so afterwards every entry has empty
// Content and the list cannot be written a second time.
std::vector<modcommon::PendingWrite> MoveDataFileWrites(DataFileList& list,
                                                        const std::string& forumFolder,
                                                        bool linebreakCheck) {
    std::vector<modcommon::PendingWrite> files;
    files.reserve(list.size());
    for (TDataFile& file : list) {
        if (linebreakCheck) {
            ConvertLineBreaksInPlace(file.Content, WrittenLineBreak(file));
        }
        files.push_back(
            {forumFolder + file.FileName, std::move(file.Content), file.Identity, file.ReadAs});
        // A moved-from string is valid but its value is unspecified; clearing it makes it empty
        // for certain.
        file.Content.clear();
    }
    return files;
}

std::optional<modcommon::FileFailure> WriteDataFiles(const DataFileList& list,
                                                     const std::string& forumFolder,
                                                     bool linebreakCheck,
                                                     modcommon::FileSystem& fs) {
    return modcommon::WriteFilesAtomically(DataFileWrites(list, forumFolder, linebreakCheck), fs);
}

// shrink_to_fit asks for the capacity of the list to be given back as well, not just its elements.
void FreeDataFiles(DataFileList& list) {
    list.clear();
    list.shrink_to_fit();
}

// Exact, case-sensitive match, and the first entry wins. The -1 for "absent" is what ApplyStep
// turns into NoFile.
int FindDataFile(const std::string& name, const DataFileList& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].FileName == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace kestrune
