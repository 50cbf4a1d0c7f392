#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "heap_in_use.h"
#include "heap_peak.h"
#include "platform/picture_check.h"
#include "platform/picture_decoder.h"
#include "platform/picture_stb.h"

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

// A PNG's signature and header.
Bytes PngHead(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, uint8_t interlace = 0) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", Cat(Cat(Big(w, 4), Big(h, 4)), {depth, colourType, 0, 0, interlace}));
  return png;
}

// A PNG of the header given, one IDAT chunk holding idat and an IEND chunk.
Bytes Png(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, const Bytes& idat) {
  Bytes png = PngHead(w, h, depth, colourType);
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

Bytes Repeat(size_t count, uint8_t value) { return Bytes(count, value); }

// A GIF's head and its frame's codes in sub-blocks of up to 255 bytes, then the file's end.
Bytes GifFrameData(Bytes file, const Bytes& codes) {
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, codes.size() - at);
    file.push_back(static_cast<uint8_t>(n));
    file.insert(file.end(), codes.begin() + static_cast<ptrdiff_t>(at), codes.begin() + static_cast<ptrdiff_t>(at + n));
  }
  return Cat(file, {0, 0x3B});
}

// A GIF of one colour table of two entries whose frame's codes give `pixels` pixels: each a clear code and
// one pixel, so that the table never grows.
Bytes Gif(uint16_t screenW, uint16_t screenH, uint16_t frameW, uint16_t frameH, size_t pixels) {
  Bytes file = Cat(Cat(Text("GIF89a"), Cat(Little(screenW, 2), Little(screenH, 2))), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
  file = Cat(Cat(Cat(file, {0x2C, 0, 0, 0, 0}), Cat(Little(frameW, 2), Little(frameH, 2))), {0, 2});
  Bytes codes;
  uint32_t bits = 0, count = 0;
  const auto put = [&](uint32_t code) {
    bits |= code << count;
    for (count += 3; count >= 8; count -= 8, bits >>= 8) codes.push_back(static_cast<uint8_t>(bits));
  };
  for (size_t i = 0; i < pixels; ++i) {
    put(4);  // clear
    put(static_cast<uint32_t>(i & 1));
  }
  put(5);  // end
  if (count > 0) codes.push_back(static_cast<uint8_t>(bits));
  return GifFrameData(file, codes);
}

// The head of a JPEG of w by h in `components` components, each of one block a unit, whose every Huffman
// code is one bit: 0 gives dcSymbol in DC scans (by default a difference of 0) and acSymbol in AC scans (by
// default the end of a block), so that zero bits decode as empty blocks.
Bytes OneBitJpegHead(uint16_t w, uint16_t h, bool progressive, uint8_t components = 1, uint8_t acSymbol = 0,
                     uint8_t dcSymbol = 0) {
  Bytes file = Cat({0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0}, Repeat(64, 1));
  const auto frameLength = static_cast<uint8_t>(8 + 3 * components);
  const auto frame = static_cast<uint8_t>(progressive ? 0xC2 : 0xC0);
  file = Cat(Cat(file, {0xFF, frame, 0, frameLength, 8}), Cat(Big(h, 2), Big(w, 2)));
  file.push_back(components);
  for (uint8_t id = 1; id <= components; ++id) file = Cat(file, {id, 0x11, 0});
  const Bytes oneCode = Cat({1}, Repeat(15, 0));
  file = Cat(Cat(Cat(file, {0xFF, 0xC4, 0, 20, 0x00}), oneCode), {dcSymbol});
  return Cat(Cat(Cat(file, {0xFF, 0xC4, 0, 20, 0x10}), oneCode), {acSymbol});
}

// A scan of the first `components` components over coefficients first to last, and its coded data.
Bytes JpegScan(uint8_t components, uint8_t first, uint8_t last, uint8_t approximation, const Bytes& data) {
  Bytes scan = {0xFF, 0xDA, 0, static_cast<uint8_t>(6 + 2 * components), components};
  for (uint8_t id = 1; id <= components; ++id) scan = Cat(scan, {id, 0});
  return Cat(Cat(scan, {first, last, approximation}), data);
}

const Bytes kJpegEnd = {0xFF, 0xD9};

// A grey JPEG whose one scan, baseline or a first DC scan, holds `data`.
Bytes OneBitJpeg(uint16_t w, uint16_t h, bool progressive, const Bytes& data) {
  return Cat(Cat(OneBitJpegHead(w, h, progressive), JpegScan(1, 0, progressive ? 0 : 63, 0, data)), kJpegEnd);
}

// A progressive JPEG of only its DC coefficients, all 0: one bit a block, the picture's every coefficient
// buffer still reserved in full.
Bytes DcOnlyJpeg(uint16_t w, uint16_t h, uint8_t components) {
  const size_t blocks = size_t{(w + 7u) / 8} * ((h + 7u) / 8) * components;
  return Cat(Cat(OneBitJpegHead(w, h, true, components), JpegScan(components, 0, 0, 0, Bytes((blocks + 7) / 8, 0))),
             kJpegEnd);
}

// A JPEG of 17 x 13 in three components whose two of colour name quantization table 2, with table 2 defined
// before the frame, after the scan or never. Each block's DC difference is -1, so every block's pixels show
// its table.
Bytes JpegNamingTable2(bool progressive, bool tableBeforeFrame, bool tableAfterScan) {
  Bytes head = OneBitJpegHead(17, 13, progressive, 3, 0, 1);
  const auto frame = head.begin() + 71;  // after the start and table 0
  frame[15] = frame[18] = 2;
  const Bytes table2 = Cat({0xFF, 0xDB, 0, 67, 2}, Repeat(64, 3));
  if (tableBeforeFrame) head.insert(frame, table2.begin(), table2.end());
  // Three bits a block (a DC difference of one bit, the end of the block), or two for DC alone.
  const Bytes scan = progressive ? JpegScan(3, 0, 0, 0, Bytes(5, 0)) : JpegScan(3, 0, 63, 0, Bytes(7, 0));
  return Cat(Cat(Cat(head, scan), tableAfterScan ? table2 : Bytes{}), kJpegEnd);
}

struct JpegBand {
  uint8_t First, Last, Approximation;
};

// A progressive grey JPEG of w by h whose scans leave every coefficient 0: a DC scan takes a bit a block, an AC
// scan end-of-band runs of 2^14 blocks, a one-bit code and 14 extra bits apiece.
Bytes ProgressiveJpeg(uint16_t w, uint16_t h, const std::vector<JpegBand>& scans) {
  const size_t blocks = size_t{(w + 7u) / 8} * ((h + 7u) / 8);
  Bytes file = OneBitJpegHead(w, h, true, 1, 0xE0);
  for (const JpegBand& scan : scans) {
    const size_t bits = scan.First == 0 ? blocks : (blocks + 16383) / 16384 * 15;
    const Bytes coded = JpegScan(1, scan.First, scan.Last, scan.Approximation, Bytes((bits + 7) / 8, 0));
    file.insert(file.end(), coded.begin(), coded.end());
  }
  return Cat(file, kJpegEnd);
}

// The deepest successive approximation: the DC coefficient and each band of AC coefficients first coded down
// to bit 13, then refined a bit at a time.
std::vector<JpegBand> DeepestApproximation(std::vector<std::pair<uint8_t, uint8_t>> bands) {
  bands.insert(bands.begin(), {0, 0});
  std::vector<JpegBand> scans;
  for (const auto& [first, last] : bands) {
    scans.push_back(JpegBand{first, last, 13});
    for (uint8_t bit = 13; bit > 0; --bit) scans.push_back(JpegBand{first, last, static_cast<uint8_t>(bit << 4 | (bit - 1))});
  }
  return scans;
}

// A GIF of a 1 x 1 screen and frame whose codes go on past its one pixel naming chains of thousands of
// entries: in each of `rounds`, the chain of zeros is built one entry longer a code, then its longest entry is
// named again and again. Its colours are 2 bits.
Bytes GifOfLongChains(size_t rounds) {
  Bytes file = Cat(Cat(Text("GIF89a"), {1, 0, 1, 0, 0x81, 0, 0}), Repeat(12, 0x80));
  file = Cat(file, {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2});
  Bytes codes;
  uint64_t bits = 0;
  uint32_t count = 0, size = 3, avail = 6;
  const auto put = [&](uint32_t code) {
    bits |= uint64_t{code} << count;
    for (count += size; count >= 8; count -= 8, bits >>= 8) codes.push_back(static_cast<uint8_t>(bits));
  };
  // A code that makes an entry, and the code size growing as the decoder grows it.
  const auto named = [&](uint32_t code) {
    put(code);
    if ((++avail & ((1u << size) - 1)) == 0 && avail <= 0x0FFF) ++size;
  };
  for (size_t round = 0; round < rounds; ++round) {
    put(4);  // clear
    size = 3;
    avail = 6;
    put(0);
    while (avail < 4096) named(avail);
    while (avail < 8000) named(4095);
  }
  put(5);  // end
  if (count > 0) codes.push_back(static_cast<uint8_t>(bits));
  return GifFrameData(file, codes);
}

// Deflate's bits, each value's low bit first.
class DeflateBits {
 public:
  void Put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i, ++Used) {
      if (Used % 8 == 0) Out.push_back(0);
      Out.back() = static_cast<uint8_t>(Out.back() | (value >> i & 1) << (Used % 8));
    }
  }
  // A Huffman code goes high bit first.
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Put(code >> i, 1);
  }
  void Zeros(size_t count) {  // at once, for runs of millions
    Used += count;
    Out.resize((Used + 7) / 8, 0);
  }
  Bytes Out;
  size_t Used = 0;
};

