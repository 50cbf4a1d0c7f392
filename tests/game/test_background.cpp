#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_background_fixture.h"

namespace {

// The game with an empty stage; with no pictures every layer draws flat quads in its vertex colour.
class BackGroundLayer : public testing::Test {
 protected:
  void SetUp() override { ClearStage(run.Runner); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) run.Runner.Step();
  }
  HeadlessGame run;
};

struct LAYER_SIZE {
  const char* Name;
  std::function<CBGLayer*(int)> Make;
  int Height, Length, MaxScroll;
};

template <class T>
CBGLayer* Make(int duration) {
  return new T(duration);
}

TEST_F(BackGroundLayer, EachLayerStartsWithItsSizesAndNoScroll) {
  const LAYER_SIZE sizes[] = {
      {"0000", Make<CBGLayer0000>, 800, 600, 0},          {"0100", Make<CBGLayer0100>, 273, 778, 0},
      {"0101", Make<CBGLayer0101>, 394, 20480, 19680},    {"0102", Make<CBGLayer0102>, 404, 122880, 122080},
      {"0103", Make<CBGLayer0103>, 405, 204800, 204000},  {"0200", Make<CBGLayer0200>, 200, 3200, 2400},
      {"0300", Make<CBGLayer0300>, 600, 800, 0},          {"0400", Make<CBGLayer0400>, 600, 204800, 204000},
      {"0500", Make<CBGLayer0500>, 800, 600, 0},          {"0501", Make<CBGLayer0501>, 800, 19110, 18310},
      {"0502", Make<CBGLayer0502>, 800, 36810, 36010},    {"0503", Make<CBGLayer0503>, 800, 64000, 63200},
      {"0504", Make<CBGLayer0504>, 800, 1342, 542},       {"0505", Make<CBGLayer0505>, 800, 4780, 3980},
      {"0506", Make<CBGLayer0506>, 800, 727, 0},          {"0600", Make<CBGLayer0600>, 800, 600, 0},
      {"0601", Make<CBGLayer0601>, 372, 29440, 28640},    {"0602", Make<CBGLayer0602>, 200, 307200, 306400},
      {"0700", Make<CBGLayer0700>, 800, 600, 0},          {"0701", Make<CBGLayer0701>, 398, 2048, 1760},
      {"0702", Make<CBGLayer0702>, 200, 122880, 122080},  {"0703", Make<CBGLayer0703>, 200, 204120, 203320},
      {"0800", Make<CBGLayer0800>, 800, 600, 0},          {"0801", Make<CBGLayer0801>, 398, 2048, 1248},
      {"0802", Make<CBGLayer0802>, 138, 81920, 81120},    {"0900", Make<CBGLayer0900>, 800, 727, 0},
      {"0901", Make<CBGLayer0901>, 800, 64000, 63200},    {"1000", Make<CBGLayer1000>, 800, 727, 0},
      {"1001", Make<CBGLayer1001>, 800, 64000, 63200},
  };
  for (const LAYER_SIZE& s : sizes) {
    CBGLayer* layer = s.Make(1234);
    ASSERT_NE(layer, nullptr) << s.Name;
    EXPECT_EQ(layer->Height, s.Height) << s.Name;
    EXPECT_EQ(layer->Length, s.Length) << s.Name;
    EXPECT_EQ(layer->MaxScroll, s.MaxScroll) << s.Name;
    EXPECT_EQ(layer->Duration, 1234) << s.Name;
    EXPECT_EQ(layer->Scroll, 0) << s.Name;
    EXPECT_EQ(layer->OffsetY, 0) << s.Name;
    EXPECT_EQ(layer->Time, 0) << s.Name;
    EXPECT_EQ(layer->Active, 1) << s.Name;
    EXPECT_EQ(layer->Kind, 0) << s.Name;
    delete layer;
  }
  EXPECT_EQ(Game->BackGroundList->GetNumTask(), 0);
  CBGLayer0200 drift(1800);
  EXPECT_EQ(drift.X, 42);
  EXPECT_EQ(drift.Y, 130);
  EXPECT_EQ(drift.Phase, 875);
  EXPECT_EQ(drift.Radius, 1);
  EXPECT_EQ(CBGLayer0504(100).Delay, 0);
}

