// The small enemy base: its motion, the entry period, the death with its drops, the wipe burst, the live
// area, the silent end with a destroyed boss phase, and lists that fill up part-way.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/item.h"
#include "game/enemy/enemies_00_04.h"
#include "game/objects/effects_crash.h"
#include "game/objects/effects_explosion.h"
#include "game/objects/effects_particles.h"
#include "test_small_enemy_fixture.h"

namespace {

using SmallEnemyBaseTest = SmallEnemyTest;

// A kind that never fires: only the base shows.
CSmallEnemy* Quiet(float x = 400, float y = 200, float angle = 0, float speed = 0, float ax = 0, float ay = 0) {
  return new CEnemy02(5, x, y, angle, speed, ax, ay);
}

// Past its entry period: the next step can kill it.
CSmallEnemy* Doomed(CSmallEnemy* enemy) {
  enemy->Age = enemy->Ticks = 100;
  enemy->HitPoints = 0;
  return enemy;
}

void RunWipe() {
  Game->BulletWipe->Start();
  for (int i = 0; i < 4; ++i) Game->BulletWipe->Update();
  ASSERT_TRUE(Game->BulletWipe->IsWiped(0));
}

TEST_F(SmallEnemyBaseTest, FliesWithTheNewVelocityAndBothAccelerationsAlongTheAngle) {
  const float a = 0.125f * CBullet::TwoPi;
  CSmallEnemy* enemy = Quiet(400, 200, 0.125f, 3, 1, 0.5f);
  EXPECT_FLOAT_EQ(enemy->VelX, 3 * std::cos(a));
  EXPECT_FLOAT_EQ(enemy->AccY, 0.5f * std::sin(a));
  EXPECT_EQ(enemy->DiesWithBoss, 1);
  ASSERT_TRUE(MoveN(enemy, 1));
  EXPECT_EQ(enemy->Step, 2);
  EXPECT_EQ(enemy->Ticks, 2);
  EXPECT_EQ(enemy->Age, 2);
  const float vx = 3 * std::cos(a) + 2 * std::cos(a);
  EXPECT_FLOAT_EQ(enemy->VelX, vx);
  EXPECT_FLOAT_EQ(enemy->X, 400 + 2 * vx);
  // No speed: the accelerations alone still push along the angle.
  CSmallEnemy* still = Quiet(400, 200, 0.25f, 0, 0, 1);
  ASSERT_TRUE(MoveN(still, 2));
  EXPECT_NEAR(still->X, 400, 1e-4);
  EXPECT_FLOAT_EQ(still->Y, 200 + 2 * 2 + 2 * 4);
}

TEST_F(SmallEnemyBaseTest, EntryRefillsUntilAgePassesSixty) {
  struct Case {
    int Step, DeathMove;
  };
  for (const Case c : {Case{2, 31}, Case{1, 61}}) {
    SCOPED_TRACE(c.Step);
    Reset();
    SetStep(c.Step);
    CSmallEnemy* enemy = Quiet();
    int move = 0;
    bool alive = true;
    while (alive && move < 100) {
      enemy->HitPoints = 0;
      move += 1;
      alive = MoveN(enemy, 1);
      if (alive) {
        EXPECT_EQ(enemy->HitPoints, 30) << move;
      }
    }
    EXPECT_EQ(move, c.DeathMove);
    EXPECT_EQ(CountIn<CExploadEffect>(Game->EffectList.get()), 1);
  }
}

TEST_F(SmallEnemyBaseTest, DeathDropsScoreItemsByLevelOrOneCarrierItem) {
  struct Case {
    int Level, Type, Score, Up;
  };
  for (const Case c : {Case{0, 5, 1, 0}, Case{1, 5, 2, 0}, Case{2, 5, 3, 0}, Case{3, 5, 4, 0}, Case{4, 5, 1, 0},
                       Case{3, 3, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.Level << " type " << c.Type);
    Reset();
    System().SetLevel(c.Level);
    CSmallEnemy* enemy = Doomed(new CEnemy02(c.Type, 400, 200, 0, 0, 0, 0));
    EXPECT_FALSE(MoveN(enemy, 1));
    EXPECT_EQ(CountIn<CItemControler>(Game->ItemList.get()), 1);
    EXPECT_EQ(CountIn<CExploadEffect>(Game->EffectList.get()), 1);
    EXPECT_EQ(CountIn<CItemScore01>(Game->ItemList.get()), c.Score);
    EXPECT_EQ(CountIn<CItemUpDifficulty>(Game->ItemList.get()), c.Up);
    EXPECT_EQ(WipeParticles(), 0);
    EXPECT_EQ(Count(ENEMY_LIST), 0);
  }
}

TEST_F(SmallEnemyBaseTest, DeathComesBeforeTheWipe) {
  RunWipe();
  CSmallEnemy* enemy = Doomed(Quiet());
  EXPECT_FALSE(MoveN(enemy, 1));
  EXPECT_EQ(CountIn<CItemScore01>(Game->ItemList.get()), 2);
  EXPECT_EQ(WipeParticles(), 0);
}

TEST_F(SmallEnemyBaseTest, WipeBurstsAnEnteringEnemyWithItsDrawsInOrder) {
  // Not yet right of x = 0: the enemy stays.
  Game->BulletWipe->Start();
  for (int i = 0; i < 3; ++i) Game->BulletWipe->Update();
  CSmallEnemy* enemy = Quiet(300, 250);
  ASSERT_TRUE(MoveN(enemy, 1));
  Game->BulletWipe->Update();
  CRandom replay = Game->Rng;
  const uint64_t drawn = Game->Rng.DrawCount();
  EXPECT_FALSE(MoveN(enemy, 1));
  EXPECT_EQ(Game->Rng.DrawCount() - drawn, 3u * 128);
  const std::vector<CEnergyEffect*> particles = [] {
    std::vector<CEnergyEffect*> found;
    CTaskIterator it(Game->EffectList.get());
    while (it.HasNext()) found.push_back(dynamic_cast<CEnergyEffect*>(static_cast<CMover*>(it.Next())));
    return found;
  }();
  ASSERT_EQ(particles.size(), 128u);
  for (size_t i = 0; i < particles.size(); ++i) {
    ASSERT_NE(particles[i], nullptr);
    const float r1 = Random(replay);
    const float r2 = Random(replay);
    const float r3 = Random(replay);
    (void)r1;  // the phase, which the particle keeps nowhere
    EXPECT_FLOAT_EQ(particles[i]->X, 300);
    EXPECT_EQ(particles[i]->Life, 25);
    EXPECT_EQ(particles[i]->SpriteKind, 3);
    EXPECT_NEAR(particles[i]->Velocity.x, 4 * r2 * std::cos(r3 * CBullet::TwoPi), 1e-5) << i;
    EXPECT_NEAR(particles[i]->Velocity.y, 4 * r2 * std::sin(r3 * CBullet::TwoPi), 1e-5) << i;
  }
  EXPECT_EQ(Count(ITEM_LIST), 0);
}

TEST_F(SmallEnemyBaseTest, LiveAreaBoundsAreStrict) {
  struct Case {
    float X, Y;
    bool Lives;
  };
  for (const Case c : {Case{1200, 300, false}, Case{-200, 300, false}, Case{300, 1000, false},
                       Case{300, -200, false}, Case{1199.5f, 999.5f, true}, Case{-199.5f, -199.5f, true}}) {
    SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
    Reset();
    CSmallEnemy* enemy = Quiet(c.X, c.Y);
    EXPECT_EQ(MoveN(enemy, 1), c.Lives);
    if (enemy) delete enemy;
    EXPECT_EQ(Count(ITEM_LIST) + Count(EFFECT_LIST), 0);
  }
}

TEST_F(SmallEnemyBaseTest, DestroyedPhaseTakesItSilently) {
  CBoss* phase = CreateBossPhase(500, 250, TestPhaseId);
  ASSERT_NE(phase, nullptr);
  // Would fire on its first Move, and would die in it.
  CSmallEnemy* enemy = Doomed(new CEnemy00(0, 300, 300, 0, 1, 0, 0, -1, 0.5f));
  phase->Kill();
  Step();
  EXPECT_EQ(Count(ENEMY_LIST), 0);
  EXPECT_EQ(Count(BULLET_LIST), 0);
  EXPECT_EQ(Count(ITEM_LIST), 0);
  EXPECT_EQ(CountIn<CExploadEffect>(Game->EffectList.get()), 0);
  EXPECT_EQ(WipeParticles(), 0);
  EXPECT_EQ(CountIn<CBossCrash>(Game->EffectList.get()), 1);
  (void)enemy;
}

TEST_F(SmallEnemyBaseTest, FullListsSkipWhatDoesNotFit) {
  System().SetLevel(3);
  // Two item slots: the marker and one of four score items.
  Fill<ITEM_LIST>(2);
  CSmallEnemy* enemy = Doomed(Quiet());
  EXPECT_FALSE(MoveN(enemy, 1));
  EXPECT_EQ(CountIn<CItemControler>(Game->ItemList.get()), 1);
  EXPECT_EQ(CountIn<CItemScore01>(Game->ItemList.get()), 1);
  EXPECT_EQ(CountIn<CExploadEffect>(Game->EffectList.get()), 1);
  // No effect slot: the items still come.
  Reset();
  System().SetLevel(3);
  Fill<EFFECT_LIST>(0);
  enemy = Doomed(Quiet());
  EXPECT_FALSE(MoveN(enemy, 1));
  EXPECT_EQ(CountIn<CItemScore01>(Game->ItemList.get()), 4);
  // Ten effect slots: ten particles of the burst, every draw still taken.
  Reset();
  Fill<EFFECT_LIST>(10);
  RunWipe();
  enemy = Quiet();
  const uint64_t drawn = Game->Rng.DrawCount();
  EXPECT_FALSE(MoveN(enemy, 1));
  EXPECT_EQ(WipeParticles(), 10);
  EXPECT_EQ(Game->Rng.DrawCount() - drawn, 3u * 128);
  // Five bullet slots: the volley of 55 makes five and the enemy flies on.
  Reset();
  System().SetLevel(4);
  Fill<BULLET_LIST>(5);
  enemy = new CEnemy00(0, 400, 200, 0, 1, 0, 0, -1, 0.5f);
  EXPECT_TRUE(MoveN(enemy, 1));
  EXPECT_EQ(CountIn<CDirBulletNew>(Game->BulletList.get()), 5);
  EXPECT_EQ(enemy->Fired, 1);
}

}  // namespace
