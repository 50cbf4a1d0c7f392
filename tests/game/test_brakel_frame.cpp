/*
 * Tests the game object's frame: the order in which its lists move and draw, and what its pause,
 * freeze, hide and reset bytes change. One headless game serves the whole suite. Each test adds
 * probes or sets bytes, steps a frame through the runner, and reads the probe log or the game's
 * state. SetUp steps once so the play state exists, and Clear runs before and after every test, so
 * each test starts with only the play state and all bytes at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/system.h"
#include "game/flow/logo.h"
#include "libgame/sound.h"
#include "test_brakel_fixture.h"

namespace {

using Names = std::vector<std::string>;

// One game for the whole suite: each test empties the lists and clears the bytes it set.
class BrakelFrameTest : public testing::Test {
 protected:
  // Made once and deleted after the last test; every test steps this same game, so anything a test
  // leaves behind is undone only by Clear.
  static void SetUpTestSuite() { Run = new HeadlessGame(); }
  static void TearDownTestSuite() {
    delete Run;
    Run = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(Run->Runner.Step());  // the first frame has made the play state and the logo
    // Clearing after the step removes the logo that the first frame made, so a test's own probes
    // are the only tasks that move or draw besides the play state.
    Clear();
  }
  void TearDown() override { Clear(); }

  // Every task but the play state goes; the bytes are cleared.
  static void Clear() {
    // Each entry's List is a member pointer into the game object. The play state is matched by
    // address and kept. When GameSystem is null, no task matches, so every list is emptied.
    for (const auto& entry : CBrakel::TaskListTable) {
      CTaskIterator it((Game->*entry.List).get());
      while (it.HasNext()) {
        if (it.Next() != static_cast<CTask*>(Game->GameSystem)) it.Remove();
      }
    }
    // These four bytes decide which walks run, so a pause or freeze set by one test would
    // otherwise stop the next test's lists.
    Game->Paused = Game->Hidden = Game->Frozen = Game->KeepBGScroll = 0;
    // Emptied along with the lists, so each test reads only the entries of its own frames.
    ProbeLog().clear();
  }

  static HeadlessGame* Run;
};

HeadlessGame* BrakelFrameTest::Run = nullptr;

// Move order is not the table's index order: ShotList is index 1 of the table but moves sixth
// here. A probe's Move returns true while it is alive, so the fourteen probes added once serve
// every case.
TEST_F(BrakelFrameTest, ListsMoveInTheirOrderUnderEachFreezeByte) {
  const Names all = {"ShipList",   "EnemyList",    "BackGroundList", "SystemList",    "BGEffectList",
                     "ShotList",   "ScenarioList", "PersonList",     "SysEffectList", "ItemList",
                     "EffectList", "BulletList",   "CutinList",      "SceneList"};
  // Frozen leaves out the ship, enemy, background and system lists. KeepBGScroll matters only
  // together with Frozen, where it puts BackGroundList back in front, so that case moves eleven
  // lists.
  const Names frozen = {"BGEffectList", "ShotList",   "ScenarioList", "PersonList", "SysEffectList",
                        "ItemList",     "EffectList", "BulletList",   "CutinList",  "SceneList"};
  Names frozenScrolling = frozen;
  frozenScrolling.insert(frozenScrolling.begin(), "BackGroundList");
  struct Case {
    const char* Name;
    uint8_t Paused, Hidden, Frozen, KeepBGScroll;
    Names Moved;
  };
  // Paused outweighs every other byte: with it set, only SceneList moves, whatever Frozen and
  // KeepBGScroll say.
  const Case cases[] = {
      {"running", 0, 0, 0, 0, all},
      {"hidden moves everything", 0, 1, 0, 0, all},
      {"keep scroll alone changes nothing", 0, 0, 0, 1, all},
      {"paused", 1, 0, 0, 0, {"SceneList"}},
      {"paused and frozen", 1, 0, 1, 1, {"SceneList"}},
      {"paused keeps the backgrounds still", 1, 0, 0, 1, {"SceneList"}},
      {"frozen", 0, 0, 1, 0, frozen},
      {"frozen with the backgrounds scrolling", 0, 0, 1, 1, frozenScrolling},
  };
  AddProbeInEveryList();
  for (const Case& c : cases) {
    Game->Paused = c.Paused;
    Game->Hidden = c.Hidden;
    Game->Frozen = c.Frozen;
    Game->KeepBGScroll = c.KeepBGScroll;
    // Emptied for each case, so each expectation sees only that case's single frame.
    ProbeLog().clear();
    Run->Runner.Step();
    EXPECT_EQ(LoggedFor("move"), c.Moved) << c.Name;
  }
}

TEST_F(BrakelFrameTest, ListsDrawInTheirOrderAndFrozenOrHiddenHideShipAndEnemies) {
  // Draw order differs from both the move order and the table: backgrounds come first and
  // ScenarioList comes last.
  const Names all = {"BackGroundList", "BGEffectList",  "ShipList",   "EnemyList",   "ItemList",
                     "ShotList",       "BulletList",    "PersonList", "EffectList",  "SceneList",
                     "SystemList",     "SysEffectList", "CutinList",  "ScenarioList"};
  Names hidden = all;
  std::erase(hidden, "ShipList");
  std::erase(hidden, "EnemyList");
  AddProbeInEveryList();
  struct Case {
    const char* Name;
    uint8_t Paused, Hidden, Frozen;
    // Refers to the vectors above, which outlive the case table built from them.
    const Names& Drawn;
  };
  // Unlike moving, pausing hides nothing from drawing. Frozen and Hidden each drop only ShipList
  // and EnemyList, which leaves twelve lists.
  const Case cases[] = {
      {"running", 0, 0, 0, all},
      {"paused draws everything", 1, 0, 0, all},
      {"frozen", 0, 0, 1, hidden},
      {"hidden", 0, 1, 0, hidden},
  };
  for (const Case& c : cases) {
    Game->Paused = c.Paused;
    Game->Hidden = c.Hidden;
    Game->Frozen = c.Frozen;
    ProbeLog().clear();
    Run->Runner.Step();
    EXPECT_EQ(LoggedFor("draw"), c.Drawn) << c.Name;
  }
}

// The killed middle probe still has its Move called (logged, returning false) and is taken out
// before drawing, while the walk goes on to c; the list then counts 2.
TEST_F(BrakelFrameTest, AnEndingTaskGoesInTheSameWalkAndTheWalkGoesOn) {
  ASSERT_EQ(std::string(CBrakel::TaskListTable[1].Name), "ShotList");
  new Probe<1>("a");
  auto* ending = new Probe<1>("b");
  new Probe<1>("c");
  ending->Kill();
  Run->Runner.Step();
  EXPECT_EQ(LoggedFor("move"), (Names{"ShotLista", "ShotListb", "ShotListc"}));
  EXPECT_EQ(LoggedFor("draw"), (Names{"ShotLista", "ShotListc"}));
  EXPECT_EQ(Game->ShotList->GetNumTask(), 2);
  // The freed slot is the next one handed out.
  EXPECT_EQ(static_cast<void*>(new Probe<1>("d")), static_cast<void*>(ending));
}

// A task made during its own list's walk moves in that walk; one made in a list walked later in the frame
// moves in the same frame, one made in a list already walked moves in the next.
TEST_F(BrakelFrameTest, TasksMadeDuringAFrameMoveWhenTheirListIsNextWalked) {
  // At the ship's Move the log holds only the ship's own entry, so the size test lets exactly one
  // ShotList probe be made. ShotList moves after ShipList, so that probe moves in the same frame.
  auto* ship = new Probe<0>("");
  ship->OnMove = [] {
    if (ProbeLog().size() < 3) new Probe<1>("-by-ship");
  };
  auto* scene = new Probe<6>("");
  ASSERT_EQ(std::string(CBrakel::TaskListTable[6].Name), "SceneList");
  // The static flag lets the scene probe make its two tasks only on its first Move. Its ShotList
  // probe misses this frame's ShotList walk, which is already done; its SceneList probe comes
  // after the scene probe and moves in the walk under way.
  scene->OnMove = [] {
    static bool made = false;
    if (!made) {
      made = true;
      new Probe<1>("-by-scene");
      new Probe<6>("-by-scene");
    }
  };
  Run->Runner.Step();
  EXPECT_EQ(LoggedFor("move"), (Names{"ShipList", "ShotList-by-ship", "SceneList", "SceneList-by-scene"}));
  ProbeLog().clear();
  // Cleared so the second frame makes no further shot. The expected order shows that newer tasks
  // move after older ones in the same list.
  ship->OnMove = nullptr;
  Run->Runner.Step();
  EXPECT_EQ(LoggedFor("move"),
            (Names{"ShipList", "ShotList-by-ship", "ShotList-by-scene", "SceneList", "SceneList-by-scene"}));
}

// The fader, the wipe and a one-frame timed flag are all started before pausing. After the first
// paused frame, brightness and sweep still read 255 and -66; they change only once the game is
// unpaused.
TEST_F(BrakelFrameTest, PauseStopsTheFaderButNotTheWipe) {
  Game->Fader->FadeOutIn(60);
  Game->BulletWipe->Start();
  Game->TimedFlag->Start(1);
  // The game has no resources, yet the slot still holds an object, so its retrigger wait can be
  // tested.
  CSound* sound = Game->Data[10].Sound;
  ASSERT_NE(sound, nullptr);
  sound->SetWait();
  Game->Pause();
  Run->Runner.Step();
  EXPECT_EQ(Game->Fader->GetBrightness(), 255);
  EXPECT_EQ(Game->BulletWipe->GetSweepX(), -66);
  EXPECT_TRUE(Game->TimedFlag->IsActive());
  Run->Runner.Step();
  // Started with 1, the timed flag is still active after one paused frame and ends after the
  // second.
  EXPECT_FALSE(Game->TimedFlag->IsActive());
  // The sound's retrigger wait runs down while paused too.
  for (int i = 0; i < 3; ++i) Run->Runner.Step();
  EXPECT_TRUE(sound->IsReady());
  EXPECT_EQ(Game->Fader->GetBrightness(), 255);
  Game->Unpause();
  Run->Runner.Step();
  EXPECT_LT(Game->Fader->GetBrightness(), 255);
  EXPECT_GT(Game->BulletWipe->GetSweepX(), -66);
}

// The slow key set beforehand is cleared even though the frame is frozen. The gauge and speed are
// checked at 200 and 2 after that frozen frame.
TEST_F(BrakelFrameTest, FreezeStopsTheSlowGaugeAndClearsTheSlowKeyEachFrame) {
  Game->TimeControler->SetSlowKey(true);
  Game->Freeze();
  Run->Runner.Step();
  EXPECT_FALSE(Game->TimeControler->GetSlowKey());
  EXPECT_EQ(Game->TimeControler->GetGauge(), 200);
  EXPECT_EQ(Game->TimeControler->GetSpeed(), 2);
}

TEST_F(BrakelFrameTest, ResetRequestEmptiesEveryListAndStartsAgainFromTheLogo) {
  AddProbeInEveryList();
  CGameSystem* before = Game->GameSystem;
  // The reset empties all fourteen lists, play state included, so GameSystem becomes null, and
  // StartPending is set for the next frame.
  Game->ResetRequest = 1;
  Run->Runner.Step();
  for (const auto& entry : CBrakel::TaskListTable) EXPECT_EQ((Game->*entry.List)->GetNumTask(), 0) << entry.Name;
  EXPECT_EQ(Game->GameSystem, nullptr);
  EXPECT_EQ(Game->ResetRequest, 0);
  EXPECT_EQ(Game->StartPending, 1);
  EXPECT_NE(before, nullptr);

  // Freezing before the start frame checks that starting clears the freeze byte again. The logo is
  // read as the task after the scene list's active task, that is, the first task of the list.
  Game->Freeze();
  Run->Runner.Step();
  EXPECT_FALSE(Game->IsFrozen());
  ASSERT_NE(Game->GameSystem, nullptr);
  EXPECT_EQ(Game->SystemList->GetNumTask(), 1);
  ASSERT_EQ(Game->SceneList->GetNumTask(), 1);
  EXPECT_NE(dynamic_cast<CCircleLogo*>(Game->SceneList->GetActiveTask()->GetNextTask()), nullptr);
}

TEST_F(BrakelFrameTest, KillAllEndsEveryTaskAtItsNextMoveAndLetsAMissingListBe) {
  new Probe<1>("a");
  new Probe<1>("b");
  // KillAll only marks the tasks: both probes still count until the next walk removes them, and a
  // null list is passed over.
  CBrakel::KillAll(Game->ShotList.get());
  CBrakel::KillAll(nullptr);
  EXPECT_EQ(Game->ShotList->GetNumTask(), 2);
  Run->Runner.Step();
  EXPECT_EQ(Game->ShotList->GetNumTask(), 0);
}

// With Paused and Frozen both set, selecting the first byte alone or the third byte alone reports
// frozen, while selecting only the second does not.
TEST_F(BrakelFrameTest, IsUnfrozenLooksOnlyAtTheSelectedBytes) {
  EXPECT_TRUE(Game->IsUnfrozen(true, true, true));
  Game->Pause();
  Game->Freeze();
  EXPECT_FALSE(Game->IsUnfrozen(true, false, false));
  EXPECT_FALSE(Game->IsUnfrozen(false, false, true));
  EXPECT_TRUE(Game->IsUnfrozen(false, true, false));
}

}  // namespace
