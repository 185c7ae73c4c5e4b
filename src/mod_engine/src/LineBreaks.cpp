// Line-break style detection and conversion for forum files.
#include "mod_engine/LineBreaks.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace kestrune {
namespace {

// Only the CR and LF bytes of a forum file matter here; memchr skips the text between them
// many times faster than a byte loop.
class BreakScanner {
  public:
    explicit BreakScanner(std::string_view text)
        : m_end(text.data() + text.size()),
          m_cr(Find(text.data(), '\r')),
          m_lf(Find(text.data(), '\n')) {}

    // The first CR or LF at or after `from`, or the end.
    const char* Next(const char* from) {
        if (m_cr < from) {
            m_cr = Find(from, '\r');
        }
        if (m_lf < from) {
            m_lf = Find(from, '\n');
        }
        return std::min(m_cr, m_lf);
    }
    const char* end() const { return m_end; }

  private:
    const char* Find(const char* from, char c) const {
        const void* found = std::memchr(from, c, static_cast<size_t>(m_end - from));
        return found ? static_cast<const char*>(found) : m_end;
    }

    const char* m_end;
    const char* m_cr;
    const char* m_lf;
};

// True when converting `text` to `lineBreak` would change nothing: every break is already
// `lineBreak` and there is no lone CR.
bool AlreadyInStyle(std::string_view text, std::string_view lineBreak) {
    BreakScanner scan(text);
    const bool crlf = lineBreak == "\r\n";
    if (!crlf && lineBreak != "\n") {
        return false;
    }
    for (const char* p = scan.Next(text.data()); p != scan.end(); p = scan.Next(p)) {
        if (crlf) {
            if (*p != '\r' || p + 1 == scan.end() || p[1] != '\n') {
                return false;
            }
            p += 2;
        } else {
            if (*p == '\r') {
                return false;
            }
            p += 1;
        }
    }
    return true;
}

// How many CRs, LFs and CR LF pairs a text holds. When every CR is the first half of a pair,
// as in nearly every forum file, these say all the rest of this file needs.
struct BreakCounts {
    size_t crs = 0;
    size_t lfs = 0;
    size_t pairs = 0;
    bool everyCrPaired() const { return crs == pairs; }
};

#if defined(__SSE2__) && defined(__x86_64__)
// The sum of the sixteen byte lanes.
size_t LaneSum(__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}
#endif

// Counted sixteen bytes at a time on x86-64 (SSE2 is always there): a memchr a line, twice
// over, costs several times more on short Perl lines. Each lane counts up to 255 blocks
// before the lanes are summed.
BreakCounts CountBreaks(std::string_view text) {
    BreakCounts counts;
    const char* const begin = text.data();
    const size_t size = text.size();
    size_t i = 0;
    auto scalar = [&](size_t to) {
        for (; i < to; ++i) {
            if (begin[i] == '\r') {
                ++counts.crs;
            } else if (begin[i] == '\n') {
                ++counts.lfs;
                counts.pairs += i > 0 && begin[i - 1] == '\r';
            }
        }
    };
#if defined(__SSE2__) && defined(__x86_64__)
    scalar(std::min<size_t>(size, 1));  // each block below also reads the byte before it
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    __m128i crs = _mm_setzero_si128();
    __m128i lfs = _mm_setzero_si128();
    __m128i pairs = _mm_setzero_si128();
    int blocks = 0;
    auto sum = [&] {
        counts.crs += LaneSum(crs);
        counts.lfs += LaneSum(lfs);
        counts.pairs += LaneSum(pairs);
        crs = lfs = pairs = _mm_setzero_si128();
        blocks = 0;
    };
    for (; i + 16 <= size; i += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(begin + i);
        const __m128i block = _mm_loadu_si128(at);
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i - 1));
        const __m128i isLf = _mm_cmpeq_epi8(block, lf);
        // A lane that matches holds -1: subtracting it counts one.
        crs = _mm_sub_epi8(crs, _mm_cmpeq_epi8(block, cr));
        lfs = _mm_sub_epi8(lfs, isLf);
        pairs = _mm_sub_epi8(pairs, _mm_and_si128(isLf, _mm_cmpeq_epi8(before, cr)));
        if (++blocks == 255) {
            sum();
        }
    }
    sum();
#endif
    scalar(size);
    return counts;
}

