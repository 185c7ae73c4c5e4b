// A folder below a root, reached one name at a time without following a symbolic link, so that
// what recovery reads, renames and removes through it lies inside that root whatever the
// journal or a link planted meanwhile says.
#pragma once

#include <string>

#include "mod_common/ContentHash.h"
#include "mod_common/FileSystem.h"

namespace modcommon {

// What a name in the folder holds.
struct NameState {
    enum class Kind {
        Absent,  // no such name
        File,    // a regular file; `content` is what it holds
        Other,   // a link, a folder, or a file that can't be read: never ours to act on
    };
    Kind kind = Kind::Other;
    ContentId content;

    bool Holds(const ContentId& id) const { return kind == Kind::File && content == id; }
};

class ConfinedFolder {
  public:
    // `root` is a real folder ending in "/"; `relative` a plain relative folder, or "".
    ConfinedFolder(const std::string& root, const std::string& relative, FileSystem& fs);
    ~ConfinedFolder();
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;

    // False when the folder could not be opened; error() then says why (ELOOP: a symbolic link
    // stands where a folder should; ENOTDIR: a file does).
    bool open() const { return m_fd >= 0; }
    int error() const { return m_error; }
    const std::string& path() const { return m_path; }  // ending in "/"

    // What the name holds, its content fingerprinted as the journal at hand does.
    NameState Look(const std::string& name, HashKind hashes) const;
    int FlushFile(const std::string& name);  // fsync of what the name holds
    int FlushNames();                        // fsync of the folder itself
    int Rename(const std::string& from, const std::string& to);
    int Unlink(const std::string& name);

  private:
    FileSystem& m_fs;
    std::string m_path;
    int m_fd = -1;
    int m_error = 0;
};

}  // namespace modcommon
