#include "platform/picture_decoder.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/picture_check.h"

namespace {

std::atomic<uint32_t> largestSide{16384};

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
  if (!IsPng(data, size)) return false;
  uint32_t w = 0, h = 0;
  const uint8_t* idat = nullptr;
  size_t idatSize = 0;
  std::vector<uint8_t> joined;  // when the data comes in several chunks
  for (size_t at = kPngSignatureSize;;) {
    if (size - at < 12) return false;
    const uint32_t length = PictureReader(data, size, at).Be32();
    if (length > size - at - 12) return false;
    const uint8_t* type = data + at + 4;
    const uint8_t* body = data + at + 8;
    const bool first = at == kPngSignatureSize;
    at += 12 + size_t{length};
    if (first) {
      if (!IsPngChunk(type, "IHDR") || length != 13) return false;
      PictureReader sides(body, 8);
      w = sides.Be32();
      h = sides.Be32();
      // depth 8, colour type RGBA, the one compression and filter method, no interlacing
      if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
    } else if (IsPngChunk(type, "IDAT")) {
      if (idat && joined.empty()) joined.assign(idat, idat + idatSize);
      if (idat) {
        joined.insert(joined.end(), body, body + length);
      } else {
        idat = body;
        idatSize = length;
      }
    } else if (IsPngChunk(type, "IEND")) {
      break;
    } else if ((type[0] & 0x20) == 0 || IsPngChunk(type, "tRNS")) {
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

// stb_image reads a 16-bit PNM's samples in the machine's byte order, where the format's is big-endian, and
// widens them to four channels as if they were bytes, reading past what it made: such a picture is read
// here, the high byte of each sample, grey spread to red, green and blue, opaque, as stb_image widens any
// other. Its file is known to hold every sample.
bool DecodeWidePnm(const uint8_t* data, size_t size, std::vector<uint8_t>& scratch, int* width, int* height) {
  PnmLayout layout;
  if (!ReadPnmLayout(data, size, &layout) || layout.SampleBytes != 2) return false;
  const size_t pixels = static_cast<size_t>(layout.Width) * static_cast<size_t>(layout.Height);
  if (scratch.size() < pixels * 4) scratch.resize(pixels * 4);
  const uint8_t* in = data + layout.Start;
  for (size_t i = 0; i < pixels; ++i, in += 2 * layout.Channels) {
    uint8_t* out = scratch.data() + i * 4;
    out[0] = in[0];
    out[1] = in[layout.Channels == 3 ? 2 : 0];
    out[2] = in[layout.Channels == 3 ? 4 : 0];
    out[3] = 255;
  }
  *width = static_cast<int>(layout.Width);
  *height = static_cast<int>(layout.Height);
  return true;
}

}  // namespace

void StbPixelsFree::operator()(uint8_t* pixels) const { stbi_image_free(pixels); }

DecodedPicture DecodePicture(const void* data, size_t size) {
  DecodedPicture picture;
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return picture;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!PictureFitsItsFile(bytes, size, largestSide.load(std::memory_order_relaxed))) return picture;
  // Kept for the next picture: its pages stay mapped, which is most of what decoding would cost.
  thread_local std::vector<uint8_t> scratch;
  uint32_t w = 0, h = 0;
  if (DecodeRgbaPng(bytes, size, scratch, &w, &h)) {
    picture.Width = static_cast<int>(w);
    picture.Height = static_cast<int>(h);
    picture.Pixels = scratch.data();
    return picture;
  }
  if (DecodeWidePnm(bytes, size, scratch, &picture.Width, &picture.Height)) {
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
