#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_circ.h"
#include "game/objects/bullets_straight.h"
#include "test_bullet_fixture.h"

// The first course holds for the turn steps whatever befalls the bullet (off the field, a kill); then it
// becomes an aimed bullet at half its speed towards its target's position in whole pixels.
TEST_F(BulletTest, ATurningBulletFliesItsCourseThenAimsAtItsTarget) {
  Probe<0>* target = new Probe<0>();
  target->SetPos(401.7f, 200.9f);
  CDir2AimBullet* b = new CDir2AimBullet(target, 3, 9, -200, 300, 0, 4, 0, 100, 10);
  int moves = 0;
  while (Only<CDir2AimBullet>()) {
    if (moves == 10) b->Kill();
    MoveBullets();
    ++moves;
  }
  EXPECT_EQ(moves, 51);  // the Move that brings Age to 102
  CAimBullet* aimed = Only<CAimBullet>();
  ASSERT_NE(aimed, nullptr);
  EXPECT_EQ(aimed->Type, 9);
  EXPECT_EQ(aimed->AimWait, 10);
  EXPECT_FLOAT_EQ(aimed->X, -200 + 51 * 8);
  EXPECT_FLOAT_EQ(aimed->Y, 300);
  EXPECT_NEAR(std::hypot(aimed->Velocity.x, aimed->Velocity.y), 2, 1e-5);
  EXPECT_NEAR(Radians(aimed), std::atan2(200 - 300.0f, 401 - 208.0f), 1e-5);
}

TEST_F(BulletTest, ATurningBulletWhoseTargetHasEndedAimsAtTheShipsPosition) {
  Probe<0>* target = new Probe<0>();
  new CDir2AimBullet(target, 3, 9, 100, 300, 0, 4, 0, 10, 0);
  delete target;
  Game->KeepShipPosition(250.9f, 450.2f);
  for (int i = 0; i < 6; ++i) MoveBullets();
  CAimBullet* aimed = Only<CAimBullet>();
  ASSERT_NE(aimed, nullptr);
  EXPECT_NEAR(Radians(aimed), std::atan2(450 - 300.0f, 250 - 148.0f), 1e-5);
}

// Interval 0: the whole ring of still aimed bullets (type 0, speed 0.5, aim wait 30) at once, aimed at the
// target's exact position, and the emitter ends.
TEST_F(BulletTest, AnAppearingRingComesAtOnceWithoutAnInterval) {
  Probe<0>* target = new Probe<0>();
  target->SetPos(600.5f, 300.5f);
  new CAppearCircBullet(target, 5, 300, 300, 4, 0, 50);
  MoveBullets();
  const std::vector<CAimBullet*> ring = All<CAimBullet>();
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_EQ(All<CAppearCircBullet>().size(), 0u);
  const float xs[] = {350, 300, 250, 300}, ys[] = {300, 350, 300, 250};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(ring[i]->X, xs[i], 1e-4);
    EXPECT_NEAR(ring[i]->Y, ys[i], 1e-4);
    EXPECT_EQ(ring[i]->Type, 0);
    EXPECT_EQ(ring[i]->AimWait, 30);
    EXPECT_NEAR(std::hypot(ring[i]->Velocity.x, ring[i]->Velocity.y), 0.5f, 1e-6);
    EXPECT_NEAR(Radians(ring[i]), std::atan2(300.5f - ring[i]->Y, 600.5f - ring[i]->X), 1e-5);
  }
}

// With an interval, one bullet every interval + 1 frames whatever the game step, bullet d at d / count
// turns and on whole pixels; the emitter ends with the last.
TEST_F(BulletTest, AnAppearingRingComesOneBulletAtATimeOnWholePixels) {
  for (const int step : {2, 1}) {
    SCOPED_TRACE(step);
    Step(step);
    new CAppearCircBullet(nullptr, 5, 300, 300, 8, 3, 33);
    Game->KeepShipPosition(300.5f, 0);
    std::vector<int> firedAt;
    std::vector<D3DXVECTOR2> at;
    int frame = 0;
    while (!All<CAppearCircBullet>().empty()) {
      const size_t before = All<CAimBullet>().size();
      MoveBullets();
      ++frame;
      if (All<CAimBullet>().size() > before) {
        firedAt.push_back(frame);
        at.push_back({All<CAimBullet>().back()->X, All<CAimBullet>().back()->Y});
      }
    }
    EXPECT_EQ(firedAt, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32}));
    ASSERT_EQ(at.size(), 8u);
    EXPECT_FLOAT_EQ(at[0].x, 323);  // 300 + 33 cos 45 degrees, truncated
    EXPECT_FLOAT_EQ(at[0].y, 323);
    EXPECT_FLOAT_EQ(at[2].x, 276);  // 300 - 23.3
    EXPECT_FLOAT_EQ(at[2].y, 323);
    EXPECT_FLOAT_EQ(at[7].x, 333);
    EXPECT_FLOAT_EQ(at[7].y, 300);
    // Aimed at the ship's exact position, the emitter's target having never lived.
    const CAimBullet* first = All<CAimBullet>().front();
    EXPECT_NEAR(Radians(first), std::atan2(0 - 323.0f, 300.5f - 323), 1e-5);
    EXPECT_EQ(first->Type, 0);
    for (CBullet* b : Bullets()) delete b;
  }
}

