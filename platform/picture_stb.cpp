// stb_image's implementation, private to this file (the system library's copy, which stb_image_write comes
// from, is left alone), its allocations going through the picture budget.
#include "platform/picture_stb.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/picture_budget.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_MALLOC(bytes) PictureAllocate(bytes)
#define STBI_REALLOC_SIZED(block, old, bytes) PictureReallocate(block, bytes)
#define STBI_FREE(block) PictureFree(block)
// Its memory reader leaves unset the callbacks it never calls, which GCC's optimiser takes for a read of
// unset fields.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb_image.h>

uint8_t* StbLoad(const uint8_t* data, size_t size, int* width, int* height) {
  if (size > static_cast<size_t>(INT_MAX)) return nullptr;
  int channels = 0;
  return stbi_load_from_memory(data, static_cast<int>(size), width, height, &channels, 4);
}

int StbInflate(uint8_t* out, size_t outSize, const uint8_t* data, size_t size) {
  if (outSize > static_cast<size_t>(INT_MAX) || size > static_cast<size_t>(INT_MAX)) return -1;
  return stbi_zlib_decode_buffer(reinterpret_cast<char*>(out), static_cast<int>(outSize),
                                 reinterpret_cast<const char*>(data), static_cast<int>(size));
}

bool StbSides(const uint8_t* data, size_t size, int* width, int* height) {
  int channels = 0;
  return size <= static_cast<size_t>(INT_MAX) &&
         stbi_info_from_memory(data, static_cast<int>(size), width, height, &channels) != 0;
}

size_t StbJpegStateBytes() { return sizeof(stbi__jpeg); }

// As stbi__hdr_load reads it, up to its first pixel.
bool StbHdrHeader(const uint8_t* data, size_t size, HdrHeader* header) {
  if (size > static_cast<size_t>(INT_MAX)) return false;
  stbi__context s;
  stbi__start_mem(&s, data, static_cast<int>(size));
  char buffer[STBI__HDR_BUFLEN];
  const char* token = stbi__hdr_gettoken(&s, buffer);
  if (std::strcmp(token, "#?RADIANCE") != 0 && std::strcmp(token, "#?RGBE") != 0) return false;
  bool valid = false;
  for (;;) {
    token = stbi__hdr_gettoken(&s, buffer);
    if (token[0] == 0) break;
    if (std::strcmp(token, "FORMAT=32-bit_rle_rgbe") == 0) valid = true;
  }
  if (!valid) return false;
  char* sides = stbi__hdr_gettoken(&s, buffer);
  if (std::strncmp(sides, "-Y ", 3) != 0) return false;
  sides += 3;
  header->Height = static_cast<int>(std::strtol(sides, &sides, 10));
  while (*sides == ' ') ++sides;
  if (std::strncmp(sides, "+X ", 3) != 0) return false;
  header->Width = static_cast<int>(std::strtol(sides + 3, nullptr, 10));
  header->PixelsStart = static_cast<uint64_t>(s.img_buffer - s.img_buffer_original);
  return true;
}