// A zlib stream of count zero bytes (at least one) in one block whose codes are as short as deflate allows:
// a literal 0, then matches of 258 bytes at distance 1 of two bits each, so a gigabyte takes a megabyte.
Bytes ZlibOfZeros(size_t count) {
  DeflateBits bits;
  bits.Put(0x178, 16);  // the zlib header, 0x78 0x01
  bits.Put(1, 1);       // the last block
  bits.Put(2, 2);       // with codes of its own
  bits.Put(286 - 257, 5);
  bits.Put(2 - 1, 5);
  bits.Put(18 - 4, 4);
  // The code of the code lengths, its own lengths given in deflate's order: 18 (a run of zeros) in one bit,
  // lengths 1 and 2 in two.
  for (const uint32_t symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1}) {
    bits.Put(symbol == 18 ? 1 : symbol == 1 || symbol == 2 ? 2 : 0, 3);
  }
  const auto codeLength = [&](uint32_t n) { bits.Code(n == 1 ? 2 : 3, 2); };
  const auto unused = [&](uint32_t n) {
    bits.Code(0, 1);
    bits.Put(n - 11, 7);
  };
  // Literal 0 and the end of the block in two bits, the match of 258 in one; distances 1 and 2 in one each.
  codeLength(2);
  unused(138);
  unused(117);
  codeLength(2);
  unused(28);
  codeLength(1);
  codeLength(1);
  codeLength(1);
  const size_t matches = (count - 1) / 258;
  bits.Code(2, 2);
  bits.Zeros(2 * matches);  // each a match of 258 at distance 1: codes 0 and 0
  for (size_t i = 0; i < count - 1 - matches * 258; ++i) bits.Code(2, 2);
  bits.Code(3, 2);
  Put32(bits.Out, static_cast<uint32_t>(count % 65521) << 16 | 1);  // Adler-32 of zeros
  return bits.Out;
}

// A run-length Radiance picture of w by h (at least 8 wide): every row the same runs of 127 values.
Bytes RleHdr(uint16_t w, uint16_t h) {
  Bytes row = {2, 2, static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)};
  for (const uint8_t value : {128, 64, 32, 129}) {
    for (uint32_t left = w; left > 0; left -= std::min(left, 127u)) {
      row = Cat(row, {static_cast<uint8_t>(128 + std::min(left, 127u)), value});
    }
  }
  Bytes file = Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " + std::to_string(w) +
                    "\n");
  file.reserve(file.size() + row.size() * h);
  for (uint32_t y = 0; y < h; ++y) file.insert(file.end(), row.begin(), row.end());
  return file;
}

// A Softimage picture of w by h: its header, then packets (chained, 8 bits, coding, channels) and data.
Bytes Pic(uint16_t w, uint16_t h, const Bytes& packetsAndData) {
  Bytes file = Cat({0x53, 0x80, 0xF6, 0x34}, Repeat(84, 0));
  file = Cat(Cat(Cat(file, Text("PICT")), Cat(Big(w, 2), Big(h, 2))), Repeat(8, 0));
  return Cat(file, packetsAndData);
}

Bytes PsdHeader(uint16_t channels, uint32_t w, uint32_t h, uint16_t compression) {
  Bytes file = Cat(Cat(Text("8BPS"), {0, 1, 0, 0, 0, 0, 0, 0}), Big(channels, 2));
  file = Cat(Cat(Cat(file, Big(h, 4)), Big(w, 4)), {0, 8, 0, 3});
  return Cat(Cat(file, Repeat(12, 0)), Big(compression, 2));
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The picture fuzzer's seeds: a small file of every format and variant the decoder takes.
std::vector<std::filesystem::path> PictureSeeds() {
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(VURNA_PICTURE_SEEDS)) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

// Where each marker that ends one of a JPEG's scans begins: the first 0xFF of the scan's coded data that opens
// a marker other than a restart. The JPEG has no fill bytes between its segments.
std::vector<size_t> JpegScanEnds(const Bytes& jpeg) {
  std::vector<size_t> ends;
  for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9;) {
    const uint8_t marker = jpeg[at + 1];
    at += 2 + size_t{jpeg[at + 2]} * 256 + jpeg[at + 3];
    if (marker != 0xDA) continue;
    const auto opensMarker = [&](size_t i) {
      return jpeg[i] == 0xFF && jpeg[i + 1] != 0 && (jpeg[i + 1] < 0xD0 || jpeg[i + 1] > 0xD7);
    };
    while (at + 1 < jpeg.size() && !opensMarker(at)) ++at;
    ends.push_back(at);
  }
  return ends;
}

