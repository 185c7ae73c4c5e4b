// A mod's encoding: evidence from forum files, and encoding texts into it.
#include "oxel_core/ModEncoding.h"

namespace oxel {

std::optional<TextEncoding> EncodingEvidence(std::string_view bytes) {
    // Only bytes before the first NUL count, and pure ASCII gives no evidence either way.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (!modcommon::HasNonAscii(text)) {
        return std::nullopt;
    }
    return modcommon::DetectTextEncoding(text);
}

// Any target other than Latin1 keeps the bytes, provided they are valid UTF-8.
std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::Latin1) {
        return modcommon::Utf8ToLatin1(utf8);
    }
    if (!modcommon::IsValidUtf8(utf8)) {
        return std::nullopt;
    }
    return std::string(utf8);
}

std::optional<std::string> FirstCharacterNotHeld(std::string_view utf8, TextEncoding encoding) {
    size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The length comes from the lead byte alone, and a continuation byte counts as one. substr
        // clamps a sequence that is cut off at the end.
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 1;
        std::string_view character = utf8.substr(at, length);
        if (!EncodeText(character, encoding)) {
            // A cut-off or stray sequence: its lead byte is what can't be held.
            return std::string(EncodeText(character, TextEncoding::Utf8) ? character
                                                                         : character.substr(0, 1));
        }
        // Advances by the bytes actually taken, so a cut-off sequence still ends the loop.
        at += character.size();
    }
    return std::nullopt;
}

std::string InModEncoding(std::string_view given, TextEncoding encoding) {
    // When the text cannot be encoded, the given bytes come back unchanged.
    return EncodeText(modcommon::DisplayUtf8(given), encoding).value_or(std::string(given));
}

std::optional<std::string> Reencode(std::string_view bytes, TextEncoding from, TextEncoding to) {
    if (from == to) {
        return std::string(bytes);
    }
    // Any source other than Latin1 is taken as UTF-8.
    if (from == TextEncoding::Latin1) {
        return modcommon::Latin1ToUtf8(bytes);
    }
    return modcommon::Utf8ToLatin1(bytes);
}

std::string_view EncodingName(TextEncoding encoding) {
    // Every encoding other than UTF-8 is named Single-byte.
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "Single-byte";
}

}  // namespace oxel
