// Finding a text as whole lines and splicing another text in.
#include <gtest/gtest.h>

#include "mod_engine/ApplyStep.h"

using kestrune::SpliceLines;
using modcommon::StepCode;

namespace {

// One row gives the text, the search and the insert, plus either the spliced text or the StepCode
// that SpliceLines must return.
struct SpliceCase {
    const char* name;
    std::string text;
    std::string search;
    std::string insert;
    std::variant<std::string, StepCode> result;
};

// Lets gtest print only the row's name when a row fails.
void PrintTo(const SpliceCase& c, std::ostream* os) {
    *os << c.name;
}

class SpliceTable : public ::testing::TestWithParam<SpliceCase> {};

TEST_P(SpliceTable, Splices) {
    const SpliceCase& c = GetParam();
    auto result = SpliceLines(c.text, c.search, c.insert);
    // Each branch first asserts which alternative came back, so std::get never reads the wrong
    // one. On failure, the message shows what was returned instead.
    if (std::holds_alternative<StepCode>(c.result)) {
        ASSERT_TRUE(std::holds_alternative<StepCode>(result)) << std::get<std::string>(result);
        EXPECT_EQ(std::get<StepCode>(result), std::get<StepCode>(c.result));
    } else {
        ASSERT_TRUE(std::holds_alternative<std::string>(result))
            << MessageNumber(std::get<StepCode>(result));
        EXPECT_EQ(std::get<std::string>(result), std::get<std::string>(c.result));
    }
}

// These rows show the rules. Only CR LF breaks lines, and a match must begin at a line's start and
// end at a CR LF or at the text's end. The matched lines, with their break, are replaced by the
// insert: "a\r\nb\r\nc" with "b" becomes "a\r\n" + "X\r\n" + "c". Only the first whole-line match
// is used. A match found only inside a line gives PartOfLine, and no match at all gives NotFound.
INSTANTIATE_TEST_SUITE_P(
    SpliceLines, SpliceTable,
    ::testing::Values(
        SpliceCase{"MiddleLine", "a\r\nb\r\nc", "b", "X\r\n", "a\r\nX\r\nc"},
        SpliceCase{"FirstLine", "a\r\nb\r\nc", "a", "X\r\n", "X\r\nb\r\nc"},
        SpliceCase{"LastLineWithoutBreak", "a\r\nb\r\nc", "c", "X\r\n", "a\r\nb\r\nX\r\n"},
        SpliceCase{"LastLineWithBreak", "a\r\nc\r\n", "c", "X\r\n", "a\r\nX\r\n"},
        SpliceCase{"WholeText", "b", "b", "X\r\n", "X\r\n"},
        SpliceCase{"TwoLinesAcrossTheBreak", "a\r\nb\r\nc", "a\r\nb", "X\r\n", "X\r\nc"},
        SpliceCase{"OnlyTheFirstOfTwoWholeLines", "a\r\nb\r\nb\r\n", "b", "X\r\n",
                   "a\r\nX\r\nb\r\n"},
        SpliceCase{"FirstLineOnlyBeginsWithIt", "bx\r\nb\r\nc", "b", "X\r\n", "bx\r\nX\r\nc"},
        SpliceCase{"FirstWholeLineAfterPartOfALine", "a\r\nbb\r\nb\r\n", "b", "", "a\r\nbb\r\n"},
        SpliceCase{"EmptyInsertRemovesTheLines", "a\r\nX\r\nb", "X", "", "a\r\nb"},
        SpliceCase{"PartOfTheMiddleLine", "a\r\nbb\r\nc", "b", "X\r\n", StepCode::PartOfLine},
        SpliceCase{"IndentedLine", "a\r\n b\r\nc", "b", "X\r\n", StepCode::PartOfLine},
        SpliceCase{"StartOfTheLastLine", "a\r\ncd", "c", "X\r\n", StepCode::PartOfLine},
        SpliceCase{"FirstLineStartOfLastTwoBytes", "b;", "b", "X\r\n", StepCode::PartOfLine},
        SpliceCase{"LfBreaksAreNotLineBreaks", "a\nb\nc", "b", "X\r\n", StepCode::PartOfLine},
        // The first line begins with the text but is longer, and the text appears again at
        // the end of a later line and then as a whole line: only the whole line is taken.
        SpliceCase{"NeverTheTailOfALaterLine", "b;\r\nab\r\nb\r\n", "b", "X\r\n",
                   "b;\r\nab\r\nX\r\n"},
        SpliceCase{"SecondByteOfTheText", "ab\r\n", "b", "X\r\n", StepCode::PartOfLine},
        SpliceCase{"NotThereAtAll", "a\r\nb", "c", "X\r\n", StepCode::NotFound},
        SpliceCase{"NoWholeLineAfterAFirstLineThatBeginsWithIt", "b;\r\nab\r\n", "b", "X\r\n",
                   StepCode::PartOfLine}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
