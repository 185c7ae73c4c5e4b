// Plans of several runs simulated in memory: mods that go together, mods that clash, and
// where a clash comes from.
#include "kestrune_core/InstallPlan.h"

#include <gtest/gtest.h>

#include "StateFixture.h"

using namespace kestrune;
using namespace statetest;

namespace {

const std::string kBase = Text({"a", "b", "c", "d", "e"});

// Replaces "b"; any mod that needs "b" afterwards clashes with it.
const TMod kPolls = Mod({Step(kReplace, "b", "B2")}, "Polls.mod");
// Adds a line after "b".
const TMod kKarma = Mod({Step(kAddAfter, "b", "karma")}, "Karma.mod");
// Works on "d" only.
const TMod kQuote = Mod({Step(kAddBefore, "d", "quote")}, "Quote.mod");

PlanResult Simulate(const Forum& forum, const std::vector<PlanItem>& plan,
                    const std::vector<InstalledMod>& installed = {}) {
    ForumFiles files(forum.folder(), true);
    return SimulatePlan(plan, installed, files);
}

TEST(InstallPlan, ModsOnOtherLinesGoInTogetherAndNothingIsWritten) {
    Forum forum(kBase);
    ForumFiles files(forum.folder(), true);
    PlanResult result =
        SimulatePlan({{"Polls.mod", true, kPolls}, {"Quote.mod", true, kQuote}}, {}, files);
    EXPECT_TRUE(result.succeeded());
    ASSERT_EQ(result.items.size(), 2u);
    EXPECT_TRUE(result.items[1].succeeded);
    // The second mod saw the first one's work, and the disk saw nothing.
    EXPECT_EQ(files.Find(kPost)->Content, Text({"a", "B2", "c", "quote", "d", "e"}));
    EXPECT_EQ(forum.Read(), kBase);
}

TEST(InstallPlan, TheOrderDecidesAndTheClashNamesTheEarlierMod) {
    Forum forum(kBase);
    // Karma adds after "b", so Polls still finds "b" and can replace it afterwards.
    EXPECT_TRUE(
        Simulate(forum, {{"Karma.mod", true, kKarma}, {"Polls.mod", true, kPolls}}).succeeded());

    PlanResult clash = Simulate(forum, {{"Polls.mod", true, kPolls}, {"Karma.mod", true, kKarma}});
    EXPECT_FALSE(clash.succeeded());
    EXPECT_TRUE(clash.items[0].succeeded);
    ASSERT_EQ(clash.items[1].failures.size(), 1u);
    const PlanStepFailure& failure = clash.items[1].failures[0];
    EXPECT_EQ(failure.step, 1);
    EXPECT_EQ(failure.code, modcommon::StepCode::NotFound);
    EXPECT_EQ(failure.searched, "b");
    EXPECT_EQ(failure.content, Text({"a", "B2", "c", "d", "e"}));
    ASSERT_TRUE(failure.changedBy);
    EXPECT_TRUE(failure.changedBy->inPlan);
    EXPECT_EQ(failure.changedBy->entry, 0);
    EXPECT_EQ(failure.changedBy->name, "Polls.mod");
}

TEST(InstallPlan, AFailedEntryLeavesTheFilesForTheNextOne) {
    Forum forum(Text({"a", "c", "d"}));  // no "b": Polls fails
    PlanResult result = Simulate(forum, {{"Polls.mod", true, kPolls}, {"Quote.mod", true, kQuote}});
    EXPECT_FALSE(result.items[0].succeeded);
    EXPECT_FALSE(result.items[0].failures[0].changedBy);  // nobody: the line never was there
    EXPECT_TRUE(result.items[1].succeeded);
}

TEST(InstallPlan, TakingOutAModWhoseLinesALaterModChangedNamesThatMod) {
    // Base adds "x" after "b"; Later, installed after it, replaced that "x".
    const TMod base = Mod({Step(kAddAfter, "b", "x")}, "Base.mod");
    const TMod later = Mod({Step(kReplace, "x", "x2")}, "Later.mod");
    Forum forum(Text({"a", "b", "x2", "c"}));
    PlanResult result =
        Simulate(forum, {{"Base.mod", false, base}}, {{"Base.mod", base}, {"Later.mod", later}});
    ASSERT_EQ(result.items[0].failures.size(), 1u);
    const PlanStepFailure& failure = result.items[0].failures[0];
    EXPECT_EQ(failure.searched, "x");
    EXPECT_EQ(failure.code, modcommon::StepCode::PartOfLine);  // "x" stands inside "x2"
    ASSERT_TRUE(failure.changedBy);
    EXPECT_FALSE(failure.changedBy->inPlan);
    EXPECT_EQ(failure.changedBy->name, "Later.mod");

    // Taking Later out first makes room.
    EXPECT_TRUE(
        Simulate(forum, {{"Later.mod", false, later}, {"Base.mod", false, base}}).succeeded());
}

TEST(InstallPlan, InstallingTheSameReplacementTwiceIsTracedToItsFirstTime) {
    Forum forum(kBase);
    PlanResult result = Simulate(forum, {{"Polls.mod", true, kPolls}, {"Polls.mod", true, kPolls}});
    ASSERT_FALSE(result.items[1].succeeded);
    ASSERT_TRUE(result.items[1].failures[0].changedBy);
    EXPECT_EQ(result.items[1].failures[0].changedBy->entry, 0);
}

TEST(InstallPlan, AReadOnlyFileFailsAsARunWould) {
    Forum forum(kBase);
    testsupport::MakeReadOnly(forum.file(kPost));
    PlanResult result = Simulate(forum, {{"Polls.mod", true, kPolls}});
    ASSERT_EQ(result.items[0].failures.size(), 1u);
    EXPECT_EQ(result.items[0].failures[0].code, modcommon::StepCode::ReadOnly);
}

}  // namespace
