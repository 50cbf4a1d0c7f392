/*
 * Checks the quad builder and sprite drawing against a rendered frame. BuildQuad fills four
 * TLVERTEX corners in strip order: top-left, top-right, bottom-left, bottom-right. Each corner
 * gets texture coordinates and a colour, and the quad can be turned by a fraction of a full turn
 * about its centre. The sheet tests build on FrameTest: SetUp writes a 64 by 64 picture of 8 by 8
 * cells coloured by CellColour. Draws go between Begin, which takes the clear colour, and End, and
 * Rgb reads pixels back. Tests check both texture coordinates through GetLastU and GetLastV and
 * pixel colours at chosen points.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "libgame/texture.h"
#include "tests/libgame/test_texture_frame.h"

namespace {

struct Corner {
  float x, y;
};

// Uses a tolerance because turned corners go through trigonometry.
void ExpectCorners(const TLVERTEX (&quad)[4], const Corner (&expected)[4], const char* what) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad[i].x, expected[i].x, 1e-4f) << what << " corner " << i;
    EXPECT_NEAR(quad[i].y, expected[i].y, 1e-4f) << what << " corner " << i;
  }
}

}  // namespace

TEST(Quad, CornersInStripOrderWithTextureAndColour) {
  TLVERTEX quad[4];
  // Arguments are x, y, width, height, u, v, u span, v span, turns and colour, so u runs from 0.25
  // to 0.25 + 0.125 = 0.375.
  BuildQuad(quad, 0.1f, 0.3f, 40.7f, 20.0f, 0.25f, 0.5f, 0.125f, 0.0625f, 0.0f, 0x80FF0000u);
  const float xs[] = {0.1f, 0.1f + 40.7f, 0.1f, 0.1f + 40.7f};
  const float ys[] = {0.3f, 0.3f, 0.3f + 20.0f, 0.3f + 20.0f};
  const float us[] = {0.25f, 0.375f, 0.25f, 0.375f};
  const float vs[] = {0.5f, 0.5f, 0.5625f, 0.5625f};
  for (int i = 0; i < 4; ++i) {
    // Unrotated corners are exact: no trigonometry and no half-pixel offset.
    EXPECT_EQ(quad[i].x, xs[i]);
    EXPECT_EQ(quad[i].y, ys[i]);
    EXPECT_EQ(quad[i].z, 0.0f);
    EXPECT_EQ(quad[i].rhw, 1.0f);
    EXPECT_EQ(quad[i].color, 0x80FF0000u);
    EXPECT_EQ(quad[i].u, us[i]);
    EXPECT_EQ(quad[i].v, vs[i]);
  }
}

TEST(Quad, RotatesClockwiseAboutTheCentre) {
  struct Case {
    const char* what;
    float x, y, w, h, turns;
    Corner corners[4];
  };
  const float d = std::sqrt(200.0f);  // half the diagonal of a 20 by 20 square
  // For the quarter turn, top-left sits (-20, -10) from the centre (20, 10). A quarter turn
  // clockwise on screen maps (dx, dy) to (-dy, dx) = (10, -20), giving (30, -10).
  const Case cases[] = {
      {"quarter", 0, 0, 40, 20, 0.25f, {{30, -10}, {30, 30}, {10, -10}, {10, 30}}},
      {"negative quarter", 0, 0, 40, 20, -0.25f, {{10, 30}, {10, -10}, {30, 30}, {30, -10}}},
      {"eighth", 0, 0, 20, 20, 0.125f, {{10, 10 - d}, {10 + d, 10}, {10 - d, 10}, {10, 10 + d}}},
      {"whole turn", 5, 7, 40, 20, 1.0f, {{5, 7}, {45, 7}, {5, 27}, {45, 27}}},
  };
  for (const Case& c : cases) {
    TLVERTEX quad[4];
    BuildQuad(quad, c.x, c.y, c.w, c.h, 0, 0, 1, 1, c.turns, 0xFFFFFFFFu);
    ExpectCorners(quad, c.corners, c.what);
    EXPECT_EQ(quad[1].u, 1.0f) << "texture coordinates stay with their corners";
  }
}

TEST(Quad, TurnedCornersAreThePlainRotationBitForBit) {
  struct Case {
    float x, y, w, h, turns;
  };
  // Sizes repeat and change, and some corners sit where a float's step changes (their offsets round), so
  // anything BuildQuad keeps from one quad to the next is put to the test.
  const Case cases[] = {{10, 20, 16, 16, 0.1f},          {300, 40, 16, 16, 0.3f},    {1023.9f, 511.99f, 16, 16, 0.7f},
                        {10, 20, 16, 8, 0.1f},           {-0.0f, -0.0f, 0, 0, 0.5f}, {0, 0, 0, 0, 0.5f},
                        {2047.5f, 0.001f, 32, 3, -0.2f}, {10, 20, 16, 16, 0.1f}};
  // Recomputes each corner the plain way and demands the same bits. Its angle from the centre plus
  // turns times the float 2π gives the direction, at half the diagonal from the centre.
  const auto check = [](const Case& c, int i) {
    TLVERTEX quad[4];
    BuildQuad(quad, c.x, c.y, c.w, c.h, 0, 0, 1, 1, c.turns, 0xFFFFFFFFu);
    const float cx = c.x + c.w / 2.0f, cy = c.y + c.h / 2.0f;
    const float r = std::sqrt(c.w * c.w + c.h * c.h) * 0.5f;
    const float xs[] = {c.x, c.x + c.w, c.x, c.x + c.w};
    const float ys[] = {c.y, c.y, c.y + c.h, c.y + c.h};
    for (int k = 0; k < 4; ++k) {
      const float a = std::atan2(ys[k] - cy, xs[k] - cx) + c.turns * 6.2831855f;
      EXPECT_EQ(std::bit_cast<uint32_t>(quad[k].x), std::bit_cast<uint32_t>(std::cos(a) * r + cx)) << i << " " << k;
      EXPECT_EQ(std::bit_cast<uint32_t>(quad[k].y), std::bit_cast<uint32_t>(std::sin(a) * r + cy)) << i << " " << k;
    }
  };
  constexpr int Count = sizeof(cases) / sizeof(cases[0]);
  // The cases run forward and then backward, so each follows a different neighbour, exposing any
  // state carried between calls.
  for (int i = 0; i < Count; ++i) check(cases[i], i);
  for (int i = Count - 1; i >= 0; --i) check(cases[i], i);
}

class SheetTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // If the base set-up failed, the picture is not written.
    if (HasFatalFailure()) return;
    // Each 8 by 8 block gets CellColour(column, row).
    path = WritePicture("TX_0000", 64, 64, [](int x, int y) { return CellColour(x / 8, y / 8); });
  }
  std::string path;
};

TEST_F(SheetTest, CellsAndRectanglesPickTheirTexels) {
  // Cells are 8 pixels, so a 64-pixel row holds 8 of them and one cell is 0.125 in u.
  CSpriteSheet sheet(device, path, nullptr, 8);
  EXPECT_EQ(sheet.GetTexture()->GetWidth(), 64);
  EXPECT_EQ(sheet.GetTexture()->GetSurfaceHeight(), 64);
  EXPECT_EQ(sheet.GetCellWidth(), 8.0f);
  EXPECT_EQ(sheet.GetCellU(), 0.125f);

  Begin(0xFF000000u);
  // With 8 cells a row, cell 9 is column 1 of row 1, so u and v are both 1/8.
  sheet.DrawCell(0, 0, 9, 0, 0xFFFFFFFFu);  // column 1 of row 1
  EXPECT_EQ(sheet.GetLastU(), 0.125f);
  EXPECT_EQ(sheet.GetLastV(), 0.125f);
  // Cell 63 is column 7 of row 7, drawn at scale 2 to fill 16 by 16.
  sheet.DrawCellScale(16, 0, 63, 2, 0, 0xFFFFFFFFu);  // 16 by 16 from (16, 0)
  // Cell 64 is row 8, so v = 8 × 0.125 = 1, and the sampling wraps back to row 0; it is drawn at x
  // 40 to 48.
  sheet.DrawCell(40, 0, 64, 0, 0xFFFFFFFFu);          // past the grid: v = 1 wraps to row 0
  EXPECT_EQ(sheet.GetLastV(), 1.0f);
  sheet.DrawCell(56, 0, -1, 0, 0xFFFFFFFFu);  // column -1 of row 0: u wraps to column 7
  EXPECT_EQ(sheet.GetLastU(), -0.125f);
  EXPECT_EQ(sheet.GetLastV(), 0.0f);
  // The source runs from x 12 to 20 and y 16 to 24: texels 12 to 15 are column 1 and 16 to 19 are
  // column 2, read back at x 1 and x 6.
  sheet.DrawRect(0, 32, 12, 16, 8, 8, 0, 0xFFFFFFFFu);  // straddles columns 1 and 2 of row 2
  EXPECT_EQ(sheet.GetLastU(), 12.0f / 64.0f);
  EXPECT_EQ(sheet.GetLastV(), 0.25f);
  sheet.DrawRectScale(16, 32, 8, 8, 8, 16, 2, 0, 0xFFFFFFFFu);  // cells (1, 1) and (1, 2), 16 by 32
  End();

  EXPECT_EQ(Rgb(4, 4), CellColour(1, 1) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(8, 4), 0u) << "a cell is drawn at its own size";
  EXPECT_EQ(Rgb(17, 1), CellColour(7, 7) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(30, 14), CellColour(7, 7) & 0xFFFFFFu) << "scale grows right and down from (x, y)";
  // x 33 lies between the end of the scaled cell at 32 and the wrapped cell at 40.
  EXPECT_EQ(Rgb(33, 4), 0u);
  EXPECT_EQ(Rgb(44, 4), CellColour(0, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(60, 4), CellColour(7, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(1, 36), CellColour(1, 2) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(6, 36), CellColour(2, 2) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(24, 36), CellColour(1, 1) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(24, 60), CellColour(1, 2) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(33, 36), 0u);
}

TEST_F(SheetTest, TiledDrawRepeatsAWholeRow) {
  CSpriteSheet sheet(device, path, nullptr, 8, 8);
  // Row 3 across the whole picture, a quarter wide (2 pixels a cell), three times: 48 by 8 pixels.
  Begin(0xFF000000u);
  sheet.DrawRectTiled(0, 0, 0, 24, 64, 8, 0.25f, 1, 3, 1, 0, 0xFFFFFFFFu);
  End();
  for (int tile = 0; tile < 3; ++tile) {
    for (int column = 0; column < 8; ++column) {
      // Tile t starts at 16t and each column is 2 pixels, so 16t + 2c + 1 falls inside column c.
      EXPECT_EQ(Rgb(tile * 16 + column * 2 + 1, 4), CellColour(column, 3) & 0xFFFFFFu) << tile << " " << column;
    }
  }
  // Three tiles of 16 end at x 48.
  EXPECT_EQ(Rgb(49, 4), 0u);
  // v is the source y of 24 over the 64-pixel height.
  EXPECT_EQ(sheet.GetLastV(), 24.0f / 64.0f);
}

TEST_F(SheetTest, OneTileDrawsWhatTheScaledRectangleDraws) {
  CSpriteSheet sheet(device, path, nullptr, 8);
  Begin(0xFF000000u);
  sheet.DrawRectTiled(3, 5, 10, 6, 30, 20, 1.5f, 2, 1, 1, 0.1f, 0xFFFFFFFFu);
  End();
  // The frame is copied before the second draw overwrites it.
  const std::vector<uint32_t> tiled = frame;
  Begin(0xFF000000u);
  // Same rectangle, scales and turn, so one tile each way must match the scaled draw pixel for
  // pixel.
  sheet.DrawRectScaleXY(3, 5, 10, 6, 30, 20, 1.5f, 2, 0.1f, 0xFFFFFFFFu);
  End();
  EXPECT_EQ(frame, tiled);
}

TEST_F(SheetTest, EmptySheetHasCellsOfNoSizeAndStillDraws) {
  // A missing file gives a sheet with no texture, and every size and step reads zero.
  CSpriteSheet sheet(device, root + "missing", nullptr, 4, 8);
  EXPECT_EQ(sheet.GetTexture()->GetTexture(), nullptr);
  EXPECT_EQ(sheet.GetTexture()->GetWidth(), 0);
  EXPECT_EQ(sheet.GetTexture()->GetSurfaceWidth(), 0);
  EXPECT_EQ(sheet.GetCellWidth(), 0.0f);
  EXPECT_EQ(sheet.GetCellHeight(), 0.0f);
  EXPECT_EQ(sheet.GetCellU(), 0.0f);
  EXPECT_EQ(sheet.GetCellV(), 0.0f);

  Begin(0xFF000000u);
  const uint64_t before = device->DrawCallCount();
  // The draw still goes ahead, with u left at zero.
  sheet.DrawCell(10, 10, 5, 0.3f, 0xFFFFFFFFu);
  EXPECT_EQ(sheet.GetLastU(), 0.0f);
  // Rectangle draws take no texture coordinates from a picture of no size (no 0 / 0, no x / 0).
  sheet.DrawRect(10, 10, 16, 8, 8, 8, 0, 0xFFFFFFFFu);
  EXPECT_EQ(sheet.GetLastU(), 0.0f);
  EXPECT_EQ(sheet.GetLastV(), 0.0f);
  sheet.DrawRect(10, 10, 0, 0, 8, 8, 0, 0xFFFFFFFFu);
  EXPECT_EQ(sheet.GetLastU(), 0.0f);
  sheet.DrawRectTiled(10, 10, 4, 4, 8, 8, 1, 1, 3, 2, 0, 0xFFFFFFFFu);
  EXPECT_EQ(sheet.GetLastU(), 0.0f);
  EXPECT_EQ(sheet.GetLastV(), 0.0f);
  sheet.GetTexture()->DrawWhole(0, 0, 0xFFFFFFFFu);
  End();
  // Draw calls were still issued without a texture.
  EXPECT_GT(device->DrawCallCount(), before);
}

TEST_F(FrameTest, KeyedTintedRotatedSpriteInBothBlendModes) {
  // Left half red, right half the key colour; turned a quarter, the red half lies on top.
  const std::string path = WritePicture("TX_0001", 40, 20, [](int x, int) {
    return x < 20 ? 0xFFFF0000u : 0xFF00C872u;
  });
  CTexture texture(device, path, nullptr);
  ASSERT_NE(texture.GetTexture(), nullptr);
  EXPECT_EQ(texture.GetWidth(), 40);
  EXPECT_EQ(texture.GetHeight(), 20);

  struct Mode {
    DWORD destBlend;
    uint32_t red;  // red channel over the grey 0x20 background at half alpha
  };
  // Red over the 0x20 grey at alpha 0x80 is about 0x80 + 0x20 / 2 ≈ 0x8F with INVSRCALPHA, and
  // 0x80 + 0x20 ≈ 0x9F with ONE. Green has no source part, so it is 0x10 or 0x20.
  for (const Mode mode : {Mode{D3DBLEND_INVSRCALPHA, 0x8F}, Mode{D3DBLEND_ONE, 0x9F}}) {
    Begin(0xFF202020u);
    device->SetRenderState(D3DRS_DESTBLEND, mode.destBlend);
    // 40 by 20 at (20, 20) turned a quarter covers x 30..50, y 10..50; tinted half alpha, green off.
    texture.Draw(20, 20, 40, 20, 0, 0, 1, 1, 0.25f, 0x80FF00FFu);
    // INVSRCALPHA is set back so the second pass starts from the same blend state.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    End();
    // (40, 20) falls in the red half once the quad is turned.
    const uint32_t red = Rgb(40, 20);
    EXPECT_NEAR(static_cast<int>(red >> 16), static_cast<int>(mode.red), 2) << mode.destBlend;
    EXPECT_NEAR(static_cast<int>(red >> 8 & 0xFF), mode.destBlend == D3DBLEND_ONE ? 0x20 : 0x10, 2);
    EXPECT_EQ(Rgb(40, 40), 0x202020u) << "keyed texels leave the frame alone";
    EXPECT_EQ(Rgb(25, 30), 0x202020u) << "outside the turned quad";
    EXPECT_EQ(Rgb(55, 25), 0x202020u);
  }
}

TEST_F(FrameTest, FilledRectangleIgnoresTheBoundTexture) {
  const std::string path = WritePicture("TX_0002", 4, 4, [](int, int) { return 0xFF0000FFu; });
  CTexture texture(device, path, nullptr);
  Begin(0xFF000000u);
  texture.DrawWhole(0, 0, 0xFFFFFFFFu);
  // Green fill drawn 8 by 8 at (8, 0) while the blue texture is still bound.
  DrawFilledRect(device, 8, 0, 8, 8, 0, 0xFF00FF00u);
  End();
  EXPECT_EQ(Rgb(2, 2), 0x0000FFu);
  EXPECT_EQ(Rgb(4, 2), 0u) << "the whole picture at its own size";
  EXPECT_EQ(Rgb(12, 4), 0x00FF00u);
}
