#include <gtest/gtest.h>

#include <cmath>

#include "game/objects/bullets_homing.h"
#include "test_bullet_fixture.h"

namespace {

// The ship's 2 x 2 core as a probe in the ship list.
Probe<0>* ShipAt(float x, float y) {
  Probe<0>* ship = new Probe<0>();
  ship->SetPos(x, y);
  ship->SetHitRect(-1, -1, 2, 2);
  return ship;
}

}  // namespace

// The curl fades linearly from its full value to nothing over the homing steps; at that age the bullet
// takes one last aim (with its offset) and keeps it.
TEST_F(BulletTest, AHomingBulletCurlsLessAndLessThenAimsOnceAndFliesStraight) {
  const float curl = 0.25f, offset = 0.1f;
  CHomingBullet* b = new CHomingBullet(1, 100, 300, 500, 300, curl, offset, 3, 0, 60);
  while (b->Age < 60) {
    SCOPED_TRACE(b->Age);
    const float aim = std::atan2(300 - b->Y, 500 - b->X);
    const float fade = 1 - static_cast<float>(b->Age) / 60;
    const float x = b->X, y = b->Y;
    MoveBullets();
    EXPECT_NEAR(b->Direction, aim + (offset + fade * curl) * Pi2, 1e-5);
    EXPECT_NEAR(b->X, x + 2 * 3 * std::cos(b->Direction), 1e-3);
    EXPECT_NEAR(b->Y, y + 2 * 3 * std::sin(b->Direction), 1e-3);
    EXPECT_EQ(b->Fixed, 0);
  }
  const float aim = std::atan2(300 - b->Y, 500 - b->X);
  MoveBullets();
  EXPECT_EQ(b->Fixed, 1);
  const float last = b->Direction;
  EXPECT_NEAR(last, aim + offset * Pi2, 1e-5);
  // Off the aim by its offset, the direction to the point changes, the bullet's does not.
  for (int i = 0; i < 10; ++i) MoveBullets();
  EXPECT_NE(std::atan2(300 - b->Y, 500 - b->X), aim);
  EXPECT_FLOAT_EQ(b->Direction, last);
  EXPECT_NEAR(b->Velocity.x, 3 * std::cos(last), 1e-5);
}

// Homing steps 0: the last aim at once. The acceleration goes into the velocity before the position
// moves, by the current step from the first frame on.
TEST_F(BulletTest, AHomingBulletWithoutHomingStepsAimsOnceAndAccelerates) {
  CHomingBullet* b = new CHomingBullet(1, 100, 300, 500, 300, 0.5f, 0, 2, 0.5f, 0);
  const float xs[] = {105, 111, 118, 126};  // velocity 2.5, 3, 3.5, 4 at step 2
  for (const float x : xs) {
    MoveBullets();
    EXPECT_FLOAT_EQ(b->X, x);
    EXPECT_FLOAT_EQ(b->Y, 300);
  }
  Step(1);
  MoveBullets();
  EXPECT_FLOAT_EQ(b->X, 130.5f);
}

TEST_F(BulletTest, AHomingTrailStartsAtItsStartAndTakesEachNewPositionInFront) {
  CHomingBullet* b = new CHomingBullet(1, 100, 300, 500, 300, 0, 0, 3, 0, 0);
  for (const D3DXVECTOR2& p : b->Trail) {
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 300);
  }
  for (int i = 0; i < 3; ++i) MoveBullets();
  const float expected[] = {118, 112, 106, 100, 100};
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(b->Trail[i].x, expected[i]) << i;
  EXPECT_FLOAT_EQ(b->Trail[17].x, 100);
}

