// Every shape in every colour and in the slowed colour, drawn by the game from the stand-in sheets, and the
// bullet pass in as few draw calls as its runs of sheet and blend allow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/objects/bullet.h"
#include "libgame/graphic.h"
#include "libgame/texture.h"
#include "platform/picture_decoder.h"
#include "platform/screenshot.h"
#include "test_bullet_fixture.h"

namespace {

// A stand-in sheet's texels as 0xAARRGGBB, with the game's colour key made transparent.
struct Picture {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

Picture ReadPicture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodedPicture decoded = DecodePicture(bytes.data(), bytes.size());
  Picture p;
  if (!decoded.Pixels) return p;
  p.Width = decoded.Width;
  p.Height = decoded.Height;
  for (int i = 0; i < p.Width * p.Height; ++i) {
    const uint8_t* t = decoded.Pixels + 4 * i;
    uint32_t argb = uint32_t(t[3]) << 24 | uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
    if (argb == 0xFF00C872) argb = 0;
    p.Pixels.push_back(argb);
  }
  return p;
}

// What a texel drawn in white over black leaves: nothing when the alpha test drops it, else its colour
// times its alpha (normal blending and additive light agree over black).
uint32_t OverBlack(uint32_t texel) {
  const uint32_t a = texel >> 24;
  if (a == 0) return 0;
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) out |= (((texel >> shift & 0xFF) * a + 127) / 255) << shift;
  return out;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 2) return false;
  }
  return true;
}

class BulletScreenTest : public BulletTest {
 protected:
  HeadlessGame::Resources Resources() const override { return HeadlessGame::StandIns; }
  void SetUp() override {
    if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
    BulletTest::SetUp();
  }

  // Draws the bullet list alone over black, as the game's pass does, and reads the frame back.
  std::vector<uint32_t> DrawBulletPass(uint64_t* drawCalls = nullptr) {
    CGraphicDevice& graphic = *Game->GetGraphic();
    IDirect3DDevice9* device = graphic.GetDevice();
    graphic.BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    const uint64_t before = device->DrawCallCount();
    CBrakel::DrawAll(Game->BulletList.get());
    graphic.EndScene();
    if (drawCalls) *drawCalls = device->DrawCallCount() - before;
    int w = 0, h = 0;
    std::vector<uint32_t> frame = device->ReadBackBuffer(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    return frame;
  }

  const Picture& Sheet(CSpriteSheet* CBrakel::*slot) {
    for (const auto& [name, member] : SheetNames) {
      if (member == slot && !Pictures.count(name)) Pictures[name] = ReadPicture(GetProgramFolder() + "files/DAT/" + name);
      if (member == slot) return Pictures[name];
    }
    static const Picture none;
    return none;
  }

  static inline const std::pair<std::string, CSpriteSheet* CBrakel::*> SheetNames[] = {
      {"TX_2100", &CBrakel::TX_2100}, {"TX_2102", &CBrakel::TX_2102}, {"TX_2103", &CBrakel::TX_2103},
      {"TX_2104", &CBrakel::TX_2104}, {"TX_2105", &CBrakel::TX_2105}, {"TX_2106", &CBrakel::TX_2106},
      {"TX_2107", &CBrakel::TX_2107}, {"TX_2108", &CBrakel::TX_2108}, {"TX_2110", &CBrakel::TX_2110}};
  std::map<std::string, Picture> Pictures;
};

// A bullet of the shape turned by a whole number of turns, so that it shows its sheet upright.
CBullet* UprightBullet(int32_t type, float x, float y) {
  CBullet* b = new CBullet(type, x, y, 0);
  switch (BulletShapes[static_cast<size_t>(type / 8)].Angle) {
    case BULLET_ANGLE::SpinBack: b->Age = 60; break;
    case BULLET_ANGLE::HeadingBack: b->Velocity = {-1, 0}; break;
    default: b->Velocity = {1, 0}; break;
  }
  return b;
}

}  // namespace

