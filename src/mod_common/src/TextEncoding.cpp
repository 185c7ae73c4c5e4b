// Telling UTF-8 from single-byte text, and turning the latter into UTF-8 for display.
#include "mod_common/TextEncoding.h"

namespace modcommon {

// Empty input gives true. Each lead byte sets how many continuation bytes follow and the range of
// the first one; a lead of 0x80..0xC1 or 0xF5..0xFF rejects at once.
bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int trail = 0;
        // The allowed range of the first continuation byte rules out overlong forms,
        // surrogates (U+D800..U+DFFF) and code points above U+10FFFF.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead == 0xE0) {
            trail = 2;
            lo = 0xA0;
        } else if (lead >= 0xE1 && lead <= 0xEC) {
            trail = 2;
        } else if (lead == 0xED) {
            trail = 2;
            hi = 0x9F;
        } else if (lead >= 0xEE && lead <= 0xEF) {
            trail = 2;
        } else if (lead == 0xF0) {
            trail = 3;
            lo = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            trail = 3;
        } else if (lead == 0xF4) {
            trail = 3;
            hi = 0x8F;
        } else {
            return false;
        }
        // The sequence needs trail + 1 bytes from p; lead E2 with only one byte after it gives end
        // - p == 2 <= 2, so a cut-off sequence fails.
        if (end - p <= trail) {
            return false;
        }
        if (p[1] < lo || p[1] > hi) {
            return false;
        }
        for (int i = 2; i <= trail; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF) {
                return false;
            }
        }
        p += trail + 1;
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    // Only a size hint: text that is mostly high bytes grows past it.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            // Since b >> 6 is 2 or 3, every high byte becomes lead C2 or C3: 0xE9 gives C3 A9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// Gives nothing for bytes that are not UTF-8, or for any code point above U+00FF.
std::optional<std::string> Utf8ToLatin1(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(utf8[i]);
            continue;
        }
        // Valid UTF-8 leads C2 and C3 carry U+0080..U+00FF; any other lead is beyond.
        if (b != 0xC2 && b != 0xC3) {
            return std::nullopt;
        }
        // The validation above guarantees a continuation byte after a C2 or C3 lead, so ++i stays
        // inside the text.
        const auto next = static_cast<unsigned char>(utf8[++i]);
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        out.push_back(static_cast<char>(((b & 0x1F) << 6) | (next & 0x3F)));
    }
    return out;
}

bool HasNonAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

TextEncoding DetectTextEncoding(std::string_view bytes) {
    // Pure ASCII passes the UTF-8 check, so it counts as Utf8.
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
}

std::string DisplayUtf8(std::string_view bytes) {
    // Either branch gives valid UTF-8: bytes that fail the check are read as Latin-1.
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    return Latin1ToUtf8(bytes);
}

}  // namespace modcommon