// Seventeen streaks from the oldest to the newest point, alpha n / 100 of 255 under the fader's grey, a
// length that grows over 30 ticks to twice the speed, coloured by the type or white when the stored step
// is 1; the head gets an 8 x 8 box.
TEST_F(BulletTest, AHomingTrailDrawsSeventeenStreaksFaintestAtTheOldEnd) {
  CHomingBullet* b = new CHomingBullet(3, 100, 300, 100, 600, 0, 0, 3, 0, 0);
  EXPECT_FALSE(b->HasBody());  // until its first draw
  for (int i = 0; i < 8; ++i) MoveBullets();  // Age 16: the newest 8 points are below the start
  EXPECT_EQ(b->Age, 16);
  const uint32_t grey = static_cast<uint32_t>(Game->Fader->GetBrightness()) * 0x010101;
  const float length = 2 * 3 * 16 / 30.0f;
  struct Expected {
    int N;
    uint32_t Alpha;
    float OlderY;
    float Angle;
  };
  // Point 17 is the start; the angle of a streak between two equal points is 0.
  const Expected cases[] = {{1, 2, 300, 0}, {9, 22, 300, 0}, {10, 25, 300, 0.25f}, {11, 28, 306, 0.25f},
                            {17, 43, 342, 0.25f}};
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.N);
    const HOMING_STREAK s = b->Streak(e.N);
    EXPECT_EQ(s.Colour, e.Alpha << 24 | grey);
    EXPECT_NEAR(s.ScaleX, length, 1e-5);
    EXPECT_NEAR(s.X, 100 - 16 * length, 1e-4);
    EXPECT_FLOAT_EQ(s.Y, e.OlderY - 16);
    EXPECT_NEAR(s.Angle, e.Angle, 1e-6);
    EXPECT_FLOAT_EQ(s.SrcX, 96);
  }
  for (int i = 0; i < 7; ++i) MoveBullets();
  EXPECT_FLOAT_EQ(b->Streak(1).ScaleX, 6);  // full length from Age 30 on
  b->Draw();
  EXPECT_FLOAT_EQ(b->HitRect.Left, -4);
  EXPECT_FLOAT_EQ(b->HitRect.Bottom, 4);
  EXPECT_FLOAT_EQ(b->DrawOffset.DX, -16 * 6);
  EXPECT_FLOAT_EQ(b->DrawOffset.DY, -16);
  Step(1);
  EXPECT_FLOAT_EQ(b->Streak(1).SrcX, 96);  // the stored step is still 2
  MoveBullets();
  EXPECT_FLOAT_EQ(b->Streak(1).SrcX, 224);
}

// Life 41: a hit box of 8 x 8 until the Move that finds Age above 20 (Life / 2), none after; the first Move that finds
// Age above 41 ends it. It moves by the stored step, so not in its first frame.
TEST_F(BulletTest, ASparkHitsInTheFirstHalfOfItsLifeAndEndsAfterIt) {
  Probe<0>* ship = ShipAt(100, 300);
  CSpriteBullet* b = new CSpriteBullet(2, 100, 300, 0, 0, 41);
  EXPECT_TRUE(b->Overlaps(ship));
  std::vector<int32_t> hittableAt;
  int moves = 0;
  while (!Bullets().empty()) {
    if (b->Overlaps(ship)) hittableAt.push_back(b->Age);
    MoveBullets();
    ++moves;
  }
  EXPECT_EQ(hittableAt.size(), 12u);  // Ages 0 to 22: the Move that finds 22 takes the box
  EXPECT_EQ(hittableAt.back(), 22);
  EXPECT_EQ(moves, 22);  // the Move that finds Age 42 ends it

  CSpriteBullet* moving = new CSpriteBullet(2, 100, 300, 0, 4, 41);
  MoveBullets();
  EXPECT_FLOAT_EQ(moving->X, 100);
  MoveBullets();
  EXPECT_FLOAT_EQ(moving->X, 108);
}

TEST_F(BulletTest, ASparkShrinksAndFadesOverItsLife) {
  CSpriteBullet* b = new CSpriteBullet(2, 100, 300, 0, 0, 40);
  b->Draw();  // Age 0: full size, opaque
  EXPECT_FLOAT_EQ(b->DrawOffset.DX, -16);
  for (int i = 0; i < 15; ++i) MoveBullets();
  b->Draw();  // Age 30: a quarter left
  EXPECT_FLOAT_EQ(b->DrawOffset.DX, -4);
  EXPECT_FLOAT_EQ(b->DrawOffset.DY, -4);
}

