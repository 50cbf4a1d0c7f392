// The groups that fire a picture, on data maps written by the tests into a free numbered slot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/core/bitmapdata.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_straight.h"
#include "test_bullet_fixture.h"

namespace {

constexpr int32_t Slot = 2;  // holds no data map in the game

void PutInt32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

class PictureGroupTest : public BulletTest {
 protected:
  void TearDown() override {
    Game->Data[Slot].Map = nullptr;
    std::remove(Path.c_str());
    BulletTest::TearDown();
  }

  // A data map of `rows` (top row first; '#' fires, '.' is the key colour) in the test slot.
  void Picture(const std::vector<std::string>& rows) {
    const int32_t h = static_cast<int32_t>(rows.size());
    const int32_t w = static_cast<int32_t>(rows[0].size());
    const int32_t stride = (3 * w + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + static_cast<size_t>(stride * h), 0);
    b[0] = 'B';
    b[1] = 'M';
    PutInt32(b, 18, w);
    PutInt32(b, 22, h);
    b[28] = 24;
    for (int32_t r = 0; r < h; ++r) {
      uint8_t* row = b.data() + 54 + static_cast<size_t>((h - 1 - r) * stride);
      for (int32_t c = 0; c < w; ++c) {
        const bool key = rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '.';
        row[3 * c] = key ? 255 : 40;  // blue, green, red
        row[3 * c + 1] = key ? 0 : 200;
        row[3 * c + 2] = key ? 255 : 40;
      }
    }
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    Map = std::make_unique<CBitmapData>();
    ASSERT_TRUE(Map->Load(Path));
    Game->Data[Slot].Map = Map.get();
  }
  // A picture with no key pixel.
  void Solid(int w, int h) { Picture(std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '#'))); }

  std::string Path = testing::TempDir() + "vurna_picture_group.bmp";
  std::unique_ptr<CBitmapData> Map;
};

}  // namespace

// Column Age, every sixth row from the top; the row h - baseline lands at the group's y, the top row
// lowest. At game step 2 one column a frame, every second one; column w lies past the picture and fires
// nothing, and the group ends once Age passes w.
TEST_F(PictureGroupTest, ADrawGroupFiresThePictureColumnByColumn) {
  std::vector<std::string> rows(13, std::string(20, '#'));
  rows[6][4] = '.';
  Picture(rows);
  new CDrawGroup(700, 300, 3, 2, Slot, {});
  std::vector<size_t> perFrame;
  while (!All<CDrawGroup>().empty()) {
    const size_t before = All<CDirBullet>().size();
    MoveBullets();
    perFrame.push_back(All<CDirBullet>().size() - before);
  }
  // Columns 2, 4, ... 18, then column 20 (Age 20) fires nothing, and the Move that finds Age 22 ends it.
  EXPECT_EQ(perFrame, (std::vector<size_t>{3, 2, 3, 3, 3, 3, 3, 3, 3, 0, 0}));
  const std::vector<CDirBullet*> bullets = All<CDirBullet>();
  ASSERT_EQ(bullets.size(), 26u);
  const float ys[] = {320, 308, 296};  // rows 0, 6, 12 with baseline 3 at scale 2
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(bullets[i]->Y, ys[i]);
    EXPECT_FLOAT_EQ(bullets[i]->X, 700);
    EXPECT_EQ(bullets[i]->Type, 43);
    EXPECT_EQ(bullets[i]->Delay, 60);
    EXPECT_NEAR(std::fabs(Direction(bullets[i]->Velocity)), 0.5f, 1e-6);
    EXPECT_NEAR(bullets[i]->Velocity.x, -3.5f, 1e-5);
  }
  EXPECT_FLOAT_EQ(bullets[4]->Y, 296);  // column 4 skips its key pixel in row 6
}

