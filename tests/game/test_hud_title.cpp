/*
 * Checks the boss title a boss phase draws over the HUD and the bands and particle burst it
 * spawns. Tests start a phase on the shared play state, advance its clock with Update or with
 * whole runner frames, and compare the title quads picked out by TitleDraws with expected
 * pictures, places, alphas, blends and source rectangles. Other tests count the tasks in
 * SystemList and SysEffectList and the generator's draws, to show that bands and the burst are
 * made once per phase frame and that full lists drop them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/syseffect.h"
#include "test_hud_fixture.h"

namespace {

using BossTitleTest = HudGameTest;

// All three title pictures of both sheet sets start with TX_5; the HUD, bands and particles use
// other names.
bool IsTitlePicture(const RECORDED_DRAW& d) { return d.Picture.rfind("TX_5", 0) == 0; }

std::vector<RECORDED_DRAW> TitleDraws(const std::vector<RECORDED_DRAW>& draws) {
  std::vector<RECORDED_DRAW> found;
  for (const RECORDED_DRAW& d : draws) {
    if (IsTitlePicture(d)) found.push_back(d);
  }
  return found;
}

struct EXPECTED_PICTURE {
  const char* Picture;
  float X, Y;
  int Alpha;
};

// The three title pictures and each one's source rectangle as x, y, width, height.
struct TITLE_SOURCES {
  const char* A;
  const char* B;
  const char* C;
  float ASrc[4], BSrc[4], CSrc[4];
};

// Title quads must come in the expected order, white with the expected alpha, unscaled (width
// equal to source width) and unrotated.
void ExpectTitle(const std::vector<RECORDED_DRAW>& draws, const TITLE_SOURCES& s,
                 const std::vector<EXPECTED_PICTURE>& expected, DWORD blend, int f) {
  ASSERT_EQ(draws.size(), expected.size()) << "frame " << f;
  for (size_t i = 0; i < draws.size(); ++i) {
    const RECORDED_DRAW& d = draws[i];
    const EXPECTED_PICTURE& e = expected[i];
    EXPECT_EQ(d.Picture, e.Picture) << "frame " << f;
    EXPECT_EQ(d.X, e.X) << "frame " << f << " " << d;
    EXPECT_EQ(d.Y, e.Y) << "frame " << f << " " << d;
    EXPECT_EQ(d.Colour, D3DCOLOR(e.Alpha) << 24 | 0xFFFFFFu) << "frame " << f << " " << d;
    EXPECT_EQ(d.Blend, blend) << "frame " << f << " " << d;
    // A name that is neither A nor B takes CSrc.
    const float* src = d.Picture == std::string(s.A) ? s.ASrc : d.Picture == std::string(s.B) ? s.BSrc : s.CSrc;
    EXPECT_EQ(d.SrcX, src[0]) << "frame " << f << " " << d;
    EXPECT_EQ(d.SrcY, src[1]) << "frame " << f << " " << d;
    EXPECT_EQ(d.SrcW, src[2]) << "frame " << f << " " << d;
    EXPECT_EQ(d.SrcH, src[3]) << "frame " << f << " " << d;
    EXPECT_EQ(d.W, src[2]) << "frame " << f << " unscaled";
    EXPECT_EQ(d.Corners[1].y, d.Y) << "frame " << f << " unrotated";
  }
}

// The sequence of one phase id at chosen frames: which pictures, where, with which alpha and blend.
void CheckSequence(BossTitleTest& test, int32_t id, const TITLE_SOURCES& s) {
  // The sequence at 30 frames a step: from 60 to 89 A slides from x 80 to 110 and fades in, alpha
  // 255 × (f - 60) / 30 rounded down, so 75 gives 127 and 89 gives 246. From 90 to 120 B and C
  // fade in; all hold to 210 and fade out by 239. From 240 B alone rises at the bottom, and from
  // 270 it holds in normal blending.
  const DWORD one = D3DBLEND_ONE;
  const DWORD normal = D3DBLEND_INVSRCALPHA;
  const struct {
    int32_t F;
    DWORD Blend;
    std::vector<EXPECTED_PICTURE> Pictures;
  } frames[] = {
      {1, one, {}},
      {59, one, {}},
      {60, one, {{s.A, 80, 150, 0}}},
      {75, one, {{s.A, 95, 150, 127}}},
      {89, one, {{s.A, 109, 150, 246}}},
      {90, one, {{s.A, 110, 150, 255}, {s.B, 144, 287.5f, 0}, {s.C, 280, 256.25f, 0}}},
      {105, one, {{s.A, 110, 150, 255}, {s.B, 144, 287.5f, 127}, {s.C, 280, 256.25f, 127}}},
      {120, one, {{s.A, 110, 150, 255}, {s.B, 144, 287.5f, 255}, {s.C, 280, 256.25f, 255}}},
      {209, one, {{s.A, 110, 150, 255}, {s.B, 144, 287.5f, 255}, {s.C, 280, 256.25f, 255}}},
      {210, one, {{s.A, 110, 150, 255}, {s.B, 144, 287.5f, 255}, {s.C, 280, 256.25f, 255}}},
      {225, one, {{s.A, 110, 150, 127}, {s.B, 144, 287.5f, 127}, {s.C, 280, 256.25f, 127}}},
      {239, one, {{s.A, 110, 150, 8}, {s.B, 144, 287.5f, 8}, {s.C, 280, 256.25f, 8}}},
      {240, one, {{s.B, 360, 556.25f, 0}}},
      {255, one, {{s.B, 360, 556.25f, 127}}},
      {269, one, {{s.B, 360, 556.25f, 246}}},
      {270, normal, {{s.B, 360, 556.25f, 255}}},
      {1000, normal, {{s.B, 360, 556.25f, 255}}},
  };
  // Starting at title frame 0 lets this loop's count of Updates match GetPhaseFrames exactly.
  test.StartPhaseAt(id, 0);
  int32_t f = 0;
  for (const auto& frame : frames) {
    for (; f < frame.F; ++f) test.System->Update();
    ASSERT_EQ(test.System->GetPhaseFrames(), frame.F);
    // The game is paused, so this frame draws the title at frame.F without advancing the phase
    // clock.
    const std::vector<RECORDED_DRAW> draws = HudGameTest::StepRecorded();
    ExpectTitle(TitleDraws(draws), s, frame.Pictures, frame.Blend, frame.F);
    // The level picture follows the title, always in normal blending.
    const std::vector<RECORDED_DRAW> hud = Of(draws, "TX_9000");
    ASSERT_FALSE(hud.empty());
    // Source x 128 marks the level picture.
    EXPECT_EQ(hud.back().SrcX, 128);
    EXPECT_EQ(hud.back().Blend, normal) << "frame " << frame.F;
    DWORD after = 0;
    // The device's destination blend after the frame must be normal again, so the title's additive
    // blending doesn't carry into later drawing.
    Game->Device->GetRenderState(D3DRS_DESTBLEND, &after);
    EXPECT_EQ(after, normal) << "frame " << frame.F;
  }
}

// Each rectangle is column × width across and row × height down: A at 1 × 512 and 6 × 64, C at 1 ×
// 256 and 6 × 32.
TEST_F(BossTitleTest, IdsBelow128UseTheFirstSheetsByColumnAndRow) {
  // Id 37: column 1, row 6.
  CheckSequence(*this, 37,
                {"TX_5201", "TX_5301", "TX_5401", {512, 384, 512, 64}, {512, 288, 512, 48}, {256, 192, 256, 32}});
}

TEST_F(BossTitleTest, Ids128AndAboveUseTheSecondSheets) {
  // Id 130: column 0, row 3.
  CheckSequence(*this, 130, {"TX_5202", "TX_5302", "TX_5402", {0, 192, 512, 64}, {0, 144, 512, 48}, {0, 96, 256, 32}});
}

// Column 3, row 32 gives A 3 × 512 = 1536 and 32 × 64 = 2048, B 32 × 48 = 1536, and C 3 × 256 =
// 768 and 32 × 32 = 1024.
TEST_F(BossTitleTest, LastIdOfEachSheetSetTakesRow32OfColumn3) {
  for (const int32_t id : {127, 255}) {
    StartPhaseAt(id, 150);
    const std::vector<RECORDED_DRAW> title = TitleDraws(StepRecorded());
    ASSERT_EQ(title.size(), 3u);
    EXPECT_EQ(title[0].Picture, id < 128 ? "TX_5201" : "TX_5202");
    EXPECT_EQ(title[0].SrcX, 1536);
    EXPECT_EQ(title[0].SrcY, 2048);
    EXPECT_EQ(title[1].SrcY, 1536);
    EXPECT_EQ(title[2].SrcX, 768);
    EXPECT_EQ(title[2].SrcY, 1024);
  }
}

TEST_F(BossTitleTest, NoTitleOnceThePhaseFramesAreCleared) {
  StartPhaseAt(37, 300);
  System->ClearBossTitle();
  EXPECT_TRUE(TitleDraws(StepRecorded()).empty());
}

// Bands and particles come once per frame the play state reached, however often that frame is drawn.
TEST_F(BossTitleTest, BandsAndBurstComeOnceAlsoWhenPausedOrFrozenThere) {
  // Once paused and once frozen, three frames at phase frame 1 make the 15 bands only once, with
  // two random draws each, 30 in all; three frames at 210 make the 128 particles once, 256 draws.
  // Clear removes both before the second pass.
  for (const bool frozen : {false, true}) {
    Game->Paused = frozen ? 0 : 1;
    Game->Frozen = frozen ? 1 : 0;
    const uint64_t draws = Game->Rng.DrawCount();
    StartPhaseAt(37, 1);
    for (int i = 0; i < 3; ++i) Run->Runner.Step();
    EXPECT_EQ(System->GetPhaseFrames(), 1);
    EXPECT_EQ(Game->SystemList->GetNumTask(), 1 + 15) << "frozen " << frozen;
    EXPECT_EQ(Game->Rng.DrawCount(), draws + 30);
    // Update moves the clock to 210 without running frames, so the bands don't move meanwhile.
    for (int32_t f = 1; f < 210; ++f) System->Update();
    for (int i = 0; i < 3; ++i) Run->Runner.Step();
    EXPECT_EQ(Game->SysEffectList->GetNumTask(), 128) << "frozen " << frozen;
    EXPECT_EQ(Game->Rng.DrawCount(), draws + 30 + 256);
    Clear();
  }
}

// Unpaused, each Step advances the phase frame by one.
TEST_F(BossTitleTest, ARunningPhaseMakesBandsAtFrame1AndTheBurstAtFrame210) {
  Game->Paused = 0;
  System->StartBossPhase(1000, 0, 37);
  const uint64_t draws = Game->Rng.DrawCount();
  Run->Runner.Step();
  ASSERT_EQ(System->GetPhaseFrames(), 1);
  ASSERT_EQ(Game->SystemList->GetNumTask(), 16);
  // Made in the order of their rows.
  int row = 0;
  CTaskIterator it(Game->SystemList.get());
  it.Next();  // the play state
  while (it.HasNext()) {
    auto* band = static_cast<CSystemLyric*>(it.Next());
    // Rows lie 40 apart from y 0, so the 15 bands reach y 560.
    EXPECT_EQ(band->Y, 40.0f * float(row++));
    EXPECT_LE(band->X, 0.0f);
    EXPECT_GE(band->X, -1024.0f);
    EXPECT_GE(band->Speed, 1.0f);
    EXPECT_LE(band->Speed, 3.0f);
  }
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 30);
  // 208 more frames reach phase frame 209, one short of the burst.
  Run->Runner.RunTo(Run->Runner.GetFrame() + 208);
  EXPECT_EQ(System->GetPhaseFrames(), 209);
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 0);
  Run->Runner.Step();
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 128);
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 30 + 256);
  // The bands go with their 240th move.
  Run->Runner.RunTo(Run->Runner.GetFrame() + 30);
  // A band first moves in the frame after the one it was made in, so at phase frame 240 each has
  // moved 239 times; the next frame's 240th move ends them all.
  EXPECT_EQ(Game->SystemList->GetNumTask(), 16);
  Run->Runner.Step();
  EXPECT_EQ(Game->SystemList->GetNumTask(), 1);
}

TEST_F(BossTitleTest, ATimeLimitEndingAtTheBurstStopsTheTitleThereWithOneBurst) {
  Game->Paused = 0;
  System->StartBossPhase(210, 0, 37);
  // The 210-frame limit stops the clock at 210 though 215 frames run; the burst is made once, and
  // its particles are gone 40 frames later.
  Run->Runner.RunTo(Run->Runner.GetFrame() + 215);
  EXPECT_EQ(System->GetPhaseFrames(), 210);
  EXPECT_FALSE(System->HasTime());
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 128);
  Run->Runner.RunTo(Run->Runner.GetFrame() + 40);
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 0);
  // Still standing at the burst frame, with the three pictures drawn.
  EXPECT_EQ(TitleDraws(StepRecorded()).size(), 3u);
}

// new returns null once a list is full, which ends both loops at 50 and 1024 tasks. A phase then
// adds no bands or particles and takes no random draws, yet still draws its three title pictures.
TEST_F(BossTitleTest, FullListsDropWhatFindsNoSlot) {
  while (new CSystemLyric(0)) {
  }
  while (new CSysWhiteOut(1000, 1)) {
  }
  EXPECT_EQ(Game->SystemList->GetNumTask(), 50);
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 1024);
  const uint64_t draws = Game->Rng.DrawCount();
  StartPhaseAt(37, 1);
  Run->Runner.Step();
  for (int32_t f = 1; f < 210; ++f) System->Update();
  EXPECT_EQ(TitleDraws(StepRecorded()).size(), 3u);
  EXPECT_EQ(Game->SystemList->GetNumTask(), 50);
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 1024);
  EXPECT_EQ(Game->Rng.DrawCount(), draws);
}

TEST_F(BossTitleTest, ABandFadesInHoldsFadesOutAndEndsAfter240Frames) {
  // The copy predicts the band's two draws, x first and then speed.
  CRandom rng = Game->Rng;
  const float x = -1024.0f * Random(rng);
  const float speed = 1.0f + 2.0f * Random(rng);
  auto* band = new CSystemLyric(80);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->X, x);
  EXPECT_EQ(band->Y, 80);
  EXPECT_EQ(band->Speed, speed);
  // Drawn in the frame it was made in, before its first move: three copies side by side, invisible.
  auto expectDraws = [band](D3DCOLOR colour) {
    const std::vector<RECORDED_DRAW> draws = Of(StepRecorded(), "TX_9004");
    ASSERT_EQ(draws.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      const RECORDED_DRAW& d = draws[size_t(k)];
      EXPECT_EQ(d.X, band->X + 1024.0f * float(k));
      EXPECT_EQ(d.Y, 80);
      EXPECT_NEAR(d.W, 1024, 1e-3);
      EXPECT_EQ(d.H, 40);
      EXPECT_EQ(d.SrcX, 1024);
      EXPECT_EQ(d.SrcY, 640);
      EXPECT_EQ(d.SrcW, 1024);
      EXPECT_EQ(d.SrcH, 40);
      EXPECT_EQ(d.Colour, colour);
      EXPECT_EQ(d.Blend, DWORD(D3DBLEND_INVSRCALPHA));
    }
  };
  // Alpha is zero before the first move.
  expectDraws(0x00FFFFFF);
  const struct {
    int32_t Count, Alpha;
  } alphas[] = {{1, 4}, {30, 127}, {59, 250}, {60, 255}, {120, 255}, {180, 255}, {181, 250}, {210, 127}, {239, 4}};
  size_t next = 0;
  float expectedX = x;
  for (int32_t count = 1; count <= 240; ++count) {
    // Move returns false on the 240th move, which ends the band.
    EXPECT_EQ(band->Move(), count < 240) << count;
    expectedX -= speed;
    EXPECT_EQ(band->X, expectedX);
    if (next < std::size(alphas) && alphas[next].Count == count) {
      EXPECT_EQ(band->Alpha, alphas[next].Alpha) << count;
      ++next;
    }
    // Halfway through, the frame draws the copies at full alpha.
    if (count == 120) expectDraws(0xFFFFFFFF);
  }
  EXPECT_EQ(next, std::size(alphas));
}

}  // namespace