// Mode 0 aims bullet i at the target turned by i / count (in real arithmetic), mode 1 sends reflecting
// bullets at i / count; other modes fire nothing. The ring's own bullet ends at its first Move, and the ring
// can be fired without it.
TEST_F(BulletTest, ARingBurstFiresAsItIsMade) {
  new CCircBullet(0, 17, 300, 300, 400, 300, 0, 3, 0.25f, 3);
  std::vector<CAimBullet*> aimed = All<CAimBullet>();
  ASSERT_EQ(aimed.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(AngleDiff(Radians(aimed[i]), Pi2 * static_cast<float>(i) / 3), 0, 1e-5) << i;
    EXPECT_NEAR(std::hypot(aimed[i]->Velocity.x, aimed[i]->Velocity.y), 3, 1e-5);
    EXPECT_NEAR(std::hypot(aimed[i]->Accel.x, aimed[i]->Accel.y), 0.25f, 1e-6);
    EXPECT_EQ(aimed[i]->Type, 17);
  }
  MoveBullets();
  EXPECT_TRUE(All<CCircBullet>().empty());
  EXPECT_EQ(Bullets().size(), 3u);
  for (CBullet* b : Bullets()) delete b;

  new CCircBullet(1, 17, 300, 300, 0, 0, 0, 3, 0, 4);
  const std::vector<CDirBulletReflect*> reflecting = All<CDirBulletReflect>();
  ASSERT_EQ(reflecting.size(), 4u);
  EXPECT_NEAR(Radians(reflecting[1]), Pi2 / 4, 1e-5);
  for (CBullet* b : Bullets()) delete b;

  new CCircBullet(2, 17, 300, 300, 0, 0, 0, 3, 0, 4);
  EXPECT_EQ(Bullets().size(), 1u);
  delete Bullets()[0];

  CCircBullet::FireRing(0, 17, 300, 300, 300, 400, 3, 0, 6);
  EXPECT_EQ(All<CAimBullet>().size(), 6u);
  EXPECT_EQ(Bullets().size(), 6u);
}

// Interval 6 at game step 2: a shot every fourth frame (Age 8 > 6) with a random offset of -0.5 to 0.5
// turns, 13 pixels left every frame, and the end with the tenth shot. The base Move never ends it.
TEST_F(BulletTest, ASpiralEmitterFiresItsShotsAndEndsWithTheLast) {
  CSpiralBullet* spiral = new CSpiralBullet(0, 21, 700, 300, 100, 300, 0, 2.5f, 0, 10, 6);
  CRandom rng = Game->Rng;
  std::vector<float> offsets;
  for (int i = 0; i < 10; ++i) offsets.push_back(RandomSigned(rng));
  std::vector<int> firedAt;
  int frame = 0;
  while (!All<CSpiralBullet>().empty()) {
    const size_t before = All<CAimBullet>().size();
    if (frame == 2) spiral->Kill();
    MoveBullets();
    ++frame;
    if (All<CAimBullet>().size() > before) firedAt.push_back(frame);
    if (!All<CSpiralBullet>().empty()) {
      EXPECT_FLOAT_EQ(spiral->X, 700 - 13.0f * static_cast<float>(frame));
    }
  }
  EXPECT_EQ(firedAt.size(), 10u);
  EXPECT_EQ(firedAt.front(), 4);
  EXPECT_EQ(firedAt.back(), 40);
  const std::vector<CAimBullet*> shots = All<CAimBullet>();
  ASSERT_EQ(shots.size(), 10u);
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shots[i]->Type, 21);
    const float x = 700 - 13.0f * static_cast<float>(firedAt[i]);
    const float aim = std::atan2(0.0f, 100 - x);
    EXPECT_NEAR(AngleDiff(Radians(shots[i]), aim + offsets[i] * Pi2), 0, 1e-4);
  }
}

TEST_F(BulletTest, ASpiralEmitterWithoutShotsEndsWithItsFirst) {
  for (const int32_t shots : {0, -3}) {
    new CSpiralBullet(0, 21, 700, 300, 100, 300, 0, 2.5f, 0, shots, 6);
    for (int i = 0; i < 4; ++i) MoveBullets();
    EXPECT_TRUE(All<CSpiralBullet>().empty()) << shots;
    EXPECT_EQ(All<CAimBullet>().size(), 1u);
    for (CBullet* b : Bullets()) delete b;
  }
}
