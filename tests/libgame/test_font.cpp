#include <gtest/gtest.h>

#include "libgame/font.h"
#include "tests/libgame/test_texture_frame.h"

class FontTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    if (HasFatalFailure()) return;
    // 8 columns by 4 rows of 8 by 8 cells.
    path = WritePicture("fontnumber", 64, 32, [](int x, int y) { return CellColour(x / 8, y / 8); });
  }
  std::string path;
};

TEST_F(FontTest, GlyphTableFollowsTheGlyphString) {
  CBitmapFont font(device, path, nullptr, "1234567890+-%1", 0.125f, 0.25f, 8, 8, 0, 0, 0);
  EXPECT_EQ(font.GetGlyphU('2'), 0.125f);
  EXPECT_EQ(font.GetGlyphV('2'), 0.0f);
  EXPECT_EQ(font.GetGlyphU('9'), 0.0f);
  EXPECT_EQ(font.GetGlyphV('9'), 0.25f);
  EXPECT_EQ(font.GetGlyphU('-'), 0.375f);
  EXPECT_EQ(font.GetGlyphV('-'), 0.25f);
  EXPECT_EQ(font.GetGlyphU('1'), 0.625f) << "a repeated character takes its last cell";
  EXPECT_EQ(font.GetGlyphV('1'), 0.25f);
  for (unsigned char c : {' ', 'A', '\0', '\xFF'}) {
    EXPECT_EQ(font.GetGlyphU(c), -1.0f);
    EXPECT_EQ(font.GetGlyphV(c), -1.0f);
  }
}

TEST_F(FontTest, ColumnsAreTruncatedAndAtLeastOne) {
  struct Case {
    float cellU;
    int columns;
  };
  // The float nearest 1/66 lies just above it: 65 columns. A cell wider than the picture, or of no width,
  // still makes one column.
  for (const Case c : {Case{1.0f / 66.0f, 65}, Case{0.125f, 8}, Case{1.0f, 1}, Case{1.5f, 1}, Case{0.0f, 1}}) {
    std::string glyphs;
    for (int i = 0; i < 70; ++i) glyphs += static_cast<char>(0x80 + i);
    CBitmapFont font(device, root + "missing", nullptr, glyphs, c.cellU, 0.125f, 8, 8, 0, 0, 0);
    const auto first = static_cast<unsigned char>(0x80 + c.columns);
    EXPECT_EQ(font.GetGlyphU(first), 0.0f) << c.cellU;
    EXPECT_EQ(font.GetGlyphV(first), 0.125f) << c.cellU;
    const auto last = static_cast<unsigned char>(0x80 + c.columns - 1);
    EXPECT_EQ(font.GetGlyphV(last), 0.0f) << c.cellU;
  }
}

TEST_F(FontTest, StringAdvancesOverMissingGlyphs) {
  // Glyphs 32 wide, spacing -17: characters 15 pixels apart; the space draws nothing.
  CBitmapFont font(device, path, nullptr, "0123456789", 0.125f, 0.25f, 32, 8, -17, 0, 0);
  CBitmapFont narrow(device, path, nullptr, "0123456789", 0.125f, 0.25f, 8, 8, 0, 0, 0);
  Begin(0xFF000000u);
  font.DrawString("1 3", 2, 2, 0xFFFFFFFFu);
  narrow.DrawString("1 3", 2, 20, 0xFFFFFFFFu);
  End();
  EXPECT_EQ(Rgb(9, 22), CellColour(1, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(13, 22), 0u);
  EXPECT_EQ(Rgb(18, 22), CellColour(3, 0) & 0xFFFFFFu);
  // '1' covers x 2..34 showing cell (1, 0) stretched four times; '3' from x 32 over it.
  EXPECT_EQ(Rgb(3, 4), CellColour(1, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(31, 4), CellColour(1, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(33, 4), CellColour(3, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(63, 4), CellColour(3, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(64, 4), 0u);
  EXPECT_EQ(Rgb(3, 10), 0u);
}

TEST_F(FontTest, ShadowStringIsDrawnWholeBeforeTheString) {
  // Advance -4: the second glyph lies left of the first. Where its shadow overlaps the first glyph but
  // not itself, the first glyph shows only if every shadow went first.
  CBitmapFont font(device, path, nullptr, "0", 0.125f, 0.25f, 16, 16, -20, 2, 2);
  Begin(0xFF0000FFu);
  font.DrawStringShadow("00", 40, 40, 0xFFFFFFFFu, 0xFF000000u);
  End();
  EXPECT_EQ(Rgb(52, 50), CellColour(0, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(57, 57), 0u) << "the shadow shows past the glyphs";
  EXPECT_EQ(Rgb(37, 45), CellColour(0, 0) & 0xFFFFFFu);
}

TEST_F(FontTest, ScaledStringKeepsItsSpacingUnscaled) {
  CBitmapFont font(device, path, nullptr, "ab", 0.125f, 0.25f, 8, 8, 4, 0, 0);
  Begin(0xFF000000u);
  font.DrawStringScale("ab", 0, 0, 2, 3, 0xFFFFFFFFu);  // 16 by 24 glyphs, 20 apart
  font.DrawChar('b', 0, 30, 0xFFFFFFFFu);
  font.DrawCharShadow('a', 20, 30, 0xFFFFFFFFu, 0xFF000000u);
  End();
  EXPECT_EQ(Rgb(15, 23), CellColour(0, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(17, 10), 0u);
  EXPECT_EQ(Rgb(20, 1), CellColour(1, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(35, 23), CellColour(1, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(36, 10), 0u);
  EXPECT_EQ(Rgb(7, 37), CellColour(1, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(8, 37), 0u);
  EXPECT_EQ(Rgb(21, 31), CellColour(0, 0) & 0xFFFFFFu);
}
