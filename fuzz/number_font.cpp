// The number font loader: any picture file gives a font whose texture is a picture of positive size, or
// an empty one, and the picture's decoding keeps its bounds (picture_promise.h).
#include <cstdlib>

#include "fuzz/fuzz_device.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/picture_promise.h"
#include "libgame/font.h"
#include "libgame/texture.h"
#include "platform/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("fontnumber.png", data, size);
  DecodePicture(nullptr, 0);  // so that a loader that decodes nothing leaves no earlier decoding's record
  // The geometry of the game's first number font: 32 x 32 cells on a 256 x 256 texture.
  CBitmapFont font(FuzzDevice(), path, nullptr, "1234567890+-%", 32.0f / 256.0f, 32.0f / 256.0f, 32, 32, -17, 1, 1);
  const CTexture& texture = *font.GetTexture();
  if (texture.GetTexture() && (texture.GetWidth() <= 0 || texture.GetHeight() <= 0)) std::abort();
  const PictureDecoding decoding = LastPictureDecoding();
  RequirePicturePromise(SizePicture(data, size, 16384), decoding.Decoded, decoding.Held);
  return 0;
}
