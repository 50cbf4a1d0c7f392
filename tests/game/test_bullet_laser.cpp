#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/objects/bullets_laser.h"
#include "libgame/sound.h"
#include "test_bullet_fixture.h"

namespace {

std::vector<CDummyBullet*> Dummies() {
  std::vector<CDummyBullet*> dummies;
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    if (CDummyBullet* d = dynamic_cast<CDummyBullet*>(static_cast<CBullet*>(it.Next()))) dummies.push_back(d);
  }
  return dummies;
}

void DrawBullets() { CBrakel::DrawAll(Game->BulletList.get()); }

// A sound's start is seen as its retrigger wait; this lets the wait run out again.
void LetSoundRest(CSound& sound) {
  for (int i = 0; i < 5; ++i) sound.Update();
}

}  // namespace

// Segments show for every 32 pixels (times the scale) the head has moved from its start, at most all of
// them; only the head while the squared distance is below 1.
TEST_F(BulletTest, ALaserShowsOneSegmentPerThirtyTwoPixelsItHasMoved) {
  struct Case {
    float Distance, Scale;
    int32_t Segments;
  };
  const Case cases[] = {{0, 1, 0},   {0.9f, 1, 0},  {1, 1, 1},     {32, 1, 1},     {33, 1, 2},
                        {100, 1, 4}, {320, 1, 10},  {1000, 1, 10}, {100, 2, 2},    {96, 0.5f, 6}};
  for (const Case& c : cases) {
    CLineBullet* b = new CLineBullet(8, 100, 300, 0, 0, 0, c.Scale, 0, 0, 10);
    b->X += c.Distance;
    EXPECT_EQ(b->Plan().Segments, c.Segments) << c.Distance << " at scale " << c.Scale;
    delete b;
  }
}

TEST_F(BulletTest, ALaserTailEndsInItsEndPieceAndTakesTheSlowedColour) {
  CLineBullet* b = new CLineBullet(13, 400, 300, 0.25f, 0, 0, 1, 0, 0, 10);  // shape 1, colour 5
  EXPECT_EQ(b->Plan().HeadCell, 37);
  EXPECT_EQ(b->SegmentCell(0), 45);
  EXPECT_EQ(b->SegmentCell(8), 45);
  EXPECT_EQ(b->SegmentCell(9), 61);
  EXPECT_NEAR(b->Plan().Angle, 0.75f, 1e-6);
  Step(1);
  EXPECT_EQ(b->Plan().HeadCell, 39);
  EXPECT_EQ(b->SegmentCell(9), 63);
  // Segment points run back along the direction, 32 x scale apart.
  EXPECT_NEAR(b->SegmentPoint(0).y, 268, 1e-4);
  EXPECT_NEAR(b->SegmentPoint(2).y, 204, 1e-4);
}

// Each segment drawn after a Move adds a box at its point: 8 x 8 once it is drawn itself, for the two
// frames after; so a laser of n segments holds 2n boxes.
TEST_F(BulletTest, ALaserMakesABoxPerSegmentThatLivesTwoFrames) {
  CLineBullet* b = new CLineBullet(8, 100, 300, 0, 8, 8, 1, 0, 0, 10);
  MoveBullets();  // Age 0: still
  MoveBullets();  // 16 pixels
  DrawBullets();
  std::vector<CDummyBullet*> first = Dummies();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FLOAT_EQ(first[0]->X, 116 - 32);
  EXPECT_FLOAT_EQ(first[0]->Y, 300);
  EXPECT_FLOAT_EQ(first[0]->HitRect.Left, -4);
  EXPECT_FLOAT_EQ(first[0]->HitRect.Right, 4);
  EXPECT_EQ(first[0]->Kind, CMover::KindBullet);

  MoveBullets();  // 32: the first box lives on
  DrawBullets();
  EXPECT_EQ(Dummies().size(), 2u);
  EXPECT_EQ(Dummies()[0], first[0]);
  MoveBullets();  // 48: the first box goes, two new ones come
  DrawBullets();
  EXPECT_EQ(Dummies().size(), 3u);
  EXPECT_NE(Dummies()[0], first[0]);

  for (int i = 0; i < 30; ++i) {
    MoveBullets();
    DrawBullets();
  }
  EXPECT_EQ(b->Plan().Segments, 10);
  EXPECT_EQ(Dummies().size(), 20u);
  EXPECT_EQ(Bullets().size(), 21u);
}

