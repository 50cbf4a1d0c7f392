/*
 * Tests how the game tests movers against its task lists for hits, and the helpers that go with
 * that: cancelling bullets, boss-linked kills, character setup, angles, play reset and stored
 * positions. Each Body<LIST> or MakeEnemy call adds a mover to the list its type names, in
 * creation order, and that order decides who takes a hit. Damage shows as HitPoints dropping below
 * 0, and a kill shows as Alive falling to 0. Cases that reuse the fixture call Clear first, so
 * movers left from an earlier case cannot take the hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "game/enemy/enemy.h"
#include "test_play_fixture.h"

namespace {

using CollisionTest = PlayTest;

// An enemy with a 20 x 20 box around its position.
CEnemy* MakeEnemy(float x, float y, int32_t kind = CMover::KindEnemy) {
  CEnemy* enemy = new CEnemy(x, y);
  // The enemy's type lets a test make a never-hit marker that still sits in the enemy list and
  // still overlaps.
  enemy->SetHitRect(-10, -10, 20, 20);
  enemy->Kind = kind;
  return enemy;
}

// All three enemy boxes (x 90 to 112) overlap the shot's box at 100. Damage still lands on only
// one of them.
TEST_F(CollisionTest, TheFirstTaskInCreationOrderTakesTheDamage) {
  CEnemy* marker = MakeEnemy(100, 100, CMover::KindNeverHit);
  CEnemy* killed = MakeEnemy(102, 100);
  killed->Kill();
  CEnemy* second = MakeEnemy(98, 100);
  auto* shot = new Body<SHOT_LIST>(100, 100, -2, -2, 2, 2, CMover::KindShot);

  // The never-hit marker is skipped and the killed enemy is not, so it takes all 7 points, going
  // from 0 to -7, and the later one takes none.
  EXPECT_TRUE(Game->HitBy(shot, CMover::KindShot, 7));
  EXPECT_EQ(marker->HitPoints, 0);  // kind 99 is never hit
  EXPECT_EQ(killed->HitPoints, -7);  // killed this frame but still in the list
  EXPECT_EQ(second->HitPoints, 0);

  // At (300, 300) the shot misses every box, so HitBy is false and nothing changes.
  shot->SetPos(300, 300);
  EXPECT_FALSE(Game->HitBy(shot, CMover::KindShot, 7));
  EXPECT_EQ(killed->HitPoints, -7);
  // No list, no hit.
  EXPECT_FALSE(Game->HitTest(shot, nullptr, 1));
}

TEST_F(CollisionTest, NothingIsHitWhilePausedHiddenOrFrozen) {
  CEnemy* enemy = MakeEnemy(100, 100);
  auto* bullet = new Body<BULLET_LIST>(100, 100, -4, -4, 4, 4, CMover::KindBullet);
  auto* effect = new Body<EFFECT_LIST>(100, 100, -20, -20, 20, 20, CMover::KindEffect);
  // Each byte is set alone and cleared again before the next, so every case checks a single
  // blocker. The check after the loop shows the same call does hit once all three are 0.
  for (uint8_t CBrakel::*byte : {&CBrakel::Paused, &CBrakel::Hidden, &CBrakel::Frozen}) {
    Game->*byte = 1;
    EXPECT_FALSE(Game->HitTest(effect, Game->EnemyList.get(), 3));
    EXPECT_FALSE(Game->HitBy(effect, CMover::KindEffect, 3));
    EXPECT_FALSE(Game->HitList(effect, CMover::KindBullet));
    EXPECT_EQ(enemy->HitPoints, 0);
    EXPECT_EQ(bullet->HitPoints, 0);
    Game->*byte = 0;
  }
  // Damage 3 reaches the enemy only here, taking it from 0 to -3.
  EXPECT_TRUE(Game->HitTest(effect, Game->EnemyList.get(), 3));
  EXPECT_EQ(enemy->HitPoints, -3);
}

// One overlapping target in each of the six lists; the table says which lose hit points.
TEST_F(CollisionTest, HitByRoutesByTheMoversKind) {
  // Kind 5 shows that the result is not the same as "something lost points": the bullet loses 1,
  // the enemy loses 7, and HitBy still returns false.
  struct Case {
    int32_t Kind;
    bool Result;
    std::map<std::string, int32_t> Damage;  // list name -> hit points afterwards
  };
  const Case cases[] = {
      {0, true, {{"BulletList", -7}}},
      {1, true, {{"EnemyList", -7}}},
      {2, false, {}},
      {3, true, {{"ShipList", -7}}},
      {4, true, {{"ShipList", -7}}},
      {5, false, {{"BulletList", -1}, {"EnemyList", -7}}},
      {6, true, {{"ShipList", -7}}},
      {7, false, {}},
      {8, false, {}},
      {99, false, {}},
  };
  for (const Case& c : cases) {
    // Without Clear, the targets of earlier cases would stay first in their lists and take the
    // damage.
    Clear();
    CMover* targets[] = {
        new Body<SHIP_LIST>(50, 50, -5, -5, 5, 5),   new Body<SHOT_LIST>(50, 50, -5, -5, 5, 5),
        new Body<BULLET_LIST>(50, 50, -5, -5, 5, 5), new Body<ITEM_LIST>(50, 50, -5, -5, 5, 5),
        new Body<EFFECT_LIST>(50, 50, -5, -5, 5, 5), MakeEnemy(50, 50),
    };
    // The mover lives in a list that no hit test reads.
    auto* mover = new Body<SYSEFFECT_LIST>(50, 50, -1, -1, 1, 1, c.Kind);
    EXPECT_EQ(Game->HitBy(mover, c.Kind, 7), c.Result) << "kind " << c.Kind;
    for (size_t i = 0; i < 6; ++i) {
      // targets[i] is paired with the i-th list name, so the array must follow the order of
      // TaskListTable.
      const std::string name = CBrakel::TaskListTable[i].Name;
      const auto expected = c.Damage.count(name) ? c.Damage.at(name) : 0;
      EXPECT_EQ(targets[i]->HitPoints, expected) << "kind " << c.Kind << " " << name;
    }
  }
  // Without a damage the hit costs nothing.
  Clear();
  // HitBy's damage defaults to none, so the hit is reported but the bullet keeps 0.
  auto* bullet = new Body<BULLET_LIST>(50, 50, -5, -5, 5, 5, CMover::KindBullet);
  auto* ship = new Body<SHIP_LIST>(50, 50, -1, -1, 1, 1);
  EXPECT_TRUE(Game->HitBy(ship, CMover::KindShip));
  EXPECT_EQ(bullet->HitPoints, 0);
}

// Kinds 0, 1, 3, 4, 5 and 6 each name one list, and kinds 2 and 8 name none. HitList only reports
// an overlap and never deals damage.
TEST_F(CollisionTest, HitListTestsTheListOfTheGivenKind) {
  const std::pair<int32_t, size_t> lists[] = {{0, SHIP_LIST},   {1, SHOT_LIST},   {3, ENEMY_LIST},
                                              {4, BULLET_LIST}, {5, EFFECT_LIST}, {6, ITEM_LIST}};
  for (const auto& [kind, index] : lists) {
    Clear();
    CMover* target = nullptr;
    switch (index) {
      case SHIP_LIST: target = new Body<SHIP_LIST>(50, 50, -5, -5, 5, 5); break;
      case SHOT_LIST: target = new Body<SHOT_LIST>(50, 50, -5, -5, 5, 5); break;
      case ENEMY_LIST: target = MakeEnemy(50, 50); break;
      case BULLET_LIST: target = new Body<BULLET_LIST>(50, 50, -5, -5, 5, 5); break;
      case EFFECT_LIST: target = new Body<EFFECT_LIST>(50, 50, -5, -5, 5, 5); break;
      default: target = new Body<ITEM_LIST>(50, 50, -5, -5, 5, 5); break;
    }
    auto* mover = new Body<SYSEFFECT_LIST>(50, 50, -1, -1, 1, 1);
    // Only the kind whose list holds the target may report a hit.
    for (const auto& [other, unused] : lists) {
      EXPECT_EQ(Game->HitList(mover, other), other == kind) << "target in " << kind << ", tested " << other;
    }
    EXPECT_FALSE(Game->HitList(mover, 2));
    EXPECT_FALSE(Game->HitList(mover, 8));
    EXPECT_EQ(target->HitPoints, 0);
  }
}

TEST_F(CollisionTest, BulletsToItemsKillsEveryKindCancelByShotOnlyTouchedBullets) {
  auto* bullet = new Body<BULLET_LIST>(50, 50, -5, -5, 5, 5, CMover::KindBullet);
  auto* group = new Body<BULLET_LIST>(50, 50, -5, -5, 5, 5, CMover::KindGroup);
  auto* marker = new Body<BULLET_LIST>(50, 50, -5, -5, 5, 5, CMover::KindNeverHit);
  auto* far = new Body<BULLET_LIST>(300, 50, -5, -5, 5, 5, CMover::KindBullet);
  auto* second = new Body<BULLET_LIST>(53, 50, -5, -5, 5, 5, CMover::KindBullet);
  auto* shot = new Body<SHOT_LIST>(50, 50, -2, -2, 2, 2, CMover::KindShot);

  // The shot's box (48 to 52) overlaps both bullets, the one at 50 and the one at 53 (48 to 58).
  // Only movers of kind bullet die; the group and the marker stay even though they overlap.
  Game->CancelBulletsByShot(shot);
  EXPECT_EQ(bullet->Alive, 0);
  EXPECT_EQ(second->Alive, 0);  // every touched bullet, not only the first
  EXPECT_EQ(group->Alive, 1);
  EXPECT_EQ(marker->Alive, 1);
  EXPECT_EQ(far->Alive, 1);

  CEnemy* enemy = MakeEnemy(50, 50);
  // BulletsToItems kills everything left in the bullet list, whatever its kind or place, but
  // leaves the enemy and the shot.
  Game->BulletsToItems();
  for (CMover* task : {static_cast<CMover*>(group), static_cast<CMover*>(marker), static_cast<CMover*>(far)}) {
    EXPECT_EQ(task->Alive, 0);
  }
  EXPECT_EQ(enemy->Alive, 1);
  EXPECT_EQ(shot->Alive, 1);
}

// Only enemies with DiesWithBoss set and not of the never-hit kind die. A new CEnemy starts with
// DiesWithBoss 0 and Z -200.
TEST_F(CollisionTest, KillBossLinkedTakesOnlyTheSmallEnemies) {
  CEnemy* small = MakeEnemy(10, 10);
  small->DiesWithBoss = 1;
  CEnemy* phase = MakeEnemy(20, 10);
  CEnemy* controller = MakeEnemy(30, 10, CMover::KindNeverHit);
  controller->DiesWithBoss = 1;
  EXPECT_EQ(phase->Z, -200.0f);
  EXPECT_EQ(phase->DiesWithBoss, 0);

  Game->KillBossLinked();
  EXPECT_EQ(small->Alive, 0);
  EXPECT_EQ(phase->Alive, 1);
  EXPECT_EQ(controller->Alive, 1);
}

// The refill shows as what an emptied gauge gains in one frame without the slow key.
TEST_F(CollisionTest, SetCharacterSetsGaugeRefillAndBombTime) {
  struct Case {
    int Character, Refill, GaugeMax, BombTime;
  };
  const Case cases[] = {{0, 4, 200, 400}, {1, 6, 300, 300}, {2, 6, 200, 300}};
  for (const Case& c : cases) {
    // A fresh controller each time keeps the last character's gauge from carrying into the next
    // case.
    Time() = CTimeControler();
    Game->SetCharacter(c.Character);
    EXPECT_EQ(Game->GetCharacter(), c.Character);
    EXPECT_EQ(Time().GetGaugeMax(), c.GaugeMax);
    EXPECT_EQ(Time().GetGauge(), c.GaugeMax);
    EXPECT_EQ(System().BombTime, c.BombTime);
    Time().Empty();
    Time().SetSlowKey(false);
    Time().Update(false);
    // After Empty, a single Update with the slow key up leaves the gauge at one frame's refill: 4
    // for character 0, 6 for characters 1 and 2.
    EXPECT_EQ(Time().GetGauge(), c.Refill) << c.Character;
  }

  Time() = CTimeControler();
  // A character outside 0 to 2 is still stored, with gauge maximum 200 and bomb time 300.
  Game->SetCharacter(7);
  EXPECT_EQ(Game->GetCharacter(), 7);
  EXPECT_EQ(Time().GetGaugeMax(), 200);
  EXPECT_EQ(System().BombTime, 300);
  Game->SetCharacter(1);
}

TEST_F(CollisionTest, AngleToIsInTurns) {
  struct Case {
    float X1, Y1, X2, Y2, Turns;
  };
  // The result is atan2(dy, dx) divided by a full turn, with y growing downward. For example, (3,
  // 4) to (-7, 14) gives dx -10 and dy 10, which is 0.375 turns. The same point twice gives 0.
  const Case cases[] = {
      {0, 0, 0, 0, 0},     {0, 0, 10, 0, 0},       {0, 0, 0, 10, 0.25f},  {0, 0, -10, 0, 0.5f},
      {0, 0, 0, -10, -0.25f}, {5, 5, 15, 15, 0.125f}, {3, 4, -7, 14, 0.375f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CBrakel::AngleTo(c.X1, c.Y1, c.X2, c.Y2), c.Turns) << c.X2 << ", " << c.Y2;
  }
  // Single precision all through.
  EXPECT_EQ(CBrakel::AngleTo(0, 0, 3, 1), std::atan2(1.0f, 3.0f) / 6.2831855f);
}

TEST_F(CollisionTest, ResetPlayClearsTheFreezeBytesAndTheMusicRequest) {
  // ResetPlay clears the three freeze bytes and the music request but keeps KeepBGScroll.
  Game->Paused = Game->Hidden = Game->Frozen = Game->KeepBGScroll = 1;
  Game->RequestMusic(5);
  Game->ResetPlay();
  EXPECT_EQ(Game->Paused, 0);
  EXPECT_EQ(Game->Hidden, 0);
  EXPECT_EQ(Game->Frozen, 0);
  EXPECT_EQ(Game->KeepBGScroll, 1);
  EXPECT_EQ(Game->MusicControl->GetMusicRequest(), 0);
}

TEST_F(CollisionTest, CharacterPositionsKeepTheLastPairWritten) {
  using Setter = void (CBrakel::*)(float, float);
  using Getter = CHARACTER_POSITION (CBrakel::*)() const;
  const struct {
    int Id;
    Setter Set;
    Getter Get;
  } entries[] = {
      {0, &CBrakel::SetKayPosition, &CBrakel::GetKayPosition},
      {1, &CBrakel::SetArcPosition, &CBrakel::GetArcPosition},
      {2, &CBrakel::SetCharPosition, &CBrakel::GetCharPosition},
      {3, &CBrakel::SetKechaPosition, &CBrakel::GetKechaPosition},
      {4, &CBrakel::SetGasperPosition, &CBrakel::GetGasperPosition},
      {5, &CBrakel::SetSheepPosition, &CBrakel::GetSheepPosition},
      {6, &CBrakel::SetArcCopy1Position, &CBrakel::GetArcCopy1Position},
      {7, &CBrakel::SetArcCopy2Position, nullptr},
      {8, &CBrakel::SetArcCopy3Position, nullptr},
      {9, &CBrakel::SetFelPosition, &CBrakel::GetFelPosition},
  };
  // Each id writes its own values, for example id 3 writes (31, -32), so a setter that writes
  // another id's slot shows up. Ids 7 and 8 have no getter, so for them only the array is checked.
  for (const auto& e : entries) (Game->*e.Set)(float(e.Id) * 10 + 1, float(e.Id) * -10 - 2);
  for (const auto& e : entries) {
    EXPECT_EQ(Game->CharacterPosition[e.Id].X, float(e.Id) * 10 + 1) << e.Id;
    EXPECT_EQ(Game->CharacterPosition[e.Id].Y, float(e.Id) * -10 - 2) << e.Id;
    if (e.Get) {
      const CHARACTER_POSITION p = (Game->*e.Get)();
      EXPECT_EQ(p.X, float(e.Id) * 10 + 1) << e.Id;
      EXPECT_EQ(p.Y, float(e.Id) * -10 - 2) << e.Id;
    }
  }
}

}  // namespace
