// The main shots: Kay's straight bolt, Arc's waving bolt and Char's curving ray.
#include <cmath>

#include "game/objects/effects_bursts.h"
#include "game/player/shots_main.h"
#include "test_shot_fixture.h"

namespace {

using MainShotTest = ShotTest;

// The two enemies overlap, but the bolt hurts only the first: 2 HP, a score of 30 and one spark of
// kind 2. It then leaves the list in the same Move.
TEST_F(MainShotTest, AStraightBoltHitsOnlyTheFirstEnemyAndEnds) {
  CEnemy* first = NewEnemy(460, 300, 20);
  CEnemy* second = NewEnemy(462, 300, 20);
  CShotNwayStraight* bolt = new CShotNwayStraight(400, 300);
  EXPECT_EQ(bolt->Kind, CMover::KindShot);
  EXPECT_EQ(bolt->HitRect.Left, -23);
  EXPECT_EQ(bolt->HitRect.Right, 15);
  EXPECT_EQ(bolt->HitRect.Bottom, 9);
  MoveShots();
  EXPECT_FALSE(InList(bolt));
  EXPECT_EQ(first->HitPoints, 998);
  EXPECT_EQ(second->HitPoints, 1000);
  EXPECT_EQ(System().GetScore(), 30);
  EXPECT_EQ(All<CShotEffect>(Game->EffectList.get()).size(), 1u);
  EXPECT_EQ(All<CShotEffect>(Game->EffectList.get())[0]->SparkKind, 2);
}

// Started at X 812, the bolt ends in its first Move.
TEST_F(MainShotTest, AStraightBoltEndsOffScreenAndHitsNothingWhileFrozen) {
  CShotNwayStraight* bolt = new CShotNwayStraight(812, 300);
  MoveShots();
  EXPECT_FALSE(InList(bolt));
  // Frozen: it flies on through the enemy and hurts nothing.
  CEnemy* enemy = NewEnemy(300, 300, 100);
  bolt = new CShotNwayStraight(200, 300);
  Game->Frozen = 1;
  // Four Moves take the bolt from 200 to 392, 48 pixels each.
  for (int f = 0; f < 4; ++f) MoveShots();
  EXPECT_EQ(bolt->X, 392);
  EXPECT_EQ(enemy->HitPoints, 1000);
}

// The two bolts have phases 0 and 0.5, so their waves mirror each other about Y 300. Both overlap
// the enemy on each of the 6 frames: 2 bolts × 6 frames × 2 HP is 24 HP, with a score of 30 per
// hit and one effect per hit.
TEST_F(MainShotTest, AWavingBoltHurtsOnEveryFrameOfOverlap) {
  CEnemy* enemy = NewEnemy(500, 300, 200);
  CShotNwayTwist* a = new CShotNwayTwist(300, 300, 0);
  CShotNwayTwist* b = new CShotNwayTwist(300, 300, 0.5f);
  for (int f = 1; f <= 6; ++f) {
    MoveShots();
    EXPECT_NEAR(a->Y - 300, 300 - b->Y, 1e-3) << f;  // opposite waves
  }
  // A whole wave: back on its line, 6 × 36 pixels on.
  EXPECT_NEAR(a->Y, 300, 1e-3);
  EXPECT_EQ(a->X, 300 + 6 * 36);
  EXPECT_EQ(enemy->HitPoints, 1000 - 2 * 2 * 6);
  EXPECT_EQ(System().GetScore(), 2 * 30 * 6);
  EXPECT_EQ(All<CShotEffect>(Game->EffectList.get()).size(), 12u);
  // Out by 5 pixels it ends.
  int moves = 0;
  // The bound of 100 Moves stops the loop if the bolt never ends.
  for (; InList(a) && moves < 100; ++moves) MoveShots();
  EXPECT_EQ(moves, 9);  // 516 + 9 × 36 = 840
}

// Nearest by squared distance: the near enemies are at 20,000, the far one at 290,000. Making the
// ray takes two random draws, one of which gives a Curve within ±0.5.
TEST_F(MainShotTest, TheRaysTargetIsFixedAtCreation) {
  CEnemy* far = NewEnemy(700, 100, 8);
  CEnemy* near = NewEnemy(300, 400, 8);
  NewEnemy(300, 400, 8);  // as near: the first of equals wins
  const uint64_t draws = Draws();
  CShotHomingLay* ray = new CShotHomingLay(200, 300);
  EXPECT_EQ(Draws(), draws + 2);
  EXPECT_EQ(ray->Target.x, 300);
  EXPECT_EQ(ray->Target.y, 400);
  EXPECT_GE(ray->Curve, -0.5f);
  EXPECT_LE(ray->Curve, 0.5f);
  (void)far;
  // The target moves and dies: the ray still flies through where it stood.
  near->SetPos(600, 50);
  near->Kill();
  // Only at the 30th Move does the ray lock. Its heading then points at the stored target from its
  // previous position, and its velocity stays at speed 9.
  for (int f = 1; f <= 29; ++f) MoveShots();
  EXPECT_FALSE(ray->Locked);
  MoveShots();
  EXPECT_TRUE(ray->Locked);
  const float heading = std::atan2(400 - (ray->Y - ray->Velocity.y), 300 - (ray->X - ray->Velocity.x));
  EXPECT_NEAR(ray->Angle, heading, 1e-5);
  const D3DXVECTOR2 v = ray->Velocity;
  MoveShots();
  EXPECT_EQ(ray->Velocity.x, v.x);
  EXPECT_EQ(ray->Velocity.y, v.y);
  EXPECT_NEAR(std::hypot(v.x, v.y), 9, 1e-4);
}

TEST_F(MainShotTest, WithNoEnemyNearTheRayAimsStraightRight) {
  NewEnemy(200 + 1000, 300, 8);  // d² of 1,000,000 is not below it
  // With no enemy in range, the target is 700 pixels straight ahead. Curve is set to 0 so the ray
  // flies at exactly 9 pixels per Move.
  CShotHomingLay* ray = new CShotHomingLay(200, 300);
  EXPECT_EQ(ray->Target.x, 900);
  EXPECT_EQ(ray->Target.y, 300);
  ray->Curve = 0;
  for (int f = 1; f <= 40; ++f) MoveShots();
  EXPECT_NEAR(ray->X, 200 + 40 * 9, 1e-3);
  EXPECT_NEAR(ray->Y, 300, 1e-3);
  // The trail keeps the last 18 positions, newest first.
  EXPECT_NEAR(ray->Trail[0].x, ray->X, 1e-3);
  EXPECT_NEAR(ray->Trail[17].x, ray->X - 17 * 9, 1e-3);
}

TEST_F(MainShotTest, TheRayHurtsOnEveryFrameAndEndsFarOffScreen) {
  CEnemy* enemy = NewEnemy(400, 300, 300);
  CShotHomingLay* ray = new CShotHomingLay(400, 300);
  // The enemy covers the ray, so each of the 5 Moves takes 1 HP and adds a score of 30.
  for (int f = 1; f <= 5; ++f) MoveShots();
  EXPECT_EQ(enemy->HitPoints, 995);
  EXPECT_EQ(System().GetScore(), 150);
  enemy->Kill();
  MoveShots();
  Game->EnemyList->DeleteAll();
  // Straight on after its bend: where it ends is one step past the last position seen.
  D3DXVECTOR2 next{};
  // Each pass records the ray's next position before the Move that may end it.
  for (int moves = 0; InList(ray) && moves < 1000; ++moves) {
    next = {ray->X + ray->Velocity.x, ray->Y + ray->Velocity.y};
    MoveShots();
  }
  EXPECT_FALSE(InList(ray));
  // The ray ends only beyond X -200 to 1000 or Y -200 to 800.
  EXPECT_TRUE(next.x > 1000 || next.x < -200 || next.y > 800 || next.y < -200);
}

// Seventeen streaks, each twice, oldest and faintest first; 0.3 × 32 pixels long on the first frame.
TEST_F(MainShotTest, TheRaysStreaks) {
  CShotHomingLay* ray = new CShotHomingLay(200, 300);
  MoveShots();
  std::vector<RECORDED_DRAW> draws = Of(DrawShots(), "TX_2103");
  ASSERT_EQ(draws.size(), 34u);
  // The oldest streak has alpha 2, the newest alpha 43.
  EXPECT_EQ(draws[0].Colour >> 24, 2u);
  EXPECT_EQ(draws[33].Colour >> 24, 43u);
  EXPECT_EQ(draws[0].Colour, draws[1].Colour);
  EXPECT_EQ(draws[0].Blend, DWORD(D3DBLEND_ONE));
  EXPECT_NEAR(std::hypot(draws[33].Corners[1].x - draws[33].Corners[0].x,
                         draws[33].Corners[1].y - draws[33].Corners[0].y),
              0.3 * 32, 1e-3);
  for (int f = 2; f <= 30; ++f) MoveShots();
  draws = Of(DrawShots(), "TX_2103");
  ASSERT_EQ(draws.size(), 34u);
  // After 30 Moves the newest streak is 288 pixels long.
  EXPECT_NEAR(std::hypot(draws[33].Corners[1].x - draws[33].Corners[0].x,
                         draws[33].Corners[1].y - draws[33].Corners[0].y),
              288, 1e-2);
  (void)ray;
}

TEST_F(MainShotTest, BoltsDrawAdditiveFromTheirRectangles) {
  new CShotNwayStraight(300, 200);
  new CShotNwayTwist(300, 400, 0);
  const std::vector<RECORDED_DRAW> draws = Of(DrawShots(), "TX_2004");
  ASSERT_EQ(draws.size(), 2u);
  // The straight bolt draws 32 pixels left of its X at half alpha. The waving bolt draws from
  // source X 0 at full white, with additive blending.
  EXPECT_EQ(draws[0].X, 268);
  EXPECT_EQ(draws[0].SrcX, 192);
  EXPECT_EQ(draws[0].SrcY, 128);
  EXPECT_EQ(draws[0].Colour, 0x80FFFFFFu);
  EXPECT_EQ(draws[1].SrcX, 0);
  EXPECT_EQ(draws[1].Colour, 0xFFFFFFFFu);
  EXPECT_EQ(draws[1].Blend, DWORD(D3DBLEND_ONE));
}

}  // namespace
