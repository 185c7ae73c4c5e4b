/*
 * Captures what identifies a file as it was read: device, inode, size, modification time, and
 * whether it was reached through a link. Before the file is replaced, it checks that these still
 * match and returns a reason text when they don't. The path overload lstats the name and, for a
 * link, stats the target too, then hands both to the stat overload.
 */
#include "mod_common/FileIdentity.h"

#include <cerrno>
#include <cstring>

namespace modcommon {
FileIdentity IdentityOf(const struct stat& st, bool symlink) {
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedSeconds = st.st_mtim.tv_sec;
    id.modifiedNanoseconds = st.st_mtim.tv_nsec;
    id.symlink = symlink;
    return id;
}

std::optional<std::string> ReplaceRefusal(const std::string& path, const FileIdentity& expected,
                                          FileSystem& fs) {
    struct stat link {};
    // Lstat shows whether the name itself is a link; for a name that is not a link, the same stat
    // is passed as both link and target.
    if (fs.Lstat(path, &link) != 0) {
        return errno == ENOENT ? std::string("the file has gone since it was read")
                               : std::string(std::strerror(errno));
    }
    if (!S_ISLNK(link.st_mode)) {
        return ReplaceRefusal(link, link, expected);
    }
    struct stat target {};
    if (fs.Stat(path, &target) != 0) {
        return std::string(std::strerror(errno));
    }
    return ReplaceRefusal(link, target, expected);
}

std::optional<std::string> ReplaceRefusal(const struct stat& link, const struct stat& target,
                                          const FileIdentity& expected) {
    // Checks run in this order: a link where none was, a folder, no write bit, another inode, then
    // a changed size or time. The first that fails gives the reason.
    if (S_ISLNK(link.st_mode) && !expected.symlink) {
        return std::string("the file was replaced by a symbolic link since it was read");
    }
    if (S_ISDIR(target.st_mode)) {
        return std::string(std::strerror(EISDIR));
    }
    // Any of the owner, group or other write bits is enough; mode 0444, for example, is refused as
    // read-only.
    if ((target.st_mode & 0222) == 0) {
        return std::string("the file is read-only");
    }
    FileIdentity now = IdentityOf(target, S_ISLNK(link.st_mode));
    if (now.device != expected.device || now.inode != expected.inode) {
        return std::string("the file was replaced by another since it was read");
    }
    if (now.size != expected.size || now.modifiedSeconds != expected.modifiedSeconds ||
        now.modifiedNanoseconds != expected.modifiedNanoseconds) {
        return std::string("the file was changed since it was read");
    }
    return std::nullopt;
}

}  // namespace modcommon
