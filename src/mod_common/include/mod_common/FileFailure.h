// The one way a file operation of ours fails, reading or writing.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace modcommon {

struct FileFailure {
    FileFailure() = default;
    FileFailure(std::string file, std::string why, std::string left = {})
        : path(std::move(file)), reason(std::move(why)), state(std::move(left)) {}

    std::string path;    // the file the failure concerns, as the caller named it
    std::string reason;  // the system's reason, e.g. "No space left on device"
    // Empty when every file kept or got back its old content. Otherwise some file could not be
    // put back: which files hold what, and where the originals are kept.
    std::string state;
};

// The system's reason for error number `err`, as a failure states it ("No space left on device").
std::string ErrnoReason(int err);

// The failure as a message: what could not be done, then the file, then the reason, each on a
// line of its own (no break after the reason).
std::string FailureText(std::string_view what, const FileFailure& failure,
                        std::string_view lineBreak = "\n");

}  // namespace modcommon
