// The enemy base: its defaults, the list's capacity, the organisers the hit tests skip, and the small
// enemies that go silently with a destroyed boss phase.
#include <gtest/gtest.h>

#include "game/boss/bosscontroler.h"
#include "game/boss/bosspractice.h"
#include "game/enemy/enemy.h"
#include "game/objects/effects_crash.h"
#include "test_boss_fixture.h"

namespace {

using EnemyTest = BossTest;

TEST_F(EnemyTest, DefaultsTakeTheStepOfTheFrame) {
  Time() = CTimeControler();
  CEnemy* enemy = new CEnemy(10, 20);
  EXPECT_EQ(enemy->Kind, CMover::KindEnemy);
  EXPECT_EQ(enemy->Z, -200);
  EXPECT_EQ(enemy->StepTicks, 2);
  EXPECT_EQ(enemy->Ticks, 0);
  EXPECT_EQ(enemy->DiesWithBoss, 0);
  EXPECT_EQ(enemy->Alive, 1);
}

TEST_F(EnemyTest, The201stEnemyIsNotMade) {
  for (int i = 0; i < 200; ++i) ASSERT_NE(new CEnemy(100, 100), nullptr) << i;
  const int32_t challenges = System().SaveData->GetChallengeCount(TestPhaseId);
  EXPECT_EQ(new CEnemy(100, 100), nullptr);
  // A phase the full list refuses never starts in the play state, but still counts its challenge.
  System().SetTimer(0);
  EXPECT_EQ(CreateBossPhase(100, 100, TestPhaseId), nullptr);
  EXPECT_FALSE(System().HasTime());
  EXPECT_EQ(System().SaveData->GetChallengeCount(TestPhaseId), challenges + 1);
  EXPECT_EQ(Count(ENEMY_LIST), 200);
}

TEST_F(EnemyTest, OrganisersAreNeverHit) {
  CBossControler* controler = new CBossControler(400, 300);
  CBossPractice* practice = new CBossPractice(400, 300, TestPhaseId);
  // Even with a body of their own, the hit test skips kind 99.
  controler->SetHitRect(-50, -50, 100, 100);
  practice->SetHitRect(-50, -50, 100, 100);
  CEnemy* behind = new CEnemy(400, 300);
  behind->SetHitRect(-10, -10, 20, 20);
  behind->HitPoints = 10;
  auto* shot = new Body<SHOT_LIST>(400, 300, -4, -4, 4, 4, CMover::KindShot);
  EXPECT_TRUE(Game->HitTest(shot, Game->EnemyList.get(), 3));
  EXPECT_EQ(behind->HitPoints, 7);
  EXPECT_EQ(controler->HitPoints, 0);
  EXPECT_EQ(practice->HitPoints, 0);
}

TEST(CycleCellTest, LoopsOverItsCells) {
  struct Case {
    int Counter, Cells, Ticks, Cell;
  };
  for (const Case& c : {Case{0, 7, 14, 0}, Case{13, 7, 14, 0}, Case{14, 7, 14, 1}, Case{97, 7, 14, 6},
                        Case{98, 7, 14, 0}, Case{250, 4, 8, 3}}) {
    EXPECT_EQ(CycleCell(c.Counter, c.Cells, c.Ticks), c.Cell) << c.Counter;
  }
}

// A small enemy stand-in: ends silently once killed, and counts what it would do otherwise.
class CLinked : public CEnemy {
 public:
  CLinked() : CEnemy(300, 300) { DiesWithBoss = 1; }
  bool Move() override {
    if (!Alive) return false;
    Moves += 1;
    return true;
  }
  static inline int Moves = 0;
};

TEST_F(EnemyTest, DestroyedPhaseLeavesACrashAndTakesTheSmallEnemies) {
  CLinked::Moves = 0;
  new CLinked();
  CEnemy* unlinked = new CEnemy(200, 200);
  CBoss* phase = CreateBossPhase(500, 250, TestPhaseId);
  ASSERT_NE(phase, nullptr);
  phase->CrashKind = 4;
  phase->Kill();
  Step();
  // The killed phase went in its first Move; the small enemy goes at its next Move, without moving.
  EXPECT_EQ(Find<CBoss>(), nullptr);
  ASSERT_NE(Find<CLinked>(), nullptr);
  EXPECT_EQ(Find<CLinked>()->Alive, 0);
  Step();
  EXPECT_EQ(Find<CLinked>(), nullptr);
  EXPECT_EQ(CLinked::Moves, 1);
  EXPECT_EQ(unlinked->Alive, 1);
  EXPECT_EQ(CTestPhase::Attacks, 0);
  // One crash effect (it has already thrown its first sparks).
  int crashes = 0;
  CTaskIterator it(Game->EffectList.get());
  while (it.HasNext()) {
    if (auto* crash = dynamic_cast<CBossCrash*>(static_cast<CMover*>(it.Next()))) {
      crashes += 1;
      EXPECT_EQ(crash->SparkKind, 4);
      EXPECT_EQ(crash->X, 500);
    }
  }
  EXPECT_EQ(crashes, 1);
}

}  // namespace
