// Picture decoding under MemorySanitizer: every byte of a decoded picture is set, whatever the file. A
// decoder leaves a pixel unset where a file names a table or palette entry it never defined, and the
// sanitizer would see it only where the game reads it, so the whole picture is checked here.
#include <sanitizer/msan_interface.h>

#include "platform/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DecodedPicture picture = DecodePicture(data, size);
  if (picture.Pixels) {
    __msan_check_mem_is_initialized(picture.Pixels, size_t(picture.Width) * size_t(picture.Height) * 4);
  }
  return 0;
}
