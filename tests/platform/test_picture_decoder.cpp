#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "heap_in_use.h"
#include "platform/picture_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Crc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

void Put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char* type, const Bytes& body) {
  Put32(out, static_cast<uint32_t>(body.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks: enough to carry test pictures.
Bytes Zlib(const Bytes& data) {
  Bytes out = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(data.size() - at, 65535);
    out.push_back(at + n == data.size() ? 1 : 0);
    out.insert(out.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)});
    out.insert(out.end(), data.begin() + static_cast<ptrdiff_t>(at), data.begin() + static_cast<ptrdiff_t>(at + n));
    at += n;
  } while (at < data.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, b << 16 | a);
  return out;
}

int Predict(int filter, int a, int b, int c) {
  switch (filter) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: {
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default: return 0;
  }
}

// An 8-bit RGBA PNG of rgba whose row y uses filter filters[y % size], with its data split into IDAT
// chunks of at most idatSize bytes.
Bytes RgbaPng(int w, int h, const Bytes& rgba, const std::vector<int>& filters, size_t idatSize) {
  const size_t stride = static_cast<size_t>(w) * 4;
  Bytes raw;
  for (int y = 0; y < h; ++y) {
    const int filter = filters[static_cast<size_t>(y) % filters.size()];
    raw.push_back(static_cast<uint8_t>(filter));
    for (size_t i = 0; i < stride; ++i) {
      const auto at = [&](int row, size_t col) { return row >= 0 ? rgba[static_cast<size_t>(row) * stride + col] : 0; };
      const int a = i >= 4 ? at(y, i - 4) : 0, b = at(y - 1, i), c = i >= 4 ? at(y - 1, i - 4) : 0;
      raw.push_back(static_cast<uint8_t>(at(y, i) - Predict(filter, a, b, c)));
    }
  }
  const Bytes zlib = Zlib(raw);
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "tEXt", Bytes{'a', 0, 'b'});  // ancillary: skipped
  for (size_t at = 0; at < zlib.size(); at += idatSize) {
    const auto begin = zlib.begin() + static_cast<ptrdiff_t>(at);
    Chunk(png, "IDAT", Bytes(begin, begin + static_cast<ptrdiff_t>(std::min(idatSize, zlib.size() - at))));
  }
  Chunk(png, "IEND", {});
  return png;
}

// Pseudo-random bytes of a few levels: few levels make Paeth's ties, where the order of its choices shows.
Bytes Pattern(int w, int h, uint32_t seed, uint32_t levels = 256) {
  Bytes rgba(static_cast<size_t>(w) * h * 4);
  for (uint8_t& byte : rgba) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>((seed >> 24) % levels * (255 / (levels - 1)));
  }
  return rgba;
}

struct StbPicture {
  int Width = 0, Height = 0;
  Bytes Pixels;
  bool Ok = false;
};

StbPicture DecodeWithStb(const Bytes& file) {
  StbPicture picture;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &picture.Width,
                                          &picture.Height, &channels, 4);
  if (!pixels) return picture;
  picture.Pixels.assign(pixels, pixels + static_cast<size_t>(picture.Width) * picture.Height * 4);
  picture.Ok = true;
  stbi_image_free(pixels);
  return picture;
}