// A layer scrolls from 0 to MaxScroll over its duration, twice as long in slow motion, and then stands.
TEST_F(BackGroundLayer, ScrollGrowsWithTheGameStepAndStandsAtMaxScrollAfterTheDuration) {
  struct POINT {
    int Moves, Time, Scroll;
    float Progress;
  };
  for (int step : {2, 1}) {
    if (step == 1) SlowTime();
    ASSERT_EQ(Game->TimeControler->GetSpeed(), step);
    CBGLayer0101 layer(36000);  // MaxScroll 19680
    const POINT points[] = {{1, step, step == 2 ? 1 : 0, float(step) / 36000},
                            {18000 / step, 18000, 9840, 0.5f},
                            {36000 / step, 36000, 19680, 1.0f},
                            {40000 / step, 40000, 19680, 1.0f}};
    int moves = 0;
    for (const POINT& p : points) {
      for (; moves < p.Moves; ++moves) ASSERT_TRUE(layer.Move());
      EXPECT_EQ(layer.Time, p.Time) << step;
      EXPECT_EQ(layer.Scroll, p.Scroll) << "step " << step << " time " << p.Time;
      EXPECT_FLOAT_EQ(layer.Progress, p.Progress) << "step " << step << " time " << p.Time;
    }
  }
}

// Through the game's frames: the list moves every frame but while paused, by the step of the frame.
TEST_F(BackGroundLayer, TheGameMovesLayersEveryFrameButWhilePaused) {
  CBGLayer0102* layer = new CBGLayer0102(36000);  // MaxScroll 122080
  Step(100);
  EXPECT_EQ(layer->Time, 200);
  EXPECT_EQ(layer->Scroll, 678);
  Game->Pause();
  Step(50);
  EXPECT_EQ(layer->Time, 200);
  Game->Unpause();
  Game->Freeze();
  Step(10);
  EXPECT_EQ(layer->Time, 200);
  Game->KeepBGScroll = 1;
  Step(10);
  EXPECT_EQ(layer->Time, 220);
  Game->KeepBGScroll = 0;
  Game->Unfreeze();
  CBGLayer0102* slowed = new CBGLayer0102(36000);
  Game->TimeControler->SetLock(101);  // 100 slowed frames
  Step(100);
  EXPECT_EQ(slowed->Time, 100);
  EXPECT_EQ(slowed->Scroll, 339);  // half of 678, truncated
  EXPECT_EQ(layer->Time, 320);
}

// Only the black backdrop ends by itself: a 240-step one lasts 120 frames at normal speed.
TEST(BackGroundBackdrop, EndsByItselfOnceItsClockPassesItsDuration) {
  TestFolder folder;
  folder.Write("files/DAT/Rect", WhitePicture(1024, 1024));
  CHeadlessRunner runner(folder.Path);
  ClearStage(runner);
  CBGLayer0600* behind = new CBGLayer0600(240);  // no picture: a white quad over the screen
  new CBGLayer0000(240);
  for (int frame = 1; frame <= 120; ++frame) runner.Step();
  EXPECT_EQ(CountOf<CBGLayer0000>(), 1);
  EXPECT_EQ(ReadFrame().At(400, 300), 0x000000u);
  EXPECT_EQ(ReadFrame().At(799, 599), 0x000000u);
  runner.Step();
  EXPECT_EQ(CountOf<CBGLayer0000>(), 0);
  EXPECT_EQ(ReadFrame().At(400, 300), 0xFFFFFFu);
  // The others stand still after their duration and run on.
  for (int frame = 0; frame < 200; ++frame) runner.Step();
  EXPECT_EQ(FindBackGround<CBGLayer0600>(), behind);
  EXPECT_FLOAT_EQ(behind->Progress, 1.0f);
}

TEST(BackGroundFade, FactorsRiseFallAndNeverGoBelowZero) {
  struct CASE {
    int Time;
    float InOut, Out;
  };
  // Duration 7200, in 1800, out 1800.
  const CASE cases[] = {{0, 0, 1},           {900, 0.5f, 1},      {1800, 1, 1},    {5400, 1, 1},
                        {5401, 1799.0f / 1800, 1799.0f / 1800}, {6300, 0.5f, 0.5f},  {7200, 0, 0},    {7201, 0, 0},
                        {20000, 0, 0}};
  for (const CASE& c : cases) {
    EXPECT_FLOAT_EQ(FadeInOut(c.Time, 7200, 1800, 1800), c.InOut) << c.Time;
    EXPECT_FLOAT_EQ(FadeOut(c.Time, 7200, 1800), c.Out) << c.Time;
  }
  // The fade-in wins while both would apply.
  EXPECT_FLOAT_EQ(FadeInOut(100, 1000, 600, 600), 100.0f / 600);
}

