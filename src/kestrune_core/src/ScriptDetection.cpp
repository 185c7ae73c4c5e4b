// Recognising the forum version from a signature text in its main script.
#include "kestrune_core/ScriptDetection.h"

#include "kestrune_core/IniFile.h"
#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_common/TextLines.h"

namespace kestrune {
namespace {

// The signature of the first row named `name`; rows without "=" have no name.
std::string_view SignatureOf(std::string_view name, const std::vector<std::string>& table) {
    for (const std::string& row : table) {
        auto key = EntryKey(row);
        if (key && modcommon::EqualIgnoringCase(*key, name)) {
            return EntryValue(row);
        }
    }
    return {};
}

}  // namespace

std::string DetectForumVersion(const std::string& scriptPath,
                               const std::vector<std::string>& table) {
    std::string bytes;
    if (modcommon::ReadRegularFile(scriptPath, bytes)) {
        return {};
    }
    const std::string script = modcommon::JoinLinesCrLf(modcommon::SplitLines(bytes));
    for (const std::string& row : table) {
        auto key = EntryKey(row);
        if (!key) {
            continue;
        }
        std::string_view signature = SignatureOf(*key, table);
        if (!signature.empty() && script.find(signature) != std::string::npos) {
            return std::string(*key);
        }
    }
    return {};
}

}  // namespace kestrune
