#include "fuzz/picture_promise.h"

#include "fuzz/fuzz_folder.h"
#include "platform/picture_check.h"

namespace {

// What the sizings leave out: the budget's header on each block.
constexpr uint64_t kSlack = 4 << 10;

}  // namespace

void RequirePicturePromise(const uint8_t* data, size_t size, bool decoded, uint64_t held) {
  Require(held <= kMostPictureBytes);
  const PictureSize fit = SizePicture(data, size, 16384);
  if (!decoded) Require(held <= kMostRefusalBytes + fit.Fillable);
  if (fit.Fits) Require(held <= fit.Needs + kSlack);
}
