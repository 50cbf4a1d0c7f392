// The title cut-ins drawn by the game from the stand-in sheets: a stage title at full opacity over its
// shadows, and a music title. Written to the test temp dir as cutin_*.png.
#include <gtest/gtest.h>

#include <vector>

#include "game/objects/cutin.h"
#include "test_effects_weapon_fixture.h"

TEST_F(CharacterScreenTest, AStageTitleAtFullOpacityOverItsShadows) {
  ASSERT_NE(new GreyGround(), nullptr);
  CCutinStageTitle* title = new CCutinStageTitle(1, 1, 1, 2, 1);
  ASSERT_NE(title, nullptr);
  Frames(150);
  ASSERT_EQ(title->Opacity(), 255);
  Shoot("cutin_stage_title");
  const std::vector<uint32_t> frame = Frame();
  // The faces keep their pictures' own colours (drawn in white); the shadows are black.
  auto face = [](uint32_t p) { return (p & 0xFFFFFF) != 0x808080 && (p & 0xFFFFFF) != 0; };
  auto black = [](uint32_t p) { return (p & 0xFFFFFF) == 0; };
  // Each picture shows within its place and black within its shadow's, and nothing beyond.
  const struct {
    int X, Y, W, H;
  } places[] = {{100, 170, 150, 32}, {390, 410, 384, 60}, {280, 370, 512, 44}};
  for (const auto& p : places) {
    EXPECT_GT(Pixels(frame, p.X, p.Y, p.X + p.W, p.Y + p.H, face), 20) << p.X;
    EXPECT_GT(Pixels(frame, p.X + 4, p.Y + 4, p.X + p.W + 4, p.Y + p.H + 4, black), 20) << p.X;
  }
  EXPECT_EQ(Pixels(frame, 0, 0, 800, 160, black), 0);
  EXPECT_EQ(Pixels(frame, 0, 0, 800, 160, face), 0);
}

TEST_F(CharacterScreenTest, AMusicTitleAtTheBottomLeft) {
  CCutinBgm* bgm = new CCutinBgm(3);
  ASSERT_NE(bgm, nullptr);
  Frames(100);
  Shoot("cutin_music_title");
  const std::vector<uint32_t> frame = Frame();
  EXPECT_GT(Pixels(frame, 5, 560, 517, 592, Lit), 50);
  EXPECT_EQ(Pixels(frame, 0, 0, 800, 560, Lit), 0);
  EXPECT_EQ(Pixels(frame, 517, 0, 800, 600, Lit), 0);
}
