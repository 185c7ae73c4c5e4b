// The forum's files, loaded once and lent to any number of mods: judging a whole folder of
// mods, or simulating several runs one after another, reads each file a single time.
//
//   kestrune::ForumFiles files(session.ForumFolder(), session.LinebreakCheck());
//   kestrune::DataFileList buffers;
//   if (!files.BuffersFor(mod, buffers)) { /* buffers as LoadDataFiles would give them */ }
#pragma once

#include <map>
#include <optional>
#include <string>

#include "mod_engine/DataFiles.h"
#include "mod_engine/Mod.h"

namespace kestrune {

class ForumFiles {
  public:
    // `forumFolder` ends in "/"; the line-break check is applied as a run applies it.
    ForumFiles(std::string forumFolder, bool linebreakCheck);

    // Fills `list` with copies of the buffers LoadDataFiles would make for `mod`: one per name
    // (compared without regard to case, spelt as the first step spells it) of a file that
    // exists. Files are read on first use only. A file that can't be read leaves the list
    // empty and is named in the failure.
    std::optional<modcommon::FileFailure> BuffersFor(const TMod& mod, DataFileList& list);

    // BuffersFor for a run that follows a check: the buffers move out of this object, so the
    // files are held once, unless KeepOriginals asked for them to stay (a diff needs them). A
    // file taken is read again if it is asked for later.
    std::optional<modcommon::FileFailure> TakeBuffersFor(const TMod& mod, DataFileList& list);
    void KeepOriginals(bool keep) { m_keepOriginals = keep; }

    // The loaded buffer of `fileToEdit` (the name as a step spells it), or null when there is
    // no such file or it could not be read.
    const TDataFile* Find(const std::string& fileToEdit);

    // The bytes the file held when it was loaded, for a diff: given back from its buffer when
    // that restores them exactly, else read again (the commit makes sure the file is still the
    // one loaded). Empty for a missing file.
    std::string OriginalBytes(const std::string& fileToEdit);

    // Takes the buffers of a successful simulated run as the files' new content.
    void Replace(const DataFileList& list);

    const std::string& forumFolder() const { return m_forumFolder; }
    bool linebreakCheck() const { return m_linebreakCheck; }

  private:
    struct Entry {
        std::optional<TDataFile> file;  // empty: missing, or unreadable (then `failure`)
        std::optional<modcommon::FileFailure> failure;
    };
    Entry& Load(const std::string& fileToEdit);
    // The buffers for `mod`, copied, or moved out when `take`.
    std::optional<modcommon::FileFailure> Collect(const TMod& mod, DataFileList& list, bool take);

    std::string m_forumFolder;
    bool m_linebreakCheck;
    bool m_keepOriginals = false;
    std::map<std::string, Entry> m_files;  // by the exact name: case matters on this system
};

}  // namespace kestrune
