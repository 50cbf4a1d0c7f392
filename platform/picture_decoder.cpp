#include "platform/picture_decoder.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// No picture of more than 2^30 bytes, as stb_image's limit for most formats.
constexpr uint32_t kMaxBytes = 1u << 30;
// The most deflate expands: a 258-byte match in two bits.
constexpr uint64_t kMostInflated = 1032;

std::atomic<uint32_t> largestSide{16384};

uint32_t BigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

// Header fields read as stb_image reads them: zero past the end of the file.
struct Header {
  const uint8_t* Data;
  size_t Size;
  uint32_t Byte(size_t at) const { return at < Size ? Data[at] : 0; }
  uint32_t Little16(size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  uint32_t Little32(size_t at) const { return Little16(at) | Little16(at + 2) << 16; }
  uint32_t Big16(size_t at) const { return Byte(at) << 8 | Byte(at + 1); }
  uint32_t Big32(size_t at) const { return Big16(at) << 16 | Big16(at + 2); }
  bool StartsWith(const char* magic) const {
    const size_t length = std::strlen(magic);
    return Size >= length && std::memcmp(Data, magic, length) == 0;
  }
};

bool IsChunk(const uint8_t* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the filters of 8-bit RGBA rows and drops their filter bytes, in place: each row's output starts
// before its input, so no byte is overwritten before it is read, and the row above is already final.
bool Unfilter(uint8_t* raw, size_t stride, size_t height) {
  constexpr size_t kPixel = 4;
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* in = raw + y * (stride + 1) + 1;
    const uint8_t filter = in[-1];
    uint8_t* out = raw + y * stride;
    const uint8_t* up = y > 0 ? out - stride : nullptr;
    // The first row has a row of zeros above it: up is no filter, and Paeth picks the left byte.
    const uint8_t kind = up || filter < 2 ? filter : filter == 2 ? 0 : filter == 3 ? 3 : 1;
    switch (kind) {
      case 0: std::memmove(out, in, stride); break;
      case 1:
        for (size_t i = 0; i < stride; ++i) out[i] = static_cast<uint8_t>(in[i] + (i >= kPixel ? out[i - kPixel] : 0));
        break;
      case 2:
        for (size_t i = 0; i < stride; ++i) out[i] = static_cast<uint8_t>(in[i] + up[i]);
        break;
      case 3:
        for (size_t i = 0; i < stride; ++i) {
          const int left = i >= kPixel ? out[i - kPixel] : 0;
          out[i] = static_cast<uint8_t>(in[i] + ((left + (up ? up[i] : 0)) >> 1));
        }
        break;
      case 4:
        for (size_t i = 0; i < kPixel; ++i) out[i] = static_cast<uint8_t>(in[i] + up[i]);
        for (size_t i = kPixel; i < stride; ++i) {
          out[i] = static_cast<uint8_t>(in[i] + Paeth(out[i - kPixel], up[i], up[i - kPixel]));
        }
        break;
      default: return false;
    }
  }
  return true;
}

// An 8-bit RGBA PNG without interlacing, decoded into scratch. False for anything else or anything odd;
// stb_image then decides, so this path accepts only what stb_image reads the same way.
bool DecodeRgbaPng(const uint8_t* data, size_t size, std::vector<uint8_t>& scratch, uint32_t* width,
                   uint32_t* height) {
  if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) return false;
  uint32_t w = 0, h = 0;
  const uint8_t* idat = nullptr;
  size_t idatSize = 0;
  std::vector<uint8_t> joined;  // when the data comes in several chunks
  for (size_t at = sizeof kPngSignature;;) {
    if (size - at < 12) return false;
    const uint32_t length = BigEndian(data + at);
    if (length > size - at - 12) return false;
    const uint8_t* type = data + at + 4;
    const uint8_t* body = data + at + 8;
    const bool first = at == sizeof kPngSignature;
    at += 12 + size_t{length};
    if (first) {
      if (!IsChunk(type, "IHDR") || length != 13) return false;
      w = BigEndian(body);
      h = BigEndian(body + 4);
      // depth 8, colour type RGBA, the one compression and filter method, no interlacing
      if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
    } else if (IsChunk(type, "IDAT")) {
      if (idat && joined.empty()) joined.assign(idat, idat + idatSize);
      if (idat) {
        joined.insert(joined.end(), body, body + length);
      } else {
        idat = body;
        idatSize = length;
      }
    } else if (IsChunk(type, "IEND")) {
      break;
    } else if ((type[0] & 0x20) == 0 || IsChunk(type, "tRNS")) {
      return false;  // a critical chunk this path does not read, or transparency stb_image refuses here
    }
  }
  if (!joined.empty()) {
    idat = joined.data();
    idatSize = joined.size();
  }
  if (!idat) return false;  // DecodePicture has checked its sides
  const size_t stride = size_t{w} * 4;
  const size_t rawSize = (stride + 1) * h;
  if (scratch.size() < rawSize) scratch.resize(rawSize);
  const int inflated = stbi_zlib_decode_buffer(reinterpret_cast<char*>(scratch.data()), static_cast<int>(rawSize),
                                               reinterpret_cast<const char*>(idat), static_cast<int>(idatSize));
  if (inflated != static_cast<int>(rawSize) || !Unfilter(scratch.data(), stride, h)) return false;
  *width = w;
  *height = h;
  return true;
}

