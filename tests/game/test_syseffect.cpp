/*
 * Tests the CSysEffect01 particle and the CSysWhiteOut screen flash at three levels: their
 * constructors, their Move results, and their lifetime in the game's SysEffectList as the runner
 * steps. While the game is paused, neither effect advances. Draws are taken from recorded steps
 * and filtered by texture or primitive name, then checked for colour, blend, source cell and
 * corner geometry. Copying Game->Rng before construction lets a test replay the constructor's
 * random draws and compare draw counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/objects/syseffect.h"
#include "test_hud_fixture.h"

namespace {

using SysEffectTest = HudGameTest;

// The copied generator is drawn in the order the constructor must use: speed first, then angle.
TEST_F(SysEffectTest, ParticleTakesItsSpeedThenItsAngleAndSpreadsOnlySideways) {
  CRandom rng = Game->Rng;
  const float speed = 1.5f * Random(rng);
  const float a = 6.2831855f * Random(rng);
  auto* p = new CSysEffect01(400, 307.5f, 10);
  ASSERT_NE(p, nullptr);
  // With a third argument of 10, VelX is stretched tenfold and VelY is not.
  EXPECT_EQ(p->VelX, speed * std::cos(a) * 10.0f);
  EXPECT_EQ(p->VelY, speed * std::sin(a));
  EXPECT_EQ(p->X, 400);
  EXPECT_EQ(p->Y, 307.5f);
  EXPECT_EQ(p->Z, 0);
  EXPECT_EQ(p->Count, 0);
  EXPECT_EQ(p->Life, 30);
  // Equal draw counts show the constructor drew exactly two numbers.
  EXPECT_EQ(Game->Rng.DrawCount(), rng.DrawCount());

  float widest = 0;
  // The bounds are 1.5 times 10 for VelX and 1.5 for VelY. A widest VelX above 10 could not happen
  // without the stretch, since unstretched speeds never pass 1.5.
  for (int i = 0; i < 500; ++i) {
    auto* q = new CSysEffect01(0, 0, 10);
    ASSERT_NE(q, nullptr);
    EXPECT_LE(std::fabs(q->VelX), 15.0f);
    EXPECT_LE(std::fabs(q->VelY), 1.5f);
    widest = std::max(widest, std::fabs(q->VelX));
  }
  EXPECT_GT(widest, 10.0f);
}

TEST_F(SysEffectTest, ParticleFliesFor30FramesAndGoesWithIts31stMove) {
  auto* p = new CSysEffect01(400, 307.5f, 10);
  ASSERT_NE(p, nullptr);
  float x = 400, y = 307.5f;
  // Move returns true for counts 1 to 30 and false on the 31st. Position still advances by the
  // velocity on that last call.
  for (int32_t count = 1; count <= 31; ++count) {
    EXPECT_EQ(p->Move(), count <= 30) << count;
    x += p->VelX;
    y += p->VelY;
    EXPECT_EQ(p->Count, count);
    EXPECT_EQ(p->X, x);
    EXPECT_EQ(p->Y, y);
  }
  // In the game: it stands still while paused and goes after 31 frames.
  Clear();
  ASSERT_NE(new CSysEffect01(400, 307.5f, 10), nullptr);
  // Forty paused steps leave the particle listed. After that, 30 unpaused steps keep it and the
  // 31st removes it.
  Game->Paused = 1;
  for (int i = 0; i < 40; ++i) Run->Runner.Step();
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 1);
  Game->Paused = 0;
  Run->Runner.RunTo(Run->Runner.GetFrame() + 30);
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 1);
  Run->Runner.Step();
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 0);
}

TEST_F(SysEffectTest, ParticleShrinksSpinsAndTurnsYellowOverItsLife) {
  auto* p = new CSysEffect01(400, 307.5f, 10);
  ASSERT_NE(p, nullptr);
  const struct {
    int32_t Count;
    float Scale;
    uint32_t Blue;
  } cases[] = {{0, 2, 255}, {15, 1, 127}, {29, 2.0f / 30.0f, 8}, {30, 0, 0}};
  for (const auto& c : cases) {
    p->Count = c.Count;
    // One recorded step after setting Count directly, keeping only draws of texture TX_2103.
    const std::vector<RECORDED_DRAW> draws = Of(StepRecorded(), "TX_2103");
    ASSERT_EQ(draws.size(), 1u) << c.Count;
    const RECORDED_DRAW& d = draws[0];
    EXPECT_EQ(d.Colour, 0xFFFFFF00u | c.Blue) << c.Count;
    EXPECT_EQ(d.Blend, DWORD(D3DBLEND_ONE));
    // Cell 8 of the 4 x 4 sheet: column 0, row 2.
    EXPECT_EQ(d.SrcX, 0);
    EXPECT_EQ(d.SrcY, 128);
    EXPECT_EQ(d.SrcW, 64);
    EXPECT_EQ(d.SrcH, 64);
    // Centred on the particle, 64 pixels times the scale on a side, turned by Count / 120 of a circle.
    float cx = 0, cy = 0;
    // The centre is the mean of the four corners.
    for (const TLVERTEX& v : d.Corners) {
      cx += v.x / 4;
      cy += v.y / 4;
    }
    EXPECT_NEAR(cx, p->X, 1e-3) << c.Count;
    EXPECT_NEAR(cy, p->Y, 1e-3) << c.Count;
    const float dx = d.Corners[1].x - d.Corners[0].x;
    const float dy = d.Corners[1].y - d.Corners[0].y;
    EXPECT_NEAR(std::hypot(dx, dy), 64 * c.Scale, 1e-3) << c.Count;
    // At scale 0 the edge has no direction, and at 2/30 it is only about 4 pixels long, so the
    // angle is checked only for the larger sizes. For example, Count 15 gives 2π × 15 / 120 = π/4.
    if (c.Scale > 0.5f) {
      EXPECT_NEAR(std::atan2(dy, dx), 6.2831855f * float(c.Count) / 120.0f, 1e-4) << c.Count;
    }
    // The offset is minus half the drawn side.
    EXPECT_NEAR(p->DrawOffset.DX, -32 * c.Scale, 1e-5);
    DWORD after = 0;
    // The particle draws with a destination blend of ONE, yet the device reads INVSRCALPHA
    // afterwards, so later draws are not left additive.
    Game->Device->GetRenderState(D3DRS_DESTBLEND, &after);
    EXPECT_EQ(after, DWORD(D3DBLEND_INVSRCALPHA));
  }
}

TEST_F(SysEffectTest, WhiteOutRampsToFullInTheFadersGreyAndEndsAfterItsLife) {
  // The life of 155.9 truncates to 155, and 60 is the ramp length in frames.
  auto* w = new CSysWhiteOut(155.9f, 60);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Life, 155);
  EXPECT_EQ(w->X, 0);
  EXPECT_EQ(w->Y, 0);
  const struct {
    int32_t Frames;
    int Percent;
    D3DCOLOR Colour;
  } cases[] = {{0, 100, 0x00FFFFFF}, {1, 100, 0x04FFFFFF},  {30, 100, 0x7FFFFFFF}, {59, 100, 0xFAFFFFFF},
               {60, 100, 0xFFFFFFFF}, {120, 100, 0xFFFFFFFF}, {60, 50, 0xFF7F7F7F}, {30, 0, 0x7F000000}};
  for (const auto& c : cases) {
    w->Frames = c.Frames;
    SetBrightness(c.Percent);
    const std::vector<RECORDED_DRAW> draws = Of(StepRecorded(), "Rect");
    ASSERT_EQ(draws.size(), 1u);
    const RECORDED_DRAW& d = draws[0];
    EXPECT_EQ(d.Colour, c.Colour) << c.Frames << " frames at " << c.Percent << "%";
    EXPECT_EQ(d.X, 0);
    EXPECT_EQ(d.Y, 0);
    EXPECT_EQ(d.W, 800);
    EXPECT_EQ(d.H, 600);
    EXPECT_EQ(d.Corners[0].u, 0);
    EXPECT_EQ(d.Corners[3].v, 0);
    EXPECT_EQ(d.Blend, DWORD(D3DBLEND_INVSRCALPHA));
  }
  w->Frames = 0;
  // Move is true for frames 1 to 154 and false on the 155th.
  for (int32_t frames = 1; frames <= 155; ++frames) EXPECT_EQ(w->Move(), frames < 155) << frames;
}

TEST_F(SysEffectTest, WhiteOutWithoutARampIsOpaqueFromItsFirstFrame) {
  // A ramp of zero or less skips the fade-in. The game is paused so that the recorded step draws
  // without advancing Frames.
  for (const int32_t ramp : {0, -5}) {
    Clear();
    Game->Paused = 1;
    ASSERT_NE(new CSysWhiteOut(10, ramp), nullptr);
    const std::vector<RECORDED_DRAW> draws = Of(StepRecorded(), "Rect");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Colour, 0xFFFFFFFFu) << ramp;
  }
}

TEST_F(SysEffectTest, WhiteOutStandsStillWhilePausedAndGoesAfterItsLife) {
  auto* w = new CSysWhiteOut(3, 60);
  ASSERT_NE(w, nullptr);
  // Five steps in the fixture's starting state leave Frames at 0. Paused is cleared only
  // afterwards, and with a life of 3 the effect is removed on the third unpaused step.
  for (int i = 0; i < 5; ++i) Run->Runner.Step();
  EXPECT_EQ(w->Frames, 0);
  Game->Paused = 0;
  Run->Runner.RunTo(Run->Runner.GetFrame() + 2);
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 1);
  Run->Runner.Step();
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 0);
}

}  // namespace
