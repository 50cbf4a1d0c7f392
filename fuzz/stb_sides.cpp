// A copy of stb_image of this file's own: the decoder's is built into the platform library, which does not
// export its header reader.
#include "fuzz/stb_sides.h"

#include <climits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

bool StbSides(const unsigned char* data, size_t size, int* w, int* h) {
  int channels = 0;
  return size <= INT_MAX && stbi_info_from_memory(data, static_cast<int>(size), w, h, &channels);
}
