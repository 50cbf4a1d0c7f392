// Picture decoding as the game loads its pictures: any bytes give a picture whose every pixel can be read,
// or none, the decoding keeps its bounds (picture_promise.h), as its own count and as the heap saw it, and
// its answer is stb_image's.
#include <algorithm>
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "fuzz/picture_promise.h"
#include "platform/picture_decoder.h"
#include "tests/platform/heap_peak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedPicture picture;
  const int64_t heap = HeapPeakDuring([&] { picture = DecodePicture(data, size); });
  const PictureSize fit = SizePicture(data, size, 16384);
  RequirePicturePromise(fit, picture.Pixels != nullptr, std::max<uint64_t>(LastPictureDecoding().Held, uint64_t(heap)));
  RequireStbAnswer(data, size, fit, picture);
  if (!picture.Pixels) return 0;
  if (picture.Width <= 0 || picture.Height <= 0) std::abort();
  unsigned total = 0;
  const size_t bytes = size_t(picture.Width) * size_t(picture.Height) * 4;
  for (size_t i = 0; i < bytes; i += 97) total += picture.Pixels[i];
  Consume(total + picture.Pixels[bytes - 1]);
  return 0;
}
