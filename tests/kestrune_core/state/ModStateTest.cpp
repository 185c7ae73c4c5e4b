// A mod's state read from the files: every kind of step, whole, in part, by hand and gone.
#include "kestrune_core/ModState.h"

#include <gtest/gtest.h>

#include "StateFixture.h"
#include "kestrune_core/FolderStates.h"

using namespace kestrune;
using namespace statetest;

namespace {

const std::string kBase = Text({"a", "b", "c", "d", "e"});

ModStatus Judge(const TMod& mod, const std::string& post, bool linebreakCheck = true) {
    Forum forum(post);
    ForumFiles files(forum.folder(), linebreakCheck);
    return JudgeModState(mod, files);
}

std::vector<StepState> StepStates(const ModStatus& status) {
    std::vector<StepState> states;
    for (const StepStatus& step : status.steps) {
        states.push_back(step.state);
    }
    return states;
}

// One mod of two steps of the same kind, on "b" and on "d", and the file as it reads with
// both steps in and with only the first one in; written out by hand, not by the engine.
struct KindCase {
    const char* name;
    modcommon::ActionKind kind;
    std::string installed;
    std::string firstOnly;
};

class StateByKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(StateByKind, FilesDecideTheState) {
    const KindCase& c = GetParam();
    const TMod mod = Mod({Step(c.kind, "b", "X"), Step(c.kind, "d", "Y")});

    const ModStatus installed = Judge(mod, c.installed);
    EXPECT_EQ(installed.state, ModState::Installed);
    EXPECT_EQ(StepStates(installed),
              (std::vector<StepState>{StepState::Applied, StepState::Applied}));

    // Never installed, or installed and since taken out by hand: the same bytes.
    const ModStatus gone = Judge(mod, kBase);
    EXPECT_EQ(gone.state, ModState::NotInstalled);
    EXPECT_EQ(StepStates(gone),
              (std::vector<StepState>{StepState::NotApplied, StepState::NotApplied}));

