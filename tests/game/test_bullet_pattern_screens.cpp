// Whole frames of the headless game with lasers, homing bullets, a picture of bullets and carriers, drawn
// from the stand-in resources and saved as screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/bitmapdata.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_laser.h"
#include "game/objects/bullets_straight.h"
#include "test_bullet_fixture.h"

namespace {

class PatternScreenTest : public BulletTest {
 protected:
  HeadlessGame::Resources Resources() const override { return HeadlessGame::StandIns; }
  void SetUp() override {
    if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
    BulletTest::SetUp();
    // Only the bullets on screen: no logo scene, full brightness.
    CTaskIterator it(Game->SceneList.get());
    while (it.HasNext()) {
      it.Next();
      it.Remove();
    }
    *Game->Fader = CFader();
  }

  // Runs whole frames and keeps the last one.
  void Frames(int n, const std::string& screenshot) {
    for (int i = 0; i < n; ++i) Game_->Runner.Step();
    EXPECT_TRUE(Game_->Runner.SaveScreenshot(testing::TempDir() + screenshot));
    int w = 0, h = 0;
    Frame = Game->Device->ReadBackBuffer(&w, &h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
  }
  uint32_t At(float x, float y) const {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (ix < 0 || iy < 0 || ix >= 800 || iy >= 600) return 0;
    return Frame[static_cast<size_t>(iy) * 800 + static_cast<size_t>(ix)] & 0xFFFFFF;
  }
  // Lit pixels in the square of side 2r + 1 round (x, y), or those of exactly `colour`.
  int Lit(float x, float y, int r, uint32_t colour = 0x1000000) const {
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        const uint32_t c = At(x + static_cast<float>(dx), y + static_cast<float>(dy));
        n += colour == 0x1000000 ? c != 0 : c == colour;
      }
    }
    return n;
  }
  int LitTotal() const {
    int n = 0;
    for (const uint32_t c : Frame) n += (c & 0xFFFFFF) != 0;
    return n;
  }

  std::vector<uint32_t> Frame;
};

}  // namespace

// Lasers of both shapes in four colours, their tails reaching back to their start; with the hit-box
// overlay every segment shows its 8 x 8 box in the bullets' cyan.
TEST_F(PatternScreenTest, LasersWithTheirSegmentsAndBoxes) {
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t type = (i % 2) * 8 + i / 2;  // shapes 0 and 1, colours 0 to 3
    new CLineBullet(type, 760, 80 + 60 * static_cast<float>(i), 0.5f + 0.01f * static_cast<float>(i - 4), 2, 6,
                    1, 40, 20, 12);
  }
  Frames(70, "bullets_lasers.png");
  std::vector<CLineBullet*> lasers = All<CLineBullet>();
  ASSERT_EQ(lasers.size(), 8u);
  for (const CLineBullet* l : lasers) {
    EXPECT_EQ(l->Plan().Segments, 12);
    EXPECT_GT(Lit(l->X, l->Y, 3), 0);
    EXPECT_GT(Lit(l->SegmentPoint(5).x, l->SegmentPoint(5).y, 3), 0);
    EXPECT_EQ(Lit(l->SegmentPoint(5).x, l->SegmentPoint(5).y, 6, 0x00FFFF), 0);
  }
  EXPECT_EQ(All<CDummyBullet>().size(), 8u * 24u);

  Game->ShowHitBoxes = 1;
  Frames(1, "bullets_lasers_hitboxes.png");
  lasers = All<CLineBullet>();
  for (const CLineBullet* l : lasers) {
    const D3DXVECTOR2 p = l->SegmentPoint(5);
    EXPECT_GT(Lit(p.x, p.y, 6, 0x00FFFF), 4);
  }
}

// A lock-on at the ship with its stream, and fans of homing bullets curling in on one point.
TEST_F(PatternScreenTest, AHomingSwarm) {
  Game->KeepShipPosition(200, 300);
  new CLockonHomingGroup(3, 650, 300);
  for (int i = 0; i < 12; ++i) {
    const float curl = (i % 2 ? 1 : -1) * (0.2f + 0.03f * static_cast<float>(i));
    new CHomingBullet(1 + i % 6, 700, 120 + 30 * static_cast<float>(i), 150, 300, curl, 0, 3.5f, 0, 120);
  }
  Frames(45, "bullets_homing_swarm.png");
  EXPECT_GT(All<CHomingBullet>().size(), 20u);
  EXPECT_EQ(All<CLockBullet>().size(), 2u);
  EXPECT_GT(Lit(200, 300, 20), 100);  // the markers
  for (const CHomingBullet* b : All<CHomingBullet>()) {
    const D3DXVECTOR2& p = b->Trail[3];
    if (b->Age > 40 && p.x > 10 && p.x < 790 && p.y > 10 && p.y < 590) {
      EXPECT_GT(Lit(b->Trail[3].x, b->Trail[3].y, 3), 0);
    }
  }
  EXPECT_GT(LitTotal(), 5000);
}

// The stand-in picture of slot 6 as a turned grid of bullets, every pixel that is not the key colour one
// bullet, fully appeared just as they set off.
TEST_F(PatternScreenTest, APictureDrawnInBullets) {
  const CBitmapData* picture = Game->Data[6].Map;
  ASSERT_NE(picture, nullptr);
  ASSERT_GT(picture->GetWidth(), 0);
  size_t pixels = 0;
  for (int r = 0; r < picture->GetHeight(); ++r) {
    for (int c = 0; c < picture->GetWidth(); ++c) pixels += !picture->IsKeyPixel(r, c);
  }
  new CDrawStructGroup(80, 200, 32, 7, 10, 0.5f, 40, 6, 240, {});
  Frames(121, "bullets_picture_bullets.png");
  EXPECT_EQ(All<CDirBulletNew>().size(), pixels);
  // The picture keeps its orientation: a pixel that fires shows at its cell.
  for (int r = 0; r < picture->GetHeight(); ++r) {
    for (int c = 0; c < picture->GetWidth(); ++c) {
      if (picture->IsKeyPixel(r, c)) continue;
      EXPECT_GT(Lit(80 + 10 * static_cast<float>(c), 200 + 10 * static_cast<float>(r), 2), 0) << r << ", " << c;
      return;
    }
  }
}

// Turning carriers leaving trails of held bullets, and a bouncing carrier firing at the ship.
TEST_F(PatternScreenTest, ACarrierChain) {
  Game->KeepShipPosition(150, 300);
  BULLET_SPEC spec{};
  spec.BulletClass = 8;
  spec.Type = 3 * 8 + 4;
  spec.Speed = 3;
  spec.EndSpeed = 1;
  spec.RampSteps = 60;
  for (int i = 0; i < 3; ++i) {
    new CChangeDirGroup(6 * 8 + 1 + i, 650, 150 + 150 * static_cast<float>(i), 0.5f, 2.5f, 0, 0.2f, 40, 5, 6, 240,
                        spec);
  }
  BULLET_SPEC aimed{};
  aimed.BulletClass = 5;
  aimed.Type = 16 * 8 + 5;
  aimed.Speed = 2;
  new CReflectGroup(700, 500, 400, 100, 0, 4, 0, 8, 10, 3, 1, aimed);
  Frames(80, "bullets_carrier_chain.png");
  EXPECT_EQ(All<CChangeDirGroup>().size(), 3u);
  EXPECT_GT(All<CDirBulletNew>().size(), 45u);
  for (const CChangeDirGroup* g : All<CChangeDirGroup>()) EXPECT_GT(Lit(g->X, g->Y, 4), 10);
  EXPECT_GT(All<CAimBullet>().size(), 3u);
}
