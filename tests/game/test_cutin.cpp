// The cut-ins: opacity curves at their counts, the rows and rectangles of their pictures, their lives, a
// full list, and standing still but drawn while the play is paused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/cutin.h"
#include "test_effects_weapon_fixture.h"

namespace {

using CutinTest = CharacterEffectTest;

// Runs Move until Count reaches the target, so a cut-in already at or past it is left untouched; a
// failed assertion returns only from this helper, and the calling test goes on.
template <class T>
void MoveTo(T* cutin, int32_t count) {
  while (cutin->Count < count) ASSERT_TRUE(cutin->Move());
}

std::vector<RECORDED_DRAW> DrawOf(CMover* cutin) {
  // The recorder must exist before Draw is called, because it only captures the draws made while
  // it lives.
  SheetRecorder recorder;
  cutin->Draw();
  return recorder.Draws;
}

}  // namespace

TEST_F(CutinTest, StageTitleFadesInHoldsAndFadesOutOverItsLife) {
  CCutinStageTitle* title = new CCutinStageTitle(2, 1, 3, 3);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Z, -300.0f);
  const struct {
    int32_t Count, Opacity;
  } cases[] = {{0, 0}, {60, 0}, {61, 4}, {90, 127}, {119, 250}, {120, 255}, {240, 255}, {241, 250}, {270, 127}, {299, 4}};
  for (const auto& c : cases) {
    MoveTo(title, c.Count);
    EXPECT_EQ(title->Opacity(), c.Opacity) << c.Count;
  }
  // The 300th Move reports the end of the title's life.
  EXPECT_FALSE(title->Move());
  delete title;
}

TEST_F(CutinTest, MusicTitleFadesInHoldsAndFadesOutOverItsLife) {
  CCutinBgm* bgm = new CCutinBgm(5);
  ASSERT_NE(bgm, nullptr);
  const struct {
    int32_t Count, Opacity;
  } cases[] = {{0, 0}, {30, 0}, {45, 127}, {60, 255}, {570, 255}, {585, 127}, {599, 8}};
  for (const auto& c : cases) {
    MoveTo(bgm, c.Count);
    EXPECT_EQ(bgm->Opacity(), c.Opacity) << c.Count;
  }
  const std::vector<RECORDED_DRAW> draws = DrawOf(bgm);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Picture, "TX_9109");
  EXPECT_EQ(draws[0].X, 5.0f);
  EXPECT_EQ(draws[0].Y, 560.0f);
  EXPECT_EQ(draws[0].SrcX, 512.0f);
  EXPECT_EQ(draws[0].SrcY, 160.0f);
  EXPECT_EQ(draws[0].SrcW, 512.0f);
  EXPECT_EQ(draws[0].SrcH, 32.0f);
  // The draw's colour has the opacity in its top byte, 8 at count 599, over white.
  EXPECT_EQ(draws[0].Colour, 0x08FFFFFFu);
  EXPECT_FALSE(bgm->Move());
  delete bgm;
}

// Six pictures, each shadow first: the stage label, the subtitle (a row above 1 read one row lower, as
// many 30-pixel lines as asked) and the title.
TEST_F(CutinTest, StageTitleDrawsItsRowsOverTheirShadows) {
  const struct {
    const char* Name;
    CCutinStageTitle* (*Make)();
    float StageY, SubtitleY, SubtitleH, TitleY;
  } titles[] = {
      {"one line, row 3", [] { return new CCutinStageTitle(2, 1, 3, 3); }, 64, 128, 30, 132},
      {"two lines, row 1", [] { return new CCutinStageTitle(1, 1, 1, 2, 1); }, 32, 32, 60, 44},
      {"row 0", [] { return new CCutinStageTitle(4, 1, 0, 7); }, 128, 0, 30, 308},
      {"row 2", [] { return new CCutinStageTitle(5, 1, 2, 1, 0); }, 160, 96, 30, 0},
  };
  for (const auto& t : titles) {
    Clear();
    SCOPED_TRACE(t.Name);
    CCutinStageTitle* title = t.Make();
    ASSERT_NE(title, nullptr);
    // Count 150 falls in the stage title's hold, so every picture is fully opaque.
    MoveTo(title, 150);
    const std::vector<RECORDED_DRAW> draws = DrawOf(title);
    ASSERT_EQ(draws.size(), 6u);
    const struct {
      float X, Y, SrcX, SrcY, SrcW, SrcH;
    } want[] = {{100, 170, 0, t.StageY, 150, 32}, {390, 410, 128, t.SubtitleY, 384, t.SubtitleH},
                {280, 370, 512, t.TitleY, 512, 44}};
    for (size_t i = 0; i < 3; ++i) {
      const RECORDED_DRAW& shadow = draws[2 * i];
      const RECORDED_DRAW& face = draws[2 * i + 1];
      EXPECT_EQ(shadow.Picture, "TX_9003");
      EXPECT_EQ(shadow.X, want[i].X + 4) << i;
      EXPECT_EQ(shadow.Y, want[i].Y + 4) << i;
      EXPECT_EQ(face.X, want[i].X) << i;
      EXPECT_EQ(face.Y, want[i].Y) << i;
      for (const RECORDED_DRAW* d : {&shadow, &face}) {
        EXPECT_EQ(d->SrcX, want[i].SrcX) << i;
        EXPECT_EQ(d->SrcY, want[i].SrcY) << i;
        EXPECT_EQ(d->SrcW, want[i].SrcW) << i;
        EXPECT_EQ(d->SrcH, want[i].SrcH) << i;
        // The drawn width equals the source width, so no picture is stretched.
        EXPECT_EQ(d->W, want[i].SrcW) << i;
      }
      EXPECT_EQ(shadow.Colour, 0xFF000000u);
      EXPECT_EQ(face.Colour, 0xFFFFFFFFu);
    }
  }
}

