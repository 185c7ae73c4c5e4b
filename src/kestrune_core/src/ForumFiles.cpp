// Loading each forum file once, through the same loader a run uses.
#include "kestrune_core/ForumFiles.h"

#include "mod_common/ReadFile.h"
#include "mod_engine/LineBreaks.h"

namespace kestrune {

ForumFiles::ForumFiles(std::string forumFolder, bool linebreakCheck)
    : m_forumFolder(std::move(forumFolder)), m_linebreakCheck(linebreakCheck) {}

// One entry is cached per file name, and a failed load is cached too. A file that cannot be read
// is read once, and every later call returns the same failure.
ForumFiles::Entry& ForumFiles::Load(const std::string& fileToEdit) {
    auto found = m_files.find(fileToEdit);
    if (found != m_files.end()) {
        return found->second;
    }
    Entry entry;
    entry.failure = LoadDataFile(m_forumFolder, fileToEdit, m_linebreakCheck, entry.file);
    return m_files.emplace(fileToEdit, std::move(entry)).first->second;
}

// Buffers are added in the order DistinctFileNames gives them. The first failure empties the list
// and is returned, so callers never get a partial list. An entry with neither a file nor a failure
// is skipped.
std::optional<modcommon::FileFailure> ForumFiles::Collect(const TMod& mod, DataFileList& list,
                                                          bool take) {
    list.clear();
    for (const std::string& name : DistinctFileNames(mod)) {
        Entry& entry = Load(name);
        if (entry.failure) {
            list.clear();
            return entry.failure;
        }
        if (entry.file && take) {
            // When taking, the buffer is moved out and its entry erased, so a later Load reads the
            // file from disk again unless Replace puts the buffer back.
            list.push_back(std::move(*entry.file));
            m_files.erase(name);
        } else if (entry.file) {
            list.push_back(*entry.file);
        }
    }
    return std::nullopt;
}

std::optional<modcommon::FileFailure> ForumFiles::BuffersFor(const TMod& mod, DataFileList& list) {
    return Collect(mod, list, false);
}

std::optional<modcommon::FileFailure> ForumFiles::TakeBuffersFor(const TMod& mod,
                                                                 DataFileList& list) {
    return Collect(mod, list, !m_keepOriginals);
}

// Returns null when the file could not be loaded; the pointer refers to the cached entry.
const TDataFile* ForumFiles::Find(const std::string& fileToEdit) {
    const Entry& entry = Load(fileToEdit);
    return entry.file ? &*entry.file : nullptr;
}

std::string ForumFiles::OriginalBytes(const std::string& fileToEdit) {
    const Entry& entry = Load(fileToEdit);
    if (!entry.file) {
        return {};
    }
    const TDataFile& file = *entry.file;
    // A file of mixed line breaks does not come back from its converted buffer.
    std::string bytes = WrittenBytes(file, m_linebreakCheck);
    // When the rebuilt bytes give the same content id as the file was read with, they match the
    // disk. If they differ, the file is read again, and a failed read returns an empty string.
    if (modcommon::ContentIdOf(bytes) == file.ReadAs) {
        return bytes;
    }
    if (modcommon::ReadRegularFile(m_forumFolder + file.FileName, bytes)) {
        bytes.clear();
    }
    return bytes;
}

// An entry that still exists keeps its loaded identity and takes only the new content. An entry
// that holds a failure and no file is left unchanged.
void ForumFiles::Replace(const DataFileList& list) {
    for (const TDataFile& buffer : list) {
        auto found = m_files.find(buffer.FileName);
        if (found == m_files.end()) {
            // Taken by the run: the buffer comes back, identity and all, without a read.
            m_files.emplace(buffer.FileName, Entry{buffer, std::nullopt});
        } else if (found->second.file) {
            found->second.file->Content = buffer.Content;
        }
    }
}

}  // namespace kestrune
