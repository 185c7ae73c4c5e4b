// Input that reaches the run while it works: Next and close pressed during the fast loop,
// re-entrant calls, and calls after the window has closed.
#include <gtest/gtest.h>

#include "RunFixtures.h"
#include "kestrune_core/InstallRun.h"

namespace {

using kestrune::InstallRun;
using kestrune::TMod;
using runtest::Forum;
using runtest::Lines;
using runtest::RecordingObserver;
using Strings = std::vector<std::string>;

Strings StepLines(const std::string& log) {
    Strings steps;
    for (const std::string& line : Lines(log)) {
        if (line.rfind("Step ", 0) == 0) {
            steps.push_back(line);
        }
    }
    return steps;
}

class RunConcurrencyTest : public runtest::QuickReplyRun {};

TEST_F(RunConcurrencyTest, NextPressedWhileTheFastLoopYieldsTakesTheNextStepOnce) {
    observer.onProcessEvents = [&](int call) {
        if (call == 1) {
            run.Next();  // step 3
            run.Next();  // nothing left: ignored
        }
    };

    run.Start(mod, forum.Inputs(true, true));

    EXPECT_EQ(StepLines(run.View().log),
              (Strings{"Step 1 ... ok", "Step 2 ... ok", "Step 3 ... ok"}));
    EXPECT_EQ(observer.processEventsCalls(), 1);
    EXPECT_EQ(run.CurrentStep(), 3);
    ASSERT_TRUE(run.Finish().recordResult);
    // An add-after applied twice would show its line twice.
    EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayInstalled);
}

// Abort pressed a moment into a long fast run: the loop stops after the step it is on, and
// the run counts as closed before its last step.
TEST_F(RunConcurrencyTest, CloseRequestedDuringTheFastLoopStopsItAndWritesNothing) {
    bool closedAtOnce = true;
    observer.onProcessEvents = [&](int call) {
        if (call == 1) {
            closedAtOnce = run.RequestClose();
        }
    };

    run.Start(mod, forum.Inputs(true, true));

    EXPECT_FALSE(closedAtOnce);
    EXPECT_TRUE(run.ClosePending());
    EXPECT_EQ(run.CurrentStep(), 2);
    EXPECT_EQ(StepLines(run.View().log), (Strings{"Step 1 ... ok", "Step 2 ... ok"}));
    EXPECT_EQ(Lines(run.View().log).back(),
              "> aborted after step 2 of 3. No files will be modified.");
    EXPECT_FALSE(run.View().nextEnabled);
    ASSERT_TRUE(run.RequestClose());
    const kestrune::FinishResult finish = run.Finish();
    EXPECT_TRUE(finish.restoreTick);
    EXPECT_FALSE(finish.wrote || finish.recordResult);
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostOriginal);
    EXPECT_EQ(forum.read("Sources/Display.pl"), runtest::kDisplayOriginal);
}

// A close that arrives once every step is applied is an ordinary close of a finished run.
TEST_F(RunConcurrencyTest, CloseRequestedAfterTheLastFastStepStillCommits) {
    observer.onProcessEvents = [&](int call) {
        if (call == 2) {
            run.RequestClose();
        }
    };

    run.Start(mod, forum.Inputs(true, true));

    EXPECT_EQ(run.CurrentStep(), 3);
    EXPECT_EQ(Lines(run.View().log).back(), "> finished. modifications successful.");
    ASSERT_TRUE(run.RequestClose());
    EXPECT_TRUE(run.Finish().wrote);
    EXPECT_EQ(forum.read("Sources/Post.pl"), runtest::kPostInstalled);
}

// A window that handled input while painting must not get a step applied inside another.
class ReentrantObserver : public kestrune::RunObserver {
  public:
    explicit ReentrantObserver(InstallRun& run) : m_run(run) {}
    void Refresh(const kestrune::RunView&) override {
        m_run.Next();
        m_run.Previous();
    }

  private:
    InstallRun& m_run;
};

TEST_F(RunConcurrencyTest, OperationsCalledFromRefreshAreIgnored) {
    ReentrantObserver reentrant(run);
    run.SetObserver(&reentrant);

    run.Start(mod, forum.Inputs(true, false));
    EXPECT_EQ(run.CurrentStep(), 1);
    run.Next();
    EXPECT_EQ(run.CurrentStep(), 2);
    EXPECT_EQ(StepLines(run.View().log), (Strings{"Step 1 ... ok", "Step 2 ... ok"}));
    run.Finish();

    run.Start(mod, forum.ManualInputs(false));
    run.Next();
    EXPECT_EQ(run.CurrentStep(), 2);
    run.Previous();
    EXPECT_EQ(run.CurrentStep(), 1);
}

TEST_F(RunConcurrencyTest, FinishActsOnceAndEndsTheRun) {
    run.Start(mod, forum.Inputs(true, false));

    EXPECT_TRUE(run.Finish().restoreTick);
    // A second close must not flip the check mark back again.
    auto again = run.Finish();
    EXPECT_FALSE(again.restoreTick || again.wrote || again.recordResult);
    run.Next();
    EXPECT_EQ(run.CurrentStep(), 1);
    EXPECT_EQ(StepLines(run.View().log), (Strings{"Step 1 ... ok"}));
}

}  // namespace