TEST_F(BulletScreenTest, EveryShapeInEveryColourShowsItsStandInCell) {
  for (const int step : {2, 1}) {
    Step(step);
    for (int group = 0; group < 8; ++group) {
      for (CBullet* b : Bullets()) delete b;
      for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 8; ++c) {
          UprightBullet((group * 4 + row) * 8 + c, 64.0f + 96.0f * float(c), 80.0f + 128.0f * float(row));
        }
      }
      const std::vector<uint32_t> frame = DrawBulletPass();
      const std::string path =
          testing::TempDir() + "bullet_shapes_" + std::to_string(group) + (step == 1 ? "_slowed" : "") + ".png";
      EXPECT_TRUE(SaveScreenshot(Game->Device, path));

      for (CBullet* b : Bullets()) {
        const BULLET_DRAW d = b->ShapeDraw();
        SCOPED_TRACE(testing::Message() << "type " << b->Type << " step " << step);
        const BULLET_SHAPE& shape = BulletShapes[static_cast<size_t>(b->Type / 8)];
        const Picture& sheet = Sheet(shape.Sheet);
        ASSERT_GT(sheet.Width, 0);
        float srcX = d.SrcX, srcY = d.SrcY, srcW = 32, srcH = 32;
        if (d.Kind == BULLET_DRAW_KIND::Cell) {
          srcW = d.Sheet->GetCellWidth();
          srcH = d.Sheet->GetCellHeight();
          srcX = float(d.Cell % d.Sheet->GetColumns()) * srcW;
          srcY = float(d.Cell / d.Sheet->GetColumns()) * srcH;
        }
        const int quadW = int(srcW * d.ScaleX), quadH = int(srcH * d.ScaleY);
        const int x0 = int(d.X), y0 = int(d.Y);
        int mismatches = 0, lit = 0;
        for (int j = 0; j < quadH; j += 3) {
          for (int i = 0; i < quadW; i += 3) {
            const int tx = int(srcX) + int((float(i) + 1.0f / 128) * srcW / float(quadW));
            const int ty = int(srcY) + int((float(j) + 1.0f / 128) * srcH / float(quadH));
            const uint32_t expected = OverBlack(sheet.At(tx, ty));
            const uint32_t got = frame[size_t(y0 + j) * 800 + size_t(x0 + i)] & 0xFFFFFF;
            if (!Near(got, expected)) ++mismatches;
            if (expected != 0) ++lit;
          }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(lit, 4);
      }
    }
  }
}

TEST_F(BulletScreenTest, ARunOfAdditiveBulletsOfOneSheetIsOneDrawCall) {
  for (int i = 0; i < 500; ++i) new CBullet(5 * 8 + i % 8, float(20 + i % 25 * 30), float(20 + i / 25 * 28), 0);
  uint64_t calls = 0;
  DrawBulletPass(&calls);
  EXPECT_EQ(calls, 1u);

  // Two additive shapes of one sheet alternating in runs of three, then a normal and an additive shape of
  // two sheets: one call per run of equal sheet and blend.
  for (CBullet* b : Bullets()) delete b;
  for (int i = 0; i < 30; ++i) new CBullet((i / 3 % 2 ? 7 : 8) * 8, float(30 + i * 24), 300, 0);
  DrawBulletPass(&calls);
  EXPECT_EQ(calls, 1u);  // shapes 7 and 8 share TX_2103 and both add light

  for (CBullet* b : Bullets()) delete b;
  for (int i = 0; i < 30; ++i) new CBullet((i / 3 % 2 ? 0 : 5) * 8, float(30 + i * 24), 300, 0);
  DrawBulletPass(&calls);
  EXPECT_EQ(calls, 10u);
}

// With the hit-box overlay on, every bullet past its fade-in shows its box in the bullet colour, drawn after
// the bullets; a box the shape leaves empty shows nothing.
TEST_F(BulletScreenTest, HitBoxOverlayOutlinesEveryBox) {
  for (int shape = 0; shape < 32; ++shape) {
    UprightBullet(shape * 8, 60.0f + 96.0f * float(shape % 8), 80.0f + 130.0f * float(shape / 8));
  }
  Game->ShowHitBoxes = 1;
  CGraphicDevice& graphic = *Game->GetGraphic();
  graphic.BeginScene();
  Game->Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
  CBrakel::DrawAll(Game->BulletList.get());
  Game->DrawHitBoxes(Game->BulletList.get(), CMover::KindBullet);
  graphic.EndScene();
  EXPECT_TRUE(SaveScreenshot(Game->Device, testing::TempDir() + "bullet_hitboxes.png"));
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = Game->Device->ReadBackBuffer(&w, &h);
  int outlined = 0;
  for (const CBullet* b : Bullets()) {
    SCOPED_TRACE(testing::Message() << "type " << b->Type);
    if (!b->HasBody()) continue;
    const int left = int(b->X + b->HitRect.Left), top = int(b->Y + b->HitRect.Top);
    const int right = int(b->X + b->HitRect.Right) - 1, bottom = int(b->Y + b->HitRect.Bottom) - 1;
    for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
      EXPECT_EQ(frame[size_t(y) * 800 + size_t(x)] & 0xFFFFFF, 0x00FFFFu) << x << "," << y;
    }
    ++outlined;
  }
  EXPECT_GT(outlined, 20);
}
