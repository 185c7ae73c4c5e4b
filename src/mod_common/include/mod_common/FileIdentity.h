// Which file a path names, as far as a later write must care: a file replaced at commit must
// still be the one that was read, not a copy put in its place, a changed file or a new link.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "mod_common/FileSystem.h"

namespace modcommon {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool symlink = false;  // the path itself is a symbolic link (the rest is of its target)

    bool operator==(const FileIdentity&) const = default;
};

// The identity a stat of the file gives; `symlink`: the path that named it is a link.
FileIdentity IdentityOf(const struct stat& st, bool symlink);

// Why the file at `path` may not be replaced by a write that read it as `expected`; nothing
// when it may. A file that lost every write bit may not be replaced either.
std::optional<std::string> ReplaceRefusal(const std::string& path, const FileIdentity& expected,
                                          FileSystem& fs = DefaultFileSystem());

// The same judged on what lstat (`link`) and stat (`target`) of the path gave; for a path that
// is no link, lstat alone tells it all and is given twice.
std::optional<std::string> ReplaceRefusal(const struct stat& link, const struct stat& target,
                                          const FileIdentity& expected);

}  // namespace modcommon
