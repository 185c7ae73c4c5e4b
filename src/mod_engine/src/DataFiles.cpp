// The edit buffers: loading the files a mod edits, looking them up, and writing them back.
#include "mod_engine/DataFiles.h"

#include <filesystem>
#include <unordered_set>

#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_engine/LineBreaks.h"

namespace kestrune {
std::optional<std::string> ForumFilePath(const std::string& forumFolder,
                                         const std::string& fileToEdit) {
    if (!fileToEdit.empty() && fileToEdit.front() == '/') {
        return std::nullopt;
    }
    // Lexically, part by part: symbolic links inside the forum are the administrator's own
    // choice and are followed as usual.
    int depth = 0;
    size_t start = 0;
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

std::optional<modcommon::FileFailure> LoadDataFiles(DataFileList& list, const TMod& mod,
                                                    const std::string& forumFolder,
                                                    bool linebreakCheck) {
    list.clear();
    // Names count as equal without regard to case; the first step's spelling is kept.
    std::vector<const std::string*> names;
    std::unordered_set<std::string> seen;
    for (const TStep& step : mod.Steps) {
        if (seen.insert(modcommon::AsciiLower(step.FileToEdit)).second) {
            names.push_back(&step.FileToEdit);
        }
    }

    for (const std::string* name : names) {
        std::optional<std::string> inside = ForumFilePath(forumFolder, *name);
        if (!inside) {
            continue;  // outside the forum: no buffer, so every step on it fails with code 2
        }
        const std::string& path = *inside;
        std::error_code ec;
        auto status = std::filesystem::status(path, ec);
        if (status.type() == std::filesystem::file_type::not_found) {
            continue;  // no buffer: every step on this file fails with code 2
        }
        if (ec) {
            list.clear();
            return modcommon::FileFailure{path, ec.message()};
        }
        if (status.type() == std::filesystem::file_type::directory) {
            continue;  // a folder is no file to edit
        }
        TDataFile file;
        file.FileName = *name;
        file.Identity = modcommon::ReadFileIdentity(path);
        if (auto failure = modcommon::ReadRegularFile(path, file.Content)) {
            list.clear();
            return failure;
        }
        file.ReadAs = modcommon::ContentIdOf(file.Content);
        if (linebreakCheck) {
            file.CrLfStyle = DetectLineBreakStyle(file.Content) ? 1 : 0;
            file.Content = ConvertLineBreaks(file.Content, "\r\n");
        }
        list.push_back(std::move(file));
    }
    return std::nullopt;
}

std::vector<modcommon::PendingWrite> DataFileWrites(const DataFileList& list,
                                                    const std::string& forumFolder,
                                                    bool linebreakCheck) {
    std::vector<modcommon::PendingWrite> files;
    files.reserve(list.size());
    for (const TDataFile& file : list) {
        files.push_back({forumFolder + file.FileName,
                         linebreakCheck
                             ? ConvertLineBreaks(file.Content, file.CrLfStyle == 1 ? "\r\n" : "\n")
                             : file.Content,
                         file.Identity, file.ReadAs});
    }
    return files;
}

std::optional<modcommon::FileFailure> WriteDataFiles(const DataFileList& list,
                                                     const std::string& forumFolder,
                                                     bool linebreakCheck,
                                                     modcommon::FileSystem& fs) {
    return modcommon::WriteFilesAtomically(DataFileWrites(list, forumFolder, linebreakCheck), fs);
}

void FreeDataFiles(DataFileList& list) {
    list.clear();
    list.shrink_to_fit();
}

int FindDataFile(const std::string& name, const DataFileList& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].FileName == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace kestrune