// Kind 99: neither the ship's test nor any other finds it, but it goes with the bullets turned into items.
TEST_F(BulletTest, ALockOnMarkerIsNeverHitButGoesWhenBulletsTurnIntoItems) {
  Probe<0>* ship = ShipAt(300, 300);
  CLockBullet* marker = new CLockBullet(2, 300, 300, 120, 1, 1.5f, 0.5f, 120, 520);
  EXPECT_EQ(marker->Kind, 99);
  marker->SetHitRect(-32, -32, 64, 64);
  EXPECT_FALSE(Game->HitBy(ship, CMover::KindShip));
  EXPECT_FALSE(Game->HitList(ship, CMover::KindBullet));
  EXPECT_EQ(marker->HitPoints, 1);
  Game->BulletsToItems();
  EXPECT_FALSE(marker->Move());
}

TEST_F(BulletTest, ALockOnMarkerSpinsAndShrinksInWhileItAppearsAndEndsAfterItsLife) {
  CLockBullet* forward = new CLockBullet(2, 300, 300, 120, 1, 1.5f, 0.5f, 120, 520);
  CLockBullet* backward = new CLockBullet(2, 300, 300, 960, 0, 1.5f, 0, 120, 520);
  EXPECT_FLOAT_EQ(forward->DrawScale(), 2.5f);
  EXPECT_EQ(forward->DrawAlpha(), 0u);
  EXPECT_FLOAT_EQ(forward->DrawAngle(), 0.5f);
  EXPECT_FLOAT_EQ(backward->DrawAngle(), 1);
  for (int i = 0; i < 30; ++i) MoveBullets();  // Age 60
  EXPECT_FLOAT_EQ(forward->DrawScale(), 1.75f);
  EXPECT_EQ(forward->DrawAlpha(), 112u);
  EXPECT_FLOAT_EQ(forward->DrawAngle(), 1.0f);
  EXPECT_FLOAT_EQ(backward->DrawAngle(), 1 - 60.0f / 960);
  forward->Draw();
  EXPECT_FLOAT_EQ(forward->DrawOffset.DX, -32 * 1.75f);
  for (int i = 0; i < 30; ++i) MoveBullets();  // Age 120: appeared
  EXPECT_FLOAT_EQ(forward->DrawScale(), 1);
  EXPECT_EQ(forward->DrawAlpha(), 225u);
  EXPECT_FLOAT_EQ(forward->X, 300);
  int moves = 0;
  while (Bullets().size() == 2) {
    MoveBullets();
    ++moves;
  }
  EXPECT_EQ(moves, 202);  // Ages 120 to 520 go on, the Move that finds 522 ends them
  EXPECT_TRUE(Bullets().empty());
}

TEST_F(BulletTest, ALockOnMarkerWithoutASpinPeriodDoesNotSpin) {
  CLockBullet* marker = new CLockBullet(2, 300, 300, 0, 1, 1.5f, 0.25f, 120, 520);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(marker->DrawAngle(), 0.25f);
    marker->Draw();
    MoveBullets();
  }
}

TEST_F(BulletTest, AnArcBulletCirclesItsCentreFasterAndFaster) {
  CArcBullet* b = new CArcBullet(0, 400, 300, 100, 0, 0.01f, 0.001f);
  MoveBullets();  // speed 0.012, angle 0.024
  EXPECT_NEAR(b->ArcAngle, 0.024f, 1e-6);
  EXPECT_NEAR(b->X, 400 + 100 * std::cos(0.024f * Pi2), 1e-3);
  EXPECT_NEAR(b->Y, 300 + 100 * std::sin(0.024f * Pi2), 1e-3);
  MoveBullets();  // speed 0.014, angle 0.052
  EXPECT_NEAR(b->ArcAngle, 0.052f, 1e-6);
}
