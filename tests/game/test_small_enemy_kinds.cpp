// The small enemy kinds: each volley's bullets at the frame it fires, for chosen types and levels, the
// random sprays' draws, the turns, repeats, windows and scripts, and the cells.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/item.h"
#include "game/enemy/enemies_00_04.h"
#include "game/enemy/enemies_05_09.h"
#include "game/objects/effects_explosion.h"
#include "game/objects/effects_particles.h"
#include "test_small_enemy_fixture.h"

namespace {

using SmallEnemyKindTest = SmallEnemyTest;
using Maker = std::function<CSmallEnemy*()>;

// X0 and Y0 match the fixture's EnemyX and EnemyY, and Reset keeps the ship at (EnemyX, 500), so
// from an enemy made here the aim is Down, 0.25 turn.
constexpr float X0 = EnemyX;
constexpr float Y0 = EnemyY;

// Builds a CEnemy00 heading at 0.5 turn with speed 1; a turnDelay of -1 turns it on its first
// Move, and the last argument, 0.5, is the heading it turns to.
Maker E00(int type, int turnDelay = -1) {
  return [=] { return new CEnemy00(type, X0, Y0, 0.5f, 1, 0, 0, turnDelay, 0.5f); };
}
// For kinds whose constructor takes (type, x, y, angle, speed, ax, ay); all motion is zero here,
// so the enemy stays at (X0, Y0) and its aim stays Down.
template <class T>
Maker Typed(int type) {
  return [=] { return new T(type, X0, Y0, 0, 0, 0, 0); };
}
// CEnemy05 takes its kind as the last argument rather than the first.
Maker E05(int kind) {
  return [=] { return new CEnemy05(X0, Y0, 0, 0, 0, 0, kind); };
}
// Shots() reads a CHomingBullet's Curl into Angle, its HomingSteps into Ramp and its Speed into
// both Start and End, so the expected SHOT is laid out the same way, with delay 0.
SHOT Homing(int type, float curl, float speed, int steps) { return {"CHomingBullet", type, curl, speed, speed, steps, 0}; }

// A volley is checked twice: Count against the total that Shots() returns, and each entry of
// Checks against the bullet at that index in creation order. Indices left out of Checks are not
// compared.
struct VOLLEY_CASE {
  const char* Name;
  Maker Make;
  int Level;
  int Move;  // the Move that fires first
  size_t Count;
  std::vector<std::pair<size_t, SHOT>> Checks;
};

// Each case runs Move - 1 quiet Moves and then expects its whole volley from the next one. For
// example, "00 type 0 level 4" makes 55 bullets on Move 1, with speed 2 at index 1, 2.25 at index
// 21 and 3 at index 44.
TEST_F(SmallEnemyKindTest, EachVolleyOnItsFrame) {
  // "08 type 2" aims its first bullet along CBrakel::AngleTo from a point 30 to the right of the
  // enemy toward the ship at (X0, 500), not from the enemy's own place.
  const std::vector<VOLLEY_CASE> cases = {
      {"00 type 0 level 0", E00(0), 0, 1, 3,
       {{0, New(208, 0.5f, 2, 2, 0, 60)}, {1, New(208, 0.7f, 2, 2, 0, 60)}, {2, New(208, 0.3f, 2, 2, 0, 60)}}},
      {"00 type 0 level 4", E00(0), 4, 1, 55,
       {{1, New(208, 0.54f, 2, 2, 0, 60)}, {21, New(208, 0.3f, 2.25f, 2.25f, 0, 60)},
        {44, New(208, 0.5f, 3, 3, 0, 60)}, {54, New(208, 0.3f, 3, 3, 0, 60)}}},
      {"00 type 1 level 0", E00(1), 0, 1, 1, {{0, New(211, Down, 2, 2, 0, 0)}}},
      {"00 type 1 level 2", E00(1), 2, 1, 15,
       {{3, New(211, Down + 0.4f / 3, 2, 2, 0, 0)}, {5, New(211, Down, 2.35f, 2.35f, 0, 0)}}},
      {"00 type 3 level 0", E00(3), 0, 1, 8, {{0, New(209, 0.5f, 2, 2, 0, 60)}, {3, New(211, Down, 2, 2, 0, 0)}}},
      {"00 type 4 level 0 as type 0", E00(4), 0, 1, 3, {{1, New(208, 0.7f, 2, 2, 0, 60)}}},
      {"01 type 0 level 0", Typed<CEnemy01>(0), 0, 61, 1, {{0, Homing(4, 0, 2, 0)}}},
      {"01 type 0 level 4", Typed<CEnemy01>(0), 4, 61, 5, {{4, Homing(4, 0, 4, 0)}}},
      {"01 type 1 level 0", Typed<CEnemy01>(1), 0, 61, 6,
       {{0, New(163, 0, 1.5f, 0.75f, 120, 0)}, {1, New(163, 1.0f / 6, 1.5f, 0.75f, 120, 0)}}},
      {"01 type 1 level 1", Typed<CEnemy01>(1), 1, 61, 24, {{12, New(163, 0, 2, 1, 120, 0)}}},
      {"01 type 2 level 0", Typed<CEnemy01>(2), 0, 61, 6, {{1, New(166, Down + 1.0f / 6, 1.5f, 0.75f, 120, 0)}}},
      {"01 type 3 level 0", Typed<CEnemy01>(3), 0, 62, 1, {{0, Homing(2, 0, 3, 0)}}},
      {"01 type 3 level 4", Typed<CEnemy01>(3), 4, 62, 1, {{0, Homing(2, 0, 5, 0)}}},
      {"01 type 4 level 0", Typed<CEnemy01>(4), 0, 61, 3,
       {{0, New(184, 0.125f, 1.5f, 4.5f, 240, 0)}, {2, New(184, 0.375f, 1.5f, 4.5f, 240, 0)}}},
      {"01 type 4 level 4", Typed<CEnemy01>(4), 4, 46, 3, {{1, New(184, Down, 1.5f, 4.5f, 240, 0)}}},
      {"01 type 7 level 0", Typed<CEnemy01>(7), 0, 121, 3,
       {{0, New(172, -0.004f, 1.5032f, 0.7516f, 60, 0)}, {2, New(172, -0.004f, 1.5096f, 0.7548f, 60, 0)}}},
      {"02 type 0 level 0", Typed<CEnemy02>(0), 0, 31, 3,
       {{0, New(222, 0.5f, 2.25f, 2.25f, 0, 0)}, {2, New(222, 0.3f, 2.25f, 2.25f, 0, 0)}}},
      {"02 type 1 level 0", Typed<CEnemy02>(1), 0, 31, 1, {{0, New(220, Down, 2.25f, 2.25f, 0, 0)}}},
      {"02 type 3 level 0", Typed<CEnemy02>(3), 0, 31, 6,
       {{0, New(217, 0.5f, 2.25f, 2.25f, 0, 60)}, {1, New(209, 0.7f, 2.25f, 2.25f, 0, 0)},
        {2, New(217, 0.3f, 2.25f, 2.25f, 0, 0)}, {3, New(219, Down, 2.25f, 2.25f, 0, 0)}}},
      {"02 type 4 level 0", Typed<CEnemy02>(4), 0, 31, 9,
       {{0, New(170, 0.125f, 1, 2.5f, 240, 0)}, {8, New(170, 0.375f, 1.4f, 2.9f, 240, 0)}}},
      {"03 type 0 level 0", Typed<CEnemy03>(0), 0, 61, 8,
       {{0, New(198, Down, 1, 1, 60, 0)}, {1, New(198, 0.375f, 1, 1, 60, 0)}}},
      {"03 type 1 level 0", Typed<CEnemy03>(1), 0, 61, 8, {{2, New(219, 0.25f, 1, 1, 60, 0)}}},
      {"03 type 3 level 0", Typed<CEnemy03>(3), 0, 61, 20,
       {{0, New(193, Down, 1, 1, 60, 0)}, {8, New(196, 0, 1, 1, 60, 60)}}},
      {"03 type 4 level 1", Typed<CEnemy03>(4), 1, 61, 16, {{0, New(198, Down, 6, 0.75f, 60, 1)}}},
      {"03 type 5 level 0", Typed<CEnemy03>(5), 0, 61, 8, {{4, New(219, 0.5f, 6, 0.75f, 60, 1)}}},
      {"03 type 7 level 0", Typed<CEnemy03>(7), 0, 61, 40,
       {{0, New(193, Down, 1, 1, 60, 0)}, {12, New(196, 0, 1, 1, 60, 60)}}},
      {"04 type 0 level 0", Typed<CEnemy04>(0), 0, 46, 5,
       {{0, New(169, Down, 0.8f, 0.8f, 0, 120)}, {4, New(169, Down, 2.6f, 2.6f, 0, 120)}}},
      {"04 type 0 level 4", Typed<CEnemy04>(0), 4, 46, 13, {{12, New(169, Down, 3.8f, 3.8f, 0, 120)}}},
      {"04 type 1 level 0", Typed<CEnemy04>(1), 0, 46, 5,
       {{1, {"CDirBulletReflectNew", 172, Down, 1.25f, 1.25f, 0, 120}}}},
      {"04 type 2 level 0", Typed<CEnemy04>(2), 0, 46, 5,
       {{0, {"CDirBulletReflectAim", 168, Down, 0.8f, 0.8f, 0, 120}},
        {4, {"CDirBulletReflectAim", 168, Down, 2.4f, 2.4f, 0, 120}}}},
      {"05 kind 1 level 0", E05(1), 0, 62, 3,
       {{0, {"CAimBullet", 0, Down, 2, 2, 0, 0}}, {2, {"CAimBullet", 0, Down, 3, 3, 0, 0}}}},
      {"05 kind 1 level 2", E05(1), 2, 62, 5, {{4, {"CAimBullet", 0, Down, 5, 5, 0, 0}}}},
      {"05 kind 2 level 1", E05(2), 1, 62, 2, {{0, Homing(0, 0, 3, 120)}, {1, Homing(0, 0.2f, 3, 120)}}},
      {"05 kind 3 level 0", E05(3), 0, 62, 3, {{2, New(104, 0.75f, 3, 2.5f, 120, 0)}}},
      {"05 kind 4 level 2", E05(4), 2, 62, 2, {{1, New(104, 0.5725f, 2.5f, 2, 120, 0)}}},
      {"08 type 0 level 0", Typed<CEnemy08>(0), 0, 121, 1, {{0, New(166, 0.5f, 1, 24, 60, 120)}}},
      {"08 type 2 level 0", Typed<CEnemy08>(2), 0, 121, 8,
       {{0, New(160, CBrakel::AngleTo(X0 + 30, Y0, X0, 500), 1, 12, 120, 119)}}},
      {"08 type 3 level 0", Typed<CEnemy08>(3), 0, 121, 6,
       {{0, New(217, 0.5f, 2.25f, 2.25f, 0, 60)}, {3, New(219, Down, 2.25f, 2.25f, 0, 0)}}},
  };
  // Reset empties the lists and sets step 2 before each case; the level is set after it, per case.
  for (const VOLLEY_CASE& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    System().SetLevel(c.Level);
    CSmallEnemy* enemy = c.Make();
    // The check that no bullets exist yet proves the next Move is the first to fire. An ASSERT
    // failure ends only that case's iteration.
    ASSERT_TRUE(MoveN(enemy, c.Move - 1));
    ASSERT_EQ(Count(BULLET_LIST), 0);
    ASSERT_TRUE(MoveN(enemy, 1));
    const std::vector<SHOT> shots = Shots();
    ASSERT_EQ(shots.size(), c.Count);
    // Comparison goes through SHOT's operator==, so angles match modulo whole turns and speeds
    // within 1e-4.
    for (const auto& [index, shot] : c.Checks) EXPECT_EQ(shots[index], shot) << index;
  }
}

// "05 kind 4" stays silent here at level 0 but fires at level 2 in EachVolleyOnItsFrame, and "06"
// fires at level 2 in the spray test, so the level is part of each case.
TEST_F(SmallEnemyKindTest, SilentTypesNeverFire) {
  const std::vector<std::pair<const char*, Maker>> cases = {
      {"01 type 5", Typed<CEnemy01>(5)}, {"01 type 6", Typed<CEnemy01>(6)}, {"02 type 5", Typed<CEnemy02>(5)},
      {"02 type 6", Typed<CEnemy02>(6)}, {"02 type 7", Typed<CEnemy02>(7)}, {"03 type 8", Typed<CEnemy03>(8)},
      {"04 type 3", Typed<CEnemy04>(3)}, {"05 kind 0", E05(0)},           {"05 kind 4", E05(4)},
      {"06 at level 0", [] { return new CEnemy06(X0, Y0, 0, 0, 0, 0, 0); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    Reset();
    System().SetLevel(0);
    CSmallEnemy* enemy = make();
    // The result is ignored: a kind may leave the live area before 400 Moves. MoveN then deletes
    // it and nulls the pointer, which is why it is checked before the delete below.
    MoveN(enemy, 400);
    EXPECT_EQ(Count(BULLET_LIST), 0);
    if (enemy) delete enemy;
  }
}

// The sprays on a fixed generator: the bullets follow the draws in the order the kinds take them.
TEST_F(SmallEnemyKindTest, SpraysFollowTheirDraws) {
  // Expect gets the replayed generator and the bullet's index, and must take exactly that bullet's
  // draws in the kind's order, because it is called once per bullet in creation order.
  struct Case {
    const char* Name;
    Maker Make;
    int Level;
    int Move;
    size_t Count;
    std::function<SHOT(CRandom&, size_t)> Expect;
  };
  // Alternates 0 and 1 by index, so for "00 type 2" even bullets ramp from 3 to 1 and odd ones
  // from 3.4 to 1.2.
  const auto j2 = [](size_t i) { return float(i % 2); };
  const std::vector<Case> cases = {
      {"00 type 2: delay, then angle", E00(2), 0, 1, 4,
       [j2](CRandom& g, size_t i) {
         // The first draw sets the delay, truncated by int32_t(60 * r1); the second sets the angle
         // within 0.15 turn either side of Down.
         const float r1 = Random(g);
         const float r2 = Random(g);
         return New(210, Down - 0.15f + 0.3f * r2, 3 + 0.4f * j2(i), 1 + 0.2f * j2(i), 60, int32_t(60 * r1));
       }},
      {"02 type 2", Typed<CEnemy02>(2), 0, 31, 2,
       [j2](CRandom& g, size_t i) {
         // One draw per bullet, for the angle alone; the delay stays 0.
         const float r = Random(g);
         return New(216, Down - 0.15f + 0.3f * r, 3 + 0.4f * j2(i), 1 + 0.2f * j2(i), 60, 0);
       }},
      {"03 type 2: any direction", Typed<CEnemy03>(2), 0, 61, 4,
       [j2](CRandom& g, size_t i) {
         const float r1 = Random(g);
         const float r2 = Random(g);
         // Down + r2 may pass a whole turn; SameTurn in the comparison absorbs that.
         return New(192, Down + r2, 3 + 0.4f * j2(i), 1 + 0.2f * j2(i), 60, int32_t(60 * r1));
       }},
      {"03 type 6: faster", Typed<CEnemy03>(6), 0, 61, 4,
       [j2](CRandom& g, size_t i) {
         const float r1 = Random(g);
         const float r2 = Random(g);
         // The draws are the same as for type 2; only the start speeds rise, to 5 and 5.4.
         return New(192, Down + r2, 5 + 0.4f * j2(i), 1 + 0.2f * j2(i), 60, int32_t(60 * r1));
       }},
      {"06 at level 2: base, type, speed, angle", [] { return new CEnemy06(X0, Y0, 0, 0, 0, 0, 0); }, 2, 161, 2,
       [](CRandom& g, size_t) {
         // The first draw, scaled by 13, picks an entry of this table. The second, scaled by 7, is
         // added to that entry to give the type. A third, m, sets both speed ends, and a fourth
         // sets the angle as 0.25 + 0.5 r.
         static const int32_t bases[14] = {160, 152, 168, 176, 184, 192, 208, 208, 216, 168, 216, 240, 160, 0};
         const int32_t b = int32_t(13 * Random(g));
         const int32_t type = int32_t(7 * Random(g) + float(bases[b]));
         const float m = Random(g);
         const float r = Random(g);
         return New(type, 0.25f + 0.5f * r, 1 + m, 3 + 2 * m, 120, 0);
       }},
      {"09 kind 1: speed, then angle", [] { return new CEnemy09(1, X0, Y0, 0.5f, 0); }, 0, 15, 10,
       [](CRandom& g, size_t) {
         const float r1 = Random(g);
         const float r2 = Random(g);
         // Drawn speed first; the end speed is always half the start, e.g. r1 = 0.5 gives 6.5
         // ramping to 3.25.
         const float s = 3 + 7 * r1;
         return New(211, 1 - 0.15f + 0.3f * r2, s, s / 2, 120, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    System().SetLevel(c.Level);
    CSmallEnemy* enemy = c.Make();
    ASSERT_TRUE(MoveN(enemy, c.Move - 1));
    ASSERT_EQ(Count(BULLET_LIST), 0);
    // The copy is taken after the quiet Moves, so it replays only the draws of the firing Move.
    CRandom replay = Game->Rng;
    ASSERT_TRUE(MoveN(enemy, 1));
    const std::vector<SHOT> shots = Shots();
    ASSERT_EQ(shots.size(), c.Count);
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(shots[i], c.Expect(replay, i)) << i;
  }
}

TEST_F(SmallEnemyKindTest, TurnerTurnsAndFiresOnceAfterItsDelay) {
  struct Case {
    int Delay, Move;
  };
  // A kind turns on the first Move whose Ticks before the step exceed the delay, and Ticks rise by
  // 2 per Move from 0. Delay -5 turns on Move 1 (Ticks 0), delay 0 on Move 2 (Ticks 2), and delay
  // 10 on Move 7 (Ticks 12, where Move 6 saw exactly 10).
  for (const Case c : {Case{-5, 1}, Case{0, 2}, Case{10, 7}}) {
    SCOPED_TRACE(c.Delay);
    Reset();
    System().SetLevel(0);
    auto* enemy = new CEnemy00(1, X0, Y0, 0.5f, 3, 0, 0, c.Delay, 0.25f);
    // MoveN needs a CSmallEnemy*& that it can null. enemy keeps the typed view for Turned, which
    // is read only while MoveN has returned true.
    CSmallEnemy* e = enemy;
    ASSERT_TRUE(MoveN(e, c.Move - 1));
    EXPECT_EQ(enemy->Turned, 0);
    // Speed 3 along 0.5 turn gives velocity (-3, 0); after the turn to 0.25 it becomes (0, 3).
    EXPECT_FLOAT_EQ(enemy->VelX, -3);
    ASSERT_TRUE(MoveN(e, 1));
    EXPECT_EQ(enemy->Turned, 1);
    EXPECT_NEAR(enemy->VelX, 0, 1e-5);
    EXPECT_FLOAT_EQ(enemy->VelY, 3);
    EXPECT_EQ(Count(BULLET_LIST), 1);
    ASSERT_TRUE(MoveN(e, 50));
    EXPECT_EQ(Count(BULLET_LIST), 1);
  }
}

// The Moves on which an enemy made more bullets, over its first `moves` Moves.
std::vector<int> FiringMoves(CSmallEnemy* enemy, int moves) {
  std::vector<int> firing;
  int bullets = 0;
  // FiringMoves owns the enemy. The loop stops early once a Move has ended and deleted it.
  for (int m = 1; m <= moves && enemy; ++m) {
    if (!enemy->Move()) {
      delete enemy;
      enemy = nullptr;
    }
    // Comparing with the count left by the previous Move records a firing Move once, however many
    // bullets it made. A final, dying Move that fires is still recorded.
    if (Game->BulletList->GetNumTask() > bullets) firing.push_back(m);
    bullets = Game->BulletList->GetNumTask();
  }
  // Deleting a null pointer does nothing, so the enemy can be deleted here whether or not it died
  // in the loop.
  delete enemy;
  return firing;
}

TEST_F(SmallEnemyKindTest, RepeatingVolleysAndWindows) {
  struct Case {
    const char* Name;
    Maker Make;
    int Level;
    int Moves;
    std::vector<int> Firing;
  };
  // The gaps are 55 Moves for 01 type 0 at level 0 and 33 at level 4, 31 for 02 type 1, 61 for 03
  // type 3 and 121 for 08 type 3. 04 type 0 fires only once in 200 Moves.
  const std::vector<Case> cases = {
      // Back to 11 (level 0) or 56 (level 4) after each volley.
      {"01 type 0 level 0", Typed<CEnemy01>(0), 0, 200, {61, 116, 171}},
      {"01 type 0 level 4", Typed<CEnemy01>(0), 4, 200, {61, 94, 127, 160, 193}},
      {"02 type 1", Typed<CEnemy02>(1), 0, 100, {31, 62, 93}},
      {"03 type 3", Typed<CEnemy03>(3), 0, 200, {61, 122, 183}},
      {"04 type 0 once", Typed<CEnemy04>(0), 0, 200, {46}},
      // The gunship's clock starts again at each of its type 3 volleys.
      {"08 type 3", Typed<CEnemy08>(3), 0, 400, {121, 242, 363}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    System().SetLevel(c.Level);
    EXPECT_EQ(FiringMoves(c.Make(), c.Moves), c.Firing);
  }
}

TEST_F(SmallEnemyKindTest, GunshipFiresInsideItsWindowAtTheLevelsRate) {
  struct Case {
    int Level;
    size_t Shots;
  };
  // Every 9 Moves (every 3 at level 3) from Move 121 (clock 242) to Move 299 (clock 598).
  for (const Case c : {Case{0, 20}, Case{3, 60}, Case{4, 20}}) {
    SCOPED_TRACE(c.Level);
    Reset();
    System().SetLevel(c.Level);
    const std::vector<int> firing = FiringMoves(new CEnemy08(0, X0, Y0, 0, 0, 0, 0), 400);
    EXPECT_EQ(firing.size(), c.Shots);
    EXPECT_EQ(firing.front(), 121);
    EXPECT_LE(firing.back(), 299);
  }
  // The ring's wait shrinks through the window, below 0 late in it.
  Reset();
  System().SetLevel(0);
  FiringMoves(new CEnemy08(2, X0, Y0, 0, 0, 0, 0), 400);
  const std::vector<SHOT> shots = Shots();
  // Eight bullets per volley over six volleys. The delay falls by 31 per volley: 119, 88, 57, 26,
  // -5, -36. The tolerance of 1 allows for rounding in that last value.
  ASSERT_EQ(shots.size(), 6u * 8);
  EXPECT_EQ(shots.front().Delay, 119);
  EXPECT_EQ(shots[8].Delay, 88);
  EXPECT_NEAR(shots.back().Delay, -36, 1);
}

TEST_F(SmallEnemyKindTest, SweepFlipsEachPeriod) {
  System().SetLevel(0);
  CSmallEnemy* enemy = new CEnemy01(7, X0, Y0, 0, 0, 0, 0);
  // Move 121 is this kind's first volley, as in EachVolleyOnItsFrame, so the 300 collected Moves
  // start on it.
  ASSERT_TRUE(MoveN(enemy, 120));
  std::vector<SHOT> firsts;
  for (int m = 0; m < 300; ++m) {
    const int before = Count(BULLET_LIST);
    ASSERT_TRUE(MoveN(enemy, 1));
    // Shots() lists in creation order, so index `before` is the first bullet of the volley just
    // made.
    if (Count(BULLET_LIST) > before) firsts.push_back(Shots()[size_t(before)]);
  }
  // A volley every 26 Moves (52 ticks of the sweep clock, which starts again past the period of 300);
  // the side flips when the period count turns odd, after 150 Moves.
  ASSERT_EQ(firsts.size(), 12u);
  // The seventh clock is 0, not 262 + 52 = 314: the clock restarts instead of carrying the excess
  // past 300.
  const int clocks[12] = {2, 54, 106, 158, 210, 262, 0, 52, 104, 156, 208, 260};
  for (size_t i = 0; i < firsts.size(); ++i) {
    SCOPED_TRACE(i);
    const bool second = i >= 6;
    // For clock 54 the spread is 0.108 turn and the start speed is 0.108 * 0.8 + 1.5 = 1.5864.
    // Clock 2 gives 0.004 and 1.5032, as in EachVolleyOnItsFrame.
    const float spread = float(clocks[i]) * 0.6f / 300;
    EXPECT_EQ(firsts[i].Type, second ? 170 : 172);
    EXPECT_TRUE(SameTurn(firsts[i].Angle, second ? spread : -spread)) << firsts[i].Angle;
    EXPECT_NEAR(firsts[i].Start, spread * 0.8f + 1.5f, 1e-4);
  }
}

TEST_F(SmallEnemyKindTest, CellsFollowTheTicksBeforeTheStep) {
  struct Case {
    const char* Name;
    Maker Make;
    int Cell;
  };
  const std::vector<Case> cases = {
      {"00 type 2", E00(2, 1000), 2 + 8 + 32},      {"01 type 6", Typed<CEnemy01>(6), 2 + 8},
      {"02 type 4", Typed<CEnemy02>(4), 4 + 0 + 64}, {"03 type 7", Typed<CEnemy03>(7), 2 + 12 + 16},
      {"04 type 1", Typed<CEnemy04>(1), 2 + 4 + 48}, {"08 type 1", Typed<CEnemy08>(1), 4 + 8 + 96},
      {"05 look 0", E05(0), 2 - 8},                  {"05 look 2", E05(2), 2 + 16 - 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    CSmallEnemy* enemy = c.Make();
    ASSERT_TRUE(MoveN(enemy, 9));  // Ticks 16 before the ninth step
    EXPECT_EQ(enemy->AnimFrame, c.Cell);
  }
  // A new, unmoved CEnemy03 type 7 already shows 12 + 16, without the 2 its cell shows after nine
  // Moves.
  EXPECT_EQ(CEnemy03(7, X0, Y0, 0, 0, 0, 0).AnimFrame, 12 + 16);
}

TEST_F(SmallEnemyKindTest, ScriptedEnemyRunsItsScript) {
  System().SetLevel(2);
  // The constructor's angle, speed and accelerations do not reach VelX and AccX; the script alone
  // moves it.
  auto* big = new CEnemy06(700, 300, 0.5f, 3, 1, 1, 0);
  CSmallEnemy* e = big;
  EXPECT_EQ(big->VelX, 0);
  EXPECT_EQ(big->AccX, 0);
  struct Stage {
    int Move, State;
    float X;
    int Cell;
  };
  // Ticks 2 (Move - 1) before the step: 0 to 239 entering, 240 to 287 turning, 288 to 319 pausing, then
  // leaving; the cells by the state's own counters.
  for (const Stage s : {Stage{1, 0, 697.6f, 0}, Stage{120, 0, 412, 4}, Stage{121, 1, 412, 0},
                        Stage{143, 1, 412, 5}, Stage{144, 1, 412, 0}, Stage{145, 2, 412, 6},
                        Stage{160, 2, 412, 10}, Stage{161, 3, 413.4f, 13}}) {
    SCOPED_TRACE(s.Move);
    // Ticks / 2 counts the Moves already made, so this advances exactly to Move s.Move, however
    // far the previous stage reached.
    ASSERT_TRUE(MoveN(e, s.Move - big->Ticks / 2));
    EXPECT_EQ(big->Timer[0], s.State);
    EXPECT_NEAR(big->X, s.X, 0.01);
    EXPECT_EQ(big->AnimFrame, s.Cell);
  }
  // These two bullets are the level 2 spray that SpraysFollowTheirDraws sees first on Move 161. At
  // level 0 this kind is silent.
  EXPECT_EQ(Count(BULLET_LIST), 2);
  EXPECT_EQ(big->Timer[2], 1);
}

TEST_F(SmallEnemyKindTest, ScriptedEnemyLeavesAnExtraLifeOnlyWhenKilled) {
  struct Case {
    const char* Name;
    std::function<void(CEnemy06*)> End;
    int Lives, Score, Particles;
  };
  // Only the HitPoints death drops the CItem1Up, with two score items at the level Reset leaves.
  // At x = 1300 it lies past the 1200 edge of the live area and goes with nothing; under a wipe it
  // bursts into 128 particles and drops no items.
  const std::vector<Case> cases = {
      {"killed", [](CEnemy06* e) { e->HitPoints = 0; }, 1, 2, 0},
      {"left behind", [](CEnemy06* e) { e->X = 1300; }, 0, 0, 0},
      {"wiped",
       [](CEnemy06*) {
         Game->BulletWipe->Start();
         for (int i = 0; i < 4; ++i) Game->BulletWipe->Update();
       },
       0, 0, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    auto* big = new CEnemy06(700, 300, 0, 0, 0, 0, 0);
    CSmallEnemy* e = big;
    ASSERT_TRUE(MoveN(e, 40));
    c.End(big);
    EXPECT_FALSE(MoveN(e, 1));
    EXPECT_EQ(CountIn<CItem1Up>(Game->ItemList.get()), c.Lives);
    EXPECT_EQ(CountIn<CItemScore01>(Game->ItemList.get()), c.Score);
    EXPECT_EQ(WipeParticles(), c.Particles);
  }
}

TEST_F(SmallEnemyKindTest, TurretOpensFiresClosesAndEnds) {
  auto* turret = new CEnemy09(0, X0, Y0, 0.25f, 40);
  CSmallEnemy* e = turret;
  EXPECT_EQ(turret->VelX, 0);
  struct Frame {
    int Move, Cell;
    size_t Bullets;
  };
  // Timer 2 x Move: opening below 30, open below 70, closing below 100 (firing as it starts), then gone.
  for (const Frame f : {Frame{1, 0, 0}, Frame{3, 1, 0}, Frame{14, 5, 0}, Frame{15, 5, 0}, Frame{34, 5, 0},
                        Frame{35, 5, 20}, Frame{40, 3, 20}, Frame{49, 0, 20}}) {
    SCOPED_TRACE(f.Move);
    // Timer[0] rises by 2 per Move, so Timer[0] / 2 Moves are done and this advances to Move
    // f.Move.
    ASSERT_TRUE(MoveN(e, f.Move - turret->Timer[0] / 2));
    EXPECT_EQ(turret->AnimFrame, f.Cell);
    EXPECT_EQ(size_t(Count(BULLET_LIST)), f.Bullets);
  }
  const std::vector<SHOT> shots = Shots();
  // Bullets alternate types 48 and 40, and the second moves at half the first's speed. The first
  // heads at 0.75 turn, opposite to Down.
  EXPECT_EQ(shots[0].Type, 48);
  EXPECT_EQ(shots[1].Type, 40);
  EXPECT_TRUE(SameTurn(shots[0].Angle, 0.75f));
  EXPECT_FLOAT_EQ(shots[1].Start, shots[0].Start / 2);
  EXPECT_FALSE(MoveN(e, 1));
  EXPECT_EQ(Count(ITEM_LIST) + Count(EFFECT_LIST), 0);
  // Killed before it fires: items like any small enemy, and no burst.
  Reset();
  e = new CEnemy09(0, X0, Y0, 0.25f, 40);
  // Thirty Moves leave it five Moves short of its volley, so the death drops only the two score
  // items of a plain small enemy.
  ASSERT_TRUE(MoveN(e, 30));
  e->HitPoints = 0;
  EXPECT_FALSE(MoveN(e, 1));
  EXPECT_EQ(CountIn<CItemScore01>(Game->ItemList.get()), 2);
  EXPECT_EQ(Count(BULLET_LIST), 0);
}

TEST_F(SmallEnemyKindTest, ClassesNothingCreates) {
  CSmallEnemy* copy = new CEnemy07(X0, Y0, 0, 0, 0, 0, 1);
  // CEnemy07 fires nothing over 100 Moves at the level Reset leaves.
  ASSERT_TRUE(MoveN(copy, 100));
  EXPECT_EQ(Count(BULLET_LIST), 0);
  auto* controler = new CEnemyControler01(0, 0);
  EXPECT_EQ(controler->Kind, CMover::KindNeverHit);
  int moves = 0;
  while (controler->Move()) moves += 1;
  // Move returning false does not free the controller; the test owns it, as MoveN owns the enemies
  // it ends.
  delete controler;
  // Six periods of 16 Moves (32 ticks), the last one ending it.
  EXPECT_EQ(moves + 1, 6 * 16);
}

}  // namespace