// Every break (CR LF, lone CR, lone LF) of `text` becomes one LF, where it lies: only the CRs
// need finding, for a CR LF loses its CR and a lone CR turns into an LF.
void ToLfInPlace(std::string& text) {
    char* const base = text.data();
    const char* const end = base + text.size();
    const char* p = static_cast<const char*>(std::memchr(base, '\r', text.size()));
    if (p == nullptr) {
        return;
    }
    char* out = base + (p - base);
    while (p != nullptr) {
        const char* next = p + 1;
        if (next != end && *next == '\n') {
            ++p;  // the CR goes, the LF stays
        } else {
            *out++ = '\n';
            p = next;
        }
        const char* cr =
            static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        const char* stop = cr != nullptr ? cr : end;
        std::memmove(out, p, static_cast<size_t>(stop - p));
        out += stop - p;
        p = cr;
    }
    text.resize(static_cast<size_t>(out - base));
}

// Every lone LF of `text`, where no CR stands but in CR LF pairs, gets its CR, in place: the
// reader leaves room behind a file's text, so it grows where it lies, without a second buffer
// to fill. Filled from the back, the write position stays behind the read position.
void LoneLfsToCrLf(std::string& text, const BreakCounts& counts) {
    const size_t oldSize = text.size();
    text.resize(oldSize + (counts.lfs - counts.pairs));
    char* const begin = text.data();
    char* from = begin + oldSize;  // the old text still to be moved ends here
    char* to = begin + text.size();
    while (to != from) {
        char* lf = static_cast<char*>(::memrchr(begin, '\n', static_cast<size_t>(from - begin)));
        const size_t tail = static_cast<size_t>(from - (lf + 1));
        to -= tail;
        std::memmove(to, lf + 1, tail);
        *--to = '\n';
        if (lf == begin || lf[-1] != '\r') {
            *--to = '\r';
        }
        from = lf;
    }
}

}  // namespace

bool DetectLineBreakStyle(std::string_view text) {
    const BreakCounts counts = CountBreaks(text);
    if (counts.everyCrPaired()) {
        return counts.pairs >= counts.lfs - counts.pairs;  // each pair against each lone LF
    }
    // Taking out the first CR LF again and again, where a removal may join a CR and an LF
    // into a new pair, pairs each LF with the nearest unpaired CR directly before it, with
    // nothing but such CRs between them. That is bracket matching, done here in one pass:
    // `openCrs` counts the unpaired CRs at the end of what is left so far.
    size_t pairs = 0;
    size_t loneLfs = 0;
    size_t openCrs = 0;
    BreakScanner scan(text);
    for (const char* p = scan.Next(text.data()); p != scan.end(); p = scan.Next(p)) {
        if (p != text.data() && p[-1] != '\r' && p[-1] != '\n') {
            openCrs = 0;  // other bytes stand between the CRs before and this break
        }
        for (; p != scan.end() && (*p == '\r' || *p == '\n'); ++p) {
            if (*p == '\r') {
                ++openCrs;
            } else if (openCrs > 0) {
                --openCrs;
                ++pairs;
            } else {
                ++loneLfs;
            }
        }
    }
    return pairs >= loneLfs;
}

std::string ConvertLineBreaks(std::string_view text, std::string_view lineBreak) {
    // Most files are in one style already; a copy then saves a pass of small appends.
    if (AlreadyInStyle(text, lineBreak)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    BreakScanner scan(text);
    const char* p = text.data();
    while (p < scan.end()) {
        const char* brk = scan.Next(p);
        out.append(p, brk);
        if (brk == scan.end()) {
            break;
        }
        out.append(lineBreak);
        p = brk + ((*brk == '\r' && brk + 1 != scan.end() && brk[1] == '\n') ? 2 : 1);
    }
    return out;
}

void ConvertLineBreaksInPlace(std::string& text, std::string_view lineBreak) {
    if (lineBreak == "\n") {
        ToLfInPlace(text);
        return;
    }
    if (lineBreak == "\r\n") {
        const BreakCounts counts = CountBreaks(text);
        if (counts.everyCrPaired()) {
            if (counts.lfs != counts.pairs) {
                LoneLfsToCrLf(text, counts);
            }
            return;
        }
    }
    // A lone CR among the breaks: rare enough for a second buffer.
    text = ConvertLineBreaks(text, lineBreak);
}

bool ConvertToCrLfKeepingStyle(std::string& text) {
    const BreakCounts counts = CountBreaks(text);
    if (!counts.everyCrPaired()) {
        const bool crlf = DetectLineBreakStyle(text);
        ConvertLineBreaksInPlace(text, "\r\n");
        return crlf;
    }
    if (counts.lfs != counts.pairs) {
        LoneLfsToCrLf(text, counts);
    }
    return counts.pairs >= counts.lfs - counts.pairs;
}

}  // namespace kestrune