// No side past the largest texture, and no more than kMaxBytes of R, G, B, A bytes.
bool SidesFit(int64_t w, int64_t h, uint32_t largest) {
  return w > 0 && h > 0 && w <= largest && h <= largest && kMaxBytes / w / 4 >= h;
}

// A PNG's chunks up to IEND lie within the file, and its IDAT bytes can inflate to the filtered rows its
// header declares. Interlaced rows come to more bytes than the same picture's plain rows, so the plain rows
// bound both.
bool PngFits(const uint8_t* data, size_t size, uint32_t largest) {
  const uint8_t* header = nullptr;
  uint64_t idatBytes = 0;
  for (size_t at = sizeof kPngSignature;;) {
    if (at > size || size - at < 8) return false;
    const uint32_t length = BigEndian(data + at);
    if (length > size - at - 8) return false;
    const uint8_t* type = data + at + 4;
    if (IsChunk(type, "IEND")) break;
    if (IsChunk(type, "IHDR") && length == 13 && !header) header = type + 4;
    if (IsChunk(type, "IDAT")) idatBytes += length;
    at += 12 + size_t{length};
  }
  if (!header) return true;  // stb_image refuses it
  const uint32_t w = BigEndian(header), h = BigEndian(header + 4);
  if (!SidesFit(w, h, largest)) return false;
  constexpr uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  const uint64_t bits = uint64_t{header[8]} * (header[9] < 7 ? kChannels[header[9]] : 0);
  return uint64_t{h} * (1 + (w * bits + 7) / 8) <= idatBytes * kMostInflated;
}

bool IsSpace(uint8_t c) { return c != 0 && std::memchr(" \t\n\v\f\r", c, 6) != nullptr; }

