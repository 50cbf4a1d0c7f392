/*
 * Tests how CBitmapData loads 24-bit bitmap files and answers key-pixel lookups. Helpers build a
 * bitmap in memory from rows of RGB given top row first. The fixture writes it to a temporary file
 * for each process and deletes that file after each test. Each test loads the file into a fresh
 * map and checks width, height, stride and IsKeyPixel(row, column). The cases cover bottom-up row
 * order, exact magenta matching, row padding, a pixel offset the loader does not follow, lookups
 * outside the map, and bad or missing files that leave the map empty.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/bitmapdata.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes v little-endian into the four bytes starting at at, so the vector must already reach at +
// 3; 54 becomes 0x36, 0, 0, 0.
void PutInt32(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

struct Rgb {
  uint8_t R, G, B;
};
constexpr Rgb kKey{255, 0, 255};
constexpr Rgb kGrey{128, 128, 128};

// A 24-bit bitmap whose rows are given top row first, stored bottom row first as the format wants.
Bytes MakeMap(const std::vector<std::vector<Rgb>>& rows) {
  const int32_t height = int32_t(rows.size());
  const int32_t width = int32_t(rows[0].size());
  // Each row holds three bytes per pixel, rounded up to a multiple of four: width 5 gives 15
  // bytes, and (15 + 3) / 4 * 4 = 16.
  const int32_t stride = (3 * width + 3) / 4 * 4;
  // The first 54 bytes are the 14-byte file header and the 40-byte info header, then come the
  // rows. Zero filling leaves the padding bytes and every header field not set below at zero.
  Bytes b(54 + size_t(stride) * size_t(height), 0);
  b[0] = 'B';
  b[1] = 'M';
  // These are the offsets of the standard bitmap header: 2 file size, 10 pixel offset, 14 info
  // header size, 18 width, 22 height, 26 planes and 28 bits per pixel.
  PutInt32(b, 2, int32_t(b.size()));
  PutInt32(b, 10, 54);
  PutInt32(b, 14, 40);
  PutInt32(b, 18, width);
  PutInt32(b, 22, height);
  b[26] = 1;
  b[28] = 24;
  for (int32_t r = 0; r < height; ++r) {
    // A positive height marks a bottom-up file, so top row r goes to stored row height - 1 - r.
    uint8_t* row = b.data() + 54 + size_t(height - 1 - r) * size_t(stride);
    for (int32_t c = 0; c < width; ++c) {
      // Each pixel is stored as blue, green, red.
      row[3 * c] = rows[r][c].B;
      row[3 * c + 1] = rows[r][c].G;
      row[3 * c + 2] = rows[r][c].R;
    }
  }
  return b;
}

std::vector<std::vector<Rgb>> Grey(int width, int height) {
  return std::vector<std::vector<Rgb>>(size_t(height), std::vector<Rgb>(size_t(width), kGrey));
}

class BitmapDataTest : public testing::Test {
 protected:
  // Path carries the process id, so separate runs do not share a file, and the unlink keeps one
  // test's file from reaching the next.
  void TearDown() override { ::unlink(Path.c_str()); }
  // Truncating makes a shorter file fully replace a longer one written earlier in the same test,
  // which the bad-file loop relies on.
  void Write(const Bytes& bytes) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  const std::string Path = testing::TempDir() + "bitmapdata_" + std::to_string(::getpid());
};

TEST_F(BitmapDataTest, RowsCountFromTheTopOfABottomUpFile) {
  auto rows = Grey(3, 2);
  rows[0][0] = kKey;  // top left: the first pixel of the last stored row
  rows[1][2] = kKey;  // bottom right
  Write(MakeMap(rows));

  CBitmapData map;
  ASSERT_TRUE(map.Load(Path));
  EXPECT_EQ(map.GetWidth(), 3);
  EXPECT_EQ(map.GetHeight(), 2);
  EXPECT_TRUE(map.IsKeyPixel(0, 0));
  EXPECT_FALSE(map.IsKeyPixel(1, 0));
  EXPECT_FALSE(map.IsKeyPixel(0, 2));
  EXPECT_TRUE(map.IsKeyPixel(1, 2));
}

TEST_F(BitmapDataTest, KeyIsExactlyMagenta) {
  auto rows = Grey(4, 1);
  rows[0][0] = kKey;
  // Each of these three differs from magenta by one unit in a single channel.
  rows[0][1] = {255, 1, 255};
  rows[0][2] = {254, 0, 255};
  rows[0][3] = {255, 0, 254};
  Write(MakeMap(rows));
  CBitmapData map;
  ASSERT_TRUE(map.Load(Path));
  EXPECT_TRUE(map.IsKeyPixel(0, 0));
  EXPECT_FALSE(map.IsKeyPixel(0, 1));
  EXPECT_FALSE(map.IsKeyPixel(0, 2));
  EXPECT_FALSE(map.IsKeyPixel(0, 3));
}

// Rows are padded to four bytes; a key in the last column of every row only lines up with the right stride.
TEST_F(BitmapDataTest, StrideRoundsRowsUpToFourBytes) {
  // Width 4 needs 12 bytes exactly, 5 needs 15 and rounds to 16, 2 needs 6 and rounds to 8, 3
  // needs 9 and rounds to 12, and 6 needs 18 and rounds to 20.
  for (const auto& [width, stride] : {std::pair{4, 12}, {5, 16}, {2, 8}, {3, 12}, {6, 20}}) {
    auto rows = Grey(width, 3);
    for (auto& row : rows) row[size_t(width - 1)] = kKey;
    Write(MakeMap(rows));
    CBitmapData map;
    ASSERT_TRUE(map.Load(Path)) << width;
    EXPECT_EQ(map.GetStride(), stride) << width;
    for (int r = 0; r < 3; ++r) {
      EXPECT_TRUE(map.IsKeyPixel(r, width - 1)) << width << " row " << r;
      EXPECT_FALSE(map.IsKeyPixel(r, 0)) << width << " row " << r;
    }
  }
}

TEST_F(BitmapDataTest, PixelsFollowTheHeadersWhateverTheOffsetSays) {
  auto rows = Grey(2, 2);
  rows[0][1] = kKey;
  Bytes b = MakeMap(rows);
  // An offset of 1000 points past the end of the file, yet the load succeeds and reads the pixels
  // that follow the 54 header bytes.
  PutInt32(b, 10, 1000);
  Write(b);
  CBitmapData map;
  ASSERT_TRUE(map.Load(Path));
  EXPECT_TRUE(map.IsKeyPixel(0, 1));
}

TEST_F(BitmapDataTest, PixelsOutsideTheMapAreNoKey) {
  Write(MakeMap({{kKey}}));
  CBitmapData map;
  ASSERT_TRUE(map.Load(Path));
  EXPECT_TRUE(map.IsKeyPixel(0, 0));
  // These are the cells one step past each edge of the 1 x 1 map.
  for (const auto& [row, column] : {std::pair{-1, 0}, {0, -1}, {1, 0}, {0, 1}}) {
    EXPECT_FALSE(map.IsKeyPixel(row, column)) << row << "," << column;
  }
}

// A file that cannot be what it claims leaves the map empty instead of reading past its end.
TEST_F(BitmapDataTest, BadFilesLeaveAnEmptyMap) {
  auto keyed = Grey(5, 4);
  keyed[0][0] = kKey;
  const Bytes good = MakeMap(keyed);
  auto withSize = [&](int32_t width, int32_t height) {
    Bytes b = good;
    PutInt32(b, 18, width);
    PutInt32(b, 22, height);
    return b;
  };
  struct Case {
    const char* Name;
    Bytes File;
  };
  // The good file is 5 x 4 with 16-byte rows, 64 pixel bytes in all. The cases cut it before, at
  // and one byte short of its end, set sizes that are negative, zero or too large to hold, and
  // claim a fifth row that is not stored.
  const std::vector<Case> cases = {
      {"empty file", {}},
      {"shorter than the headers", Bytes(good.begin(), good.begin() + 53)},
      {"headers only", Bytes(good.begin(), good.begin() + 54)},
      {"one pixel byte short", Bytes(good.begin(), good.end() - 1)},
      {"negative height", withSize(5, -4)},
      {"negative width", withSize(-5, 4)},
      {"zero width", withSize(0, 4)},
      {"huge width", withSize(0x7FFFFFFF, 4)},
      {"huge height", withSize(5, 0x40000000)},
      {"more rows than stored", withSize(5, 5)},
  };
  for (const Case& c : cases) {
    Write(c.File);
    CBitmapData map;
    EXPECT_FALSE(map.Load(Path)) << c.Name;
    // A failed Load must also report zero size and no key pixel, not a partly filled map.
    EXPECT_EQ(map.GetWidth(), 0) << c.Name;
    EXPECT_EQ(map.GetHeight(), 0) << c.Name;
    EXPECT_FALSE(map.IsKeyPixel(0, 0)) << c.Name;
  }
}

TEST_F(BitmapDataTest, AMissingFileOrAFailedReloadLeavesTheMapEmpty) {
  CBitmapData map;
  EXPECT_FALSE(map.Load(Path + "_missing"));
  EXPECT_EQ(map.GetWidth(), 0);

  Write(MakeMap({{kKey}}));
  ASSERT_TRUE(map.Load(Path));
  // Twenty zero bytes are shorter than the headers, so this reload fails, and the image loaded
  // before must not survive it.
  Write(Bytes(20, 0));
  EXPECT_FALSE(map.Load(Path));
  EXPECT_EQ(map.GetWidth(), 0);
  EXPECT_EQ(map.GetHeight(), 0);
  EXPECT_FALSE(map.IsKeyPixel(0, 0));
}

}  // namespace
