// The epilogue of each route: its clock and its end, its rows as each route builds them, and how the rows
// are drawn over their time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/epilogue_pictures.h"
#include "game/core/padmap.h"
#include "game/flow/epilogue.h"
#include "game/flow/epilogue_rows.h"
#include "test_brakel_fixture.h"
#include "test_draw_recorder.h"

namespace {

std::vector<PAD_SCRIPT_LINE> Script(const std::string& text) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  EXPECT_TRUE(ParsePadScript(text, &lines, &error)) << error;
  return lines;
}

// The game after its first frame, the logo gone: a scene made now has its frame n in runner frame n + 1.
struct EpilogueRun {
  explicit EpilogueRun(const std::string& script = "") : Run(HeadlessGame::NoResources, Script(script)) {
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
  }
  HeadlessGame Run;
};

// Holds shot or not in the current pad record, which only the game's own Move rewrites.
void HoldShot(bool held) { reinterpret_cast<uint8_t*>(Game->GetPad())[PAD_SHOT] = held ? 0x80 : 0; }

// Moves the epilogue alone until its Move returns false; the number of that Move.
int MovesToEnd(CEpilouge* epilogue) {
  int moves = 1;
  while (epilogue->Move()) ++moves;
  return moves;
}

struct ROUTE_CASE {
  int32_t Route;
  int32_t Music;
  int32_t EndFrame;
  int32_t Pictures, GreyFills, BlackFills;
  int32_t Texts, FadeTexts;
};

constexpr ROUTE_CASE RouteCases[] = {
    {0, 14, 1200, 4, 1, 0, 3, 0},   {1, 14, 2940, 11, 1, 0, 7, 3},  {2, 14, 4110, 8, 0, 0, 13, 0},
    {3, 14, 5730, 13, 3, 1, 23, 1}, {4, 14, 5430, 11, 1, 0, 17, 0}, {5, 13, 7680, 22, 1, 0, 35, 20},
};

TEST(Epilogue, EachRouteBuildsItsRowsMusicAndEnd) {
  EpilogueRun run;
  for (const ROUTE_CASE& c : RouteCases) {
    SCOPED_TRACE(c.Route);
    for (const bool shot : {false, true}) {
      CEpilouge* epilogue = new CEpilouge(c.Route);
      ASSERT_NE(epilogue, nullptr);
      EXPECT_TRUE(Game->IsFrozen());
      EXPECT_EQ(Game->MusicControl->GetMusicRequest(), c.Music);
      EXPECT_EQ(epilogue->EndFrame, c.EndFrame);
      EXPECT_EQ(epilogue->PictureCount, c.Pictures);
      EXPECT_EQ(epilogue->TextCount, c.Texts);
      int grey = 0, black = 0, fades = 0;
      for (int i = 0; i < epilogue->PictureCount; ++i) {
        grey += epilogue->Pictures[i].Fill == 1;
        black += epilogue->Pictures[i].Fill == 2;
      }
      for (int i = 0; i < epilogue->TextCount; ++i) fades += epilogue->Texts[i].Style == 1;
      EXPECT_EQ(grey, c.GreyFills);
      EXPECT_EQ(black, c.BlackFills);
      EXPECT_EQ(fades, c.FadeTexts);
      // The clock first passes EndFrame on move n0; Alive goes 31 moves later and the next Move is false.
      HoldShot(shot);
      const int n0 = shot ? c.EndFrame / 20 + 1 : c.EndFrame + 1;
      EXPECT_EQ(MovesToEnd(epilogue), n0 + 32) << "shot " << shot;
      EXPECT_TRUE(Game->MusicControl->IsMusicFading());
      EXPECT_EQ(Game->MusicControl->GetMusicFadeLength(), 30);
      delete epilogue;
      EXPECT_FALSE(Game->IsFrozen());
      Game->MusicControl->RequestMusic(0);
    }
  }
}

