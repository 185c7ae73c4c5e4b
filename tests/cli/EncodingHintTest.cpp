// The hint for a search whose text is there, only in the other encoding's bytes.
#include "kestrune_cli/EncodingHint.h"

#include <gtest/gtest.h>

#include "kestrune_cli/FailureHint.h"

namespace kestrune::cli {
namespace {

// A single-byte forum file: line 2 holds a right guillemet, byte BB.
const std::string kSingleByteFile = "sub Post {\r\n\tprint \"\xBB\";\r\n}\r\n";
// The same file with the guillemet in UTF-8's two bytes, so each case can search one encoding's
// text in the other encoding's file.
const std::string kUtf8File = "sub Post {\r\n\tprint \"\xC2\xBB\";\r\n}\r\n";

// content is the forum file, searched the mod's search text, and expected the whole hint, or ""
// when none is due.
struct EncodingCase {
    const char* name;
    std::string content;
    std::string searched;
    std::string expected;
};

// Prints a row as its name in test output instead of its raw bytes.
void PrintTo(const EncodingCase& row, std::ostream* os) {
    *os << row.name;
}

class EncodingHintCases : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingHintCases, NamesBothEncodingsAndTheLine) {
    EXPECT_EQ(EncodingHint(GetParam().content, GetParam().searched), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    FailureHint, EncodingHintCases,
    ::testing::Values(
        EncodingCase{"Utf8ModOnSingleByteFile", kSingleByteFile, "\tprint \"\xC2\xBB\";",
                     "hint: the mod's text is UTF-8, the file is single-byte; converted, it "
                     "would match at line 2:\n  2| \tprint \"\xBB\";\n"},
        EncodingCase{"SingleByteModOnUtf8File", kUtf8File, "\tprint \"\xBB\";",
                     "hint: the mod's text is single-byte, the file is UTF-8; converted, it "
                     "would match at line 2:\n  2| \tprint \"\xC2\xBB\";\n"},
        EncodingCase{"SeveralLinesMatchAtTheFirst", kSingleByteFile,
                     "sub Post {\r\n\tprint \"\xC2\xBB\";",
                     "hint: the mod's text is UTF-8, the file is single-byte; converted, it "
                     "would match at line 1:\n  1| sub Post {\n"},
        EncodingCase{"PlainAsciiSaysNothing", kSingleByteFile, "\tprint;", ""},
        EncodingCase{"ConvertedButStillNotThere", kSingleByteFile, "\tprint \"\xC2\xAB\";", ""},
        EncodingCase{"ConvertedOnlyInsideALine", kSingleByteFile, "\"\xC2\xBB\";", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// When converting the encoding makes the search match, the nearest-line hint gives exactly the
// encoding hint, not a guess by letter case or similarity.
TEST(FailureHint, TheCodeOneHintPrefersTheEncodingToTheNearestLine) {
    EXPECT_EQ(NearestLineHint(kSingleByteFile, "\tprint \"\xC2\xBB\";"),
              EncodingHint(kSingleByteFile, "\tprint \"\xC2\xBB\";"));
}

}  // namespace
}  // namespace kestrune::cli
