/*
 * Tests for the straight, ramped, gas, reflecting, dividing, series, re-aiming and aimed bullets.
 * Each test makes bullets with new, which puts them in the game's bullet list. It drives the whole
 * list through the fixture's MoveBullets and reads positions, velocities and any replacement
 * bullet back through Bullets, Only and Is. Step switches the game between steps 2 and 1, and the
 * expected numbers show which bullets move by the step stored last frame and which by the current
 * one. Because the list is shared, a test deletes the bullets it has finished with before it makes
 * the next case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_straight.h"
#include "test_bullet_fixture.h"

namespace {

// Positions after each of `moves` list moves.
std::vector<float> Ys(CBullet* b, int moves) {
  std::vector<float> ys;
  for (int i = 0; i < moves; ++i) {
    // This moves every bullet in the list, not only b, so a series is only clean while b is the
    // sole bullet.
    BulletTest::MoveBullets();
    ys.push_back(b->Y);
  }
  return ys;
}

void ExpectSeries(const std::vector<float>& got, const std::vector<float>& expected) {
  // ASSERT rather than EXPECT stops the test before the loop could index past the shorter vector.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-4) << "move " << i;
}

}  // namespace

TEST_F(BulletTest, ADirectBulletStaysStillInItsFirstFrameThenMovesByTheStoredStep) {
  CDirBullet* b = new CDirBullet(0, 100, 300, 0, 3, 0.5f, 0);
  MoveBullets();
  EXPECT_FLOAT_EQ(b->X, 100);
  EXPECT_FLOAT_EQ(b->Velocity.x, 3);
  MoveBullets();
  // At step 2 the position moves by 2 × 3 using the velocity from before this frame's
  // acceleration, and only then does the velocity become 3.5.
  EXPECT_FLOAT_EQ(b->X, 106);
  EXPECT_FLOAT_EQ(b->Velocity.x, 3.5f);
  // At step 1 it still moves by the step stored last frame, then by 1; the acceleration stays per frame.
  Step(1);
  MoveBullets();
  // The move uses the stored step 2 with velocity 3.5 (106 + 7); the next move uses step 1 with
  // velocity 4 (113 + 4).
  EXPECT_FLOAT_EQ(b->X, 113);
  MoveBullets();
  EXPECT_FLOAT_EQ(b->X, 117);
  EXPECT_FLOAT_EQ(b->Velocity.x, 4.5f);
}

TEST_F(BulletTest, ADirectBulletWaitsOutItsDelay) {
  CDirBullet* b = new CDirBullet(0, 100, 300, 0, 3, 0, 4);
  std::vector<float> xs;
  for (int i = 0; i < 5; ++i) {
    MoveBullets();
    xs.push_back(b->X);
  }
  // The Moves find Ages 0, 2, 4, 6 and 8: Age 0 is the still first frame, Age 4 is not yet above
  // the delay of 4, and Ages 6 and 8 move 2 × 3 each.
  EXPECT_EQ(xs, (std::vector<float>{100, 100, 100, 106, 112}));
}

TEST_F(BulletTest, GravityPullsByATenthPerTickAtEitherStep) {
  new CDirBulletWithGravity(0, 100, 100, 0, 1, 0, 0);
  // At step 2 the vertical speed gains 0.2 a frame before the position moves by twice that speed:
  // 0.2 gives +0.4, 0.4 gives +0.8, 0.6 gives +1.2.
  ExpectSeries(Ys(Bullets()[0], 5), {100, 100, 100.4f, 101.2f, 102.4f});
  // Deleting takes the bullet out of the list, so Bullets()[0] below is the new bullet.
  delete Bullets()[0];
  Step(1);
  new CDirBulletWithGravity(0, 100, 100, 0, 1, 0, 0);
  ExpectSeries(Ys(Bullets()[0], 5), {100, 100, 100.1f, 100.3f, 100.6f});
}

TEST_F(BulletTest, ARampedBulletWaitsThenRampsFromStartToEndSpeed) {
  for (const int step : {2, 1}) {
    SCOPED_TRACE(step);
    Step(step);
    CDirBulletNew* b = new CDirBulletNew(0, 400, 100, 0.25f, 6, 2, 60, 30);
    float last = b->Y;
    std::vector<float> moved;  // by Age before each move
    std::vector<int32_t> ages;
    // Ages are recorded before each Move, so moved[i] is the distance covered by the Move that
    // found ages[i].
    while (b->Age <= 100) {
      ages.push_back(b->Age);
      MoveBullets();
      moved.push_back(b->Y - last);
      last = b->Y;
    }
    const float s = static_cast<float>(step);
    for (size_t i = 0; i < ages.size(); ++i) {
      const int32_t age = ages[i];
      float expected = 0;
      // No movement up to Age 30; after that the speed falls from 6 to 2 over 60 ticks. For
      // example, Age 60 gives t = 0.5, speed 4 and a move of 8 at step 2.
      if (age > 30) expected = s * (6 - 4 * std::min(1.0f, static_cast<float>(age - 30) / 60));
      EXPECT_NEAR(moved[i], expected, 1e-4) << "age " << age;
      if (age == 60) {
        EXPECT_NEAR(moved[i], 4 * s, 1e-4);
      }
      if (age >= 90) {
        EXPECT_NEAR(moved[i], 2 * s, 1e-4);
      }
    }
    // The deletion leaves the list empty for the next step's pass.
    delete b;
  }
}

TEST_F(BulletTest, AGasCloudGrowsThroughItsCellsAndFadesOverTheLastNine) {
  CDirBulletGus* b = new CDirBulletGus(3, 400, 300, 0, 1, 1, 0, 64);
  EXPECT_FLOAT_EQ(b->HitRect.Left, -32);
  std::vector<int32_t> cells;
  std::vector<uint32_t> alphas;
  int moves = 0;
  while (Game->BulletList->GetNumTask() > 0) {
    MoveBullets();
    ++moves;
    // When the Move ends the cloud, the loop breaks before reading b.
    if (Game->BulletList->GetNumTask() == 0) break;
    cells.push_back(b->AnimFrame);
    alphas.push_back(b->Colour() >> 24);
    // The low 24 bits are the tint for type 3 from the table in the next test; the alpha sits only
    // in the top byte.
    EXPECT_EQ(b->Colour() & 0xFFFFFF, 0xFF10FFu);
    b->Draw();
    EXPECT_FLOAT_EQ(b->DrawOffset.DX, -128);
    EXPECT_FLOAT_EQ(b->HitRect.Left, -32);
    EXPECT_FLOAT_EQ(b->HitRect.Bottom, 32);
  }
  // Ages 0, 2, ... 64 show cells (age / 64) x 63; the move that finds age 66 ends it.
  EXPECT_EQ(moves, 34);
  ASSERT_EQ(cells.size(), 33u);
  for (size_t i = 0; i < cells.size(); ++i) {
    // For example, i = 28 is Age 56: 56 / 64 × 63 = 55.125, giving cell 55 and alpha (63 − 55) / 9
    // × 255 = 226.
    const int32_t cell = static_cast<int32_t>(static_cast<float>(2 * i) / 64 * 63);
    EXPECT_EQ(cells[i], cell);
    const uint32_t alpha = cell <= 54 ? 255 : static_cast<uint32_t>(static_cast<float>(63 - cell) / 9 * 255);
    EXPECT_EQ(alphas[i], alpha) << "cell " << cell;
  }
  EXPECT_EQ(cells.back(), 63);
  EXPECT_EQ(alphas.back(), 0u);
}

TEST_F(BulletTest, AGasCloudsTintIsItsTypeAndWhiteWhileSlowed) {
  const D3DCOLOR tints[] = {0x10FF10, 0xFF1010, 0x1010FF, 0xFF10FF, 0x10FFFF, 0xFFFF10, 0xFF8010, 0xFFFFFF, 0x80FF80};
  for (int32_t type = 0; type < 9; ++type) {
    CDirBulletGus* b = new CDirBulletGus(type, 400, 300, 0, 0, 0, 10, 64);
    EXPECT_EQ(b->Colour(), 0xFF000000u | tints[type]) << type;
    // One cloud at a time, so the list holds only the current type.
    delete b;
  }
  Step(1);
  CDirBulletGus* slowed = new CDirBulletGus(2, 400, 300, 0, 0, 0, 10, 64);
  // At step 1 the tint is white whatever the type.
  EXPECT_EQ(slowed->Colour(), 0xFFFFFFFFu);
}

TEST_F(BulletTest, AGasCloudWithoutRampOrLifeNeverComputesNoNumber) {
  CDirBulletGus* still = new CDirBulletGus(0, 400, 300, 0, 5, 1.5f, 0, 64);
  MoveBullets();
  EXPECT_FLOAT_EQ(still->X, 403);  // t = 1 at once: the end speed by the current step
  delete still;

  CDirBulletGus* lifeless = new CDirBulletGus(0, 400, 300, 0, 0, 0, 10, 0);
  MoveBullets();
  ASSERT_EQ(Game->BulletList->GetNumTask(), 1);
  // With life 0 the first Move already shows the last cell, fully transparent, and the second Move
  // ends it.
  EXPECT_EQ(lifeless->AnimFrame, 63);
  EXPECT_EQ(lifeless->Colour() >> 24, 0u);
  MoveBullets();
  EXPECT_EQ(Game->BulletList->GetNumTask(), 0);

  // A negative life ends the cloud on its first Move.
  new CDirBulletGus(0, 400, 300, 0, 0, 0, 10, -5);
  MoveBullets();
  EXPECT_EQ(Game->BulletList->GetNumTask(), 0);
}

TEST_F(BulletTest, AReflectingRampedBulletTurnsBackOnceAtTheRightTopAndBottom) {
  // Moving right and a little down, 2 pixels a tick: it crosses x 782.
  CDirBulletReflectNew* right = new CDirBulletReflectNew(21, 780, 300, 0.05f, 2, 1.5f, 0, 0);
  const D3DXVECTOR2 v = right->Velocity;
  MoveBullets();
  MoveBullets();
  const float right_x = 780 + 3 * v.x;
  // Only returns null unless exactly one bullet is left, so success also means the reflector
  // itself is gone.
  CDirBulletNew* back = Only<CDirBulletNew>();
  // Is compares the exact class, so a bullet of a derived class would not pass here.
  ASSERT_TRUE(Is<CDirBulletNew>(back));
  EXPECT_EQ(back->Type, 21);
  EXPECT_GT(back->X, 782);
  EXPECT_NEAR(back->Velocity.x, -v.x, 1e-5);
  EXPECT_NEAR(back->Velocity.y, v.y, 1e-5);
  EXPECT_FLOAT_EQ(back->StartSpeed, 3);  // this frame's step-scaled speed
  EXPECT_FLOAT_EQ(back->EndSpeed, 1.5f);
  EXPECT_EQ(back->RampSteps, 0);
  EXPECT_EQ(back->Delay, 0);
  EXPECT_EQ(back->Age, 2);  // moved once in the walk that made it, without moving: its delay has not passed
  EXPECT_NEAR(back->X, right_x, 1e-4);
  delete back;

  CDirBulletReflectNew* top = new CDirBulletReflectNew(5, 100, 2, -0.25f, 2, 2, 0, 0);
  MoveBullets();
  MoveBullets();
  CDirBulletNew* down = Only<CDirBulletNew>();
  ASSERT_TRUE(Is<CDirBulletNew>(down)) << top;
  // Direction is in turns: the upward −0.25 comes back as 0.25, downward.
  EXPECT_NEAR(Direction(down->Velocity), 0.25f, 1e-6);
  delete down;

  new CDirBulletReflectNew(5, 100, 580, 0.25f, 2, 2, 0, 0);
  MoveBullets();
  MoveBullets();
  CDirBulletNew* up = Only<CDirBulletNew>();
  ASSERT_TRUE(Is<CDirBulletNew>(up));
  EXPECT_NEAR(Direction(up->Velocity), -0.25f, 1e-6);
  delete up;

  // The left edge turns nothing: the bullet ends by its margin.
  CDirBulletReflectNew* left = new CDirBulletReflectNew(5, 10, 300, 0.5f, 5, 5, 0, 0);
  while (Game->BulletList->GetNumTask() > 0) {
    // Each pass checks that the bullet is still the original reflector and has not gone past x
    // −64; the loop ends once the list is empty.
    ASSERT_TRUE(Is<CDirBulletReflectNew>(Bullets()[0]));
    ASSERT_GE(left->X, -64);
    MoveBullets();
  }
}

TEST_F(BulletTest, ADividingBulletSplitsIntoAMirroredAndAReversedHalfInThatOrder) {
  new CDirBulletReflectDivisionNew(3, 60, 781, 300, 0.1f, 2, 1, 0, 0);
  MoveBullets();
  MoveBullets();
  std::vector<CBullet*> halves = Bullets();
  ASSERT_EQ(halves.size(), 2u);
  const float a = 0.1f * CBullet::TwoPi;
  for (CBullet* h : halves) {
    ASSERT_TRUE(Is<CDirBulletNew>(h));
    EXPECT_EQ(h->Type, 60);
    EXPECT_FLOAT_EQ(static_cast<CDirBulletNew*>(h)->StartSpeed, 2);
    EXPECT_FLOAT_EQ(static_cast<CDirBulletNew*>(h)->EndSpeed, 1);
  }
  // The first half mirrors only x; the second half reverses both components.
  EXPECT_NEAR(halves[0]->Velocity.x, -std::cos(a), 1e-5);
  EXPECT_NEAR(halves[0]->Velocity.y, std::sin(a), 1e-5);
  EXPECT_NEAR(halves[1]->Velocity.x, -std::cos(a), 1e-5);
  EXPECT_NEAR(halves[1]->Velocity.y, -std::sin(a), 1e-5);
  for (CBullet* h : halves) delete h;

  new CDirBulletReflectDivisionNew(3, 61, 300, 1, -0.2f, 2, 1, 0, 0);
  MoveBullets();
  MoveBullets();
  halves = Bullets();
  ASSERT_EQ(halves.size(), 2u);
  const float b = -0.2f * CBullet::TwoPi;
  // At the top wall the first half mirrors only y, while the second half is again fully reversed.
  EXPECT_NEAR(halves[0]->Velocity.x, std::cos(b), 1e-5);
  EXPECT_NEAR(halves[0]->Velocity.y, -std::sin(b), 1e-5);
  EXPECT_NEAR(halves[1]->Velocity.x, -std::cos(b), 1e-5);
  EXPECT_NEAR(halves[1]->Velocity.y, -std::sin(b), 1e-5);
}

TEST_F(BulletTest, ASeriesBulletTurnsOnlyOnceOlderThanSixtyTicks) {
  // Young at the wall: it flies on past x 792.
  new CDirBulletReflectSeriesNew(7, 790, 300, 0, 1, 1, 0, 0);
  for (int i = 0; i < 3; ++i) MoveBullets();
  ASSERT_TRUE(Is<CDirBulletReflectSeriesNew>(Only<CBullet>()));
  EXPECT_GT(Bullets()[0]->X, 792);
  delete Bullets()[0];

  // Moving right 2 pixels a frame from x 720: it passes 792 at Age 74 and turns into another of its kind.
  CBullet* first = new CDirBulletReflectSeriesNew(7, 720, 300, 0, 1, 1, 0, 0);
  // The first Move is still, and each of the other 36 moves 2 pixels: X 720 + 72 = 792 with Age
  // 74.
  for (int i = 0; i < 37; ++i) MoveBullets();
  ASSERT_EQ(Only<CBullet>(), first);
  EXPECT_FLOAT_EQ(first->X, 792);
  MoveBullets();
  CBullet* turned = Only<CDirBulletReflectSeriesNew>();
  ASSERT_NE(turned, nullptr);
  ASSERT_NE(turned, first);
  EXPECT_EQ(turned->Age, 2);
  EXPECT_LT(turned->Velocity.x, 0);
  // It turns again at the next wall, once 60 ticks old.
  turned->Velocity = {0, -1};
  turned->SetPos(400, 1);
  MoveBullets();
  EXPECT_EQ(Only<CBullet>(), turned);
  // Age is forced past 60 instead of waiting 30 Moves, and Y is put back to 1 because the last
  // Move carried the bullet upward past it.
  turned->Age = 62;
  turned->Y = 1;
  MoveBullets();
  CBullet* again = Only<CDirBulletReflectSeriesNew>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Age, 2);
  EXPECT_GT(again->Velocity.y, 0);
}

TEST_F(BulletTest, AReflectingBulletTurnsAtTheRightTopAndBottomAtItsFirstSpeed) {
  CDirBulletReflect* right = new CDirBulletReflect(9, 799, 300, 0.1f, 3, 0.2f);
  MoveBullets();  // the first frame does not move
  MoveBullets();
  CBullet* turned = Only<CDirBullet>();
  ASSERT_TRUE(Is<CDirBullet>(turned)) << right;
  const float a = 0.1f * CBullet::TwoPi;
  // It restarts at speed 3 and acceleration 0.2 along the mirrored direction.
  EXPECT_NEAR(turned->Velocity.x, -3 * std::cos(a), 1e-5);
  EXPECT_NEAR(turned->Velocity.y, 3 * std::sin(a), 1e-5);
  // The acceleration follows the same mirrored direction as the velocity.
  EXPECT_NEAR(turned->Accel.x, -0.2f * std::cos(a), 1e-5);
  EXPECT_EQ(turned->Type, 9);
  EXPECT_EQ(turned->Delay, 0);
  delete turned;

  new CDirBulletReflect(9, 300, 599, 0.25f, 3, 0);
  MoveBullets();
  MoveBullets();
  turned = Only<CDirBullet>();
  ASSERT_TRUE(Is<CDirBullet>(turned));
  EXPECT_NEAR(Direction(turned->Velocity), -0.25f, 1e-6);
  delete turned;

  // Leaving to the left it flies on and ends by its margin.
  new CDirBulletReflect(9, 1, 300, 0.5f, 3, 0);
  while (Game->BulletList->GetNumTask() > 0) {
    ASSERT_TRUE(Is<CDirBulletReflect>(Bullets()[0]));
    MoveBullets();
  }
}

TEST_F(BulletTest, ADirectionalReflectorTurnsAtAllFourEdges) {
  struct Case {
    float X, Y, Angle;
  };
  // Each case starts one pixel inside an edge and heads out through it; every replacement takes
  // direction 0.375 at speed 3, whatever the incoming angle.
  const Case cases[] = {{1, 300, 0.5f}, {799, 300, 0}, {300, 1, -0.25f}, {300, 599, 0.25f}};
  for (const Case& c : cases) {
    new CDirBulletReflectDir(4, c.X, c.Y, c.Angle, 0.375f, 3, 0.1f);
    MoveBullets();
    MoveBullets();
    CBullet* turned = Only<CDirBullet>();
    ASSERT_TRUE(Is<CDirBullet>(turned)) << c.X << ", " << c.Y;
    EXPECT_NEAR(Direction(turned->Velocity), 0.375f, 1e-6);
    EXPECT_NEAR(std::hypot(turned->Velocity.x, turned->Velocity.y), 3, 1e-5);
    delete turned;
  }
}

TEST_F(BulletTest, AReAimingBulletAimsAtTheShipOnlyBeyondX200) {
  // The aim below uses 400 and 300, the whole-pixel parts of this position.
  Game->KeepShipPosition(400.9f, 300.7f);
  // Out through the bottom at x 150: it ends and nothing follows.
  new CDirBulletReflectAim(2, 150, 599, 0.25f, 0.1f, 3, 0, 0);
  MoveBullets();
  MoveBullets();
  EXPECT_TRUE(Bullets().empty());

  // At x 300 it becomes an aimed bullet at the ship's whole-pixel position, turned by the offset.
  new CDirBulletReflectAim(2, 300, 599, 0.25f, 0.1f, 3, 0.5f, 0);
  MoveBullets();
  MoveBullets();
  CBullet* aimed = Only<CAimBullet>();
  ASSERT_TRUE(Is<CAimBullet>(aimed));
  // The offset of 0.1 turns is added to the angle toward the ship, and the acceleration of 0.5
  // follows the same angle.
  const float a = std::atan2(300 - aimed->Y, 400 - aimed->X) + 0.1f * CBullet::TwoPi;
  EXPECT_NEAR(aimed->Velocity.x, 3 * std::cos(a), 1e-5);
  EXPECT_NEAR(aimed->Velocity.y, 3 * std::sin(a), 1e-5);
  EXPECT_NEAR(aimed->Accel.x, 0.5f * std::cos(a), 1e-5);
  EXPECT_EQ(aimed->Type, 2);
  EXPECT_EQ(static_cast<CAimBullet*>(aimed)->AimWait, 0);
  EXPECT_EQ(aimed->Delay, 0);
  delete aimed;

  // During its delay it neither moves nor turns.
  CBullet* waiting = new CDirBulletReflectAim(2, 300, 601, 0.25f, 0, 3, 0, 10);
  MoveBullets();
  EXPECT_EQ(Only<CBullet>(), waiting);
  EXPECT_FLOAT_EQ(waiting->Y, 601);
}

TEST_F(BulletTest, AnAimedBulletWaitsForItsAimWaitButAppearsAfterItsDelay) {
  CAimBullet* b = new CAimBullet(0, 100, 100, 200, 100, 0, 2, 0, 60, 30);
  while (b->Age <= 60) {
    b->Draw();
    if (b->Age < 30) {
      // Before Age 30 the hit box sits at −10000, so nothing can reach it.
      EXPECT_FLOAT_EQ(b->HitRect.Left, -10000) << b->Age;
    } else {
      EXPECT_FLOAT_EQ(b->HitRect.Left, -6) << b->Age;
      EXPECT_EQ(b->ShapeDraw().Colour, 0xFFFFFFFFu);
    }
    MoveBullets();
    // Until the aim wait of 60 has passed, the bullet does not move.
    EXPECT_FLOAT_EQ(b->X, 100) << b->Age;
  }
  // Age 62: it moves by the current step from this frame on.
  MoveBullets();
  EXPECT_FLOAT_EQ(b->X, 104);
  Step(1);
  MoveBullets();
  // Unlike CDirBullet, it uses the current step at once: 104 + 1 × 2, not the stored 2.
  EXPECT_FLOAT_EQ(b->X, 106);
}
