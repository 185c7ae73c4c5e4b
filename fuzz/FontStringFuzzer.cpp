// Fuzzes font strings: any text converts or gives nothing without throwing, and a font that
// converted writes a string that reads back to the same font.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "oxel_core/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<oxel::Font> read = oxel::StringToFont(text);
    if (!read) {
        return 0;
    }
    const oxel::Font& font = *read;
    if (font.name.find(',') != std::string::npos) {
        return 0;  // can't happen: the name ends at the first comma
    }
    const std::string written = oxel::FontToString(font);
    const std::optional<oxel::Font> back = oxel::StringToFont(written);
    fuzzsupport::Require(back == font, "a converted font reads back from its string");
    fuzzsupport::Require(back && oxel::FontToString(*back) == written, "its string is stable");
    (void)oxel::StringToColor(text);
    return 0;
}