// What DecodePicture gives must be exactly what stb_image gives, success or failure.
void ExpectAsStb(const Bytes& file, const std::string& what) {
  const StbPicture want = DecodeWithStb(file);
  const DecodedPicture got = DecodePicture(file.data(), file.size());
  ASSERT_EQ(got.Pixels != nullptr, want.Ok) << what;
  if (!want.Ok) return;
  ASSERT_EQ(got.Width, want.Width) << what;
  ASSERT_EQ(got.Height, want.Height) << what;
  EXPECT_EQ(std::memcmp(got.Pixels, want.Pixels.data(), want.Pixels.size()), 0) << what;
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

Bytes WriteWithStb(int w, int h, int channels, const Bytes& pixels) {
  Bytes file;
  stbi_write_png_to_func(Append, &file, w, h, channels, pixels.data(), w * channels);
  return file;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Little(uint32_t v, int bytes) {
  Bytes out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return out;
}

Bytes Big(uint32_t v, int bytes) {
  Bytes out = Little(v, bytes);
  std::reverse(out.begin(), out.end());
  return out;
}

// A PNG of the header given, one IDAT chunk holding idat and an IEND chunk.
Bytes Png(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, const Bytes& idat) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", Cat(Cat(Big(w, 4), Big(h, 4)), {depth, colourType, 0, 0, 0}));
  Chunk(png, "IDAT", idat);
  Chunk(png, "IEND", {});
  return png;
}

Bytes Samples(size_t count, uint32_t seed) {
  Bytes samples = Pattern(static_cast<int>(count), 1, seed);
  samples.resize(count);
  return samples;
}

// Pictures in the formats whose rows are stored as they are: a header of w by h pixels and, unless withRows
// is false, its rows.
Bytes Bmp(int32_t w, int32_t h, bool withRows = true) {
  const uint32_t rows = static_cast<uint32_t>((w * 3 + 3) / 4 * 4 * std::abs(h));  // padded to four bytes
  Bytes file = Cat(Cat(Text("BM"), Little(54 + rows, 4)), Cat(Little(0, 4), Little(54, 4)));
  file = Cat(Cat(Cat(file, Little(40, 4)), Little(static_cast<uint32_t>(w), 4)), Little(static_cast<uint32_t>(h), 4));
  file = Cat(Cat(Cat(file, {1, 0, 24, 0}), Little(0, 4)), Little(rows, 4));  // no compression
  file.resize(54, 0);
  return withRows ? Cat(file, Samples(rows, 4)) : file;
}

Bytes Tga(uint16_t w, uint16_t h, bool withRows = true) {
  const Bytes header = Cat(Cat({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Cat(Little(w, 2), Little(h, 2))), {24, 0x20});
  return withRows ? Cat(header, Samples(size_t{w} * h * 3, 5)) : header;
}

Bytes Psd(uint32_t w, uint32_t h, bool withRows = true) {
  Bytes header = Cat(Text("8BPS"), {0, 1, 0, 0, 0, 0, 0, 0, 0, 3});
  header = Cat(Cat(Cat(header, Big(h, 4)), Big(w, 4)), {0, 8, 0, 3});
  header = Cat(header, Bytes(14, 0));  // three empty sections, no compression
  return withRows ? Cat(header, Samples(size_t{w} * h * 3, 6)) : header;
}

Bytes Ppm(int w, int h, bool withRows = true) {
  const Bytes header = Text("P6\n# a comment\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n");
  return withRows ? Cat(header, Samples(static_cast<size_t>(w) * h * 3, 7)) : header;
}

Bytes Hdr(int w, int h, bool withRows = true) {
  if (!withRows) {
    return Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " + std::to_string(w) + "\n");
  }
  std::vector<float> pixels(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<float>(i % 7) / 6.0f;
  Bytes file;
  stbi_write_hdr_to_func(Append, &file, w, h, 3, pixels.data());
  return file;
}

// The largest texture side for one test; the default afterwards.
struct LargestSide {
  explicit LargestSide(uint32_t side) { SetLargestPictureSide(side); }
  ~LargestSide() { SetLargestPictureSide(16384); }
};

}  // namespace

TEST(PictureDecoder, RgbaPngsOfEveryFilterDecodeToTheirPixels) {
  struct Case {
    int W, H;
    std::vector<int> Filters;
    size_t IdatSize;
    uint32_t Levels;
  };
  // Largest first: a later, smaller picture must not show what an earlier one left in the buffer.
  const Case cases[] = {
      {37, 9, {0, 1, 2, 3, 4}, 1 << 20, 256},
      {16, 16, {4}, 1 << 20, 3},
      {5, 5, {2}, 7, 256},  // up, average and Paeth in the first row read a row of zeros
      {5, 5, {3}, 1 << 20, 256},
      {5, 5, {4, 1}, 3, 256},
      {1, 6, {4, 3, 2, 1, 0}, 1 << 20, 2},
      {1, 1, {1}, 1, 256},
  };
  uint32_t seed = 7;
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.W) + "x" + std::to_string(c.H) + " filter " +
                             std::to_string(c.Filters[0]) + " idat " + std::to_string(c.IdatSize);
    const Bytes rgba = Pattern(c.W, c.H, ++seed, c.Levels);
    const Bytes file = RgbaPng(c.W, c.H, rgba, c.Filters, c.IdatSize);
    ASSERT_EQ(DecodeWithStb(file).Pixels, rgba) << what;  // the file is what it claims to be
    const DecodedPicture got = DecodePicture(file.data(), file.size());
    ASSERT_NE(got.Pixels, nullptr) << what;
    EXPECT_EQ(got.Owned, nullptr) << what << ": left to stb_image";
    EXPECT_EQ(got.Width, c.W) << what;
    EXPECT_EQ(got.Height, c.H) << what;
    EXPECT_EQ(Bytes(got.Pixels, got.Pixels + rgba.size()), rgba) << what;
  }
}

