#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "libgame/sound.h"
#include "test_bullet_fixture.h"

namespace {

// What the carriers fire: class 0 (a CDirBullet), 5 (a CAimBullet) or 8 (a CDirBulletNew).
BULLET_SPEC Spec(int32_t bulletClass, int32_t type = 2000) {
  BULLET_SPEC s{};
  s.BulletClass = bulletClass;
  s.Type = type;
  s.Delay = 7;
  s.X = s.Y = s.TargetX = s.TargetY = -1;
  s.Angle = 0.05f;
  s.Speed = s.EndSpeed = 3;
  return s;
}

}  // namespace

// Kind 8 for the carriers and the lock-on, 4 for the others. The six that draw nothing have no box; the
// others draw their type and take its shape's box.
TEST_F(BulletTest, EachGroupHasItsKindAndOnlyTheDrawnOnesABox) {
  Game->KeepShipPosition(100, 100);
  const BULLET_SPEC visible = Spec(0, 3);
  struct Case {
    CBullet* Group;
    int32_t Kind;
    bool Body;
  };
  const Case cases[] = {
      {new CTwistGroup(3, 400, 300, 0, 0, 0, 0, 0, 10, 3, 100), 8, false},
      {new CReflectGroup(400, 300, 500, 300, 0, 1, 0, 10, 0, 1, 0, visible), 8, true},
      {new CReflectGroup(400, 300, 1, 0, 0, 0, 10, 0, 1, 1, visible), 8, true},
      {new CAimGroup(400, 300, 500, 300, 0, 1, 0, 10, 0, visible), 8, true},
      {new CChangeDirGroup(3, 400, 300, 0, 1, 0, 0.25f, 20, 1, 4, 10, visible), 8, true},
      {new CDrawGroup(400, 300, 0, 1, 0, visible), 4, false},
      {new CDrawEnhanceGroup(400, 300, 0, 0, 0, 0, visible), 4, false},
      {new CDrawStructGroup(400, 300, 0, 0, 1, 0, 1, 0, 0, visible), 4, false},
      {new CLockonHomingGroup(3, 400, 300), 8, false},
      {new CRadiusDirGroup(400, 300, 0, 0, 10, 2, visible), 4, false},
      {new CLaunchMineGroup(3, 400, 300, 0.1f, 0, 1, 0, 4), 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(typeid(*c.Group).name());
    EXPECT_EQ(c.Group->Kind, c.Kind);
    c.Group->Draw();
    EXPECT_EQ(c.Group->HasBody(), c.Body);
    EXPECT_EQ(c.Group->Margin, 64);
  }
  // An invisible carrier is harmless.
  CAimGroup* invisible = new CAimGroup(400, 300, 500, 300, 0, 1, 0, 10, 0, Spec(0, 2000));
  invisible->Draw();
  EXPECT_FALSE(invisible->HasBody());
}

// Two bounces in all in respawn mode 0: each carrier waits at its wall and then heads for the ship's
// position in whole pixels; the third ends at the wall it reaches.
TEST_F(BulletTest, AReflectingCarrierBouncesTowardsTheShipTwiceThenEnds) {
  Game->KeepShipPosition(100.7f, 200.3f);
  new CReflectGroup(780, 300, 900, 300, 0, 5, 0, 1000, 6, 2, 0, Spec(5));
  std::vector<D3DXVECTOR2> starts;
  int32_t bounces = -1;
  for (int frame = 0; frame < 400 && !All<CReflectGroup>().empty(); ++frame) {
    MoveBullets();
    if (All<CReflectGroup>().empty()) break;
    const CReflectGroup* g = All<CReflectGroup>()[0];
    if (g->Bounces != bounces) starts.push_back({g->X, g->Y});
    bounces = g->Bounces;
  }
  EXPECT_TRUE(All<CReflectGroup>().empty());
  ASSERT_EQ(starts.size(), 3u);
  // The first waits where it was made; the next at the right wall, the last at the left wall at x 5.
  EXPECT_FLOAT_EQ(starts[1].x, 800);
  EXPECT_FLOAT_EQ(starts[1].y, 300);
  EXPECT_FLOAT_EQ(starts[2].x, 5);
  EXPECT_TRUE(Bullets().empty());
}

// One step of a carrier at the walls: x 5, 800 and y 0, 600 are inside; the successor of mode 0 aims at
// the ship, of any other mode goes on mirrored (mode 1 from then on); both start afresh with one bounce
// less.
TEST_F(BulletTest, AReflectingCarrierTurnsAtTheWallsTheLeftOneAtFive) {
  struct Case {
    float X, Y, VX, VY;
    bool Inside;
  };
  const Case cases[] = {{5.5f, 300, -0.3f, 0, false},  // 4.9
                        {5.5f, 300, -0.25f, 0, true},  // 5
                        {799, 300, 0.5f, 0, true},     {799, 300, 0.6f, 0, false},
                        {400, 1, 0, -0.5f, true},      {400, 1, 0, -0.6f, false},
                        {400, 599, 0, 0.5f, true},     {400, 599, 0, 0.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
    CReflectGroup* g = new CReflectGroup(c.X, c.Y, c.VX, c.VY, 0, 0, 1000, 0, 0, 1, Spec(5));
    EXPECT_EQ(g->Move(), c.Inside);
    for (CBullet* b : Bullets()) delete b;
  }

  Game->KeepShipPosition(400, 300);
  CReflectGroup* mirrored = new CReflectGroup(790, 300, 6, -1, 0.5f, 0.25f, 1000, 4, 3, 7, Spec(5));
  mirrored->Step = 2;
  mirrored->Timer = 10;
  mirrored->Age = 50;
  EXPECT_FALSE(mirrored->Move());
  CReflectGroup* next = All<CReflectGroup>().back();
  ASSERT_NE(next, mirrored);
  EXPECT_FLOAT_EQ(next->X, 800);
  EXPECT_FLOAT_EQ(next->Y, 298);
  EXPECT_FLOAT_EQ(next->Velocity.x, -6.5f);
  EXPECT_FLOAT_EQ(next->Velocity.y, -0.75f);
  EXPECT_FLOAT_EQ(next->Accel.x, -0.5f);
  EXPECT_FLOAT_EQ(next->Accel.y, 0.25f);
  EXPECT_EQ(next->RespawnMode, 1);
  EXPECT_EQ(next->Bounces, 2);
  EXPECT_EQ(next->Timer, 0);
  EXPECT_EQ(next->Age, 0);
  EXPECT_EQ(next->StartWait, 4);
  delete mirrored;
  delete next;

  CReflectGroup* aiming = new CReflectGroup(790, 300, 900, 300, 0.1f, 6, 0.5f, 1000, 0, 3, 0, Spec(5));
  EXPECT_TRUE(aiming->Move());
  EXPECT_FALSE(aiming->Move());
  next = All<CReflectGroup>().back();
  EXPECT_EQ(next->RespawnMode, 0);
  EXPECT_NEAR(next->Direction, std::atan2(300 - next->Y, 400 - next->X), 1e-5);  // no offset any more
  EXPECT_NEAR(std::hypot(next->Velocity.x, next->Velocity.y), 6, 1e-5);
  EXPECT_NEAR(std::hypot(next->Accel.x, next->Accel.y), 0.5f, 1e-5);
}

// Inside the field a carrier fires the record from where it is at the ship's position in whole pixels
// whenever its age passes the fire interval; the record's own position and target are not read.
TEST_F(BulletTest, AReflectingCarrierFiresAtTheShipEveryIntervalInsideTheField) {
  Game->KeepShipPosition(100.7f, 500.2f);
  new CReflectGroup(300, 300, 400, 300, 0, 2, 0, 4, 0, 0, 0, Spec(5, 17));
  std::vector<int> firedAt;
  for (int frame = 1; frame <= 9; ++frame) {
    const size_t before = All<CAimBullet>().size();
    MoveBullets();
    if (All<CAimBullet>().size() > before) {
      firedAt.push_back(frame);
      const CAimBullet* shot = All<CAimBullet>().back();
      const CReflectGroup* carrier = All<CReflectGroup>()[0];
      EXPECT_FLOAT_EQ(shot->X, carrier->X);
      EXPECT_EQ(shot->Type, 17);
      EXPECT_EQ(shot->Delay, 7);
      EXPECT_NEAR(AngleDiff(Radians(shot), std::atan2(500 - 300.0f, 100 - carrier->X) + 0.05f * Pi2), 0, 1e-5);
    }
  }
  EXPECT_EQ(firedAt, (std::vector<int>{3, 6, 9}));  // Age 6 > 4, then afresh
}

// Without a life a carrier lives until the base Move ends it; with one it ends once its clock passes it.
// Either waits startWait ticks in place first.
TEST_F(BulletTest, AnAimingCarrierWaitsThenFliesAndFiresWithOrWithoutALife) {
  Game->KeepShipPosition(300, 500);
  CAimGroup* endless = new CAimGroup(100, 300, 700, 300, 0, 4, 0, 4, 6, Spec(0, 5));
  EXPECT_EQ(endless->Life, 10000000);
  CAimGroup* brief = new CAimGroup(100, 200, 700, 200, 0, 4, 0, 4, 6, 20, Spec(0, 5));
  EXPECT_EQ(brief->Life, 20);
  std::vector<float> xs;
  int briefMoves = 0;
  while (!All<CAimGroup>().empty()) {
    MoveBullets();
    if (All<CAimGroup>().size() == 2) ++briefMoves;
    if (xs.size() < 5) xs.push_back(endless->X);
  }
  EXPECT_EQ(xs, (std::vector<float>{100, 100, 100, 108, 116}));  // Timer 2, 4, 6 wait
  EXPECT_EQ(briefMoves, 10);                                      // the 11th Move finds its clock at 22
}

// A path of turns + 1 segments, each segmentSteps ticks long and turned by turnAngle. Every bullet fired
// on a segment is held until the release countdown runs out, so a segment's bullets start together. A
// successor moves in the frame it is made, so each turn brings the countdown one frame nearer.
TEST_F(BulletTest, ATurningCarrierDrawsItsSegmentsAndReleasesItsBulletsTogether) {
  new CChangeDirGroup(2000, 100, 300, 0, 4, 0, 0.25f, 20, 3, 4, 200, Spec(8, 5));
  std::vector<float> headings;
  std::vector<int32_t> delays;
  int frame = 0;
  const CChangeDirGroup* last = nullptr;
  while (!All<CChangeDirGroup>().empty()) {
    const size_t before = All<CDirBulletNew>().size();
    MoveBullets();
    ++frame;
    const CChangeDirGroup* g = All<CChangeDirGroup>().empty() ? nullptr : All<CChangeDirGroup>()[0];
    if (g && g != last) headings.push_back(g->Angle);
    last = g;
    const std::vector<CDirBulletNew*> fired = All<CDirBulletNew>();
    for (size_t i = before; i < fired.size(); ++i) delays.push_back(fired[i]->Delay);
  }
  EXPECT_EQ(frame, 41);  // 11 Moves a segment, a successor's first in its predecessor's last frame
  EXPECT_EQ(headings, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
  // Fired on the first Move of each segment and every third after: 4 a segment.
  ASSERT_EQ(delays.size(), 16u);
  EXPECT_EQ(delays.front(), 198);
  EXPECT_EQ(delays.back(), 200 - 2 * 43);

  const std::vector<CDirBulletNew*> bullets = All<CDirBulletNew>();
  std::vector<float> xs;
  for (const CDirBulletNew* b : bullets) xs.push_back(b->X);
  std::vector<int> startedAt(bullets.size(), 0);
  for (; frame < 110; ++frame) {
    MoveBullets();
    for (size_t i = 0; i < bullets.size(); ++i) {
      if (!startedAt[i] && bullets[i]->X != xs[i]) startedAt[i] = frame + 1;
    }
  }
  for (size_t i = 0; i < bullets.size(); ++i) {
    EXPECT_EQ(startedAt[i], 101 - static_cast<int>(i / 4)) << i;
  }
}

// With fire interval 0 nothing is fired on the way; the last segment fires one bullet at its end.
TEST_F(BulletTest, ATurningCarrierWithoutAFireIntervalFiresOnceAtItsLastCorner) {
  Game->KeepShipPosition(400, 500);
  new CChangeDirGroup(2000, 100, 300, 0, 4, 0, 0.25f, 20, 3, 0, 200, Spec(5, 9));
  while (!All<CChangeDirGroup>().empty()) {
    EXPECT_TRUE(All<CAimBullet>().empty());
    MoveBullets();
  }
  // Right, down, left and up by 88 pixels: the last corner is the start.
  const std::vector<CAimBullet*> shots = All<CAimBullet>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(shots[0]->X, 100, 1e-3);
  EXPECT_NEAR(shots[0]->Y, 300, 1e-3);
  EXPECT_EQ(shots[0]->Delay, 200 - 2 * 44);
  EXPECT_NEAR(AngleDiff(Radians(shots[0]), std::atan2(200.0f, 300.0f) + 0.05f * Pi2), 0, 1e-4);
}

// The record's angle plus a sweep from about sweepBase that moves by sweepBase - sweepOther over the life;
// the record itself stays.
TEST_F(BulletTest, ARadiusEmitterSweepsItsAngleOverItsLife) {
  CRadiusDirGroup* g = new CRadiusDirGroup(400, 300, 0.1f, 0.3f, 40, 4, Spec(0, 5));
  std::vector<int32_t> ages;
  int moves = 0;
  while (!All<CRadiusDirGroup>().empty()) {
    const size_t before = All<CDirBullet>().size();
    const int32_t age = g->Age + 2;
    MoveBullets();
    ++moves;
    if (All<CDirBullet>().size() > before) ages.push_back(age);
    if (!All<CRadiusDirGroup>().empty()) {
      EXPECT_FLOAT_EQ(g->Spec.Angle, 0.05f);
    }
  }
  EXPECT_EQ(moves, 21);  // the Move that finds Age 42 > 40
  EXPECT_EQ(ages, (std::vector<int32_t>{6, 12, 18, 24, 30, 36, 42}));
  const std::vector<CDirBullet*> shots = All<CDirBullet>();
  ASSERT_EQ(shots.size(), ages.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    const float sweep = 0.1f + (0.1f - 0.3f) * static_cast<float>(ages[i] - 4) / 40;
    EXPECT_NEAR(AngleDiff(Radians(shots[i]), (0.05f + sweep) * Pi2), 0, 1e-5) << ages[i];
    EXPECT_EQ(shots[i]->Type, 5);
  }
}

TEST_F(BulletTest, ARadiusEmitterWithoutALifeFiresUnsweptAndEnds) {
  new CRadiusDirGroup(400, 300, 0.1f, 0.3f, 0, 0, Spec(0, 5));
  MoveBullets();
  const std::vector<CDirBullet*> shots = All<CDirBullet>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(All<CRadiusDirGroup>().empty());
  EXPECT_NEAR(Radians(shots[0]), 0.15f * Pi2, 1e-5);
}

// A mine falls by gravity per tick per tick and bursts past y 600: sound 36 and burstCount bullets fanned
// upward, two random draws each in order. One that leaves through a side first ends without a burst.
TEST_F(BulletTest, AMineFallsAndBurstsUpwardFromTheBottom) {
  CSound* sound = Game->Data[36].Sound;
  ASSERT_NE(sound, nullptr);
  CLaunchMineGroup* mine = new CLaunchMineGroup(64, 400, 500, 0.5f, 0.75f, 5, 0, 12);
  CRandom rng = Game->Rng;
  std::vector<float> ys;
  while (!All<CLaunchMineGroup>().empty() && ys.size() < 100) {
    EXPECT_TRUE(sound->IsReady());
    const float y = mine->Y;
    MoveBullets();
    ys.push_back(y);
  }
  EXPECT_NEAR(ys[1], 490, 1e-3);
  EXPECT_NEAR(ys[2], 482, 1e-3);
  EXPECT_NEAR(ys[5], 470, 1e-3);
  EXPECT_FALSE(sound->IsReady());
  const std::vector<CDirBulletNew*> burst = All<CDirBulletNew>();
  ASSERT_EQ(burst.size(), 12u);

  for (const CDirBulletNew* b : burst) {
    const float r = Random(rng);
    const float h = 1 - std::fabs(r - 0.5f);
    const float speed = Random(rng) * h * 5 + 1;
    EXPECT_NEAR(Direction(b->Velocity), 0.7f + 0.1f * r - 1, 1e-5);  // 0.7 to 0.8 turns: up and to the left
    EXPECT_FLOAT_EQ(b->StartSpeed, speed);
    EXPECT_FLOAT_EQ(b->EndSpeed, h + 0.5f);
    EXPECT_EQ(b->RampSteps, 120);
    EXPECT_EQ(b->Delay, 0);
    EXPECT_EQ(b->Type, 64);
    EXPECT_GT(b->Y, 600);
  }
  for (CBullet* b : Bullets()) delete b;

  for (int i = 0; i < 5; ++i) sound->Update();
  const uint64_t draws = Game->Rng.DrawCount();
  new CLaunchMineGroup(64, 860, 590, 0, 0, 5, 0, 12);
  MoveBullets();  // 870
  MoveBullets();
  EXPECT_TRUE(Bullets().empty());
  EXPECT_TRUE(sound->IsReady());
  EXPECT_EQ(Game->Rng.DrawCount(), draws);
}

// Two markers at the ship's exact position, then a homing bullet every 6 ticks for 120 ticks at that point,
// the curl a random draw plus a quarter, negated at multiples of 12.
TEST_F(BulletTest, ALockOnMarksTheShipAndStreamsHomingBulletsAtIt) {
  Game->KeepShipPosition(300.6f, 200.4f);
  CLockonHomingGroup* g = new CLockonHomingGroup(3, 700, 300);
  const std::vector<CLockBullet*> markers = All<CLockBullet>();
  ASSERT_EQ(markers.size(), 2u);
  for (const CLockBullet* m : markers) {
    EXPECT_FLOAT_EQ(m->X, 300.6f);
    EXPECT_FLOAT_EQ(m->Y, 200.4f);
    EXPECT_EQ(m->Type, 3);
    EXPECT_EQ(m->AppearSteps, 120);
    EXPECT_EQ(m->Life, 520);
    EXPECT_FLOAT_EQ(m->Grow, 1.5f);
  }
  EXPECT_EQ(markers[0]->SpinPeriod, 120);
  EXPECT_EQ(markers[0]->Forward, 1);
  EXPECT_FLOAT_EQ(markers[0]->AngleOffset, 0.5f);
  EXPECT_EQ(markers[1]->SpinPeriod, 960);
  EXPECT_EQ(markers[1]->Forward, 0);
  EXPECT_FLOAT_EQ(markers[1]->AngleOffset, 0);

  Game->KeepShipPosition(0, 0);  // the ship moving on changes nothing
  CRandom rng = Game->Rng;
  std::vector<int32_t> ages;
  int moves = 0;
  while (!All<CLockonHomingGroup>().empty()) {
    const size_t before = All<CHomingBullet>().size();
    const int32_t age = g->Age + 2;
    MoveBullets();
    ++moves;
    if (All<CHomingBullet>().size() > before) ages.push_back(age);
  }
  EXPECT_EQ(moves, 61);  // the Move that finds Age 122
  const std::vector<CHomingBullet*> stream = All<CHomingBullet>();
  ASSERT_EQ(stream.size(), 20u);
  for (size_t i = 0; i < stream.size(); ++i) {
    SCOPED_TRACE(ages[i]);
    EXPECT_EQ(ages[i], 6 * static_cast<int32_t>(i + 1));
    const float curl = RandomSigned(rng) + 0.25f;
    EXPECT_FLOAT_EQ(stream[i]->Curl, ages[i] % 12 == 0 ? -curl : curl);
    EXPECT_FLOAT_EQ(stream[i]->TargetX, 300.6f);
    EXPECT_FLOAT_EQ(stream[i]->TargetY, 200.4f);
    EXPECT_FLOAT_EQ(stream[i]->AngleOffset, 0.1f);
    EXPECT_FLOAT_EQ(stream[i]->Speed, 3);
    EXPECT_EQ(stream[i]->HomingSteps, 600);
    EXPECT_EQ(stream[i]->Type, 3);
  }
}

// Never made by the game: it ages twice a frame, counts phases 0 to 10 and fires nothing; a life shorter
// than its interval ends it at once.
TEST_F(BulletTest, ATwistGroupOnlyCountsItsPhases) {
  CTwistGroup* g = new CTwistGroup(3, 400, 300, 0, 0, 0, 0, 0, 6, 3, 100);
  std::vector<int32_t> phases;
  for (int i = 0; i < 24; ++i) {
    MoveBullets();
    phases.push_back(g->Phase);
  }
  EXPECT_EQ(phases[0], 0);
  EXPECT_EQ(phases[1], 1);  // Age 10 > 6 on the second Move
  EXPECT_EQ(phases[19], 10);
  EXPECT_EQ(phases[21], 0);
  EXPECT_EQ(Bullets().size(), 1u);
  delete g;

  new CTwistGroup(3, 400, 300, 0, 0, 0, 0, 0, 6, 3, 3);
  MoveBullets();
  EXPECT_TRUE(Bullets().empty());
}
