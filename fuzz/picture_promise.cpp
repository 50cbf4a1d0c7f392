#include "fuzz/picture_promise.h"

#include <memory>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "platform/picture_budget.h"
#include "platform/picture_stb.h"

namespace {

// What the sizings leave out: the budget's header on each block.
constexpr uint64_t kSlack = 4 << 10;

// stb_image's pixels for the bytes, empty when it refuses them; decoded within the ceiling, as the decoder's
// own stb_image is.
std::vector<uint8_t> StbAlone(const uint8_t* data, size_t size, int* w, int* h) {
  const PictureBudget budget;
  const std::unique_ptr<uint8_t, StbPixelsFree> pixels(StbLoad(data, size, w, h));
  if (!pixels || *w <= 0 || *h <= 0) return {};
  return std::vector<uint8_t>(pixels.get(), pixels.get() + size_t(*w) * size_t(*h) * 4);
}

}  // namespace

void RequirePicturePromise(const PictureSize& fit, bool decoded, uint64_t held) {
  Require(held <= kMostPictureBytes);
  if (!decoded) Require(held <= kMostRefusalBytes + fit.Fillable);
  if (fit.Fits) Require(held <= fit.Needs + kSlack);
}

void RequireStbAnswer(const uint8_t* data, size_t size, const PictureSize& fit, const DecodedPicture& picture) {
  if (size > (1u << 24)) return;
  int infoW = 0, infoH = 0;
  if (StbSides(data, size, &infoW, &infoH) && uint64_t(infoW) * uint64_t(infoH) > kLargestCompared) return;
  if (picture.Pixels && fit.Route == PictureRoute::WidePnm) return;
  if (!picture.Pixels && fit.Stricter) return;
  const uint64_t pixelCount = uint64_t(picture.Width) * uint64_t(picture.Height);
  if (pixelCount > kLargestCompared) return;
  // Copied first: the decoder's kept buffer may give way to the next decoding.
  const std::vector<uint8_t> decoded(picture.Pixels, picture.Pixels ? picture.Pixels + pixelCount * 4 : nullptr);
  int w = 0, h = 0;
  const std::vector<uint8_t> alone = StbAlone(data, size, &w, &h);
  if (picture.Pixels) {
    Require(w == picture.Width && h == picture.Height && alone == decoded);
    return;
  }
  if (alone.empty()) return;
  // Bytes added after the file: stb_image reads zeros past the end, and a file it fills so is no picture.
  std::vector<uint8_t> longer(data, data + size);
  longer.resize(size + 4096, 0xA5);
  int longerW = 0, longerH = 0;
  Require(StbAlone(longer.data(), longer.size(), &longerW, &longerH) != alone);
}
