// Picture decoding as the game loads its pictures: any bytes give a picture whose every pixel can be read,
// or none.
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "platform/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DecodedPicture picture = DecodePicture(data, size);
  if (!picture.Pixels) return 0;
  if (picture.Width <= 0 || picture.Height <= 0) std::abort();
  unsigned total = 0;
  const size_t bytes = size_t(picture.Width) * size_t(picture.Height) * 4;
  for (size_t i = 0; i < bytes; i += 97) total += picture.Pixels[i];
  Consume(total + picture.Pixels[bytes - 1]);
  return 0;
}