// Background 5's picture brightens from half over white light, shows untinted, fades out and leaves the
// white light; no picture here, so the picture is a quad of its colour over the whole screen.
TEST_F(BackGroundLayer, PictureOfBackgroundFiveBrightensShowsFadesAndLeavesWhite) {
  CBGLayer0500* layer = new CBGLayer0500(7200);
  Step();
  EXPECT_EQ(layer->Brightness, 127);  // 255 x (0.5 + 0.5 x 2 / 600)
  EXPECT_EQ(ReadFrame().At(400, 300), 0x7F7F7Fu);
  SetBrightness(0);
  layer->Time = 3000;
  Step();
  EXPECT_EQ(ReadFrame().At(400, 300), 0xFFFFFFu);  // not tinted by the dark fader
  layer->Time = 7200 - 900 - 2;
  Step();
  // Black at alpha 255 x 900 / 1800 = 127 over white.
  EXPECT_NEAR(ReadFrame().Red(400, 300), 128, 1);
  for (int time : {7198, 7300, 40000}) {
    layer->Time = time;
    Step();
    EXPECT_EQ(ReadFrame().At(400, 300), 0xFFFFFFu) << time;
    EXPECT_EQ(ReadFrame().At(0, 0), 0xFFFFFFu) << time;
  }
}

// The veil of background 5 over black: alpha 145.35 x its fade, nothing once its duration has run.
TEST_F(BackGroundLayer, VeilFadesInAndStaysInvisibleAfterItsDuration) {
  CBGLayer0503* veil = new CBGLayer0503(6840);
  const struct {
    int Time, Grey;
  } points[] = {{300, 72}, {3000, 145}, {6840, 0}, {9000, 0}};
  for (const auto& p : points) {
    veil->Time = p.Time - 2;
    Step();
    const FRAME frame = ReadFrame();
    EXPECT_NEAR(frame.Red(400, 400), p.Grey, 1) << p.Time;
    EXPECT_EQ(frame.At(400, 340), 0u) << p.Time;  // the row starts at y 350
  }
}

// The slide-in waits 2400 counted steps, counted in its draw, so also while the game is paused.
TEST_F(BackGroundLayer, SlideInWaitsItsDelayAlsoWhilePaused) {
  CBGLayer0504* layer = new CBGLayer0504(4560);
  Game->Pause();
  Step(600);
  EXPECT_EQ(layer->Delay, 1200);
  EXPECT_EQ(layer->Time, 0);
  Game->Unpause();
  Step(599);
  EXPECT_EQ(layer->Delay, 2398);
  EXPECT_EQ(layer->Time, 0);
  Step();
  EXPECT_EQ(layer->Delay, 2400);
  EXPECT_EQ(layer->Time, 0);
  Step();
  EXPECT_EQ(layer->Delay, 2402);
  EXPECT_EQ(layer->Time, 2);  // the clock and the scroll start now
  // Half-way the picture has slid in to x 800 - 271.
  layer->Time = 2278;
  Step();
  EXPECT_EQ(layer->Scroll, 271);
  const FRAME frame = ReadFrame();
  EXPECT_EQ(frame.At(530, 300), 0xFFFFFFu);
  EXPECT_EQ(frame.At(527, 300), 0u);
}

// A slide-in still waiting shows nothing, however far its clock had run.
TEST_F(BackGroundLayer, SlideInShowsNothingWhileItWaits) {
  CBGLayer0504* layer = new CBGLayer0504(4560);
  layer->Time = 4000;
  Step();
  EXPECT_EQ(layer->Time, 0);
  EXPECT_EQ(ReadFrame().At(700, 300), 0u);
}

// The rising strip of background 0 rises over the first third of its duration.
TEST_F(BackGroundLayer, StripOfBackgroundZeroRisesInTheFirstThird) {
  CBGLayer0103 layer(36000);
  for (const auto& [time, rise] : {std::pair{0, 0}, {6000, 202}, {12000, 405}, {30000, 405}}) {
    layer.Time = time - 2;
    layer.Move();
    EXPECT_EQ(layer.Rise, rise) << time;
  }
}

