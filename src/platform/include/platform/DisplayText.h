// The core's bytes as widget text. The cores keep text as bytes in the file's own encoding; a
// window shows them as UTF-8 when they are valid UTF-8, else as single-byte text, so no byte is
// ever dropped from view.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString DisplayText(std::string_view bytes);

// The same with each CR LF as one line break, for multi-line widgets and boxes.
QString DisplayLines(std::string_view bytes);

// File paths as the system spells them, and back.
QString PathText(std::string_view path);
std::string PathBytes(const QString& path);

}  // namespace platform