// Route 0 with shot held through the game's frames: the clock passes 1200 on the 61st frame, the music
// fades from there, Alive is cleared on the 92nd and the 93rd Move ends it.
TEST(Epilogue, RouteZeroWithShotHeldEndsOnItsNinetyThirdMove) {
  EpilogueRun run("1 shot\n");
  TaskWatch<CEpilouge> epilogue(new CEpilouge(0));
  run.Run.Runner.RunTo(1 + 60);
  EXPECT_EQ(epilogue.Get()->FrameCount, 1200);
  EXPECT_FALSE(Game->MusicControl->IsMusicFading());
  run.Run.Runner.RunTo(1 + 61);
  EXPECT_EQ(epilogue.Get()->FrameCount, 1220);
  EXPECT_TRUE(Game->MusicControl->IsMusicFading());
  run.Run.Runner.RunTo(1 + 91);
  EXPECT_TRUE(epilogue.Get()->Alive);
  run.Run.Runner.RunTo(1 + 92);
  ASSERT_TRUE(epilogue.IsAlive());
  EXPECT_FALSE(epilogue.Get()->Alive);
  EXPECT_EQ(epilogue.Get()->FrameCount, 1200 + 32 * 20);
  EXPECT_TRUE(Game->IsFrozen());
  run.Run.Runner.RunTo(1 + 93);
  EXPECT_FALSE(epilogue.IsAlive());
  EXPECT_FALSE(Game->IsFrozen());
}

// A route the table does not have: no rows, no music, and the clock must pass 10000.
TEST(Epilogue, OtherRoutesAreEmptyAndCloseAfterTenThousand) {
  EpilogueRun run;
  for (const int32_t route : {-1, 6, 1000}) {
    for (const bool shot : {false, true}) {
      CEpilouge* epilogue = new CEpilouge(route);
      EXPECT_EQ(Game->MusicControl->GetMusicRequest(), NO_MUSIC) << route;
      EXPECT_EQ(epilogue->PictureCount + epilogue->TextCount, 0) << route;
      HoldShot(shot);
      EXPECT_EQ(MovesToEnd(epilogue), (shot ? 501 : 10001) + 32) << route;
      delete epilogue;
    }
  }
}

// The game with the epilogue sheets and the plain quad: rows are drawn at clock values set by hand.
class EpilogueDrawTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveStandIns()) return;
    Folder = new TestFolder();
    EXPECT_TRUE(Folder->Link("files/DAT/Rect"));
    for (std::string_view name : EpiloguePictureTable) EXPECT_TRUE(Folder->Link("files/DAT/" + std::string(name)));
  }
  static void TearDownTestSuite() {
    delete Folder;
    Folder = nullptr;
  }
  void SetUp() override {
    if (!Folder) GTEST_SKIP() << "no stand-in pictures";
    Run = std::make_unique<HeadlessGame>(Folder->Path);
    Run->Runner.Step();
    Game->SceneList->DeleteAll();
    *Game->Fader = CFader();
  }

  // The quads of one Draw at that clock value.
  static std::vector<RECORDED_DRAW> DrawAt(CEpilouge* epilogue, int32_t clock) {
    epilogue->FrameCount = clock;
    DrawRecorder recorder;
    epilogue->Draw();
    return recorder.Draws;
  }

  static TestFolder* Folder;
  std::unique_ptr<HeadlessGame> Run;
};

TestFolder* EpilogueDrawTest::Folder = nullptr;

void ExpectQuad(const RECORDED_DRAW& d, const std::string& picture, float x, float y, float w, float h, float srcX,
                float srcY, D3DCOLOR colour) {
  EXPECT_EQ(d.Picture, picture) << d;
  EXPECT_FLOAT_EQ(d.X, x) << d;
  EXPECT_FLOAT_EQ(d.Y, y) << d;
  EXPECT_FLOAT_EQ(d.W, w) << d;
  EXPECT_FLOAT_EQ(d.H, h) << d;
  if (picture != "Rect") {
    EXPECT_NEAR(d.SrcX, srcX, 0.01f) << d;
    EXPECT_NEAR(d.SrcY, srcY, 0.01f) << d;
  }
  EXPECT_EQ(d.Colour, colour) << d;
}

