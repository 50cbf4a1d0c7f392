/*
 * Checks the HUD's digit counter and what one paused frame of the play state draws. Each HudTest
 * sets values on the shared game's play state, takes one frame through StepRecorded and turns the
 * recorded quads into one text line per element with Elements, so a whole HUD compares as a list
 * of strings. The fixture's SetUp has already removed other tasks, shown the HUD at full
 * brightness and paused the game, so a frame draws only what the test set up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "test_hud_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// One line per element: a picture with its place and source rectangle, or a run of number-font glyphs as
// the text it spells at the place of its first glyph.
Lines Elements(const std::vector<RECORDED_DRAW>& draws) {
  Lines lines;
  // snprintf cuts a line that would pass 160 characters instead of writing past the buffer.
  char line[160];
  for (size_t i = 0; i < draws.size(); ++i) {
    const RECORDED_DRAW& d = draws[i];
    // Consecutive font0 quads are one number, so they collapse into a single line and the expected
    // lists don't depend on how many glyph quads a number needs; FontText reads the glyphs back
    // through the number font.
    if (d.Picture == "font0") {
      // end stops at the first quad of another picture or at the list's end.
      size_t end = i;
      while (end < draws.size() && draws[end].Picture == "font0") ++end;
      const std::vector<RECORDED_DRAW> run(draws.begin() + long(i), draws.begin() + long(end));
      // Only the first glyph's place is kept, which is where the number was asked to be drawn.
      std::snprintf(line, sizeof line, "text %g,%g %s", d.X, d.Y, FontText(run, Game->NumberFont[0]).c_str());
      // Setting i to end - 1 lets the loop's ++i land on the first quad after the run.
      i = end - 1;
    } else {
      std::snprintf(line, sizeof line, "%s %g,%g from %g,%g,%g,%g", d.Picture.c_str(), d.X, d.Y, d.SrcX, d.SrcY,
                    d.SrcW, d.SrcH);
    }
    lines.push_back(line);
  }
  return lines;
}

// The value is zero-padded and only its last Digits digits are kept: 5 digits of 123456 give
// "23456", and 8 digits of 100000000 give eight zeros. Negative values show their magnitude (-42
// as "00042"), a width of zero or below shows one digit, and widths above 30 are capped at 30.
TEST(DigitCounterTest, TextIsTheLastDigitsOfTheZeroPaddedValue) {
  const struct {
    int32_t Digits;
    int32_t Value;
    const char* Text;
  } cases[] = {
      {10, 0, "0000000000"},         {10, 1234567, "0001234567"},  {5, 123456, "23456"},
      {8, 99999999, "99999999"},     {8, 100000000, "00000000"},   {1, 47, "7"},
      {10, INT_MAX, "2147483647"},   {12, INT_MAX, "002147483647"}, {30, 5, "000000000000000000000000000005"},
      {5, -42, "00042"},             {12, -42, "000000000042"},    {0, 47, "7"},
      {-3, 47, "7"},                 {31, 5, "000000000000000000000000000005"},
  };
  for (const auto& c : cases) {
    CDigitCounter counter(c.Digits);
    counter.Set(c.Value);
    EXPECT_EQ(counter.GetText(), c.Text) << c.Digits << " digits of " << c.Value;
  }
}

// Sub clamps at zero even from a value Set below zero; Add has no clamp, and 2,100,000,000 still
// fits under INT_MAX, while the five-digit text shows only "00000".
TEST(DigitCounterTest, SubStopsAtZeroAndAddHasNoLimit) {
  CDigitCounter counter(5);
  EXPECT_EQ(counter.Get(), 0);
  counter.Add(7);
  counter.Sub(3);
  EXPECT_EQ(counter.Get(), 4);
  counter.Sub(5);
  EXPECT_EQ(counter.Get(), 0);
  counter.Set(-10);
  counter.Sub(1);
  EXPECT_EQ(counter.Get(), 0);
  counter.Add(2000000000);
  counter.Add(100000000);
  EXPECT_EQ(counter.Get(), 2100000000);
  EXPECT_EQ(counter.GetText(), "00000");
}

using HudTest = HudGameTest;

// Order is score caption and value, hi-score, rate, lives caption with its icons, bombs caption
// with its icons, bonus, time, then the level picture. 3 lives give two icons, one per spare life;
// the timer 123456 shows as "23456" in five digits.
TEST_F(HudTest, DrawsEveryElementInOrderInTheFadersGrey) {
  System->SetScore(1234567);
  System->SetHiScore(20000000);
  System->AddRate(1500);
  System->SetLives(3);
  System->SetBombs(2);
  System->SetBonus(50000, 0);
  System->SetTimer(123456);
  System->SetLevel(2);
  // At 50 percent every quad gets 0x7F in each colour channel with full alpha, as the loop below
  // checks.
  SetBrightness(50);
  const std::vector<RECORDED_DRAW> draws = StepRecorded();
  EXPECT_EQ(Elements(draws), (Lines{
                                 "TX_9000 15,10 from 0,0,128,32",
                                 "text 90,16 0001234567",
                                 "TX_9000 560,10 from 0,32,128,64",
                                 "text 620,16 0020000000",
                                 "TX_9000 3,42 from 0,192,128,32",
                                 "text 22,39 00001500",
                                 "TX_9000 0,558 from 0,128,128,32",
                                 "TX_9000 50,563 from 0,224,128,32",
                                 "TX_9000 68,563 from 0,224,128,32",
                                 "TX_9000 0,580 from 0,160,128,32",
                                 "TX_9000 51,586 from 0,256,128,32",
                                 "TX_9000 69,586 from 0,256,128,32",
                                 "TX_9000 565,39 from 0,96,128,32",
                                 "text 635,39 00050000",
                                 "TX_9000 412,34 from 0,320,128,37",
                                 "text 472,39 23456",
                                 "TX_9000 4,63 from 128,160,128,32",
                             }));
  for (const RECORDED_DRAW& d : draws) {
    EXPECT_EQ(d.Colour, 0xFF7F7F7Fu) << d;
    EXPECT_EQ(d.Blend, DWORD(D3DBLEND_INVSRCALPHA)) << d;
    // Corners[1].y equal to Y means the quad's top edge is level, so it is not rotated.
    EXPECT_EQ(d.Corners[1].y, d.Y) << "unrotated " << d;
  }
  // Glyphs 32 pixels wide stand 15 apart.
  const std::vector<RECORDED_DRAW> glyphs = Of(draws, "font0");
  ASSERT_GE(glyphs.size(), 2u);
  // The glyphs overlap: 32 wide yet 15 apart.
  EXPECT_EQ(glyphs[1].X - glyphs[0].X, 15);
  EXPECT_EQ(glyphs[0].W, 32);
}

// Life icons number Lives - 1 from x 50 and bomb icons number Bombs from x 51, both 18 apart: 6
// lives give five icons, at 50 up to 122. Zero or negative counts draw none.
TEST_F(HudTest, OneIconPerSpareLifeAndPerBomb) {
  const struct {
    int32_t Lives, Bombs;
    std::vector<float> LifeX, BombX;
  } cases[] = {
      {0, 0, {}, {}},
      {1, 1, {}, {51}},
      {2, 0, {50}, {}},
      {3, 2, {50, 68}, {51, 69}},
      {6, 5, {50, 68, 86, 104, 122}, {51, 69, 87, 105, 123}},
      {-2, -1, {}, {}},
  };
  for (const auto& c : cases) {
    System->SetLives(c.Lives);
    System->SetBombs(c.Bombs);
    std::vector<float> lifeX, bombX;
    // The two icons share a picture and differ only in source row: 224 for a life, 256 for a bomb.
    for (const RECORDED_DRAW& d : Of(StepRecorded(), "TX_9000")) {
      if (d.SrcY == 224) lifeX.push_back(d.X);
      if (d.SrcY == 256) bombX.push_back(d.X);
      if (d.SrcY == 224) {
        EXPECT_EQ(d.Y, 563);
      }
      if (d.SrcY == 256) {
        EXPECT_EQ(d.Y, 586);
      }
    }
    EXPECT_EQ(lifeX, c.LifeX) << c.Lives << " lives";
    EXPECT_EQ(bombX, c.BombX) << c.Bombs << " bombs";
  }
}

// Caption and number appear together or not at all, and a negative amount counts as zero.
TEST_F(HudTest, BonusAndTimeShowOnlyAboveZero) {
  const struct {
    int32_t Bonus, Timer;
    bool BonusShown, TimeShown;
  } cases[] = {{0, 0, false, false}, {1, 0, true, false}, {0, 1, false, true}, {-5, -5, false, false}};
  for (const auto& c : cases) {
    System->SetBonus(c.Bonus, 0);
    System->SetTimer(c.Timer);
    const Lines lines = Elements(StepRecorded());
    auto has = [&lines](const std::string& prefix) {
      for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) return true;
      }
      return false;
    };
    EXPECT_EQ(has("TX_9000 565,39 from 0,96,128,32"), c.BonusShown) << c.Bonus;
    EXPECT_EQ(has("text 635,39 "), c.BonusShown) << c.Bonus;
    EXPECT_EQ(has("TX_9000 412,34 from 0,320,128,37"), c.TimeShown) << c.Timer;
    EXPECT_EQ(has("text 472,39 "), c.TimeShown) << c.Timer;
  }
}

TEST_F(HudTest, LevelPictureByLevel) {
  for (int32_t level = 0; level <= 4; ++level) {
    System->SetLevel(level);
    const Lines lines = Elements(StepRecorded());
    ASSERT_FALSE(lines.empty());
    // The level picture is drawn last, its source row 96 + 32 × level: level 3 reads from y 192.
    EXPECT_EQ(lines.back(), "TX_9000 4,63 from 128," + std::to_string(96 + 32 * level) + ",128,32") << level;
  }
}

// The game is unpaused so the 300 frames run the play state: the phase clock still reaches 300,
// yet no quad is drawn and no bands or effects are made, the system list keeping only the play
// state.
TEST_F(HudTest, HiddenHudDrawsAndMakesNothingEvenInABossPhase) {
  System->HideHud();
  System->SetScore(100);
  System->SetLives(4);
  System->SetBombs(3);
  System->StartBossPhase(1000, 100000, 37);
  Game->Paused = 0;
  for (int frame = 1; frame <= 300; ++frame) {
    const std::vector<RECORDED_DRAW> draws = StepRecorded();
    // draws.front() is only reached when the assertion fails, that is when draws is not empty.
    ASSERT_TRUE(draws.empty()) << "frame " << frame << ": " << draws.front();
  }
  EXPECT_EQ(System->GetPhaseFrames(), 300);
  EXPECT_EQ(Game->SystemList->GetNumTask(), 1);
  EXPECT_EQ(Game->SysEffectList->GetNumTask(), 0);
}

// DrawNumber keeps the counter's digit rule, 40 digits giving 30, puts the first glyph at the
// given place and draws in opaque white.
TEST_F(HudTest, DrawNumberPrintsInOpaqueWhite) {
  const struct {
    int32_t X, Y, Digits, Value;
    const char* Text;
  } cases[] = {{100, 200, 4, 1234567, "4567"}, {0, 0, 0, 98, "8"}, {5, 6, 40, 1, "000000000000000000000000000001"}};
  for (const auto& c : cases) {
    // Each case gets its own recorder, so its Draws start empty.
    DrawRecorder recorder;
    Game->DrawNumber(c.X, c.Y, c.Digits, c.Value);
    ASSERT_FALSE(recorder.Draws.empty());
    EXPECT_EQ(FontText(recorder.Draws, Game->NumberFont[0]), c.Text);
    EXPECT_EQ(recorder.Draws[0].X, float(c.X));
    EXPECT_EQ(recorder.Draws[0].Y, float(c.Y));
    for (const RECORDED_DRAW& d : recorder.Draws) EXPECT_EQ(d.Colour, 0xFFFFFFFFu);
  }
}

}  // namespace
