// CR LF to LF for the terminal.
#include "kestrune_cli/TerminalText.h"

namespace kestrune::cli {

std::string ToTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes from files (a mod's texts, a journal's title) must not drive the terminal:
        // an escape sequence could rewrite what was printed before, a lone CR hide it.
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string Indented(std::string_view text, std::string_view indent) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        out.append(indent).append(text.substr(start, end - start));
        start = end;
    }
    if (!out.empty() && out.back() != '\n') {
        out += '\n';
    }
    return out;
}

void TerminalWriter::Write(std::string_view piece) {
    if (piece.empty()) {
        return;
    }
    std::string text;
    if (m_pendingCr) {
        text += '\r';
        m_pendingCr = false;
    }
    text += piece;
    if (text.back() == '\r') {
        m_pendingCr = true;
        text.pop_back();
    }
    std::string shown = ToTerminal(text);
    if (!shown.empty()) {
        m_out << shown;
        m_atLineStart = shown.back() == '\n';
    }
}

void TerminalWriter::EndLine() {
    if (m_pendingCr) {
        m_out << '\r';
        m_pendingCr = false;
        m_atLineStart = false;
    }
    if (!m_atLineStart) {
        m_out << '\n';
        m_atLineStart = true;
    }
}

}  // namespace kestrune::cli
