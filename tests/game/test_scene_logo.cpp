/*
 * Tests the opening logo scene in a headless game: how many frames it lives whatever the pad does,
 * its brightness checked each frame against a reference fader, and screenshots of its rectangle
 * tinted by that brightness. FindLogo walks the scene list to reach the logo task. For the
 * screenshot test, LogoSheet builds a BMP in memory through WriteCallback and writes it into a
 * test folder that a runner then reads from. The runner's PNG screenshots are loaded back into
 * Image by LoadPng, and pixels are sampled with ExpectNear.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/logo.h"
#include "game/flow/title.h"
#include "test_brakel_fixture.h"

namespace {

// Returns the first CCircleLogo in the scene list, or nullptr once the logo has handed over to the
// title.
CCircleLogo* FindLogo() {
  CTaskIterator it(Game->SceneList.get());
  while (it.HasNext()) {
    if (auto* logo = dynamic_cast<CCircleLogo*>(it.Next())) return logo;
  }
  return nullptr;
}

// The logo fades in over frames 1 to 61, runs 62 to 122, fades out 123 to 182 and hands over to the title
// in frame 183, whatever the pad does.
TEST(SceneLogo, LivesOneHundredAndEightyTwoFramesWhateverTheInput) {
  std::vector<PAD_SCRIPT_LINE> mashing;
  ASSERT_TRUE(
      ParsePadScript("1 up left shot bomb slow special pause\n2\n3 down right shot pause\n", &mashing, nullptr));
  // The same checks run with no input and with the mashing script, so the timeline must not depend
  // on the pad.
  for (const auto& script : {std::vector<PAD_SCRIPT_LINE>{}, mashing}) {
    HeadlessGame run(HeadlessGame::NoResources, script);
    CFader reference;
    reference.FadeIn(60);
    for (int frame = 1; frame <= 182; ++frame) {
      ASSERT_TRUE(run.Runner.Step());
      reference.Update();
      // The fade-out starts after this frame's Update, so frame 122 still reads full brightness
      // while FadingOut is already true.
      if (frame == 122) reference.FadeOutIn(60);
      const CCircleLogo* logo = FindLogo();
      ASSERT_NE(logo, nullptr) << frame;
      EXPECT_EQ(logo->Frame, frame);
      EXPECT_EQ(logo->Brightness, reference.GetBrightness()) << frame;
      EXPECT_EQ(Game->Fader->GetBrightness(), reference.GetBrightness()) << frame;
      // Timer stays 0 through the fade-in, then counts from 1 at frame 62 and stops at 61: frame
      // 100 gives 39, frame 150 gives 61.
      EXPECT_EQ(logo->Timer, frame <= 61 ? 0 : std::min(frame - 61, 61)) << frame;
      EXPECT_EQ(logo->FadingOut, frame >= 122) << frame;
    }
    // The step after frame 182 removes the logo and leaves exactly one scene task, whose next task
    // must be the title.
    ASSERT_TRUE(run.Runner.Step());
    EXPECT_EQ(FindLogo(), nullptr);
    ASSERT_EQ(Game->SceneList->GetNumTask(), 1);
    EXPECT_NE(dynamic_cast<CTitle*>(Game->SceneList->GetActiveTask()->GetNextTask()), nullptr);
    EXPECT_FALSE(run.Runner.IsQuit());
  }
}

TEST(SceneLogo, FadeInStartsFromBlackAndEndsNearFull) {
  HeadlessGame run;
  run.Runner.Step();
  EXPECT_EQ(FindLogo()->Brightness, 4);  // 100 / 60 percent of 255, truncated
  run.Runner.RunTo(61);
  EXPECT_GE(FindLogo()->Brightness, 254);
  run.Runner.RunTo(182);
  EXPECT_EQ(FindLogo()->Brightness, 0);  // black at the end of the fade-out
}

void WriteCallback(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  // Each chunk stbi emits is appended, so the whole BMP builds up in the vector passed as context.
  bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

struct Rgb {
  int R, G, B;
};
// Indexed 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, the same order as the index
// built in LogoSheet.
constexpr Rgb kQuadrant[4] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {220, 220, 220}};
constexpr Rgb kOutside = {60, 60, 60};

// A picture of the size the logo's rectangle needs: the rectangle (1024, 1300, 800 x 600) in four
// quadrants of their own colour, grey around it.
std::vector<uint8_t> LogoSheet() {
  // Just large enough for the rectangle: 1024 + 800 wide and 1300 + 600 high.
  const int w = 1824, h = 1900;
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgb c = kOutside;
      // For example, pixel (1500, 1700) has x >= 1424, which gives 1, and y >= 1600, which adds 2,
      // so it takes quadrant 3.
      if (x >= 1024 && y >= 1300) c = kQuadrant[(x >= 1424 ? 1 : 0) + (y >= 1600 ? 2 : 0)];
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(c.R);
      p[1] = uint8_t(c.G);
      p[2] = uint8_t(c.B);
    }
  }
  std::vector<uint8_t> bmp;
  stbi_write_bmp_to_func(WriteCallback, &bmp, w, h, 3, rgb.data());
  return bmp;
}

struct Image {
  int Width = 0, Height = 0;
  // The buffer comes from stbi_load, so stbi_image_free releases it; the pointer is null when
  // loading fails.
  std::unique_ptr<uint8_t, void (*)(void*)> Pixels{nullptr, stbi_image_free};
  Rgb At(int x, int y) const {
    // Reads three bytes per pixel, matching the three channels that LoadPng asks for.
    const uint8_t* p = Pixels.get() + (size_t(y) * Width + x) * 3;
    return {p[0], p[1], p[2]};
  }
};

Image LoadPng(const std::string& path) {
  Image image;
  int channels = 0;
  // Asking for 3 channels makes stbi convert the data; channels only receives the file's own
  // count.
  image.Pixels.reset(stbi_load(path.c_str(), &image.Width, &image.Height, &channels, 3));
  return image;
}

void ExpectNear(Rgb actual, Rgb expected, const std::string& where) {
  // A tolerance of 2 absorbs rounding in the tint.
  EXPECT_NEAR(actual.R, expected.R, 2) << where;
  EXPECT_NEAR(actual.G, expected.G, 2) << where;
  EXPECT_NEAR(actual.B, expected.B, 2) << where;
}

// Screenshots of the logo during its fade-in and while it shows, compared at the corners and the edges of
// its four quadrants: the rectangle is mapped texel for texel and tinted by the brightness.
TEST(SceneLogo, ScreenshotsShowTheLogoRectangleTintedByTheFade) {
  TestFolder folder;
  folder.Write("files/DAT/TX_9004", LogoSheet());
  CHeadlessRunner runner(folder.Path);
  // Frame 30 falls mid fade-in and frame 90 inside the full-brightness span.
  for (int frame : {30, 90}) {
    runner.RunTo(frame);
    const int brightness = FindLogo()->Brightness;
    const std::string path = folder.Path + "logo" + std::to_string(frame) + ".png";
    ASSERT_TRUE(runner.SaveScreenshot(path));
    const Image shot = LoadPng(path);
    ASSERT_EQ(shot.Width, 800);
    ASSERT_EQ(shot.Height, 600);
    // Opposite corners of each quadrant: (399,299) is the last texel of quadrant 0 and (400,0) the
    // first of quadrant 1, so the texel-for-texel mapping is checked at the borders.
    const struct {
      int X, Y, Quadrant;
    } points[] = {{0, 0, 0},   {399, 299, 0}, {400, 0, 1},   {799, 299, 1},
                  {0, 300, 2}, {399, 599, 2}, {400, 300, 3}, {799, 599, 3}};
    for (const auto& p : points) {
      const Rgb c = kQuadrant[p.Quadrant];
      // Each channel is scaled by brightness / 255 and truncated: red 200 at brightness 128 gives
      // 100.
      const Rgb expected = {c.R * brightness / 255, c.G * brightness / 255, c.B * brightness / 255};
      ExpectNear(shot.At(p.X, p.Y), expected,
                 "frame " + std::to_string(frame) + " at " + std::to_string(p.X) + "," + std::to_string(p.Y));
    }
  }
}

}  // namespace
