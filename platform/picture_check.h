// Whether a picture file holds what its header declares, checked before anything is decoded.
//
// stb_image reserves what a header declares before it reads a pixel, reads zeros past the end of a file,
// and in some codings loops on a run that never advances. So each format is walked here as stb_image will
// read it: every stored row, run-length packet and coded block must lie within the file, every run must
// advance, and no side may pass the largest texture. A file that fails is refused whole, before anything
// the size of its picture is reserved. The walk also sizes what decoding will hold; the picture budget
// (picture_budget.h) holds decoding to the ceiling whatever a walk misses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/picture_budget.h"

constexpr size_t kPngSignatureSize = 8;
inline bool IsPng(const uint8_t* data, size_t size) {
  return size >= kPngSignatureSize && std::memcmp(data, "\x89PNG\r\n\x1A\n", kPngSignatureSize) == 0;
}
// Whether a PNG chunk's four-letter type is name.
inline bool IsPngChunk(const uint8_t* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

// The next IDAT chunk's body before IEND, from the chunk that starts at `next`, which then moves past it;
// false when there is none. Its PNG has been walked: every chunk lies within the file.
bool NextIdat(const uint8_t* data, size_t size, uint64_t& next, const uint8_t*& body, uint32_t& length);

// Undoes one PNG row's filter, as stb_image does, for kPixel bytes a pixel (1 below 8 bits a pixel): from
// `in` to `out`, which is `in` itself or lies before it, so no byte is written before it is read. `up` is
// the row above, already unfiltered, or null for a first row, which has zeros above: there up is no filter
// and Paeth picks the left byte. False for a filter past 4, which stb_image refuses.
template <size_t kPixel>
bool UnfilterPngRow(const uint8_t* in, uint8_t* out, const uint8_t* up, size_t bytes, uint8_t filter) {
  if (filter > 4) return false;
  const uint8_t kind = up || filter < 2 ? filter : filter == 2 ? 0 : filter == 3 ? 3 : 1;
  switch (kind) {
    case 0: std::memmove(out, in, bytes); break;
    case 1:
      for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(in[i] + (i >= kPixel ? out[i - kPixel] : 0));
      break;
    case 2:
      for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(in[i] + up[i]);
      break;
    case 3:
      for (size_t i = 0; i < bytes; ++i) {
        const int left = i >= kPixel ? out[i - kPixel] : 0;
        out[i] = static_cast<uint8_t>(in[i] + ((left + (up ? up[i] : 0)) >> 1));
      }
      break;
    default:
      for (size_t i = 0; i < kPixel && i < bytes; ++i) out[i] = static_cast<uint8_t>(in[i] + up[i]);
      for (size_t i = kPixel; i < bytes; ++i) {
        const int a = out[i - kPixel], b = up[i], c = up[i - kPixel];
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        out[i] = static_cast<uint8_t>(in[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
      }
      break;
  }
  return true;
}

// How a picture is decoded: most by stb_image, two kinds by the decoder's own paths.
enum class PictureRoute { Stb, RgbaPng, WidePnm };

struct PictureSize {
  // The file holds every pixel its header declares, and decoding it holds no more than the ceiling.
  bool Fits = false;
  PictureRoute Route = PictureRoute::Stb;
  // The most decoding it holds at once, by its format's sizing: its output, stb_image's working buffers
  // and the walk's own.
  uint64_t Needs = 0;
  // What the file's own bytes can fill by its format's bound (a byte of deflate gives at most 1,032, a
  // run-length packet at most its longest run): the most a decoding refused late may have held.
  uint64_t Fillable = 0;
  // Refused where stb_image would give a picture: the file holds less than it declares, the picture passes
  // the largest side or the ceiling, it asks work no encoder asks for, or some pixel would come from memory
  // the file never set. Every other refusal is one stb_image makes too.
  bool Stricter = false;
};

// Notes a refusal that stb_image would not make; false.
inline bool Stricter(PictureSize& out) {
  out.Stricter = true;
  return false;
}

// Walks the file as its format is read; nothing the size of its picture is reserved.
PictureSize SizePicture(const uint8_t* data, size_t size, uint32_t largestSide);

// The formats walked apart.
bool PngFits(const uint8_t* data, size_t size, uint32_t largestSide, PictureSize& out);
bool JpegFits(const uint8_t* data, size_t size, uint32_t largestSide, PictureSize& out);

// Notes what decoding takes, `needs` bytes for `declared` units of the picture (pixels, blocks) when the
// file's bytes can give `given`; false past the ceiling.
bool Sized(PictureSize& out, uint64_t needs, uint64_t declared, uint64_t given);

// The most deflate expands: a 258-byte match in two bits.
constexpr uint64_t kMostInflated = 1032;

// Read as stb_image reads a file: past the end every byte is 0, and Short tells that it happened.
class PictureReader {
 public:
  PictureReader(const uint8_t* data, size_t size, uint64_t at = 0) : Data(data), Size(size), At(at) {}
  uint32_t U8() {
    if (At < Size) return Data[At++];
    Short = true;
    return 0;
  }
  uint32_t Le16() {
    const uint32_t low = U8();
    return low | U8() << 8;
  }
  uint32_t Le32() {
    const uint32_t low = Le16();
    return low | Le16() << 16;
  }
  uint32_t Be16() {
    const uint32_t high = U8();
    return high << 8 | U8();
  }
  uint32_t Be32() {
    const uint32_t high = Be16();
    return high << 16 | Be16();
  }
  // Reads n bytes without looking at them.
  void Take(uint64_t n) {
    if (n > Left()) Short = true;
    At = n > Left() ? Size : At + n;
  }
  // Passes over n bytes unread: only a read past the end makes the file short.
  void Skip(uint64_t n) { At = n > Left() ? Size : At + n; }
  uint64_t Left() const { return At < Size ? Size - At : 0; }
  bool AtEnd() const { return At >= Size; }

  const uint8_t* Data;
  uint64_t Size;
  uint64_t At;
  bool Short = false;
};

// A binary PNM (P5 or P6) as stb_image reads its header: its sides, channels, bytes a sample, and where
// its samples start, right after the one space that ends the header. False for anything else.
struct PnmLayout {
  int64_t Width = 0, Height = 0;
  uint32_t Channels = 0, SampleBytes = 0;
  uint64_t Start = 0;
};
bool ReadPnmLayout(const uint8_t* data, size_t size, PnmLayout* layout);

// Both sides positive and none past the largest texture.
bool PictureSidesFit(int64_t w, int64_t h, uint32_t largestSide);
