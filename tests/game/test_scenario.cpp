// The stage-script driver: its three waits, the step that arms none, the input lock of a stage's first
// frames, paused frames, and what a script's end undoes.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "game/core/system.h"
#include "game/flow/scenario.h"
#include "game/objects/bgcontrol.h"
#include "test_brakel_fixture.h"

namespace {

constexpr size_t EnemyListIndex = 5;
constexpr size_t PersonListIndex = 8;

// A script whose steps the test writes; it logs (StepIndex, Frame) at every step.
class TestScript : public CScenarioControler {
 public:
  void Step() override {
    Log().emplace_back(StepIndex, Frame);
    if (OnStep()) OnStep()(*this);
  }
  static std::vector<std::pair<int32_t, int32_t>>& Log() {
    static std::vector<std::pair<int32_t, int32_t>> log;
    return log;
  }
  static std::function<void(TestScript&)>& OnStep() {
    static std::function<void(TestScript&)> onStep;
    return onStep;
  }
};

// The game after its first frame with the logo gone; a script made now runs its frame n in runner frame
// n + 1.
class ScenarioDriver : public testing::Test {
 protected:
  void SetUp() override {
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
    TestScript::Log().clear();
    TestScript::OnStep() = nullptr;
  }
  void TearDown() override { TestScript::OnStep() = nullptr; }
  // Runs the script's frames up to n.
  void To(int32_t n) { Run.Runner.RunTo(n + 1); }