// The cut-ins are not tinted: a dark screen leaves them white.
TEST_F(CutinTest, CutinsIgnoreTheFader) {
  Game->Fader->Start(1, 1, 0, 0, 0, 0);
  // Update lets the fade take hold before the cut-in is drawn.
  Game->Fader->Update();
  CCutinBgm* bgm = new CCutinBgm(0);
  // By count 100 the music title is in its full hold, so any colour other than opaque white could
  // only come from the fader.
  MoveTo(bgm, 100);
  EXPECT_EQ(DrawOf(bgm)[0].Colour, 0xFFFFFFFFu);
}

TEST_F(CutinTest, SpecialCutinSlidesRightAndShowsWholeFrom36To45) {
  CCutinSpecial* special = new CCutinSpecial(7, 8);
  ASSERT_NE(special, nullptr);
  // X starts at -130 and grows by one with each Move; after the 49 moves below it is -81, the X of
  // the draw.
  EXPECT_EQ(special->X, -130.0f);
  EXPECT_EQ(special->Y, 0.0f);
  int32_t previous = 0;
  for (int32_t count = 1; count < 50; ++count) {
    ASSERT_TRUE(special->Move());
    EXPECT_EQ(special->X, -130.0f + float(count));
    const int32_t a = special->Opacity();
    if (count <= 30) { EXPECT_EQ(a, 0) << count; }
    if (count > 30 && count <= 35) { EXPECT_TRUE(a > previous && a < 255) << count; }
    if (count >= 36 && count <= 45) { EXPECT_EQ(a, 255) << count; }
    if (count > 45) { EXPECT_TRUE(a < previous && a > 0) << count; }
    previous = a;
  }
  const std::vector<RECORDED_DRAW> draws = DrawOf(special);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Picture, "TX_6001");
  EXPECT_EQ(draws[0].X, -81.0f);
  // The draw's alpha is the opacity read after the last Move.
  EXPECT_EQ(draws[0].Colour >> 24, uint32_t(previous));
  // The 50th Move ends the special cut-in.
  EXPECT_FALSE(special->Move());
  delete special;
}

// Ten live cut-ins fill the list; the eleventh is not made.
TEST_F(CutinTest, AFullListMakesNoCutin) {
  for (int i = 0; i < 10; ++i) ASSERT_NE(new CCutinBgm(i), nullptr) << i;
  // Both kinds of cut-in share the ten places, so neither can be made once the list is full.
  EXPECT_EQ(new CCutinStageTitle(1, 1, 1, 1), nullptr);
  EXPECT_EQ(new CCutinBgm(0), nullptr);
  EXPECT_EQ(Game->CutinList->GetNumTask(), 10);
}

// Through the game's frame: cut-ins count frames, also in slow motion; while paused they stand still and
// are still drawn, over everything else.
TEST_F(CutinTest, CutinsStandStillButAreDrawnWhilePaused) {
  CCutinBgm* bgm = new CCutinBgm(2);
  Step(1);
  // Each runner step advances the cut-in by one count, so 40 steps give Count 40.
  for (int i = 0; i < 40; ++i) Run->Runner.Step();
  EXPECT_EQ(bgm->Count, 40);
  Game->Pause();
  for (int i = 0; i < 10; ++i) {
    SheetRecorder recorder;
    Run->Runner.Step();
    // Paused steps leave the count at 40 but still draw the picture.
    EXPECT_EQ(bgm->Count, 40);
    const std::vector<RECORDED_DRAW> draws = Of(recorder.Draws, "TX_9109");
    ASSERT_EQ(draws.size(), 1u);
    // At count 40 the music title is 10 frames into its 30-frame fade-in, so its alpha is 255 * 10
    // / 30 = 85 in integer arithmetic.
    EXPECT_EQ(draws[0].Colour, uint32_t(255 * 10 / 30) << 24 | 0xFFFFFF);
  }
  Game->Unpause();
  Run->Runner.Step();
  // One step after unpausing, the count moves on again.
  EXPECT_EQ(bgm->Count, 41);
}
