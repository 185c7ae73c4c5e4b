// What the two labels and panes say about one step, in the install and the uninstall view.
#include <gtest/gtest.h>

#include "RunFixtures.h"
#include "kestrune_core/RunView.h"
#include "mod_common/ModTags.h"

namespace {

using kestrune::ActionDisplay;

// One row of the parameter table: the action kind, whether the install view (true) or the
// uninstall view is wanted, and the display expected.
struct Case {
    std::string name;
    modcommon::ActionKind kind;
    bool install;
    ActionDisplay expected;
};

// Lets gtest name a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ActionDisplayTest : public testing::TestWithParam<Case> {};

// The install view shows the search text in the first pane and the action text in the second.
TEST_P(ActionDisplayTest, DescribesTheStep) {
    // Multi-line texts show as the mod gives them, line breaks included.
    const auto step = runtest::Step("Sources/Post.pl", "SEARCH\r\nLINE", GetParam().kind, "ACTION");
    EXPECT_EQ(kestrune::DescribeStep(step, GetParam().install), GetParam().expected);
}

// The two first-label texts: the install view and a replacement say "Search for this", and an
// uninstalled addition says "remove this".
const std::string kSearchIn = "Search for this in file Sources/Post.pl";
const std::string kRemoveIn = "remove this in file Sources/Post.pl";

// Each expected display gives the two labels, then the two panes; uninstalling a replacement swaps
// the panes, while uninstalling an addition shows only the added text, with the second label and
// pane empty. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Views, ActionDisplayTest,
    testing::Values(Case{"InstallReplace",
                         modcommon::ActionKind::Replace,
                         true,
                         {kSearchIn, "and replace it with this", "SEARCH\r\nLINE", "ACTION"}},
                    Case{"InstallAddBefore",
                         modcommon::ActionKind::AddBefore,
                         true,
                         {kSearchIn, "and add this before it", "SEARCH\r\nLINE", "ACTION"}},
                    Case{"InstallAddAfter",
                         modcommon::ActionKind::AddAfter,
                         true,
                         {kSearchIn, "and add this after it", "SEARCH\r\nLINE", "ACTION"}},
                    Case{"UninstallReplace",
                         modcommon::ActionKind::Replace,
                         false,
                         {kSearchIn, "and replace it with this", "ACTION", "SEARCH\r\nLINE"}},
                    Case{"UninstallAddBefore",
                         modcommon::ActionKind::AddBefore,
                         false,
                         {kRemoveIn, "", "ACTION", ""}},
                    Case{"UninstallAddAfter",
                         modcommon::ActionKind::AddAfter,
                         false,
                         {kRemoveIn, "", "ACTION", ""}}),
    [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