    const ModStatus half = Judge(mod, c.firstOnly);
    EXPECT_EQ(half.state, ModState::PartlyInstalled);
    EXPECT_EQ(StepStates(half),
              (std::vector<StepState>{StepState::Applied, StepState::NotApplied}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StateByKind,
    ::testing::Values(KindCase{"Replace", kReplace, Text({"a", "X", "c", "Y", "e"}),
                               Text({"a", "X", "c", "d", "e"})},
                      KindCase{"AddBefore", kAddBefore, Text({"a", "X", "b", "c", "Y", "d", "e"}),
                               Text({"a", "X", "b", "c", "d", "e"})},
                      KindCase{"AddAfter", kAddAfter, Text({"a", "b", "X", "c", "d", "Y", "e"}),
                               Text({"a", "b", "X", "c", "d", "e"})}),
    [](const auto& row) { return std::string(row.param.name); });

// Both readings hold, so the files can't tell.
TEST(ModState, DegenerateModsAreUnknown) {
    struct Case {
        const char* name;
        TMod mod;
        std::string post;
    };
    const std::vector<Case> cases = {
        {"replace by itself", Mod({Step(kReplace, "b", "b")}), kBase},
        {"no steps at all", Mod({}), kBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModStatus status = Judge(c.mod, c.post);
        EXPECT_EQ(status.state, ModState::Unknown);
        for (const StepStatus& step : status.steps) {
            EXPECT_EQ(step.state, StepState::Unknown);
            std::optional<StepReason> reason = ExplainStep(step, c.mod, "/f/", true);
            ASSERT_TRUE(reason);
            EXPECT_EQ(reason->code, modcommon::StepCode::Applied);
        }
    }
}

// Step 2 looks for what step 1 put in: it has to come out before step 1 can.
TEST(ModState, StepsThatBuildOnEachOtherAreJudgedTogether) {
    const TMod mod = Mod({Step(kAddAfter, "b", "X"), Step(kReplace, "X", "Z")});
    EXPECT_EQ(Judge(mod, Text({"a", "b", "Z", "c", "d", "e"})).state, ModState::Installed);
    EXPECT_EQ(Judge(mod, kBase).state, ModState::NotInstalled);
}

TEST(ModState, AnEditedLineMakesItsStepUnknownWithTheReasonTheRecordAsksFor) {
    const TMod mod = Mod({Step(kReplace, "b", "X"), Step(kReplace, "d", "Y")});
    Forum forum(Text({"a", "X  ", "c", "d", "e"}));  // someone added blanks to step 1's line
    ForumFiles files(forum.folder(), true);
    const ModStatus status = JudgeModState(mod, files);
    EXPECT_EQ(status.state, ModState::Unknown);  // nothing is seen applied
    ASSERT_EQ(status.steps.size(), 2u);
    const StepStatus& edited = status.steps[0];
    EXPECT_EQ(edited.state, StepState::Unknown);

    // Recorded: it can't be taken out, since its line "X" is not there whole.
    std::optional<StepReason> recorded = ExplainStep(edited, mod, forum.folder(), true);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->code, modcommon::StepCode::PartOfLine);
    EXPECT_TRUE(recorded->searchedForAction);
    EXPECT_TRUE(recorded->onCurrentFiles);
    EXPECT_FALSE(recorded->message.empty());

    // Not recorded: it can't be put in, since "b" is gone.
    std::optional<StepReason> notRecorded = ExplainStep(edited, mod, forum.folder(), false);
    ASSERT_TRUE(notRecorded);
    EXPECT_EQ(notRecorded->code, modcommon::StepCode::NotFound);
    EXPECT_FALSE(notRecorded->searchedForAction);

    EXPECT_FALSE(ExplainStep(status.steps[1], mod, forum.folder(), true));
}

TEST(ModState, AMissingFileLeavesItsStepsUnknownWithCode2) {
    const TMod mod = Mod({Step(kReplace, "b", "X", "Sources/Gone.pl")});
    const ModStatus status = Judge(mod, kBase);
    EXPECT_EQ(status.state, ModState::Unknown);
    ASSERT_EQ(status.steps.size(), 1u);
    EXPECT_EQ(ExplainStep(status.steps[0], mod, "/f/", false)->code, modcommon::StepCode::NoFile);
}

TEST(ModState, LineBreaksAreReadAsTheSettingSays) {
    const TMod mod = Mod({Step(kReplace, "b\r\nc", "X")});
    const std::string lfInstalled = "a\nX\nd\n";
    EXPECT_EQ(Judge(mod, lfInstalled, true).state, ModState::Installed);
    // Without the check the steps can't match LF lines, as a run would find.
    EXPECT_EQ(Judge(mod, "a\nb\nc\nd\n", false).state, ModState::Unknown);
}

TEST(ModState, AReadOnlyFileStillShowsWhatItHolds) {
    const TMod mod = Mod({Step(kReplace, "b", "X")});
    Forum forum(Text({"a", "X", "c"}));
    testsupport::MakeReadOnly(forum.file(kPost));
    ForumFiles files(forum.folder(), true);
    EXPECT_EQ(JudgeModState(mod, files).state, ModState::Installed);
}

TEST(ModState, JudgingChangesNoFile) {
    const std::string post = Text({"a", "X", "c", "d", "e"});
    Forum forum(post);
    ForumFiles files(forum.folder(), true);
    JudgeModState(Mod({Step(kReplace, "b", "X"), Step(kReplace, "d", "Y")}), files);
    EXPECT_EQ(forum.Read(), post);
}

TEST(ModState, TheRecordAgreesOnlyWithTheSameAnswer) {
    EXPECT_TRUE(RecordAgrees(true, ModState::Installed));
    EXPECT_FALSE(RecordAgrees(false, ModState::Installed));
    EXPECT_TRUE(RecordAgrees(false, ModState::NotInstalled));
    EXPECT_FALSE(RecordAgrees(true, ModState::NotInstalled));
    EXPECT_FALSE(RecordAgrees(true, ModState::PartlyInstalled));
    EXPECT_FALSE(RecordAgrees(false, ModState::PartlyInstalled));
    EXPECT_TRUE(RecordAgrees(true, ModState::Unknown));
    EXPECT_TRUE(RecordAgrees(false, ModState::Unknown));
}

// The list's tooltip names what the files say, and what install.log says where it disagrees.
TEST(StateLine, NamesTheFilesAndTheLogWhereTheyDisagree) {
    struct Case {
        ModState state;
        bool recorded;
        bool parseFaulted;
        std::string line;
    };
    const Case cases[] = {
        {ModState::Installed, true, false, "Files: installed"},
        {ModState::Installed, false, false, "Files: installed; install.log: not installed"},
        {ModState::NotInstalled, false, false, "Files: not installed"},
        {ModState::NotInstalled, true, false, "Files: not installed; install.log: installed"},
        {ModState::PartlyInstalled, true, false, "Files: partly installed; install.log: installed"},
        {ModState::PartlyInstalled, false, false,
         "Files: partly installed; install.log: not installed"},
        {ModState::Unknown, true, true, "Files: unknown (the mod file has faults)"},
    };
    for (const Case& c : cases) {
        ListedModState listed;
        listed.status.state = c.state;
        listed.recorded = c.recorded;
        listed.parseFaulted = c.parseFaulted;
        EXPECT_EQ(StateLine(listed), c.line);
    }
}

// An installed mod with another version waiting says so in its tooltip.
TEST(StateLine, NamesTheVersionsWaitingForAnInstalledMod) {
    ListedModState listed;
    listed.status.state = ModState::Installed;
    listed.recorded = true;
    listed.waiting = {{"Polls 1.2.mod", "1.2"}, {"Polls 2.mod", "2.0"}};
    EXPECT_EQ(StateLine(listed),
              "Files: installed; update available: Polls 1.2.mod, version 1.2; Polls 2.mod, "
              "version 2.0");
}

}  // namespace
