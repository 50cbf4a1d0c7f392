// The scenery of the cutscenes: small enemies flying past, the surprise balloon, and the streaks alone and
// in their scripts of five.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/objects/effects_character.h"
#include "test_effects_weapon_fixture.h"

namespace {

std::vector<RECORDED_DRAW> DrawOf(CEffect* effect) {
  SheetRecorder recorder;
  effect->Draw();
  return recorder.Draws;
}

}  // namespace

// Each kind shows its own cells of TX_1000 at its offset, by the game step, and goes only once it is more
// than 128 pixels off the screen.
TEST_F(CharacterEffectTest, EnemySceneryAnimatesByKindAndLeavesPastTheMargin) {
  const struct {
    int32_t Kind;
    float DX, DY;
    int32_t Cells[6];  // at counts 2, 4, ..., 12 (step 2)
  } kinds[] = {
      {0, -51, -65, {0, 0, 0, 1, 1, 1}},     {1, -50, -62, {16, 16, 16, 17, 17, 17}},
      {2, -51, -65, {32, 32, 33, 33, 34, 34}}, {3, -59, -61, {24, 25, 26, 26, 27, 24}},
      {4, -54, -55, {8, 8, 9, 9, 9, 10}},
  };
  Step(2);
  for (const auto& k : kinds) {
    SCOPED_TRACE("kind " + std::to_string(k.Kind));
    CEnemyEffect* enemy = new CEnemyEffect(k.Kind, 400, 300, 0.5f, 3.0f);
    ASSERT_NE(enemy, nullptr);
    for (int n = 0; n < 6; ++n) {
      ASSERT_TRUE(enemy->Move());
      EXPECT_EQ(enemy->AnimFrame, k.Cells[n]) << "count " << enemy->Count;
      EXPECT_FLOAT_EQ(enemy->X, 400.0f - 6.0f * float(n + 1));
      const std::vector<RECORDED_DRAW> draws = DrawOf(enemy);
      ASSERT_EQ(draws.size(), 1u);
      EXPECT_EQ(draws[0].Picture, "TX_1000");
      EXPECT_FLOAT_EQ(draws[0].X, enemy->X + k.DX);
      EXPECT_FLOAT_EQ(draws[0].Y, enemy->Y + k.DY);
      const CELL_RECT r = CellRect(Game->TX_1000, k.Cells[n]);
      EXPECT_EQ(draws[0].SrcX, r.X);
      EXPECT_EQ(draws[0].SrcY, r.Y);
      EXPECT_EQ(draws[0].W, r.W);
    }
    delete enemy;
  }
  // Leaving to the left at 6 pixels a frame: alive down to x -128, gone past it.
  CEnemyEffect* enemy = new CEnemyEffect(0, -120, 300, 0.5f, 3.0f);
  EXPECT_TRUE(enemy->Move());  // -126
  EXPECT_FALSE(enemy->Move());  // -132
  delete enemy;
  // Slowed, it moves half as far a frame.
  Step(1);
  enemy = new CEnemyEffect(0, 400, 300, 0.0f, 3.0f);
  enemy->Move();
  EXPECT_FLOAT_EQ(enemy->X, 403.0f);
  delete enemy;
}