// Route 0 at chosen clock values: the fill and the first picture coming in (the picture sliding down from
// y -50), a text column going out with its cover at its foot, and the third column half uncovered under
// the two standing pictures.
TEST_F(EpilogueDrawTest, RouteZeroRowsStandWhereTheirTimeSays) {
  CEpilouge* epilogue = new CEpilouge(0);
  std::vector<RECORDED_DRAW> draws = DrawAt(epilogue, 45);
  ASSERT_EQ(draws.size(), 1u);
  ExpectQuad(draws[0], "Rect", 141, 0, 356, 600, 0, 0, 0x7FFFFFFF);  // 255 x 45 / 90

  draws = DrawAt(epilogue, 150);
  ASSERT_EQ(draws.size(), 2u);
  ExpectQuad(draws[0], "Rect", 141, 0, 356, 600, 0, 0, 0xFFFFFFFF);
  // p = 30 / 180: y = -50 + 50 p = -41.67, truncated toward zero; alpha 42.5 truncated.
  ExpectQuad(draws[1], "epilogue0", 141, -41, 356, 600, 0, 0, 0x2AFFFFFF);

  draws = DrawAt(epilogue, 540);
  ASSERT_EQ(draws.size(), 2u);
  // The second column in its fade-out (p = 0.5): column and cover at alpha 127, the cover 500 down.
  ExpectQuad(draws[0], "epilogue0", 58, 16, 24, 512, 80, 1568, 0x7FFFFFFF);
  ExpectQuad(draws[1], "epilogue0", 58, 516, 24, 512, 0, 1568, 0x7FFFFFFF);

  draws = DrawAt(epilogue, 880);
  ASSERT_EQ(draws.size(), 4u);
  ExpectQuad(draws[0], "epilogue0", 317, 254, 24, 512, 120, 1568, 0xFFFFFFFF);
  ExpectQuad(draws[1], "epilogue0", 317, 254 + 266, 24, 512, 0, 1568, 0xFFFFFFFF);  // 600 x 40 / 90
  ExpectQuad(draws[2], "epilogue0", 389, 16, 204, 372, 360, 0, 0xFFFFFFFF);
  ExpectQuad(draws[3], "epilogue0", 53, 220, 207, 208, 360, 380, 0xFFFFFFFF);
  delete epilogue;
}

// Fills, covered columns, pictures, faded columns: in that order whatever the list order. A row without
// a fade-in stands at once at its rest place at full alpha; one without a fade-out is gone when its hold
// ends; a fill of another kind is opaque.
TEST_F(EpilogueDrawTest, PassesRunInOrderAndZeroPhasesAreSkipped) {
  CEpilouge* epilogue = new CEpilouge(-1);
  epilogue->AddFadeText(0, 30, 30, 30, 700, 10, 3, 1568, 0, 80);
  epilogue->AddPicture(10, 0, 30, 0, 0, 0, 100, 50, 200, 60, 2, 0, 0, 64, 32);
  epilogue->AddText(0, 30, 30, 30, 600, 20, 1, 1568, 40, 24);
  epilogue->AddFill(0, 30, 30, 30, 5, 6, 5, 6, 5, 6, 0, 40, 50, 7);
  std::vector<RECORDED_DRAW> draws = DrawAt(epilogue, 11);
  ASSERT_EQ(draws.size(), 5u);
  ExpectQuad(draws[0], "Rect", 5, 6, 50, 40, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(draws[1].Picture, "epilogue1");
  EXPECT_EQ(draws[2].Picture, "epilogue1");
  ExpectQuad(draws[3], "epilogue2", 100, 50, 32, 64, 0, 0, 0xFFFFFFFF);
  ExpectQuad(draws[4], "epilogue3", 700, 10, 80, 512, 0, 1568, 0x5DFFFFFF);  // 255 x 11 / 30
  EXPECT_EQ(Of(DrawAt(epilogue, 39), "epilogue2").size(), 1u);
  EXPECT_TRUE(Of(DrawAt(epilogue, 40), "epilogue2").empty());
  // Not yet on its start frame.
  EXPECT_TRUE(Of(DrawAt(epilogue, 10), "epilogue2").empty());
  delete epilogue;
}

// The fader's brightness tints every row but the black fill, which stays black; a row on an empty sheet
// is not drawn.
TEST_F(EpilogueDrawTest, RowsDarkenWithTheFaderAndEmptySheetsDrawNothing) {
  CEpilouge* epilogue = new CEpilouge(-1);
  epilogue->AddFill(0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 600, 800, 1);
  epilogue->AddFill(0, 0, 60, 0, 10, 10, 10, 10, 10, 10, 0, 100, 100, 2);
  epilogue->AddPicture(0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 64);
  epilogue->AddPicture(0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 64, 64);
  Game->Fader->FadeOutIn(10);
  for (int i = 0; i < 8; ++i) Game->Fader->Update();
  const uint32_t g = uint32_t(Game->Fader->GetBrightness());
  ASSERT_LT(g, 128u);
  Game->EpilogueSheet[1] = nullptr;
  const std::vector<RECORDED_DRAW> draws = DrawAt(epilogue, 30);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].Colour, 0xFF000000u + g * 0x010101u);
  EXPECT_EQ(draws[1].Colour, 0xFF000000u);
  ExpectQuad(draws[2], "epilogue0", 0, 0, 64, 64, 0, 0, 0xFF000000u + g * 0x010101u);
  Game->EpilogueSheet[0] = nullptr;
  EXPECT_TRUE(DrawAt(epilogue, 30).empty());
  delete epilogue;
}