// One bullet per grid point of 6 - level pixels that is not the key colour, at its pixel, flying away
// from the centre at 0.3 times its distance, halving over 60 ticks after 120.
TEST_F(PictureGroupTest, ADrawEnhanceGroupFiresTheWholePictureOnALevelGrid) {
  Solid(60, 60);
  struct Case {
    int32_t Level;
    size_t Bullets;
  };
  for (const Case c : {Case{0, 100}, Case{2, 225}, Case{4, 900}}) {
    Game->GameSystem->SetLevel(c.Level);
    new CDrawEnhanceGroup(100, 50, 30, 30, 0, Slot, {});
    MoveBullets();
    EXPECT_TRUE(All<CDrawEnhanceGroup>().empty());
    EXPECT_EQ(All<CDirBulletNew>().size(), c.Bullets) << c.Level;
    for (CBullet* b : Bullets()) delete b;
  }

  std::vector<std::string> rows(12, std::string(12, '#'));
  rows[0][0] = '.';
  rows[6][5] = '.';  // off the grid
  Picture(rows);
  Game->GameSystem->SetLevel(0);
  new CDrawEnhanceGroup(100, 50, 4, 2, 0, Slot, {});
  MoveBullets();
  const std::vector<CDirBulletNew*> bullets = All<CDirBulletNew>();
  ASSERT_EQ(bullets.size(), 3u);  // (0, 6), (6, 0), (6, 6)
  const CDirBulletNew* b = bullets[0];
  EXPECT_FLOAT_EQ(b->X, 106);
  EXPECT_FLOAT_EQ(b->Y, 50);
  const float distance = std::hypot(2.0f, -2.0f);
  EXPECT_NEAR(Direction(b->Velocity), -0.125f, 1e-6);
  EXPECT_FLOAT_EQ(b->StartSpeed, 0.3f * distance);
  EXPECT_FLOAT_EQ(b->EndSpeed, 0.15f * distance);
  EXPECT_EQ(b->RampSteps, 60);
  EXPECT_EQ(b->Delay, 120);
  EXPECT_EQ(b->Type, 41);
  EXPECT_FLOAT_EQ(bullets[1]->X, 100);
  EXPECT_FLOAT_EQ(bullets[1]->Y, 56);
}

// Every pixel that fires becomes a bullet, one random draw each; with angle offset 0 it lies mirrored
// through the centre cell, with 0.5 where its cell is, and all fly along the offset after the delay.
TEST_F(PictureGroupTest, ADrawStructGroupTurnsThePictureAboutItsCentre) {
  Picture({"##.", "#.#"});
  for (const float offset : {0.0f, 0.5f}) {
    SCOPED_TRACE(offset);
    CRandom rng = Game->Rng;
    const uint64_t draws = Game->Rng.DrawCount();
    new CDrawStructGroup(200, 100, 1, 0, 10, offset, 4, Slot, 90, {});
    MoveBullets();
    EXPECT_EQ(Game->Rng.DrawCount(), draws + 4);
    const std::vector<CDirBulletNew*> bullets = All<CDirBulletNew>();
    ASSERT_EQ(bullets.size(), 4u);
    // Pixels (row, column) (0, 0), (0, 1), (1, 0), (1, 2); the centre is the cell (0, 1) at (210, 100).
    const float cells[4][2] = {{200, 100}, {210, 100}, {200, 110}, {220, 110}};
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const float x = offset == 0 ? 420 - cells[i][0] : cells[i][0];
      const float y = offset == 0 ? 200 - cells[i][1] : cells[i][1];
      EXPECT_NEAR(bullets[i]->X, x, 1e-3);
      EXPECT_NEAR(bullets[i]->Y, y, 1e-3);
      const float v = Random(rng) * 4 + 3;
      EXPECT_FLOAT_EQ(bullets[i]->StartSpeed, v);
      EXPECT_FLOAT_EQ(bullets[i]->EndSpeed, v / 2);
      EXPECT_EQ(bullets[i]->Delay, 90);
      EXPECT_EQ(bullets[i]->Type, 41);
      EXPECT_NEAR(std::fabs(Direction(bullets[i]->Velocity)), offset, 1e-6);
    }
    for (CBullet* b : Bullets()) delete b;
  }
}

// A slot outside 0 to 56, or one that holds no data map, fires nothing and ends the group at once.
TEST_F(PictureGroupTest, APictureGroupWithoutAPictureEndsAtItsFirstMove) {
  for (const int32_t slot : {-1, 57, 100000, Slot, 13, 39}) {
    SCOPED_TRACE(slot);
    new CDrawGroup(400, 300, 0, 1, slot, {});
    new CDrawEnhanceGroup(400, 300, 0, 0, 0, slot, {});
    new CDrawStructGroup(400, 300, 0, 0, 1, 0, 1, slot, 0, {});
    const uint64_t draws = Game->Rng.DrawCount();
    MoveBullets();
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(Game->Rng.DrawCount(), draws);
  }
}