// The balloon rises evenly over its first five frames (a fifth of its 5 pixels a frame), stays, and goes
// after 120 frames, in slow motion too.
TEST_F(CharacterEffectTest, SurpriseBalloonRisesOverFiveFramesAndStaysTwoSeconds) {
  Step(1);
  CEmotionSurpriseEffect* balloon = new CEmotionSurpriseEffect(300, 400);
  ASSERT_NE(balloon, nullptr);
  const float rise[] = {0, 1, 2, 3, 4, 5, 5, 5};
  for (int n = 0; n < 8; ++n) {
    if (n > 0) {
      ASSERT_TRUE(balloon->Move());
    }
    const std::vector<RECORDED_DRAW> draws = DrawOf(balloon);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Picture, "TX_2004");
    EXPECT_EQ(draws[0].SrcX, 384.0f);
    EXPECT_EQ(draws[0].SrcY, 128.0f);
    EXPECT_EQ(draws[0].SrcW, 128.0f);
    EXPECT_EQ(draws[0].Colour, CEffect::Grey(255));
    // Turned by one whole turn: upright, up to the rounding of the turn.
    const float top = (draws[0].Corners[0].y + draws[0].Corners[1].y) / 2.0f;
    EXPECT_NEAR(top, 400.0f - 110.0f - rise[n], 1e-3f) << "frame " << n;
    EXPECT_NEAR(draws[0].Corners[0].x, 270.0f, 1e-3f);
  }
  EXPECT_EQ(MovesToEnd(balloon), 120 - 7);
}

// Aimed once at its first Move, a streak flies straight at 21 pixels a frame; its trail follows it point by
// point and its segments stretch to full width over 15 frames.
TEST_F(CharacterEffectTest, StreakAimsOnceAndFliesStraightItsTrailLengthening) {
  Step(1);
  CHomingBulletEffect* streak = new CHomingBulletEffect(1, 100, 100, 400, 500, 0, 0, 10.5f, 0, 0);
  ASSERT_NE(streak, nullptr);
  for (const D3DXVECTOR2& p : streak->Trail) EXPECT_EQ(p.x, 100.0f);
  ASSERT_TRUE(streak->Move());
  EXPECT_EQ(streak->Aimed, 1);
  EXPECT_NEAR(streak->X, 100.0f + 21.0f * 0.6f, 1e-4f);
  EXPECT_NEAR(streak->Y, 100.0f + 21.0f * 0.8f, 1e-4f);
  const D3DXVECTOR2 v = streak->Velocity;
  // The target moving no longer turns it.
  streak->TargetX = 0;
  for (int n = 2; n <= 20; ++n) {
    ASSERT_TRUE(streak->Move());
    EXPECT_EQ(streak->Velocity.x, v.x);
    EXPECT_EQ(streak->Velocity.y, v.y);
    EXPECT_FLOAT_EQ(streak->Stretch(), 21.0f * std::min(float(n) / 15.0f, 1.0f)) << n;
    EXPECT_EQ(streak->Trail[0].x, streak->X);
    EXPECT_NEAR(streak->Trail[1].x, streak->X - 2.0f * v.x, 1e-3f) << n;
  }
  EXPECT_NEAR(streak->Trail[17].x, streak->X - 17.0f * 2.0f * v.x, 1e-3f);

  // 17 additive segments, each twice, from the faintest (alpha 2) to the brightest (43), each from its
  // older point along the flight.
  SheetRecorder recorder;
  streak->Draw();
  ASSERT_EQ(recorder.Draws.size(), 34u);
  for (int i = 1; i <= 17; ++i) {
    for (int twice = 0; twice < 2; ++twice) {
      const RECORDED_DRAW& d = recorder.Draws[size_t(2 * (i - 1) + twice)];
      EXPECT_EQ(d.Picture, "TX_2103");
      EXPECT_EQ(d.Blend, DWORD(D3DBLEND_ONE));
      EXPECT_EQ(d.Colour, CEffect::Grey(uint32_t(int32_t(float(i) / 100.0f * 255.0f))));
      EXPECT_EQ(d.SrcX, 32.0f);
      EXPECT_EQ(d.SrcY, 0.0f);
      // Rotated about its centre: the centre lies at the older point plus (16 o, 0) - (16 o, 16) + (16 o, 16).
      const float cx = (d.Corners[0].x + d.Corners[3].x) / 2.0f;
      const float cy = (d.Corners[0].y + d.Corners[3].y) / 2.0f;
      EXPECT_NEAR(cx, streak->Trail[18 - i].x, 1e-2f);
      EXPECT_NEAR(cy, streak->Trail[18 - i].y, 1e-2f);
    }
  }
  EXPECT_EQ(recorder.Draws[0].Colour >> 24, 2u);
  EXPECT_EQ(recorder.Draws[33].Colour >> 24, 43u);
  delete streak;
}