// Runs body in a child process stopped after `seconds`, so that a decoder that never returns fails the
// test instead of stalling the suite. body reports failures as text; a stopped child reports where it was.
std::string RunWithin(unsigned seconds, const std::function<std::string(char* where)>& body) {
  constexpr size_t kWhere = 256;
  auto* where = static_cast<char*>(mmap(nullptr, kWhere, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (where == MAP_FAILED) return "no shared memory";
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(seconds);
    const std::string failures = body(where);
    const ssize_t written = write(fds[1], failures.data(), failures.size());
    _exit(written == static_cast<ssize_t>(failures.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string failures;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    failures += "stopped after " + std::to_string(seconds) + " s (status " + std::to_string(status) + ") in " +
                std::string(where, strnlen(where, kWhere)) + "\n";
  }
  munmap(where, kWhere);
  return failures;
}

void Where(char* where, const std::string& what) { snprintf(where, 256, "%s", what.c_str()); }

// The largest texture side for one test; the default afterwards.
struct LargestSide {
  explicit LargestSide(uint32_t side) { SetLargestPictureSide(side); }
  ~LargestSide() { SetLargestPictureSide(16384); }
};

// What is wrong with how file is refused: it must be refused within a minute, the heap never holding 64 MB
// more during the call, and nothing large kept for the next picture.
std::string RefusedCheaply(const std::string& what, const Bytes& file) {
  return RunWithin(60, [&](char* where) {
    Where(where, what);
    const int64_t heapBefore = HeapInUse();
    bool refused = false;
    const int64_t peak = HeapPeakDuring([&] { refused = DecodePicture(file.data(), file.size()).Pixels == nullptr; });
    std::string found = refused ? "" : "decoded\n";
    if (peak >= 64 << 20) found += std::to_string(peak >> 20) + " MB reserved\n";
    if (HeapInUse() >= heapBefore + (16 << 20)) found += "kept for the next picture\n";
    return found;
  });
}

// A zlib stream of one block in deflate's fixed codes: `bytes` as literals, and when `copy` is not 0, a copy
// of that many bytes (3 to 10) by distance code `distanceCode` after the first `copyAt` of them. Its
// checksum is of the literals alone: stb_image does not read it.
Bytes FixedZlib(const Bytes& bytes, size_t copyAt = 0, uint32_t copy = 0, uint32_t distanceCode = 0) {
  DeflateBits bits;
  bits.Put(0x178, 16);  // the zlib header, 0x78 0x01
  bits.Put(1, 1);       // the last block
  bits.Put(1, 2);       // in the fixed codes
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (copy != 0 && i == copyAt) {
      bits.Code(copy - 3 + 1, 7);  // length symbols 257 to 264 are 7-bit codes from 1
      bits.Code(distanceCode, 5);
    }
    if (i == bytes.size()) break;
    if (bytes[i] < 144) {
      bits.Code(0x30 + bytes[i], 8);
    } else {
      bits.Code(0x190 + bytes[i] - 144u, 9);
    }
  }
  bits.Code(0, 7);  // the end of the block
  uint32_t a = 1, b = 0;
  for (uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(bits.Out, b << 16 | a);
  return bits.Out;
}

// The filtered rows of a palette picture of w x h indices (row by row) at `depth` bits, every pass's when
// interlaced: row r filtered by filters[r % size], one byte a pixel as PNG filters indices, and the bits
// after a row's last index set when padWithOnes (they are not pixels).
Bytes PaletteRows(uint32_t w, uint32_t h, uint32_t depth, bool interlaced, const Bytes& indices,
                  const std::vector<int>& filters, bool padWithOnes = false) {
  constexpr uint32_t kX[] = {0, 4, 0, 2, 0, 1, 0}, kY[] = {0, 0, 4, 0, 2, 0, 1}, kStepX[] = {8, 8, 4, 4, 2, 2, 1},
                     kStepY[] = {8, 8, 8, 4, 4, 2, 2};
  Bytes raw;
  size_t rowCount = 0;
  for (uint32_t pass = 0; pass < (interlaced ? 7u : 1u); ++pass) {
    const uint32_t x0 = interlaced ? kX[pass] : 0, y0 = interlaced ? kY[pass] : 0;
    const uint32_t stepX = interlaced ? kStepX[pass] : 1, stepY = interlaced ? kStepY[pass] : 1;
    const uint32_t passW = w > x0 ? (w - x0 + stepX - 1) / stepX : 0, passH = h > y0 ? (h - y0 + stepY - 1) / stepY : 0;
    if (passW == 0 || passH == 0) continue;
    const size_t rowBytes = (size_t{passW} * depth + 7) / 8;
    Bytes above(rowBytes, 0);
    for (uint32_t j = 0; j < passH; ++j) {
      Bytes row(rowBytes, 0);
      for (uint32_t i = 0; i < passW; ++i) {
        const uint32_t index = indices[size_t{y0 + j * stepY} * w + x0 + i * stepX];
        const size_t bit = size_t{i} * depth;
        row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | index << (8 - depth - bit % 8));
      }
      const size_t usedBits = size_t{passW} * depth;
      if (padWithOnes && usedBits % 8 != 0) row.back() = static_cast<uint8_t>(row.back() | (0xFF >> usedBits % 8));
      const int filter = filters[rowCount++ % filters.size()];
      raw.push_back(static_cast<uint8_t>(filter));
      for (size_t k = 0; k < rowBytes; ++k) {
        const int a = k > 0 ? row[k - 1] : 0, b = above[k], c = k > 0 ? above[k - 1] : 0;
        raw.push_back(static_cast<uint8_t>(row[k] - Predict(filter, a, b, c)));
      }
      above = row;
    }
  }
  return raw;
}

// A palette PNG of those rows and a palette of `entries` entries; more palettes may come before (`before`,
// after the first) or after its data (`after`), of the lengths given.
Bytes PalettePng(uint32_t w, uint32_t h, uint8_t depth, bool interlaced, const Bytes& rows, uint32_t entries,
                 const std::vector<uint32_t>& before = {}, const std::vector<uint32_t>& after = {}) {
  Bytes png = PngHead(w, h, depth, 3, interlaced ? 1 : 0);
  Chunk(png, "PLTE", Samples(size_t{entries} * 3, entries));
  for (const uint32_t n : before) Chunk(png, "PLTE", Samples(size_t{n} * 3, n + 100));
  Chunk(png, "IDAT", Zlib(rows));
  for (const uint32_t n : after) Chunk(png, "PLTE", Samples(size_t{n} * 3, n + 200));
  Chunk(png, "IEND", {});
  return png;
}

// The 85-byte PNG of 4 x 1 indices 0, 1, 200 and 255 and a palette of one entry: stb_image reads the
// entries past it from its stack.
Bytes PaletteOfOneAndIndicesPastIt() {
  Bytes png = PngHead(4, 1, 8, 3);
  Chunk(png, "PLTE", {10, 20, 30});
  Chunk(png, "IDAT", FixedZlib({0, 0, 1, 200, 255}));
  Chunk(png, "IEND", {});
  return png;
}

// A PNG of one row of 5 bytes, 4 grey pixels or 1 RGBA pixel, whose stream gives the filter byte and a
// byte, then copies 3 bytes by distance code 30: from no distance, which stb_image takes as its buffer's
// own bytes, never written. After `before` more literals, the copy comes after the row.
Bytes CopyFromNoDistance(bool rgba, const Bytes& before = {}) {
  Bytes png = rgba ? PngHead(1, 1, 8, 6) : PngHead(4, 1, 8, 0);
  const Bytes literals = Cat({0, 10}, before);
  Chunk(png, "IDAT", FixedZlib(literals, literals.size(), 3, 30));
  Chunk(png, "IEND", {});
  return png;
}

uint64_t Fnv(const uint8_t* data, size_t size, uint64_t hash = 1469598103934665603u) {
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211u;
  return hash;
}

// Fills this much of the stack below the caller with `fill`, then returns: the next calls' frames start out
// holding it.
__attribute__((noinline)) void FillStack(uint8_t fill) {
  volatile uint8_t stack[256 << 10];
  for (size_t i = 0; i < sizeof stack; ++i) stack[i] = fill;
}

// What decoding file gives, the picture's sides and a hash of its pixels, or "refused", in a child process
// whose memory held `fill` first: its stack filled, glibc's heap perturbation set (a block handed out reads
// fill ^ 0xFF), and blocks of many sizes written so and freed, as glibc hands out a block it keeps for the
// thread without perturbing it. A picture's answer must not change with the fill. By stb_image alone (its
// build in the decoder, without the walk) when stbAlone.
std::string AnswerWithMemoryFilled(const Bytes& file, uint8_t fill, bool stbAlone = false) {
  return RunWithin(60, [&](char* where) {
    Where(where, "decoding over memory filled with " + std::to_string(fill));
    mallopt(M_PERTURB, fill);
    std::vector<void*> blocks;
    for (size_t size = 8; size <= (64 << 10); size += size / 8 + 8) {
      for (int i = 0; i < 16; ++i) {
        void* block = malloc(size);
        memset(block, fill ^ 0xFF, malloc_usable_size(block));
        blocks.push_back(block);
      }
    }
    for (void* block : blocks) free(block);
    FillStack(fill);
    int w = 0, h = 0;
    const uint8_t* pixels = nullptr;
    DecodedPicture picture;
    if (stbAlone) {
      pixels = StbLoad(file.data(), file.size(), &w, &h);
    } else {
      picture = DecodePicture(file.data(), file.size());
      pixels = picture.Pixels;
      w = picture.Width;
      h = picture.Height;
    }
    if (!pixels) return std::string("refused");
    char answer[64];
    snprintf(answer, sizeof answer, "%d x %d, %016llx", w, h,
             static_cast<unsigned long long>(Fnv(pixels, size_t(w) * size_t(h) * 4)));
    return std::string(answer);
  });
}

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
  // An RGBA picture in Apple's variant: a CgBI chunk first, and deflate data without zlib's header.
  const Bytes rows = Cat({0}, Pattern(2, 1, 3));
  const Bytes zlib = Zlib(rows);
  Bytes apple = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(apple, "CgBI", Bytes(4, 0));
  Chunk(apple, "IHDR", Cat(Cat(Big(2, 4), Big(1, 4)), {8, 6, 0, 0, 0}));
  Chunk(apple, "IDAT", Bytes(zlib.begin() + 2, zlib.end() - 4));
  Chunk(apple, "IEND", {});
  ASSERT_TRUE(DecodeWithStb(apple).Ok);
  ExpectAsStb(apple, "CgBI");
  // A run-length Radiance row whose first channel opens with a count of 0: a byte stb_image passes over.
  Bytes hdr = RleHdr(8, 2);
  const size_t firstRow = hdr.size() - 2 * (4 + 4 * 2);
  hdr.insert(hdr.begin() + static_cast<ptrdiff_t>(firstRow + 4), 0);
  ASSERT_TRUE(DecodeWithStb(hdr).Ok);
  ExpectAsStb(hdr, "hdr row holding a count of 0");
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
  // In the first row, whose row above is taken as zeros, and in an interlaced picture's.
  for (const uint8_t filter : {5, 255}) {
    for (const uint8_t interlace : {0, 1}) {
      // The passes of 6 x 4: 1 x 1, 1 x 1, none, 1 x 1, 3 x 1, 3 x 2 and 6 x 2.
      Bytes firstRaw(interlace ? 3 * (1 + 4) + 3 * (1 + 12) + 2 * (1 + 24) : 4 * (1 + 24), 0);
      firstRaw[0] = filter;
      Bytes badFirst = PngHead(6, 4, 8, 6, interlace);
      Chunk(badFirst, "IDAT", Zlib(firstRaw));
      Chunk(badFirst, "IEND", {});
      const std::string what =
          "filter type " + std::to_string(filter) + " in the first row" + (interlace ? ", interlaced" : "");
      ASSERT_FALSE(DecodeWithStb(badFirst).Ok) << what;
      ExpectAsStb(badFirst, what);
    }
  }
  // A whole picture whose IEND chunk declares 256 bytes the file does not hold: stb_image reads neither its
  // body nor its CRC, only its length and type.
  Bytes iendPastTheFile = Png(2, 1, 8, 0, Zlib({0, 10, 200}));
  iendPastTheFile[iendPastTheFile.size() - 10] = 1;
  ASSERT_EQ(iendPastTheFile.size(), 71u);
  ASSERT_TRUE(DecodeWithStb(iendPastTheFile).Ok);
  ExpectAsStb(iendPastTheFile, "IEND running past the file");
  EXPECT_NE(DecodePicture(iendPastTheFile.data(), iendPastTheFile.size()).Pixels, nullptr);
  for (const size_t cut : {4, 6, 8, 10}) {
    ExpectAsStb(Bytes(iendPastTheFile.begin(), iendPastTheFile.end() - static_cast<ptrdiff_t>(cut)),
                "IEND running past the file, cut by " + std::to_string(cut));
  }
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
// nothing large stays reserved for the next picture. Each file here makes a decoder that does not walk it
// first reserve hundreds of megabytes, decode pixels it does not hold, or never return.
TEST(PictureDecoder, HeadersDeclaringMoreThanTheirFileHoldsAreRefused) {
  const LargestSide largest(16384);
  Bytes idatPastTheEnd = RgbaPng(11, 11, Pattern(11, 11, 8), {1}, 1 << 20);
  idatPastTheEnd.resize(idatPastTheEnd.size() - 12);  // IEND
  idatPastTheEnd = Cat(Cat(idatPastTheEnd, Big(1000000000, 4)), Text("IDAT"));
  Chunk(idatPastTheEnd, "IEND", {});
  const Bytes rleHdr = Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 16\n");
  const Bytes rleRow = {2, 2, 0, 16, 3, 10, 20, 30};
  // Made 8 bits deep from a 24-bit header: two palette entries, then rows whose last index is a third.
  Bytes palettePastItsEntries = Bmp(4, 2, false);
  palettePastItsEntries[10] = 54 + 8;
  palettePastItsEntries[28] = 8;
  palettePastItsEntries = Cat(Cat(palettePastItsEntries, Repeat(8, 0x80)), {0, 1, 0, 1, 1, 0, 1, 2});
  Bytes picCutBeforeItsPackets = Pic(16384, 16384, {});
  picCutBeforeItsPackets.resize(97);
  const Bytes wideGif = Gif(10922, 10922, 1, 1, 1);  // at 9 bytes a screen pixel, just within a gigabyte
  Bytes gifOfThirteenBitCodes = wideGif;
  gifOfThirteenBitCodes[29] = 13;
  // Its one pixel, then in place of the end code a code past the table, which stb_image reads on to refuse.
  Bytes gifOfABadCodeAfterItsFrame = wideGif;
  gifOfABadCodeAfterItsFrame[gifOfABadCodeAfterItsFrame.size() - 4] = 0xC4;
  // No colour table for the screen nor for the frame.
  Bytes gifOfNoColours = wideGif;
  gifOfNoColours[10] = 0;
  gifOfNoColours.erase(gifOfNoColours.begin() + 13, gifOfNoColours.begin() + 19);
  // stb_image ends the header at the line of one NUL and reads a row of 8 that ends in counts of 0; read to
  // the empty line after it, the same bytes are a header and a stored row.
  const Bytes hdrHeaderEndingAtNul =
      Cat(Cat(Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n"), {0, '\n'}),
          Cat(Cat(Text("-Y 1 +X 8\n"), {2, 2, 0, 8, 8, '\n', '\n', '\n', 1, 2, 3, 4, 5}), Repeat(28, 0)));
  const struct {
    const char* What;
    Bytes File;
  } cases[] = {
      {"16,384 x 16,000 RGBA png of 318 bytes", Png(16384, 16000, 8, 6, Zlib(Bytes(250, 0)))},
      {"16,384 x 16,384 one-bit grey png of 168 bytes", Png(16384, 16384, 1, 0, Zlib(Bytes(100, 0)))},
      {"png whose second IDAT chunk runs past the end", idatPastTheEnd},
      {"png wider than the largest texture", RgbaPng(16385, 1, Pattern(16385, 1, 9), {0}, 1 << 20)},
      {"png taller than the largest texture", RgbaPng(1, 16385, Pattern(1, 16385, 9), {0}, 1 << 20)},
      {"gif wider than the largest texture", Gif(16385, 16385, 1, 1, 1)},
      {"54-byte bmp header of 16,384 x 16,000", Bmp(16384, 16000, false)},
      {"8-bit bmp using an entry past its palette", palettePastItsEntries},
      {"85-byte palette png using entries past its palette", PaletteOfOneAndIndicesPastIt()},
      {"tga header of 16,384 x 16,000", Tga(16384, 16000, false)},
      {"psd header of 16,384 x 16,000", Psd(16384, 16000, false)},
      {"ppm header of 16,384 x 16,000", Ppm(16384, 16000, false)},
      {"flat hdr header of 8,000 x 8,000", Hdr(8000, 8000, false)},
      {"18-byte run-length tga of 16,384 x 16,384", {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0x40, 32, 0x20}},
      {"run-length palette tga of 16,384 x 16,384 and one packet",
       {0, 1, 9, 0, 0, 2, 0, 24, 0, 0, 0, 0, 0, 0x40, 0, 0x40, 8, 0x20, 1, 2, 3, 4, 5, 6, 0xFF, 1}},
      {"gif of 16,384 x 16,384 over a 40 x 30 frame's codes", Gif(16384, 16384, 16384, 16384, 1200)},
      {"gif of 10,000 x 10,000 over a 40 x 30 frame's codes", Gif(10000, 10000, 10000, 10000, 1200)},
      {"141-byte baseline jpeg of 16,384 x 16,384", OneBitJpeg(16384, 16384, false, {0x00})},
      {"progressive jpeg of 16,384 x 16,384", OneBitJpeg(16384, 16384, true, {0x00})},
      {"109-byte pic whose packet names no channel", Pic(16384, 16384, {0, 8, 0, 0, 0})},
      {"mixed run-length pic of 16,384 x 16,384 and one row", Pic(16384, 16384, {0, 8, 2, 0xF0, 128, 0x40, 0, 1, 2, 3, 4})},
      {"40-byte psd of no channel", PsdHeader(0, 16384, 16384, 0)},
      {"run-length psd of 16,384 x 16,384", Cat(PsdHeader(3, 16384, 16384, 1), {0x81, 7})},
      {"run-length hdr of 8,192 x 8,192 cut in its first row",
       Cat(Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8192 +X 8192\n"), {2, 2, 0x20, 0, 0x81, 7})},
      {"run-length hdr cut after three bytes of a row", Cat(rleHdr, rleRow)},
      {"run-length hdr whose row holds a count of 0", Cat(Cat(rleHdr, rleRow), Cat({0}, Repeat(60, 0x81)))},
      {"87-byte run-length hdr whose header ends at a line of one NUL", hdrHeaderEndingAtNul},
      {"run-length hdr of 8,192 x 8,192 whose row names a width of 8,193",
       Cat(Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8192 +X 8192\n"), {2, 2, 0x20, 0x01})},
      {"97-byte pic of 16,384 x 16,384 cut before its packets", picCutBeforeItsPackets},
      {"pic of 16,384 x 16,384 whose packets end after a chained one", Pic(16384, 16384, {1, 8, 0, 0xF0, 0, 8})},
      {"109-byte pic whose packet names coding 3", Pic(16384, 16384, {0, 8, 3, 0xF0, 0})},
      {"20-byte gif of 10,922 x 10,922 and no frame", Cat(Bytes(wideGif.begin(), wideGif.begin() + 19), {0x3B})},
      {"gif of 10,922 x 10,922 whose frame is wider", Gif(10922, 10922, 10923, 1, 1)},
      {"gif of 10,922 x 10,922 of 13-bit codes", gifOfThirteenBitCodes},
      {"gif of 10,922 x 10,922 whose codes go on past its frame to one past the table", gifOfABadCodeAfterItsFrame},
      {"gif of 10,922 x 10,922 and no colour table", gifOfNoColours},
      {"18-byte palette tga of 16,384 x 16,384 and a palette of no entry",
       {0, 1, 1, 0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0x40, 0, 0x40, 8, 0x20}},
  };
  const Bytes small = RgbaPng(4, 4, Pattern(4, 4, 1), {0}, 1 << 20);
  ASSERT_NE(DecodePicture(small.data(), small.size()).Pixels, nullptr);
  for (const auto& c : cases) EXPECT_EQ(RefusedCheaply(c.What, c.File), "") << c.What;
}

// Files whose coded data goes on far past what their pixels need: rows that inflate to a gigabyte, or scan
// after scan crossing every block again. They are refused before the work, and before what it reserves.
TEST(PictureDecoder, FilesCodingFarMoreThanTheirPixelsAreRefused) {
  // A DC scan, then the same refinement scan of the AC coefficients again and again: successive
  // approximation broken from the first (no first scan of the band) or from the second (a bit place kept).
  const auto refinedJpeg = [](uint16_t w, uint16_t h, size_t scans, std::vector<JpegBand> first = {}) {
    first.insert(first.begin(), JpegBand{0, 0, 0});
    first.resize(first.size() + scans, JpegBand{1, 63, first.size() > 1 ? uint8_t{0x11} : uint8_t{0x10}});
    return ProgressiveJpeg(w, h, first);
  };
  const struct {
    const char* What;
    Bytes File;
  } cases[] = {
      {"1 x 1 png whose rows inflate to 1.1 GB", Png(1, 1, 8, 6, ZlibOfZeros(1100000000))},
      {"530 KB png of 8 x 8 whose stream gives 520 MiB past its rows",
       Png(8, 8, 8, 6, ZlibOfZeros(8 * 33 + (size_t{520} << 20)))},
      {"progressive jpeg of 2,048 x 2,048 and 1,000 refinement scans", refinedJpeg(2048, 2048, 1000)},
      {"progressive jpeg of 2,048 x 2,048 and 10,000 refinement scans", refinedJpeg(2048, 2048, 10000)},
      {"progressive grey jpeg of 5,512 x 5,512 and 63 refinements of a band never first scanned",
       refinedJpeg(5512, 5512, 63)},
      {"progressive grey jpeg of 16,384 x 9,184 and 63 refinements of a band never first scanned",
       refinedJpeg(16384, 9184, 63)},
      {"progressive grey jpeg of 8,192 x 8,192 and 62 refinements keeping their bit place",
       refinedJpeg(8192, 8192, 62, {{1, 63, 0x01}})},
      {"1 x 1 gif whose codes go on past its pixel naming chains of 4,000 entries", GifOfLongChains(40)},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusedCheaply(c.What, c.File), "") << c.What;
}

// Valid pictures whose decoding needs more than the most a picture may hold, though their pixels alone fit:
// refused, the heap never holding more than that during the call, whatever stb_image would reserve.
TEST(PictureDecoder, PicturesNeedingMoreThanTheCeilingAreRefusedWithinIt) {
  const struct {
    const char* What;
    Bytes (*Make)(uint16_t w, uint16_t h);
    uint16_t W, H;
  } cases[] = {
      {"run-length hdr of 11,585 x 11,585", RleHdr, 11585, 11585},
      {"progressive jpeg of 16,384 x 16,384 and 3 components' DC",
       [](uint16_t w, uint16_t h) { return DcOnlyJpeg(w, h, 3); }, 16384, 16384},
      {"progressive jpeg of 16,384 x 16,384 and 1 component's DC",
       [](uint16_t w, uint16_t h) { return DcOnlyJpeg(w, h, 1); }, 16384, 16384},
      {"16-bit RGBA png of 16,384 x 16,383",
       [](uint16_t w, uint16_t h) { return Png(w, h, 16, 6, ZlibOfZeros(size_t{h} * (1 + size_t{w} * 8))); }, 16384,
       16383},
      {"run-length psd of 16,384 x 16,384 and one channel, whose output alone is the ceiling",
       [](uint16_t w, uint16_t h) {
         Bytes file = Cat(PsdHeader(1, w, h, 1), Repeat(size_t{h} * 2, 0));  // each row's coded length, unread
         for (size_t left = size_t{w} * h, run = 0; left > 0; left -= run) {
           run = std::min<size_t>(left, 128);
           file.insert(file.end(), {static_cast<uint8_t>(run > 1 ? 257 - run : 0), 7});  // one pixel is stored
         }
         return file;
       },
       16384, 16384},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(DecodeWithStb(c.Make(17, 9)).Ok) << c.What << ": the same file of 17 x 9";
    const Bytes file = c.Make(c.W, c.H);
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels)) << c.What;
    ASSERT_EQ(std::pair(w, h), std::pair(int{c.W}, int{c.H})) << c.What;
    EXPECT_EQ(RunWithin(60, [&](char* where) {
                Where(where, c.What);
                bool refused = false;
                const int64_t peak =
                    HeapPeakDuring([&] { refused = DecodePicture(file.data(), file.size()).Pixels == nullptr; });
                std::string found = refused ? "" : "decoded\n";
                if (peak > int64_t{kMostPictureBytes}) found += std::to_string(peak >> 20) + " MB reserved\n";
                return found;
              }),
              "")
        << c.What;
  }
}

// What one picture holds while it decodes is given back when it is done: a picture needing well over half of
// the ceiling decodes twice in a row, and a small one after it.
TEST(PictureDecoder, EachPictureGivesBackWhatItHeld) {
  // stb_image holds 9 bytes a screen pixel of a GIF: 600 MB here. Two pixels are drawn, the rest is clear:
  // the first and last rows are checked, as reading back all 256 MB would take longer than the decoding.
  const Bytes big = Gif(8192, 8192, 2, 1, 2);
  const Bytes drawn = {0, 0, 0, 255, 255, 255, 255, 255};
  for (int time = 1; time <= 2; ++time) {
    const DecodedPicture picture = DecodePicture(big.data(), big.size());
    ASSERT_NE(picture.Pixels, nullptr) << "time " << time;
    ASSERT_EQ(std::pair(picture.Width, picture.Height), std::pair(8192, 8192));
    EXPECT_EQ(Bytes(picture.Pixels, picture.Pixels + drawn.size()), drawn);
    const uint8_t* lastRow = picture.Pixels + size_t{8192} * 8191 * 4;
    EXPECT_EQ(std::count(picture.Pixels + drawn.size(), picture.Pixels + 8192 * 4, 0), 8192 * 4 - 8);
    EXPECT_EQ(std::count(lastRow, lastRow + 8192 * 4, 0), 8192 * 4);
  }
  const Bytes rgba = Pattern(3, 2, 11);
  const Bytes small = RgbaPng(3, 2, rgba, {0}, 1 << 20);
  const DecodedPicture picture = DecodePicture(small.data(), small.size());
  ASSERT_NE(picture.Pixels, nullptr);
  EXPECT_EQ(Bytes(picture.Pixels, picture.Pixels + rgba.size()), rgba);
}

// A picture the walk passes is decoded holding no more than the walk sized, beyond the budget's block
// headers: a 16-bit RGBA PNG, whose gathered data weighs most, in two IDAT chunks, which stb_image gathers
// in a buffer grown by doubling from the first chunk's length.
TEST(PictureDecoder, DecodingHoldsNoMoreThanItsWalkSized) {
  Bytes rows;
  for (uint32_t y = 0; y < 5; ++y) rows = Cat(Cat(rows, {0}), Samples(32000, 12 + y));
  const Bytes zlib = Zlib(rows);
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", Cat(Cat(Big(4000, 4), Big(5, 4)), {16, 6, 0, 0, 0}));
  Chunk(png, "IDAT", Bytes(zlib.begin(), zlib.begin() + 80000));
  Chunk(png, "IDAT", Bytes(zlib.begin() + 80000, zlib.end()));
  Chunk(png, "IEND", {});
  const PictureSize fit = SizePicture(png.data(), png.size(), 16384);
  ASSERT_TRUE(fit.Fits);
  bool decoded = false;
  const int64_t peak = HeapPeakDuring([&] { decoded = DecodePicture(png.data(), png.size()).Pixels != nullptr; });
  EXPECT_TRUE(decoded);
  EXPECT_LE(uint64_t(peak), fit.Needs + 4096);
  // A small palette picture whose palette sets fewer entries than its indices can name: the walk keeps
  // deflate's window and two rows while it checks them, more than stb_image then holds.
  const Bytes palette = PalettePng(5, 3, 4, false, PaletteRows(5, 3, 4, false, Samples(15, 1), {0}), 16, {}, {});
  const Bytes shortPalette = PalettePng(5, 3, 4, false, PaletteRows(5, 3, 4, false, Bytes(15, 2), {4}), 3);
  for (const Bytes* file : {&palette, &shortPalette}) {
    const PictureSize small = SizePicture(file->data(), file->size(), 16384);
    ASSERT_TRUE(small.Fits);
    const int64_t smallPeak =
        HeapPeakDuring([&] { decoded = DecodePicture(file->data(), file->size()).Pixels != nullptr; });
    EXPECT_TRUE(decoded);
    EXPECT_LE(uint64_t(smallPeak), small.Needs + 4096);
  }
}

// Each seed of the picture fuzzer, a small file of every format and variant the decoder takes, cut at every
// length: a cut file is refused, or decodes to exactly the whole file's pixels (bytes after its last pixel
// may be missing). None may keep the decoder from returning.
TEST(PictureDecoder, EveryCutOfEverySeedIsRefusedOrWhole) {
  size_t whole = 0;
  for (const std::filesystem::path& seed : PictureSeeds()) {
    const Bytes file = ReadFile(seed);
    const DecodedPicture picture = DecodePicture(file.data(), file.size());
    if (!picture.Pixels) continue;  // a seed of a damaged picture
    ++whole;
    const Bytes pixels(picture.Pixels, picture.Pixels + size_t(picture.Width) * size_t(picture.Height) * 4);
    const int w = picture.Width, h = picture.Height;
    const std::string name = seed.filename().string();
    EXPECT_EQ(RunWithin(60, [&](char* where) {
                std::string found;
                size_t wrong = 0;
                for (size_t size = 0; size < file.size(); ++size) {
                  Where(where, name + " cut at " + std::to_string(size));
                  const DecodedPicture cut = DecodePicture(file.data(), size);
                  if (cut.Pixels && (cut.Width != w || cut.Height != h || Bytes(cut.Pixels, cut.Pixels + pixels.size()) != pixels) &&
                      ++wrong == 1) {
                    found = name + " cut at " + std::to_string(size) + " decodes to other pixels";
                  }
                }
                return wrong == 0 ? found : found + " (and " + std::to_string(wrong - 1) + " other cuts)\n";
              }),
              "");
  }
  EXPECT_GE(whole, 25u) << "seeds of every format in " << VURNA_PICTURE_SEEDS;
}

// A component's quantizers scale its coefficients: a baseline block as its scan is decoded, a progressive
// picture's once every scan is in. stb_image reads a table no DQT defined from memory the file never set, so
// such a JPEG has no picture to give and is refused; one defined by then decodes as stb_image decodes it.
TEST(PictureDecoder, JpegsScaledByATableNeverDefinedAreRefused) {
  const auto jpeg = JpegNamingTable2;
  const struct {
    const char* What;
    Bytes File;
    bool Decodes;
  } cases[] = {
      {"baseline, table 2 never defined", jpeg(false, false, false), false},
      {"baseline, table 2 defined after its scan", jpeg(false, false, true), false},
      {"baseline, table 2 defined before the frame", jpeg(false, true, false), true},
      {"progressive, table 2 never defined", jpeg(true, false, false), false},
      {"progressive, table 2 defined after its scans", jpeg(true, false, true), true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(DecodeWithStb(c.File).Ok) << c.What;
    if (c.Decodes) {
      ExpectAsStb(c.File, c.What);
    } else {
      EXPECT_EQ(DecodePicture(c.File.data(), c.File.size()).Pixels, nullptr) << c.What;
    }
  }
}

// Progressive JPEGs whose scans take each coefficient down a bit place at a time decode as stb_image decodes
// them, however deep their approximation, in one band of AC coefficients or several.
TEST(PictureDecoder, ProgressiveJpegsOfTheDeepestApproximationDecode) {
  for (const auto& bands : {std::vector<std::pair<uint8_t, uint8_t>>{{1, 63}}, {{1, 5}, {6, 20}, {21, 63}}}) {
    const Bytes file = ProgressiveJpeg(40, 24, DeepestApproximation(bands));
    ASSERT_TRUE(DecodeWithStb(file).Ok);
    ExpectAsStb(file, std::to_string(bands.size()) + " bands");
  }
}

// Any number of fill bytes may come before a marker, and the bytes between a scan's last block and the next
// marker are read as coded data: each JPEG seed with one, two or five fill bytes before a marker that follows
// a scan, or a stuffed zero before its end, decodes as stb_image decodes it, to the pixels of the file as it
// was. stb_image itself refuses a single fill byte, or a stuffed zero, after a scan whose coded data it had
// not read up to the marker (it takes the next byte for the marker); two fill bytes or more it always takes.
TEST(PictureDecoder, FillBytesAfterAScanChangeNoPixel) {
  size_t jpegs = 0;
  for (const std::filesystem::path& seed : PictureSeeds()) {
    const Bytes file = ReadFile(seed);
    if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8) continue;
    ++jpegs;
    const std::string name = seed.filename().string();
    const DecodedPicture picture = DecodePicture(file.data(), file.size());
    ASSERT_NE(picture.Pixels, nullptr) << name;
    const Bytes pixels(picture.Pixels, picture.Pixels + size_t(picture.Width) * size_t(picture.Height) * 4);
    std::vector<std::pair<std::string, Bytes>> edits;
    const std::vector<size_t> ends = JpegScanEnds(file);
    ASSERT_FALSE(ends.empty()) << name;
    for (const size_t end : ends) {
      for (const size_t fill : {1, 2, 5}) {
        Bytes edited = file;
        edited.insert(edited.begin() + static_cast<ptrdiff_t>(end), fill, 0xFF);
        edits.emplace_back(name + " with " + std::to_string(fill) + " fill bytes at " + std::to_string(end), edited);
        if (fill > 1) {
          ASSERT_TRUE(DecodeWithStb(edited).Ok) << edits.back().first;
        }
      }
    }
    ASSERT_EQ(file[ends.back() + 1], 0xD9) << name;
    Bytes stuffed = file;
    stuffed.insert(stuffed.begin() + static_cast<ptrdiff_t>(ends.back()), {0xFF, 0x00});
    edits.emplace_back(name + " ending FF 00 FF D9", stuffed);
    for (const auto& [what, edited] : edits) {
      ExpectAsStb(edited, what);
      const StbPicture alone = DecodeWithStb(edited);
      if (alone.Ok) {
        EXPECT_EQ(alone.Pixels, pixels) << what;
      }
    }
  }
  EXPECT_GE(jpegs, 2u) << "JPEG seeds in " << VURNA_PICTURE_SEEDS;
}

// stb_image reads a 16-bit PNM's samples little-endian and widens them as if they were bytes, reading past
// what it made: the decoder gives each big-endian sample's high byte, grey spread to red, green and blue,
// opaque.
TEST(PictureDecoder, SixteenBitPnmsGiveTheirSamplesHighBytes) {
  const Bytes grey = Cat(Text("P5 2 1 65535\n"), {0x12, 0x34, 0xAB, 0xCD});
  const Bytes colour = Cat(Text("P6 1 2\n65535\n"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  for (const auto& [file, want] : {std::pair{grey, Bytes{0x12, 0x12, 0x12, 255, 0xAB, 0xAB, 0xAB, 255}},
                                   std::pair{colour, Bytes{1, 3, 5, 255, 7, 9, 11, 255}}}) {
    const DecodedPicture picture = DecodePicture(file.data(), file.size());
    ASSERT_NE(picture.Pixels, nullptr);
    EXPECT_EQ(Bytes(picture.Pixels, picture.Pixels + 8), want);
    const Bytes cut(file.begin(), file.end() - 1);
    EXPECT_EQ(DecodePicture(cut.data(), cut.size()).Pixels, nullptr);
  }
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

// A stream may give a little more than its rows, as some encoders write, and decodes as stb_image decodes
// it; one giving more than 16 MiB past them is refused before stb_image inflates it (FilesCodingFarMore...).
TEST(PictureDecoder, StreamsGivingLittlePastTheirRowsDecodeAsStbImageDoes) {
  for (const uint8_t colourType : {0, 6}) {
    const size_t rows = 8 * (1 + 8 * (colourType == 6 ? 4 : 1));
    for (const size_t past : {size_t{1}, size_t{100}, size_t{16} << 20}) {
      const Bytes file = Png(8, 8, 8, colourType, ZlibOfZeros(rows + past));
      const std::string what = "colour type " + std::to_string(colourType) + ", " + std::to_string(past) + " past";
      ASSERT_TRUE(DecodeWithStb(file).Ok) << what;
      ExpectAsStb(file, what);
    }
    const Bytes tooFar = Png(8, 8, 8, colourType, ZlibOfZeros(rows + (size_t{16} << 20) + 1));
    EXPECT_EQ(DecodePicture(tooFar.data(), tooFar.size()).Pixels, nullptr) << "colour type " << int{colourType};
  }
}

namespace {

// Palette pictures of each depth, plain and interlaced, of sides that leave passes empty and rows ending
// mid-byte, with palettes of fewer entries than their depth can name and indices within them.
struct PaletteCase {
  uint32_t W, H;
  uint8_t Depth;
  bool Interlaced;
  uint32_t Entries;
};
std::vector<PaletteCase> PaletteCases() {
  std::vector<PaletteCase> cases;
  for (const uint8_t depth : {1, 2, 4, 8}) {
    for (const bool interlaced : {false, true}) {
      for (const auto& [w, h] : {std::pair{13u, 7u}, std::pair{1u, 1u}, std::pair{3u, 10u}, std::pair{40u, 17u}}) {
        cases.push_back({w, h, depth, interlaced, depth == 1 ? 1u : (1u << depth) - 1 - depth});
      }
    }
  }
  return cases;
}

std::string Describe(const PaletteCase& c) {
  return std::to_string(c.W) + " x " + std::to_string(c.H) + ", " + std::to_string(c.Depth) + " bits" +
         (c.Interlaced ? ", interlaced" : "") + ", " + std::to_string(c.Entries) + " entries";
}

Bytes IndicesWithin(const PaletteCase& c, uint32_t seed) {
  Bytes indices = Samples(size_t{c.W} * c.H, seed);
  for (uint8_t& index : indices) index = static_cast<uint8_t>(index % c.Entries);
  return indices;
}

Bytes PalettePngOf(const PaletteCase& c, const Bytes& indices, const std::vector<int>& filters) {
  return PalettePng(c.W, c.H, c.Depth, c.Interlaced, PaletteRows(c.W, c.H, c.Depth, c.Interlaced, indices, filters),
                    c.Entries);
}

}  // namespace

TEST(PictureDecoder, PalettePngsDecodeAsStbImageDoes) {
  const std::vector<int> filters = {0, 1, 2, 3, 4, 4, 3};
  uint32_t seed = 20;
  for (const PaletteCase& c : PaletteCases()) {
    const Bytes indices = IndicesWithin(c, ++seed);
    for (const bool padWithOnes : {false, true}) {
      const Bytes rows = PaletteRows(c.W, c.H, c.Depth, c.Interlaced, indices, filters, padWithOnes);
      const Bytes file = PalettePng(c.W, c.H, c.Depth, c.Interlaced, rows, c.Entries);
      const std::string what = Describe(c) + (padWithOnes ? ", rows padded with ones" : "");
      ASSERT_TRUE(DecodeWithStb(file).Ok) << what;
      ExpectAsStb(file, what);
    }
  }
  // stb_image keeps what each palette set: a shorter palette after a longer one, or one after the data,
  // leaves the longer one's entries set, and its pixels decode. Palettes it refuses are refused.
  const PaletteCase c = {13, 7, 4, true, 12};
  const Bytes rows = PaletteRows(c.W, c.H, c.Depth, c.Interlaced, IndicesWithin(c, 1), filters);
  Bytes oddPalette = PngHead(13, 7, 4, 1);
  Chunk(oddPalette, "PLTE", Samples(12 * 3 + 1, 2));
  Chunk(oddPalette, "IDAT", Zlib(rows));
  Chunk(oddPalette, "IEND", {});
  const struct {
    const char* What;
    Bytes File;
    bool Decodes;
  } cases[] = {
      {"12 entries, then 2", PalettePng(13, 7, 4, true, rows, 12, {2}), true},
      {"2 entries, then 12 after the data", PalettePng(13, 7, 4, true, rows, 2, {}, {12}), true},
      {"12 entries, then none after the data", PalettePng(13, 7, 4, true, rows, 12, {}, {0}), true},
      {"12 entries, then none before the data", PalettePng(13, 7, 4, true, rows, 12, {0}), false},
      {"a palette of 257 entries", PalettePng(13, 7, 4, true, rows, 257), false},
      {"a palette of 12 entries and a byte", oddPalette, false},
  };
  for (const auto& k : cases) {
    ASSERT_EQ(DecodeWithStb(k.File).Ok, k.Decodes) << k.What;
    ExpectAsStb(k.File, k.What);
  }
  // No palette at all, or its data first: stb_image refuses it before it inflates anything.
  Bytes noPalette = PngHead(4, 1, 8, 3);
  Chunk(noPalette, "IDAT", Zlib({0, 0, 0, 0, 0}));
  Chunk(noPalette, "IEND", {});
  ExpectAsStb(noPalette, "no palette");
  Bytes dataFirst = PngHead(4, 1, 8, 3);
  Chunk(dataFirst, "IDAT", Zlib({0, 0, 0, 0, 0}));
  Chunk(dataFirst, "PLTE", {1, 2, 3});
  Chunk(dataFirst, "IEND", {});
  ExpectAsStb(dataFirst, "a palette after the data");
  // Transparency for the entries set.
  Bytes transparent = PngHead(4, 1, 2, 3);
  Chunk(transparent, "PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9});
  Chunk(transparent, "tRNS", {0, 128});
  Chunk(transparent, "IDAT", Zlib({0, 0x24}));
  Chunk(transparent, "IEND", {});
  ASSERT_TRUE(DecodeWithStb(transparent).Ok);
  ExpectAsStb(transparent, "transparency");
}

// stb_image looks an index past the entries its palette set up in an array on its stack that nothing else
// set: such a picture is refused, as a BMP's is, wherever the index lies, in any pass.
TEST(PictureDecoder, PalettePngsIndexingPastTheirPaletteAreRefused) {
  const std::vector<int> filters = {0, 1, 2, 3, 4, 4, 3};
  uint32_t seed = 40;
  for (const PaletteCase& c : PaletteCases()) {
    const Bytes within = IndicesWithin(c, ++seed);
    const size_t pixels = within.size();
    for (const size_t at : {size_t{0}, pixels / 2, pixels - 1}) {
      Bytes indices = within;
      indices[at] = static_cast<uint8_t>(c.Entries + (at % 2) * ((1u << c.Depth) - 1 - c.Entries));
      const Bytes file = PalettePngOf(c, indices, filters);
      const std::string what = Describe(c) + ", index " + std::to_string(indices[at]) + " at " + std::to_string(at);
      ASSERT_TRUE(DecodeWithStb(file).Ok) << what << ": stb_image decodes it, from unset entries";
      EXPECT_EQ(DecodePicture(file.data(), file.size()).Pixels, nullptr) << what;
    }
  }
  // Entries set by a longer palette before a shorter one count; those of a palette after IEND do not.
  const PaletteCase c = {13, 7, 4, false, 4};
  Bytes indices = IndicesWithin(c, 3);
  indices.back() = 5;
  const Bytes rows = PaletteRows(c.W, c.H, c.Depth, c.Interlaced, indices, filters);
  const Bytes longerFirst = PalettePng(c.W, c.H, c.Depth, false, rows, 6, {4});
  ExpectAsStb(longerFirst, "6 entries, then 4");
  EXPECT_NE(DecodePicture(longerFirst.data(), longerFirst.size()).Pixels, nullptr);
  Bytes longerAfterTheEnd = PalettePng(c.W, c.H, c.Depth, false, rows, 4);
  Chunk(longerAfterTheEnd, "PLTE", Samples(18, 5));
  EXPECT_EQ(DecodePicture(longerAfterTheEnd.data(), longerAfterTheEnd.size()).Pixels, nullptr);
  const Bytes file = PaletteOfOneAndIndicesPastIt();
  ASSERT_EQ(file.size(), 85u);
  EXPECT_EQ(DecodePicture(file.data(), file.size()).Pixels, nullptr);
}

// stb_image takes deflate's distance codes 30 and 31 as a copy from no distance: each byte of its buffer
// copied onto itself, bytes it never wrote. Into a picture's rows, such a copy is refused; after them, where
// no pixel reads it, the picture decodes.
TEST(PictureDecoder, CopiesFromNoDistanceIntoTheRowsAreRefused) {
  for (const bool rgba : {false, true}) {
    const std::string what = rgba ? "1 x 1 RGBA" : "4 x 1 grey";
    const Bytes into = CopyFromNoDistance(rgba);
    ASSERT_TRUE(DecodeWithStb(into).Ok) << what << ": stb_image decodes it, from unset bytes";
    EXPECT_EQ(DecodePicture(into.data(), into.size()).Pixels, nullptr) << what;
    const Bytes after = CopyFromNoDistance(rgba, {11, 12, 13});
    ASSERT_TRUE(DecodeWithStb(after).Ok) << what << ", after the row";
    ExpectAsStb(after, what + ", after the row");
  }
}

// Files that must give the same answer whatever memory held before they were decoded. Those marked read
// memory stb_image never set, which stb_image alone shows: its answer changes with the fill.
TEST(PictureDecoder, FilesGiveTheSameAnswerWhateverMemoryHeld) {
  const PaletteCase c = {13, 7, 8, true, 5};
  Bytes indices = IndicesWithin(c, 7);
  indices[5] = 250;  // x 5, y 0: in pass 6, far into stb_image's array
  const struct {
    const char* What;
    Bytes File;
    bool ReadsUnsetMemory;  // decoded by stb_image alone
  } cases[] = {
      {"85-byte palette png of indices past its one entry", PaletteOfOneAndIndicesPastIt(), true},
      {"interlaced palette png of an index past its palette in pass 6", PalettePngOf(c, indices, {1, 4}), true},
      {"grey png copying from no distance into its row", CopyFromNoDistance(false), true},
      {"RGBA png copying from no distance into its row", CopyFromNoDistance(true), true},
      {"grey png copying from no distance after its row", CopyFromNoDistance(false, {11, 12, 13}), false},
      {"palette png of indices within its palette", PalettePngOf(c, IndicesWithin(c, 7), {1, 4}), false},
      {"baseline jpeg whose colour names a table never defined", JpegNamingTable2(false, false, false), true},
      {"progressive jpeg whose colour names a table never defined", JpegNamingTable2(true, false, false), true},
      {"baseline jpeg whose colour names a table defined", JpegNamingTable2(false, true, false), false},
  };
  for (const auto& k : cases) {
    const std::string first = AnswerWithMemoryFilled(k.File, 0x11);
    EXPECT_EQ(first, AnswerWithMemoryFilled(k.File, 0xEE)) << k.What;
    EXPECT_EQ(first.find("stopped"), std::string::npos) << k.What;
#ifndef VURNA_ADDRESS_SANITIZER  // its allocator fills blocks its own way
    if (k.ReadsUnsetMemory) {
      EXPECT_NE(AnswerWithMemoryFilled(k.File, 0x11, true), AnswerWithMemoryFilled(k.File, 0xEE, true))
          << k.What << ": stb_image alone should show what memory held";
    }
#endif
  }
}