// The paused game draws the bullets without moving them: no boxes are made then, so none pile up.
TEST_F(BulletTest, APausedLaserMakesNoBoxes) {
  new CLineBullet(8, 100, 300, 0, 8, 8, 1, 0, 0, 10);
  for (int i = 0; i < 40; ++i) Game_->Runner.Step();
  const size_t running = Bullets().size();
  EXPECT_EQ(running, 21u);
  Game->Pause();
  for (int i = 0; i < 300; ++i) Game_->Runner.Step();
  EXPECT_EQ(Bullets().size(), running);
  Game->Unpause();
  for (int i = 0; i < 3; ++i) Game_->Runner.Step();
  EXPECT_EQ(Bullets().size(), running);
}

// The head appears from double size, its box of 8 x scale neither grown nor shrunk.
TEST_F(BulletTest, ALaserHeadKeepsItsBoxWhileItAppears) {
  CLineBullet* b = new CLineBullet(8, 400, 300, 0, 4, 4, 1.5f, 0, 30, 10);
  b->Draw();
  EXPECT_FLOAT_EQ(b->DrawOffset.DX, -48);
  EXPECT_FLOAT_EQ(b->HitRect.Left, -6);
  EXPECT_FLOAT_EQ(b->HitRect.Right, 6);
  EXPECT_EQ(b->Plan().Colour, 0x00FFFFFFu);
  for (int i = 0; i < 8; ++i) MoveBullets();  // Age 16
  EXPECT_FLOAT_EQ(b->X, 400);
  EXPECT_EQ(b->Plan().Colour >> 24, 136u);
  for (int i = 0; i < 8; ++i) MoveBullets();  // Age 32
  EXPECT_FLOAT_EQ(b->X, 400);
  EXPECT_EQ(b->Plan().Colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(b->Plan().Scale, 1.5f);
  MoveBullets();  // the first Move that finds Age above the delay sets off
  EXPECT_FLOAT_EQ(b->X, 408);
}

// Sound 39 with the first Move past the delay, and never again.
TEST_F(BulletTest, ALaserPlaysItsSoundOnceAsItSetsOff) {
  CSound* sound = Game->Data[39].Sound;
  ASSERT_NE(sound, nullptr);
  CLineBullet* b = new CLineBullet(8, 400, 300, 0, 1, 1, 1, 0, 4, 10);
  for (int i = 0; i < 3; ++i) {
    MoveBullets();
    EXPECT_TRUE(sound->IsReady()) << b->Age;
  }
  MoveBullets();  // finds Age 6
  EXPECT_FALSE(sound->IsReady());
  EXPECT_EQ(b->SoundPlayed, 1);
  for (int i = 0; i < 5; ++i) {
    LetSoundRest(*sound);
    MoveBullets();
    EXPECT_TRUE(sound->IsReady());
  }
}

// The ramp of the head by the current step; the laser leaves play only when its whole length can be off
// the field.
TEST_F(BulletTest, ALaserRampsItsHeadAndKeepsItsWholeLengthAsItsMargin) {
  CLineBullet* ramped = new CLineBullet(8, 100, 300, 0, 6, 2, 1, 60, 0, 10);
  MoveBullets();
  MoveBullets();  // Age 2: t = 1 / 30
  EXPECT_NEAR(ramped->X, 100 + 2 * (6 - 4.0f / 30), 1e-4);
  delete ramped;

  struct Case {
    int32_t Segments;
    float Scale, X;
    bool InPlay;
  };
  const Case cases[] = {{10, 1, 1120, true}, {10, 1, 1120.5f, false}, {4, 1.5f, -192, true},
                        {4, 1.5f, -192.5f, false}, {0, 1, 0, true}, {0, 1, -0.5f, false}};
  for (const Case& c : cases) {
    CLineBullet* b = new CLineBullet(8, c.X, 300, 0, 0, 0, c.Scale, 0, 0, c.Segments);
    EXPECT_EQ(b->Move(), c.InPlay) << c.Segments << " at " << c.X;
    delete b;
  }
  CLineBullet* killed = new CLineBullet(8, 400, 300, 0, 0, 0, 1, 0, 0, 10);
  killed->Kill();
  EXPECT_FALSE(killed->Move());
}
