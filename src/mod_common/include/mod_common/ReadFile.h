// Reading a whole regular file, byte for byte.
#pragma once

#include <optional>
#include <string>

#include "mod_common/FileFailure.h"
#include "mod_common/FileIdentity.h"

namespace modcommon {

// The whole content of the regular file at `path` (a symlink is followed) in `bytes`, or why it
// could not be read. Pipes and devices are refused, since reading one could block or never end.
std::optional<FileFailure> ReadRegularFile(const std::string& path, std::string& bytes);

// The same for a file already open as `fd`, which stays open; `path` names it in a failure.
std::optional<FileFailure> ReadOpenFile(int fd, const std::string& path, std::string& bytes);

// A file to edit, read whole with the identity of the very file read (one descriptor gives
// both, so they always agree). `missing` alone is set, and nothing read, when there is no file
// to read: no such name, a link to nothing, or a folder. The text has room reserved to grow by
// a sixteenth in place.
std::optional<FileFailure> ReadFileToEdit(const std::string& path, std::string& bytes,
                                          FileIdentity& identity, bool& missing);

// True when `path` names an existing regular file (a symlink is followed). Folders, devices and
// pipes are not files here.
bool IsExistingFile(const std::string& path);

}  // namespace modcommon
