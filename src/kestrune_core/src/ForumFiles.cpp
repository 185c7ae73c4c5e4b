// Loading each forum file once, through the same loader a run uses.
#include "kestrune_core/ForumFiles.h"

#include <unordered_set>

#include "mod_common/AsciiText.h"

namespace kestrune {

ForumFiles::ForumFiles(std::string forumFolder, bool linebreakCheck)
    : m_forumFolder(std::move(forumFolder)), m_linebreakCheck(linebreakCheck) {}

ForumFiles::Entry& ForumFiles::Load(const std::string& fileToEdit) {
    auto found = m_files.find(fileToEdit);
    if (found != m_files.end()) {
        return found->second;
    }
    // A one-step mod naming just this file: the run's own loader decides what exists, what is
    // refused and how line breaks are read.
    TMod single;
    single.Steps.push_back(TStep{fileToEdit, {}, modcommon::ActionKind::Replace, {}});
    DataFileList loaded;
    Entry entry;
    entry.failure = LoadDataFiles(loaded, single, m_forumFolder, m_linebreakCheck);
    if (!entry.failure && !loaded.empty()) {
        entry.file = std::move(loaded.front());
    }
    return m_files.emplace(fileToEdit, std::move(entry)).first->second;
}

std::optional<modcommon::FileFailure> ForumFiles::BuffersFor(const TMod& mod, DataFileList& list) {
    list.clear();
    std::unordered_set<std::string> taken;
    for (const TStep& step : mod.Steps) {
        if (!taken.insert(modcommon::AsciiLower(step.FileToEdit)).second) {
            continue;
        }
        const Entry& entry = Load(step.FileToEdit);
        if (entry.failure) {
            list.clear();
            return entry.failure;
        }
        if (entry.file) {
            list.push_back(*entry.file);
        }
    }
    return std::nullopt;
}

const TDataFile* ForumFiles::Find(const std::string& fileToEdit) {
    const Entry& entry = Load(fileToEdit);
    return entry.file ? &*entry.file : nullptr;
}

void ForumFiles::Replace(const DataFileList& list) {
    for (const TDataFile& buffer : list) {
        Entry& entry = Load(buffer.FileName);
        if (entry.file) {
            entry.file->Content = buffer.Content;
        }
    }
}

}  // namespace kestrune