// Background 5's last picture descends from y -340 to -20 while it fades in over 1800 steps.
TEST_F(BackGroundLayer, LastPictureOfBackgroundFiveDescends) {
  CBGLayer0506 layer(14400);
  for (const auto& [time, offset] : {std::pair{2, -339}, {900, -180}, {1798, -20}, {1800, -20}, {9000, -20}}) {
    layer.Time = time - 2;
    layer.Move();
    EXPECT_EQ(layer.OffsetY, offset) << time;
    EXPECT_EQ(layer.Scroll, -43) << time;
    EXPECT_FLOAT_EQ(layer.Progress, std::min(time / 1800.0f, 1.0f)) << time;
  }
}

// The hazes of backgrounds 9 and 10 fade in over 720 steps to alpha 102: red, and grey.
TEST_F(BackGroundLayer, HazesFadeInRedAndGrey) {
  CBGLayer0901* red = new CBGLayer0901(36000);
  red->Time = 358;
  Step();
  EXPECT_NEAR(ReadFrame().Red(400, 300), 51, 1);
  red->Time = 5000;
  Step();
  FRAME frame = ReadFrame();
  EXPECT_NEAR(frame.Red(400, 300), 102, 1);
  EXPECT_NEAR(frame.Green(400, 300), 25, 1);  // 63 of 102 / 255
  EXPECT_EQ(frame.Green(400, 300), frame.Blue(400, 300));
  red->Deactivate();
  CBGLayer1001* grey = new CBGLayer1001(36000);
  grey->Time = 5000;
  Step();
  frame = ReadFrame();
  EXPECT_NEAR(frame.Red(400, 300), 102, 1);
  EXPECT_EQ(frame.Green(400, 300), frame.Red(400, 300));
}

// The sky of background 1 holds its direction for 330 frames, then turns half a circle in 250 frames,
// runs back, and turns again; the drift counts frames whatever the game step.
TEST_F(BackGroundLayer, SkyDriftHoldsThenTurnsHalfACircle) {
  for (int step : {2, 1}) {
    if (step == 1) SlowTime();
    CBGLayer0200 sky(1800);
    for (int move = 1; move <= 1160; ++move) {
      const float x = sky.X, y = sky.Y;
      ASSERT_TRUE(sky.Move());
      EXPECT_FLOAT_EQ(sky.X, x + sky.DriftX);
      EXPECT_FLOAT_EQ(sky.Y, y + sky.DriftY);
      if (move <= 330) {
        ASSERT_EQ(sky.Phase, 875) << move;  // up and to the right
        ASSERT_GT(sky.DriftX, 0.35f);
        ASSERT_LT(sky.DriftY, -0.35f);
      } else if (move <= 580) {
        ASSERT_EQ(sky.Phase, (875 + 2 * (move - 330) - 1) % 1000 + 1) << move;
      } else if (move <= 910) {
        ASSERT_EQ(sky.Phase, 375) << move;  // down and to the left
        ASSERT_LT(sky.DriftX, -0.35f);
        ASSERT_GT(sky.DriftY, 0.35f);
      } else {
        ASSERT_EQ(sky.Phase, 375 + 2 * (move - 910)) << move;
      }
      ASSERT_NEAR(std::hypot(sky.DriftX, sky.DriftY), 0.5f, 1e-5f);
      if (move == 330) {
        EXPECT_NEAR(sky.X, 42 + 330 * 0.35355f, 0.01f);
        EXPECT_NEAR(sky.Y, 130 - 330 * 0.35355f, 0.01f);
      }
    }
    EXPECT_EQ(sky.Phase, 875);
    EXPECT_EQ(sky.PauseCount, 0);
    // A whole round comes back to the start.
    EXPECT_NEAR(sky.X, 42, 0.1f);
    EXPECT_NEAR(sky.Y, 130, 0.1f);
  }
}

struct ROW {
  int Width, Count;
  float Rate;
  int Scroll;
  std::vector<int> Tiles;
};

// A row draws from its first visible tile to the first one beyond x 800, however long it is.
TEST(BackGroundRow, DrawsTheVisibleTilesOnly) {
  const ROW rows[] = {
      {1911, 10, 0.6f, 0, {0, 1911}},
      {1911, 10, 0.6f, 1, {0, 1910}},  // -0.6 truncates toward zero
      {1911, 10, 0.6f, 5000, {-1089, 822}},
      {1911, 14, 1.4f, 5000, {-1267, 644, 2555}},
      {1911, 10, 1.0f, 1911, {0, 1911}},  // a tile at exactly -W is not drawn
      {1280, 50, 1.0f, 63200, {-480}},    // the end of the row
      {1280, 240, 1.0f, 100000, {-160, 1120}},
      {1280, 2, 1.0f, 5000, {}},
  };
  for (const ROW& row : rows) {
    std::vector<int> tiles;
    ForEachTile(row.Width, row.Count, row.Rate, row.Scroll, [&](int x) { tiles.push_back(x); });
    EXPECT_EQ(tiles, row.Tiles) << row.Width << " rate " << row.Rate << " scroll " << row.Scroll;
  }
}