  HeadlessGame Run;
};

using StepLog = std::vector<std::pair<int32_t, int32_t>>;

// Before any wait was armed there is nothing to test: a first step without a wait is the last.
TEST_F(ScenarioDriver, FirstStepInTheFirstFrameAndAStepWithoutWaitIsFollowedAFrameLater) {
  new TestScript();
  To(3);
  EXPECT_EQ(TestScript::Log(), (StepLog{{0, 1}}));
  Game->ScenarioList->DeleteAll();
  TestScript::Log().clear();
  TestScript::OnStep() = [](TestScript& s) {
    if (s.StepIndex == 0) s.WaitTicks(0);
  };
  const int32_t start = Run.Runner.GetFrame();
  new TestScript();
  Run.Runner.RunTo(start + 4);
  EXPECT_EQ(TestScript::Log(), (StepLog{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
}

// A tick wait of n is over in the first frame in which the summed steps exceed n; the next step runs in
// that frame. A step without a wait after it follows one frame later.
TEST_F(ScenarioDriver, TickWaitsAtNormalAndSlowedSpeed) {
  struct Case {
    int32_t Ticks;
    bool Slowed;
    int32_t NextFrame;
  };
  for (const Case& c : {Case{100, false, 52}, Case{101, false, 52}, Case{0, false, 2}, Case{100, true, 102},
                        Case{0, true, 2}}) {
    SCOPED_TRACE(testing::Message() << c.Ticks << (c.Slowed ? " slowed" : " normal"));
    Game->ScenarioList->DeleteAll();
    TestScript::Log().clear();
    if (c.Slowed) Game->TimeControler->SetLock(100000);
    const int32_t ticks = c.Ticks;
    TestScript::OnStep() = [ticks](TestScript& s) {
      if (s.StepIndex == 0) s.WaitTicks(ticks);
    };
    const int32_t start = Run.Runner.GetFrame();
    new TestScript();
    Run.Runner.RunTo(start + c.NextFrame + 1);
    EXPECT_EQ(TestScript::Log(), (StepLog{{0, 1}, {1, c.NextFrame}, {2, c.NextFrame + 1}}));
    Game->TimeControler->SetLock(0);
  }
}

// The enemy list moves before the scenario list, the person list after it: a fight controller's end is
// seen in the frame it goes, a director's in the next, which also lifts the freeze.
TEST_F(ScenarioDriver, BossAndTalkWaitsEndWithTheirTasks) {
  TestScript::OnStep() = [](TestScript& s) {
    if (s.StepIndex == 0) {
      s.Boss = CTaskHandle(new Probe<EnemyListIndex>());
      s.WaitBoss();
    } else if (s.StepIndex == 1) {
      Game->Freeze();
      s.Talk = CTaskHandle(new Probe<PersonListIndex>());
      s.WaitTalk();
    }
  };
  auto* script = new TestScript();
  To(10);
  ASSERT_EQ(TestScript::Log().size(), 1u);
  static_cast<CMover*>(script->Boss.Get())->Kill();
  To(11);
  EXPECT_EQ(TestScript::Log().back(), (std::pair<int32_t, int32_t>{1, 11}));
  To(20);
  EXPECT_TRUE(Game->IsFrozen());
  EXPECT_EQ(TestScript::Log().size(), 2u);
  static_cast<CMover*>(script->Talk.Get())->Kill();
  To(21);
  EXPECT_EQ(TestScript::Log().size(), 2u);
  EXPECT_TRUE(Game->IsFrozen());
  To(22);
  EXPECT_EQ(TestScript::Log().back(), (std::pair<int32_t, int32_t>{2, 22}));
  EXPECT_FALSE(Game->IsFrozen());
  // The talk wait stays over: the next index follows, and the freeze is lifted again.
  Game->Freeze();
  To(23);
  EXPECT_EQ(TestScript::Log().back(), (std::pair<int32_t, int32_t>{3, 23}));
  EXPECT_FALSE(Game->IsFrozen());
}

// A step that got no task (a full list) has nothing to wait for.
TEST_F(ScenarioDriver, WaitsOnTasksNeverMadeAreOverAtOnce) {
  TestScript::OnStep() = [](TestScript& s) {
    if (s.StepIndex == 0) {
      s.Boss = CTaskHandle(nullptr);
      s.WaitBoss();
    } else if (s.StepIndex == 1) {
      Game->Freeze();
      s.Talk = CTaskHandle(nullptr);
      s.WaitTalk();
    } else {
      s.WaitTicks(1000);
    }
  };
  new TestScript();
  To(3);
  EXPECT_EQ(TestScript::Log(), (StepLog{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_FALSE(Game->IsFrozen());
}

// The lock covers the script's frames 1 to 359; the game lifts it every frame after the ship has moved.
TEST_F(ScenarioDriver, InputLockEndsAfterFrame359AndPausedFramesDoNotCount) {
  TestScript::OnStep() = [](TestScript& s) { s.WaitTicks(1000000); };
  auto* script = new TestScript();
  To(100);
  Game->Pause();
  Run.Runner.RunTo(Run.Runner.GetFrame() + 50);
  EXPECT_EQ(script->Frame, 100);
  EXPECT_EQ(script->WaitTimer, 198);  // armed in frame 1, counted from frame 2
  Game->Unpause();
  Game->Freeze();
  Run.Runner.RunTo(Run.Runner.GetFrame() + 10);
  EXPECT_EQ(script->Frame, 110);
  EXPECT_EQ(script->WaitTimer, 218);
  Game->Unfreeze();
  Run.Runner.RunTo(Run.Runner.GetFrame() + 249);
  EXPECT_EQ(script->Frame, 359);
  EXPECT_TRUE(Game->GameSystem->IsInputLocked());
  Run.Runner.Step();
  EXPECT_EQ(script->Frame, 360);
  EXPECT_FALSE(Game->GameSystem->IsInputLocked());
}

TEST_F(ScenarioDriver, ConstructorShowsTheHudAndTheEndUndoesIt) {
  CGameSystem& system = *Game->GameSystem;
  system.CountClear(3);
  system.AddLevelCounts();
  TestScript::OnStep() = [](TestScript& s) {
    if (s.StepIndex == 0) {
      s.ChangeBackground(10);
      s.ChangeBGM(3);
      Game->GameSystem->CountClear(3);
      Game->GameSystem->CountClear(1);
      s.Kill();
    }
  };
  auto* script = new TestScript();
  EXPECT_TRUE(system.IsHudShown());
  EXPECT_EQ(system.GetTotalCount(3), 1);
  CBGControler* selector = script->Background.Get();
  ASSERT_NE(selector, nullptr);
  To(1);
  EXPECT_EQ(script->BGM, 3);
  EXPECT_EQ(Game->MusicControl->GetMusicRequest(), 3);
  TaskHandle<CBGControl> control = selector->Current;
  ASSERT_TRUE(control.IsAlive());
  To(2);
  EXPECT_EQ(Game->ScenarioList->GetNumTask(), 0);
  EXPECT_FALSE(system.IsHudShown());
  // The counts of this script were cleared when it started, then added to the totals when it ended.
  EXPECT_EQ(system.GetTotalCount(3), 2);
  EXPECT_EQ(system.GetTotalCount(1), 1);
  To(3);
  EXPECT_FALSE(control.IsAlive());
}

// The selector the full background list never made is left alone.
TEST_F(ScenarioDriver, AFullBackgroundListLeavesTheScriptWithoutASelector) {
  while (new CBGControler()) {
  }
  TestScript::OnStep() = [](TestScript& s) {
    s.ChangeBackground(10);
    s.Kill();
  };
  auto* script = new TestScript();
  EXPECT_FALSE(script->Background.IsAlive());
  To(2);
  EXPECT_EQ(Game->ScenarioList->GetNumTask(), 0);
}

TEST(CreateScenario, KnowsTheStoryIdsOnly) {
  HeadlessGame run;
  run.Runner.Step();
  for (int32_t id : {11, 12, 13, 14, 15, 21, 22, 23, 24, 31, 32, 33, 34, 111, 115, 121, 124, 131, 135}) {
    CScenarioControler* script = CreateScenario(id);
    ASSERT_NE(script, nullptr) << id;
    EXPECT_EQ(script->StepIndex, 0);
    delete script;
  }
  for (int32_t id : {0, 10, 16, 25, 35, 110, 116, 125, 136}) EXPECT_EQ(CreateScenario(id), nullptr) << id;
  constexpr int32_t Bases[6] = {10, 110, 20, 120, 30, 130};
  for (int route = 0; route < 6; ++route) EXPECT_EQ(ScenarioBase(route), Bases[route]);
}

}  // namespace
