/*
 * Draws a rectangle on a coloured background, saves the frame as a screenshot and loads the file
 * back with stb_image to check that it has three channels and rows stored top first. It then
 * checks that saving fails for a folder that does not exist and for a null device.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include "libgame/texture.h"
#include "platform/screenshot.h"
#include "tests/libgame/test_texture_frame.h"

TEST_F(FrameTest, ScreenshotHoldsTheFrameAsOpaquePixels) {
  Begin(0xFF102030u);
  DrawFilledRect(device, 4, 8, 10, 6, 0, 0xFFC08040u);
  End();
  const std::string path = root + "shot.png";
  ASSERT_TRUE(SaveScreenshot(device, path));

  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 0);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, Size);
  EXPECT_EQ(h, Size);
  EXPECT_EQ(channels, 3);
  auto at = [&](int x, int y) {
    const stbi_uc* p = pixels + (y * w + x) * 3;
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  };
  // The checks expect the filled area to span x 4 to 13 and y 8 to 13, so (14,13) lies one column
  // past its right edge and shows the background.
  EXPECT_EQ(at(0, 0), 0x102030u);
  EXPECT_EQ(at(4, 8), 0xC08040u) << "top row first";
  EXPECT_EQ(at(13, 13), 0xC08040u);
  EXPECT_EQ(at(14, 13), 0x102030u);
  stbi_image_free(pixels);

  EXPECT_FALSE(SaveScreenshot(device, root + "no/such/folder/shot.png"));
  EXPECT_FALSE(SaveScreenshot(nullptr, path));
}
