#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "heap_peak.h"
#include "platform/icon.h"
#include "platform/window.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A 2 x 2 picture, top row first, 0xAARRGGBB.
const uint32_t kPicture[4] = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF102030};

Bytes PngOf(const uint32_t* argb, int w, int h) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) {
    rgba.push_back(static_cast<uint8_t>(argb[i] >> 16));
    rgba.push_back(static_cast<uint8_t>(argb[i] >> 8));
    rgba.push_back(static_cast<uint8_t>(argb[i]));
    rgba.push_back(static_cast<uint8_t>(argb[i] >> 24));
  }
  Bytes png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<Bytes*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &png, w, h, 4, rgba.data(), w * 4);
  return png;
}

// A DIB entry: colour rows bottom-up (32 or 24 bits), then the AND mask (1 = transparent).
Bytes DibOf(const uint32_t* argb, int w, int h, int bits, const std::vector<bool>& transparent) {
  Bytes b;
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h * 2));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  const size_t colourStride = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
  for (int y = h - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (int x = 0; x < w; ++x) {
      const uint32_t p = argb[y * w + x];
      b.push_back(static_cast<uint8_t>(p));
      b.push_back(static_cast<uint8_t>(p >> 8));
      b.push_back(static_cast<uint8_t>(p >> 16));
      if (bits == 32) b.push_back(static_cast<uint8_t>(p >> 24));
    }
    b.resize(start + colourStride, 0);
  }
  for (int y = h - 1; y >= 0; --y) {
    uint8_t row[4] = {0, 0, 0, 0};
    for (int x = 0; x < w; ++x) {
      if (transparent[y * w + x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    b.insert(b.end(), row, row + 4);
  }
  return b;
}

struct IcoEntry {
  int Width, Height, Bits;
  Bytes Image;
};

Bytes IcoOf(const std::vector<IcoEntry>& entries) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(entries.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
  for (const IcoEntry& e : entries) {
    b.push_back(static_cast<uint8_t>(e.Width));
    b.push_back(static_cast<uint8_t>(e.Height));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(e.Bits));
    Put32(b, static_cast<uint32_t>(e.Image.size()));
    Put32(b, offset);
    offset += static_cast<uint32_t>(e.Image.size());
  }
  for (const IcoEntry& e : entries) b.insert(b.end(), e.Image.begin(), e.Image.end());
  return b;
}

std::vector<uint32_t> Pixels(const uint32_t* p, int n) { return std::vector<uint32_t>(p, p + n); }

void PutBig32(Bytes& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

// A zlib stream of `count` zeros (at least one) in deflate's fixed codes: a literal 0, then matches of 258
// at distance 1, 13 bits each, so that 64 MB of rows take 400 KB.
Bytes ZlibOfZeros(size_t count) {
  Bytes out = {0x78, 0x01};
  size_t used = 0;
  // Huffman codes go high bit first, each into the next byte's low bits.
  const auto code = [&](uint32_t value, int length) {
    for (int i = length - 1; i >= 0; --i, ++used) {
      if (used % 8 == 0) out.push_back(0);
      out.back() = static_cast<uint8_t>(out.back() | (value >> i & 1) << (used % 8));
    }
  };
  code(0b110, 3);  // the last block, in fixed codes: its header's two bits read low bit first
  code(0b00110000, 8);
  const size_t matches = (count - 1) / 258;
  for (size_t i = 0; i < matches; ++i) code(0b1100010100000, 13);  // length 258, distance 1
  for (size_t i = 0; i < count - 1 - matches * 258; ++i) code(0b00110000, 8);
  code(0, 7);  // the end of the block
  PutBig32(out, static_cast<uint32_t>(count % 65521) << 16 | 1);  // Adler-32 of zeros
  return out;
}

// An 8-bit grey PNG of w by h black pixels. stb_image decodes it into blocks of its own, where an RGBA one
// would go to the decoder's kept buffer, which may already be large enough.
Bytes BlackPng(uint32_t w, uint32_t h) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto chunk = [&](const char* type, const Bytes& body) {
    PutBig32(png, static_cast<uint32_t>(body.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = start; i < png.size(); ++i) {
      crc ^= png[i];
      for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    PutBig32(png, ~crc);
  };
  Bytes header;
  PutBig32(header, w);
  PutBig32(header, h);
  header.insert(header.end(), {8, 0, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", ZlibOfZeros(size_t{h} * (1 + w)));
  chunk("IEND", {});
  return png;
}

TEST(IconReader, DecodesPngAndDibEntries) {
  const Bytes png = IcoOf({{2, 2, 32, PngOf(kPicture, 2, 2)}});
  IconImage image = DecodeIcon(png.data(), png.size());
  EXPECT_EQ(image.Width, 2);
  EXPECT_EQ(image.Height, 2);
  EXPECT_EQ(image.Pixels, Pixels(kPicture, 4));

  // 32-bit: the alpha channel counts and the mask is ignored.
  const Bytes dib32 = IcoOf({{2, 2, 32, DibOf(kPicture, 2, 2, 32, {true, true, true, true})}});
  image = DecodeIcon(dib32.data(), dib32.size());
  EXPECT_EQ(image.Width, 2);
  EXPECT_EQ(image.Height, 2);
  EXPECT_EQ(image.Pixels, Pixels(kPicture, 4));

  // 24-bit: the AND mask gives the alpha.
  const Bytes dib24 = IcoOf({{2, 2, 24, DibOf(kPicture, 2, 2, 24, {false, true, false, true})}});
  image = DecodeIcon(dib24.data(), dib24.size());
  const std::vector<uint32_t> masked = {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0x00102030};
  EXPECT_EQ(image.Pixels, masked);
}

TEST(IconReader, PicksTheLargestEntry) {
  uint32_t big[16];
  for (uint32_t i = 0; i < 16; ++i) big[i] = 0xFF000000 | i;
  const Bytes ico = IcoOf({{2, 2, 32, DibOf(kPicture, 2, 2, 32, {false, false, false, false})},
                           {4, 4, 32, PngOf(big, 4, 4)},
                           {2, 2, 32, PngOf(kPicture, 2, 2)}});
  const IconImage image = DecodeIcon(ico.data(), ico.size());
  EXPECT_EQ(image.Width, 4);
  EXPECT_EQ(image.Pixels, Pixels(big, 16));
}

TEST(IconReader, DamagedOrForeignFilesGiveNothing) {
  const Bytes good = IcoOf({{2, 2, 32, DibOf(kPicture, 2, 2, 32, {false, false, false, false})}});
  const Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size()) - 30);
  Bytes entryPastEnd = good;
  entryPastEnd[6 + 12] = 0xF0;  // image offset beyond the file
  Bytes cursor = good;
  cursor[2] = 2;
  Bytes hugeWidth = good;
  hugeWidth[6 + 16 + 4 + 3] = 0x7F;
  const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  for (const Bytes* bytes : std::initializer_list<const Bytes*>{&truncated, &entryPastEnd, &cursor, &hugeWidth, &text}) {
    EXPECT_TRUE(DecodeIcon(bytes->data(), bytes->size()).Pixels.empty());
  }
  EXPECT_TRUE(ReadIconFile("/nonexistent/vo.ico").Pixels.empty());
}

// A PNG entry too large for an icon is passed over by its header, never decoded: an icon whose entries all
// name one picture of 8,192 x 8,192 would otherwise decode it once an entry.
TEST(IconReader, PngEntriesTooLargeAreNotDecoded) {
  const Bytes small = IcoOf({{16, 16, 8, BlackPng(16, 16)}});
  const IconImage black = DecodeIcon(small.data(), small.size());
  EXPECT_EQ(black.Width, 16);
  EXPECT_EQ(black.Pixels, std::vector<uint32_t>(16 * 16, 0xFF000000));

  const Bytes ico =
      IcoOf({{0, 0, 8, BlackPng(8192, 8192)}, {2, 2, 32, DibOf(kPicture, 2, 2, 32, {false, false, false, false})}});
  IconImage image;
  const int64_t peak = HeapPeakDuring([&] { image = DecodeIcon(ico.data(), ico.size()); });
  EXPECT_EQ(image.Pixels, Pixels(kPicture, 4));
  EXPECT_LT(peak, 1 << 20);
}

TEST(IconReader, WindowTakesTheIconFileOrGoesWithout) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("window_icon_" + std::to_string(getpid()) + ".ico");
  {
    const Bytes ico = IcoOf({{2, 2, 32, PngOf(kPicture, 2, 2)}});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  }
  EXPECT_EQ(ReadIconFile(path.string()).Pixels, Pixels(kPicture, 4));
  for (const std::string& icon : {path.string(), std::string("/nonexistent/vo.ico")}) {
    HWND window = CreateGameWindow("icon", 0, 0, 64, 64, icon);
    EXPECT_NE(window, nullptr);
    DestroyWindow(window);
  }
  std::filesystem::remove(path);
}

}  // namespace
