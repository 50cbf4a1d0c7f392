// The stand-ins on the game's own screens. The generator writes every word meant for a developer (cell
// numbers, layer rectangles, which conversation uses which text lines, who each face is) in a legend colour
// of its own and only where the game draws nothing, so no screen may show a pixel of that colour. The screenshots go to the test temp dir as standin_*.png.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/ingame_screens.h"
#include "game/player/myship.h"
#include "game/story/charactercontroler.h"
#include "test_background_fixture.h"
#include "tools/standin/art.h"

namespace {

// Glyph cores keep the legend colour exactly; a little room for rounding in the blend.
bool IsLegend(uint32_t rgb) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return std::abs(r - LegendColour.R) <= 6 && std::abs(g - LegendColour.G) <= 6 && std::abs(b - LegendColour.B) <= 6;
}

int LegendPixels(const FRAME& frame) {
  int n = 0;
  for (uint32_t p : frame.Pixels) n += IsLegend(p & 0xFFFFFFu);
  return n;
}

// Share of the pixels in rows [top, bottom) that are not black.
double LitShare(const FRAME& frame, int top, int bottom) {
  int lit = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < frame.Width; ++x) lit += frame.At(x, y) != 0;
  }
  return double(lit) / double(frame.Width * (bottom - top));
}

class StandinScreens : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  }
  // Writes the frame the last step drew and checks it for legend pixels.
  void Check(CHeadlessRunner& runner, const std::string& name) {
    EXPECT_TRUE(runner.SaveScreenshot(testing::TempDir() + "standin_" + name + ".png"));
    EXPECT_EQ(LegendPixels(ReadFrame()), 0) << name;
  }
};

// Each background at its start and a few seconds in; a background whose layers cover the screen leaves no
// black band at its top.
TEST_F(StandinScreens, BackgroundsShowNoLegend) {
  HeadlessGame run(HeadlessGame::StandIns);
  ClearStage(run.Runner);
  auto* selector = new CBGControler();
  ASSERT_NE(selector, nullptr);
  struct Background {
    int Number;
    bool Covers;
  };
  const Background backgrounds[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}, {6, true},
                                    {7, true},  {8, true}, {9, true}, {10, true}};
  for (const Background& b : backgrounds) {
    selector->Change(b.Number);
    for (int frames : {2, 240}) {
      for (int i = 0; i < frames; ++i) run.Runner.Step();
      const std::string name = "background_" + std::to_string(b.Number) + "_" + std::to_string(frames);
      Check(run.Runner, name);
      if (b.Covers) {
        EXPECT_GT(LitShare(ReadFrame(), 0, 160), 0.95) << name;
      }
    }
  }
}

// The screens over the play: pause, continue, game over, the clear tally, and a conversation with both
// faces (Arc's second copy on the right) and two lines of a page.
TEST_F(StandinScreens, PlayScreensShowNoLegend) {
  struct Screen {
    const char* Name;
    void (*Make)();
    int Frames;
  };
  const Screen screens[] = {{"pause", [] { new CPause(0); }, 60},
                            {"continue", [] { new CContinue(); }, 60},
                            {"gameover", [] { new CGameOver(); }, 120},
                            {"clear", [] { new CClear(); }, 320},
                            {"conversation", [] { CreateCommunication(1332); }, 30}};
  for (const Screen& screen : screens) {
    HeadlessGame run(HeadlessGame::StandIns);
    run.Runner.StartPlayField(CMyShip::Kay);
    run.Runner.RunTo(30);
    if (auto* background = new CBGControler()) background->Change(8);
    screen.Make();
    run.Runner.RunTo(30 + screen.Frames);
    Check(run.Runner, screen.Name);
  }
}

// The title from the logo: no legend, and the game's name and version lie clear of the menu, drawn at
// (130, 250) to (386, 506) from the title picture at (1024, 680).
TEST_F(StandinScreens, TitleWordsLeaveTheMenuClear) {
  HeadlessGame run(HeadlessGame::StandIns);
  run.Runner.RunTo(500);
  Check(run.Runner, "title");

  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> picture(
      stbi_load((GetProgramFolder() + "files/DAT/TX_9004").c_str(), &w, &h, &n, 4), stbi_image_free);
  ASSERT_NE(picture, nullptr);
  // The backdrop there is a dark blue gradient with a faint grid: a word is anything bright.
  int bright = 0;
  for (int y = 680 + 250; y < 680 + 506; ++y) {
    for (int x = 1024 + 130; x < 1024 + 386; ++x) {
      const unsigned char* p = picture.get() + (size_t(y) * size_t(w) + size_t(x)) * 4;
      bright += p[0] > 150 || p[1] > 170;
    }
  }
  EXPECT_EQ(bright, 0);
}

}  // namespace