// With pictures whose texels tell where they lie, a screen pixel shows which texel a layer put there.
class BackGroundPicture : public testing::Test {
 protected:
  BackGroundPicture() {
    WriteCoordinateSheets(folder);
    runner = std::make_unique<CHeadlessRunner>(folder.Path);
    ClearStage(*runner);
  }
  TestFolder folder;
  std::unique_ptr<CHeadlessRunner> runner;
};

void ExpectTexel(const FRAME& frame, int x, int y, float texelX, float texelY, const std::string& what) {
  const TEXEL t = TexelAt(frame, x, y);
  EXPECT_NEAR(t.X, texelX, 1.01f) << what << " at " << x << "," << y;
  EXPECT_NEAR(t.Y, texelY, 1.01f) << what << " at " << x << "," << y;
}

// Every scrolling layer moves left but the strip of background 8, which moves right.
TEST_F(BackGroundPicture, StripOfBackgroundEightMovesRight) {
  CBGLayer0801* right = new CBGLayer0801(36000);
  for (int time : {0, 18000, 40000}) {
    right->Time = time;
    runner->Step();
    const float x0 = float(right->Scroll) - 1740;  // -1740 to -492
    ExpectTexel(ReadFrame(), 400, 200, (400 - x0) / 1.25f, 200 / 1.25f, "time " + std::to_string(time));
  }
  EXPECT_EQ(right->Scroll, 1248);
  right->Deactivate();
  CBGLayer0701* left = new CBGLayer0701(7200);  // MaxScroll 1760, drawn 1.25 times as wide
  left->Time = 3600;
  runner->Step();
  EXPECT_EQ(left->Scroll, 880);
  ExpectTexel(ReadFrame(), 400, 200, (400 + 880) / 1.25f, 500 + (200 - 101.25f) / 1.25f, "0701");
}

// A row's tiles lie side by side at 1.25 times their start; background 5's low row is placed unscaled,
// so its tiles overlap.
TEST_F(BackGroundPicture, RowTilesMeetAtTheirScaledStarts) {
  CBGLayer0602* row = new CBGLayer0602(36000);  // tiles 1280 wide, y 348.75
  row->Time = 116;
  runner->Step();
  ASSERT_EQ(row->Scroll, 1004);
  FRAME frame = ReadFrame();
  const float seam = 1.25f * (1280 - 1004);
  ExpectTexel(frame, int(seam) - 3, 400, (int(seam) - 3) / 1.25f + 1004, 1500 + 51.25f / 1.25f, "first tile");
  ExpectTexel(frame, int(seam) + 3, 400, (int(seam) + 3 - seam) / 1.25f, 1500 + 51.25f / 1.25f, "second tile");
  EXPECT_EQ(frame.At(400, 340), 0u);
  row->Deactivate();

  CBGLayer0502* low = new CBGLayer0502(6840);  // tiles 1227 wide, placed at x_i
  low->Time = 3000;
  runner->Step();
  const int x = (low->Scroll / 1227 + 1) * 1227 - low->Scroll;  // the first tile starting on screen
  ASSERT_LT(x, 780);
  frame = ReadFrame();
  ExpectTexel(frame, x + 10, 590, 10 / 1.25f, 900 + (590 - 537) / 1.25f, "later low tile");
  ExpectTexel(frame, x - 10, 590, (1227 - 10) / 1.25f, 900 + (590 - 537) / 1.25f, "earlier low tile");
}

// The descending picture of background 5 once it has faded in: at (-43, -20).
TEST_F(BackGroundPicture, LastPictureOfBackgroundFiveStandsAtItsPlace) {
  CBGLayer0506* layer = new CBGLayer0506(14400);
  layer->Time = 2000;
  runner->Step();
  ExpectTexel(ReadFrame(), 100, 100, 143 / 1.25f, 120 / 1.25f, "0506");
  ExpectTexel(ReadFrame(), 700, 500, 743 / 1.25f, 520 / 1.25f, "0506");
}

}  // namespace