// While homing, the heading turns to the target plus a curl that fades with the count; the count goes 2 a
// frame whatever the step. It goes 300 pixels off the screen.
TEST_F(CharacterEffectTest, StreakHomesWithAFadingCurlThenGoesOffScreen) {
  Step(1);
  CHomingBulletEffect* streak = new CHomingBulletEffect(0, 100, 300, 700, 300, 0.25f, 0, 5, 0.5f, 10);
  ASSERT_TRUE(streak->Move());
  EXPECT_EQ(streak->Count, 2);
  EXPECT_EQ(streak->Aimed, 0);
  EXPECT_NEAR(streak->Heading, CEffect::TwoPi * 0.8f * 0.25f, 1e-5f);
  EXPECT_NEAR(streak->Velocity.y, 5.5f * std::sin(CEffect::TwoPi * 0.2f), 1e-4f);
  for (int n = 0; n < 4; ++n) streak->Move();
  EXPECT_EQ(streak->Count, 10);
  EXPECT_EQ(streak->Aimed, 1);
  int moves = 0;
  while (streak->Move()) ++moves;
  EXPECT_TRUE(streak->IsOut(300));
  EXPECT_FALSE(streak->IsOut(300 + 2.0f * std::hypot(streak->Velocity.x, streak->Velocity.y)));
  EXPECT_GT(moves, 10);
  delete streak;
}

// The scripts make their five streaks at counts 20 to 100 with sound 22, each from its edge and row to
// its target, and end at 120.
TEST_F(CharacterEffectTest, StreakScriptsLaunchFiveStreaksFromTheirEdges) {
  const struct {
    const char* Name;
    bool Reverse;
    float StartX, TargetX;
  } scripts[] = {{"left to right", false, -50, 400}, {"right to left", true, 690, 260}};
  const float startDY[] = {-100, 50, 120, -150, -50};
  const float targetY[] = {180, 130, 210, 200, 160};
  for (const auto& s : scripts) {
    Clear();
    SCOPED_TRACE(s.Name);
    CEffect* script = s.Reverse ? static_cast<CEffect*>(new CHomingEEffectRev(500, 300))
                                : static_cast<CEffect*>(new CHomingEEffect(500, 300));
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(DrawOf(script).empty());
    size_t made = 0;
    for (int count = 1; count <= 120; ++count) {
      QuietSounds();
      const bool alive = script->Move();
      EXPECT_EQ(alive, count < 120);
      const std::vector<CHomingBulletEffect*> streaks = Effects<CHomingBulletEffect>();
      const bool launch = count % 20 == 0 && count <= 100;
      EXPECT_EQ(Played(CHomingEEffect::Sound), launch) << count;
      EXPECT_EQ(streaks.size(), made + (launch ? 1 : 0)) << count;
      if (!launch) continue;
      const CHomingBulletEffect* b = streaks.back();
      EXPECT_EQ(b->X, s.StartX);
      EXPECT_EQ(b->Y, 300.0f + startDY[made]);
      EXPECT_EQ(b->TargetX, s.TargetX);
      EXPECT_EQ(b->TargetY, targetY[made]);
      EXPECT_EQ(b->TrailKind, 1);
      EXPECT_EQ(b->Speed, 10.5f);
      EXPECT_EQ(b->Curl, 0.0f);
      EXPECT_EQ(b->AngleOffset, 0.0f);
      EXPECT_EQ(b->Accel, 0.0f);
      EXPECT_EQ(b->HomingSteps, 0);
      ++made;
    }
    EXPECT_EQ(made, 5u);
    delete script;
  }
}
