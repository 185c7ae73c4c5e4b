// Reading a whole regular file, byte for byte.
#pragma once

#include <optional>
#include <string>

#include "mod_common/FileFailure.h"

namespace modcommon {

// The whole content of the regular file at `path` (a symlink is followed) in `bytes`, or why it
// could not be read. Pipes and devices are refused, since reading one could block or never end.
std::optional<FileFailure> ReadRegularFile(const std::string& path, std::string& bytes);

// The same for a file already open as `fd`, which stays open; `path` names it in a failure.
std::optional<FileFailure> ReadOpenFile(int fd, const std::string& path, std::string& bytes);

// True when `path` names an existing regular file (a symlink is followed). Folders, devices and
// pipes are not files here.
bool IsExistingFile(const std::string& path);

}  // namespace modcommon