// Where the rows of a picture stored uncompressed end, as stb_image would read them from its header; its
// sides are w by h, checked before. 0 when its rows are compressed.
uint64_t StoredRowsEnd(const Header& file, uint64_t w, uint64_t h) {
  if (file.StartsWith("BM")) {
    // Rows padded to four bytes from the pixel offset; a depth stb_image does not know is read as 32 bits.
    const uint32_t bits = file.Little16(file.Little32(14) == 12 ? 24 : 28);
    const uint64_t read = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ? bits : 32;
    return file.Little32(10) + (w * read + 31) / 32 * 4 * h;
  }
  if (file.StartsWith("8BPS")) {
    // Three sections of declared length, the compression, then a plane per channel; four are read.
    uint64_t at = 26;
    for (int section = 0; section < 3; ++section) at += 4 + file.Big32(at);
    if (file.Big16(at) != 0) return 0;
    return at + 2 + std::min<uint32_t>(file.Big16(12), 4) * w * h * (file.Big16(22) / 8);
  }
  if (file.StartsWith("P5") || file.StartsWith("P6")) {
    // Width, height and largest value in text between spaces and comments, one space, then the samples.
    size_t at = 2;
    for (int field = 0; field < 3; ++field) {
      while (at < file.Size && (IsSpace(file.Data[at]) || file.Data[at] == '#')) {
        if (file.Data[at] != '#') {
          ++at;
        } else {
          while (at < file.Size && file.Data[at] != '\n' && file.Data[at] != '\r') ++at;
        }
      }
      while (at < file.Size && file.Data[at] >= '0' && file.Data[at] <= '9') ++at;
    }
    const uint64_t sample = stbi_is_16_bit_from_memory(file.Data, static_cast<int>(file.Size)) ? 2 : 1;
    return at + 1 + w * h * (file.Data[1] == '6' ? 3 : 1) * sample;
  }
  if (file.StartsWith("#?RADIANCE\n") || file.StartsWith("#?RGBE\n")) {
    // Text lines up to an empty one and the line of sides; then pixels of four bytes, unless the first row
    // opens run-length coded and the width allows it.
    const uint8_t* end = file.Data + file.Size;
    constexpr uint8_t kEmptyLine[2] = {'\n', '\n'};
    const uint8_t* empty = std::search(file.Data, end, kEmptyLine, kEmptyLine + 2);
    const uint8_t* sides = empty == end ? end : empty + 2;
    const size_t at = static_cast<size_t>(std::find(sides, end, '\n') - file.Data) + 1;
    const bool coded = w >= 8 && w < 32768 && file.Byte(at) == 2 && file.Byte(at + 1) == 2 &&
                       (file.Byte(at + 2) & 0x80) == 0;
    return coded ? 0 : at + w * h * 4;
  }
  const uint32_t type = file.Byte(2);
  if (file.Byte(1) <= 1 && type >= 1 && type <= 3) {
    // A TGA has no signature, but every other format's second byte is above 1. An identifier and, for a
    // palette picture, the palette come before the rows.
    const uint64_t palette = file.Byte(1) == 1 ? uint64_t{file.Little16(5)} * ((file.Byte(7) + 7) / 8) : 0;
    return 18 + file.Byte(0) + palette + w * h * ((file.Byte(16) + 7) / 8);
  }
  return 0;
}

// stb_image reserves what a header declares before it reads a pixel: a header of a few bytes must declare
// no more than its file can hold.
bool FitsItsFile(const uint8_t* data, size_t size) {
  const uint32_t largest = largestSide.load(std::memory_order_relaxed);
  if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
    return PngFits(data, size, largest);
  }
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) return true;  // nor can stb_image
  // A BMP stored top-down declares a negative height.
  const int64_t height = std::abs(int64_t{h});
  if (!SidesFit(w, height, largest)) return false;
  return StoredRowsEnd(Header{data, size}, static_cast<uint64_t>(w), static_cast<uint64_t>(height)) <= size;
}

}  // namespace

void StbPixelsFree::operator()(uint8_t* pixels) const { stbi_image_free(pixels); }

DecodedPicture DecodePicture(const void* data, size_t size) {
  DecodedPicture picture;
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return picture;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!FitsItsFile(bytes, size)) return picture;
  // Kept for the next picture: its pages stay mapped, which is most of what decoding would cost.
  thread_local std::vector<uint8_t> scratch;
  uint32_t w = 0, h = 0;
  if (DecodeRgbaPng(bytes, size, scratch, &w, &h)) {
    picture.Width = static_cast<int>(w);
    picture.Height = static_cast<int>(h);
    picture.Pixels = scratch.data();
    return picture;
  }
  int channels = 0;
  picture.Owned.reset(
      stbi_load_from_memory(bytes, static_cast<int>(size), &picture.Width, &picture.Height, &channels, 4));
  if (!picture.Owned || picture.Width <= 0 || picture.Height <= 0) return DecodedPicture{};
  picture.Pixels = picture.Owned.get();
  return picture;
}

void SetLargestPictureSide(uint32_t side) { largestSide.store(side, std::memory_order_relaxed); }