TEST(PictureDecoder, OtherPicturesDecodeAsStbImageDoes) {
  const Bytes grey = Pattern(4, 3, 1);
  for (int channels : {1, 2, 3, 4}) {
    ExpectAsStb(WriteWithStb(4, 3, channels, grey), "png of " + std::to_string(channels) + " channels");
  }
  // Transparency in an RGBA picture is refused by stb_image, so it must be here.
  Bytes file = RgbaPng(2, 2, Pattern(2, 2, 2), {0}, 1 << 20);
  Bytes withTransparency(file.begin(), file.begin() + 33);  // signature and IHDR
  Chunk(withTransparency, "tRNS", Bytes(8, 0));
  withTransparency.insert(withTransparency.end(), file.begin() + 33, file.end());
  ExpectAsStb(withTransparency, "tRNS");
}

TEST(PictureDecoder, DamagedPngsDecodeAsStbImageDoes) {
  const Bytes rgba = Pattern(6, 4, 3);
  const Bytes file = RgbaPng(6, 4, rgba, {0, 1, 2, 3, 4}, 16);
  for (size_t size = 0; size < file.size(); ++size) {
    ExpectAsStb(Bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(size)), "cut at " + std::to_string(size));
  }
  struct Damage {
    size_t At;
    uint8_t Value;
    const char* What;
  };
  const Damage damages[] = {
      {16, 0x7F, "width of 2^31"},  {20, 0x40, "height of 2^30"}, {24, 16, "16-bit depth"},
      {25, 2, "RGB colour type"},   {28, 1, "interlaced"},        {12, 'i', "IHDR not first"},
      {33 + 4, 'I', "a critical chunk it does not know"},
  };
  for (const Damage& d : damages) {
    Bytes damaged = file;
    damaged[d.At] = d.Value;
    ExpectAsStb(damaged, d.What);
  }
  // A row with filter type 5.
  Bytes raw(static_cast<size_t>(6 * 4 + 1) * 4, 0);
  raw[(6 * 4 + 1) * 2] = 5;
  Bytes badFilter(file.begin(), file.begin() + 33);
  Chunk(badFilter, "IDAT", Zlib(raw));
  Chunk(badFilter, "IEND", {});
  ExpectAsStb(badFilter, "filter type 5");
  EXPECT_EQ(DecodePicture(badFilter.data(), badFilter.size()).Pixels, nullptr);
}

// A header that declares more than a gigabyte of pixels is refused before anything is reserved for them,
// whatever stb_image would try; a picture just within the limit still decodes.
TEST(PictureDecoder, HeadersDeclaringMoreThanAGigabyteAreRefused) {
  const auto bmp = [](int32_t w, int32_t h) {
    Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    for (const int32_t v : {w, h}) {
      for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
    }
    const Bytes rest = {1, 0, 24, 0};  // one plane, 24 bits a pixel, no compression
    file.insert(file.end(), rest.begin(), rest.end());
    file.resize(54, 0);                     // no compression, and the header's remaining fields
    file.insert(file.end(), 16, 0x40);      // two padded rows of two pixels
    return file;
  };
  const Bytes huge = bmp(23555, 17026);  // 1.6 GB of pixels in a file of 66 bytes
  EXPECT_EQ(DecodePicture(huge.data(), huge.size()).Pixels, nullptr);
  const Bytes small = bmp(2, 2);
  ExpectAsStb(small, "2 x 2 bmp");
  EXPECT_NE(DecodePicture(small.data(), small.size()).Pixels, nullptr);
}

