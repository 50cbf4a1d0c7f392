#include "platform/picture_decoder.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "platform/picture_budget.h"
#include "platform/picture_check.h"
#include "platform/picture_stb.h"

namespace {

std::atomic<uint32_t> largestSide{16384};
thread_local PictureDecoding lastDecoding;

// Undoes the filters of 8-bit RGBA rows and drops their filter bytes, in place: each row's output starts
// before its input, and the row above is already final.
bool Unfilter(uint8_t* raw, size_t stride, size_t height) {
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* in = raw + y * (stride + 1) + 1;
    uint8_t* out = raw + y * stride;
    if (!UnfilterPngRow<4>(in, out, y > 0 ? out - stride : nullptr, stride, in[-1])) return false;
  }
  return true;
}

// An 8-bit RGBA PNG without interlacing whose data inflates to exactly its rows, as the walk has found:
// inflated into the kept buffer and unfiltered in place. False when it is damaged.
bool DecodeRgbaPng(const uint8_t* data, size_t size, DecodedPicture& picture) {
  PictureReader fields(data, size, kPngSignatureSize + 8);
  const uint32_t w = fields.Be32(), h = fields.Be32();
  // The IDAT chunks' bodies, joined when there are several.
  const uint8_t* idat = nullptr;
  const uint8_t* body = nullptr;
  size_t idatSize = 0, chunks = 0;
  uint32_t length = 0;
  for (uint64_t next = kPngSignatureSize; NextIdat(data, size, next, body, length); ++chunks) {
    if (chunks == 0) idat = body;
    idatSize += length;
  }
  PictureBuffer<uint8_t> joined;
  if (chunks > 1) {
    if (!(joined = AllocatePictureBuffer<uint8_t>(idatSize))) return false;
    uint8_t* end = joined.get();
    for (uint64_t next = kPngSignatureSize; NextIdat(data, size, next, body, length);) {
      end = std::copy_n(body, length, end);
    }
    idat = joined.get();
  }
  const size_t stride = size_t{w} * 4;
  const size_t rawSize = (stride + 1) * h;
  uint8_t* raw = PictureScratch(rawSize);
  if (!raw || StbInflate(raw, rawSize, idat, idatSize) != static_cast<int>(rawSize) || !Unfilter(raw, stride, h)) {
    return false;
  }
  picture.Width = static_cast<int>(w);
  picture.Height = static_cast<int>(h);
  picture.Pixels = raw;
  return true;
}

// stb_image reads a 16-bit PNM's samples in the machine's byte order, where the format's is big-endian, and
// widens them to four channels as if they were bytes, reading past what it made: such a picture is read
// here, the high byte of each sample, grey spread to red, green and blue, opaque, as stb_image widens any
// other. Its file is known to hold every sample.
bool DecodeWidePnm(const uint8_t* data, size_t size, DecodedPicture& picture) {
  PnmLayout layout;
  if (!ReadPnmLayout(data, size, &layout) || layout.SampleBytes != 2) return false;
  const size_t pixels = static_cast<size_t>(layout.Width) * static_cast<size_t>(layout.Height);
  uint8_t* pixelBytes = PictureScratch(pixels * 4);
  if (!pixelBytes) return false;
  const uint8_t* in = data + layout.Start;
  for (size_t i = 0; i < pixels; ++i, in += 2 * layout.Channels) {
    uint8_t* out = pixelBytes + i * 4;
    out[0] = in[0];
    out[1] = in[layout.Channels == 3 ? 2 : 0];
    out[2] = in[layout.Channels == 3 ? 4 : 0];
    out[3] = 255;
  }
  picture.Width = static_cast<int>(layout.Width);
  picture.Height = static_cast<int>(layout.Height);
  picture.Pixels = pixelBytes;
  return true;
}

}  // namespace

void StbPixelsFree::operator()(uint8_t* pixels) const { PictureFree(pixels); }

DecodedPicture DecodePicture(const void* data, size_t size) {
  DecodedPicture picture;
  lastDecoding = {};
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return picture;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const PictureBudget budget;
  const PictureSize fit = SizePicture(bytes, size, largestSide.load(std::memory_order_relaxed));
  bool decoded = false;
  if (fit.Fits) {
    switch (fit.Route) {
      case PictureRoute::RgbaPng: decoded = DecodeRgbaPng(bytes, size, picture); break;
      case PictureRoute::WidePnm: decoded = DecodeWidePnm(bytes, size, picture); break;
      case PictureRoute::Stb:
        picture.Owned.reset(StbLoad(bytes, size, &picture.Width, &picture.Height));
        picture.Pixels = picture.Owned.get();
        decoded = picture.Owned && picture.Width > 0 && picture.Height > 0;
        break;
    }
  }
  if (!decoded) picture = DecodedPicture{};
  lastDecoding = {decoded, budget.Peak()};
  return picture;
}

PictureDecoding LastPictureDecoding() { return lastDecoding; }

void SetLargestPictureSide(uint32_t side) { largestSide.store(side, std::memory_order_relaxed); }
