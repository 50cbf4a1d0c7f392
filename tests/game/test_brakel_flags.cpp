// The per-frame bytes that the ship sets and the game object clears around the ship list: the slow key and
// the crashing byte are cleared before the ship moves, the input lock after it.
#include <gtest/gtest.h>

#include "game/core/system.h"
#include "test_brakel_fixture.h"

namespace {

struct FLAGS_SEEN {
  bool SlowKey;
  bool Crashing;
  bool InputLock;
};

FLAGS_SEEN Seen() {
  return {Game->TimeControler->GetSlowKey(), Game->GameSystem->IsCrashing(), Game->GameSystem->IsInputLocked()};
}

FLAGS_SEEN ByShip;
FLAGS_SEEN ByEnemy;

TEST(BrakelFlags, SlowKeyAndCrashingClearBeforeTheShipAndInputLockAfterIt) {
  HeadlessGame run;
  ASSERT_TRUE(run.Runner.Step());  // the play state exists from here on
  constexpr size_t kShipList = 0, kEnemyList = 5;
  ASSERT_STREQ(CBrakel::TaskListTable[kShipList].Name, "ShipList");
  ASSERT_STREQ(CBrakel::TaskListTable[kEnemyList].Name, "EnemyList");

  Probe<kShipList>* ship = new Probe<kShipList>();
  ship->OnMove = [] {
    ByShip = Seen();
    // What a ship does while the slow button is held and it is hit.
    Game->TimeControler->SetSlowKey(true);
    Game->GameSystem->SetCrashing();
    Game->GameSystem->SetInputLock();
  };
  Probe<kEnemyList>* enemy = new Probe<kEnemyList>();
  enemy->OnMove = [] { ByEnemy = Seen(); };

  // Left set by the previous frame.
  Game->TimeControler->SetSlowKey(true);
  Game->GameSystem->SetCrashing();
  Game->GameSystem->SetInputLock();
  ASSERT_TRUE(run.Runner.Step());

  EXPECT_FALSE(ByShip.SlowKey);
  EXPECT_FALSE(ByShip.Crashing);
  EXPECT_TRUE(ByShip.InputLock);
  // The enemies see what the ship set this frame, but the input lock no longer.
  EXPECT_TRUE(ByEnemy.SlowKey);
  EXPECT_TRUE(ByEnemy.Crashing);
  EXPECT_FALSE(ByEnemy.InputLock);
}

// Without a play state (a full system list at the first frame) a frame still runs.
TEST(BrakelFlags, FramesRunWithoutAPlayState) {
  HeadlessGame run;
  ASSERT_TRUE(run.Runner.Step());
  CGameSystem* system = Game->GameSystem;
  Game->GameSystem = nullptr;
  EXPECT_TRUE(run.Runner.Step());
  EXPECT_TRUE(run.Runner.Step());
  Game->GameSystem = system;
}

}  // namespace
