// Reading a whole regular file, byte for byte.
#pragma once

#include <optional>
#include <string>

namespace modcommon {

// The whole content of the regular file at `path` (a symlink is followed) in `bytes`. On
// failure returns the system's reason; pipes and devices are refused, since reading one could
// block or never end.
std::optional<std::string> ReadRegularFile(const std::string& path, std::string& bytes);

}  // namespace modcommon