struct RUNNER_CASE {
  int32_t Route;
  int32_t Clock;  // a multiple of 20: shot is held from the first frame
};

// Through the runner, in place of the logo: at a clock of each route, every picture standing in its hold
// fills its place on screen, and every column uncovered or standing shows words in its upper part.
TEST_F(EpilogueDrawTest, RunnerPlaysEachRoutesRowsFromItsSheets) {
  Run.reset();
  const RUNNER_CASE cases[] = {{0, 880}, {1, 500}, {2, 1460}, {3, 4400}, {4, 4300}, {5, 4700}};
  for (const RUNNER_CASE& c : cases) {
    SCOPED_TRACE(c.Route);
    CGameFolder folder({}, Folder->Path);
    CHeadlessRunner runner(folder.GetPath(), Script("1 shot\n"));
    runner.StartEpilogue(c.Route);
    runner.RunTo(1 + c.Clock / 20);
    CTaskIterator it(Game->SceneList.get());
    ASSERT_TRUE(it.HasNext());
    const auto* epilogue = dynamic_cast<const CEpilouge*>(it.Next());
    ASSERT_NE(epilogue, nullptr);
    ASSERT_EQ(epilogue->FrameCount, c.Clock);
    int pictures = 0, columns = 0;
    for (int32_t i = 0; i < epilogue->PictureCount; ++i) {
      const PICTURE_DATA& p = epilogue->Pictures[i];
      const int32_t holdFrom = p.Start + p.FadeIn;
      if (p.Fill != 0 || c.Clock < holdFrom || c.Clock >= holdFrom + p.Hold) continue;
      ++pictures;
      const int right = std::min(p.RestX + p.Width, 800), bottom = std::min(p.RestY + p.Height, 600);
      EXPECT_GT(LitPixels(p.RestX, p.RestY, right, bottom), (right - p.RestX) * (bottom - p.RestY) * 9 / 10)
          << "picture " << i;
    }
    for (int32_t i = 0; i < epilogue->TextCount; ++i) {
      const TEXT_DATA& t = epilogue->Texts[i];
      // A covered column shows its upper part once the cover has slid a third of its way.
      const int32_t showFrom = t.Style == 0 ? t.Start + t.FadeIn / 3 + 1 : t.Start + t.FadeIn;
      if (c.Clock < showFrom || c.Clock >= t.Start + t.FadeIn + t.Hold) continue;
      ++columns;
      EXPECT_GT(LitPixels(t.X, t.Y, t.X + t.Width, t.Y + 200), 150) << "text " << i;
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(columns, 0);
  }
}

}  // namespace