// A header declaring more than its file can hold is refused before anything is reserved for its pixels, and
// nothing large stays reserved for the next picture.
TEST(PictureDecoder, HeadersDeclaringMoreThanTheirFileHoldsAreRefused) {
  const LargestSide largest(16384);
  Bytes idatPastTheEnd = RgbaPng(11, 11, Pattern(11, 11, 8), {1}, 1 << 20);
  idatPastTheEnd.resize(idatPastTheEnd.size() - 12);  // IEND
  idatPastTheEnd = Cat(Cat(idatPastTheEnd, Big(1390870528, 4)), Text("IDAT"));
  Chunk(idatPastTheEnd, "IEND", {});
  const struct {
    const char* What;
    Bytes File;
  } cases[] = {
      {"16,384 x 16,000 RGBA png of 318 bytes", Png(16384, 16000, 8, 6, Zlib(Bytes(250, 0)))},
      {"16,384 x 16,384 one-bit grey png of 168 bytes", Png(16384, 16384, 1, 0, Zlib(Bytes(100, 0)))},
      {"png whose second IDAT chunk runs past the end", idatPastTheEnd},
      {"png wider than the largest texture", RgbaPng(16385, 1, Pattern(16385, 1, 9), {0}, 1 << 20)},
      {"png taller than the largest texture", RgbaPng(1, 16385, Pattern(1, 16385, 9), {0}, 1 << 20)},
      {"gif wider than the largest texture", Cat(Text("GIF89a"), {0x01, 0x40, 1, 0, 0, 0, 0})},
      {"54-byte bmp header of 16,384 x 16,000", Bmp(16384, 16000, false)},
      {"tga header of 16,384 x 16,000", Tga(16384, 16000, false)},
      {"psd header of 16,384 x 16,000", Psd(16384, 16000, false)},
      {"ppm header of 16,384 x 16,000", Ppm(16384, 16000, false)},
      {"flat hdr header of 16,384 x 16,000", Hdr(16384, 16000, false)},
  };
  const Bytes small = RgbaPng(4, 4, Pattern(4, 4, 1), {0}, 1 << 20);
  ASSERT_NE(DecodePicture(small.data(), small.size()).Pixels, nullptr);
  const int64_t heapBefore = HeapInUse();
  for (const auto& c : cases) {
    EXPECT_EQ(DecodePicture(c.File.data(), c.File.size()).Pixels, nullptr) << c.What;
  }
  EXPECT_LT(HeapInUse(), heapBefore + (16u << 20)) << "kept for the next picture";
}

// Each format whose rows are stored as they are: the whole picture decodes as stb_image decodes it, and the
// same picture one byte short of its last row is refused.
TEST(PictureDecoder, StoredRowsDecodeOnlyWhenTheFileHoldsThem) {
  const struct {
    const char* What;
    Bytes File;
  } cases[] = {
      {"bmp", Bmp(3, 2)}, {"top-down bmp", Bmp(3, -2)}, {"tga", Tga(3, 2)},
      {"psd", Psd(3, 2)}, {"ppm", Ppm(3, 2)},        {"flat hdr", Hdr(3, 2)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(DecodeWithStb(c.File).Ok) << c.What;
    ExpectAsStb(c.File, c.What);
    const Bytes cut(c.File.begin(), c.File.end() - 1);
    EXPECT_EQ(DecodePicture(cut.data(), cut.size()).Pixels, nullptr) << c.What << " one byte short";
  }
}

TEST(PictureDecoder, NoSideLongerThanTheLargestTexture) {
  const LargestSide largest(8);
  for (const auto& [w, h] : {std::pair{8, 8}, {8, 9}, {9, 8}, {9, 1}}) {
    const std::string what = std::to_string(w) + " x " + std::to_string(h);
    const bool fits = w <= 8 && h <= 8;
    const Bytes png = RgbaPng(w, h, Pattern(w, h, 10), {0}, 1 << 20);
    const Bytes tga = Tga(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    EXPECT_EQ(DecodePicture(png.data(), png.size()).Pixels != nullptr, fits) << what << " png";
    EXPECT_EQ(DecodePicture(tga.data(), tga.size()).Pixels != nullptr, fits) << what << " tga";
  }
}
