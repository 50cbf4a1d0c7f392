/*
 * Reads a 24-bit bitmap file all or nothing. Load first clears the map, then checks the file size,
 * both headers and the pixel area, and copies into the members only after every read has
 * succeeded, so a failed load leaves an empty 0 x 0 map. IsKeyPixel then reads the kept rows
 * bottom-up.
 */
#include "game/core/bitmapdata.h"

#include <cstring>
#include <fstream>

#include "platform/files.h"

namespace {

// The pixel rows are read straight after these 14 + 40 header bytes, and the file header's own
// offset field is never consulted.
constexpr std::streamoff kHeaderSize = 14 + 40;

// Assembled byte by byte as little-endian, so the result does not depend on the host's byte order
// or on alignment.
int32_t ReadInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

void CBitmapData::Clear() {
  std::memset(FileHeader, 0, sizeof(FileHeader));
  std::memset(InfoHeader, 0, sizeof(InfoHeader));
  Pixels.clear();
  // Asks the vector to give back the memory of an earlier, larger map, not just to forget its
  // size.
  Pixels.shrink_to_fit();
  Width = Height = Stride = 0;
}

bool CBitmapData::Load(const std::string& path) {
  Clear();
  std::ifstream file(ResolvePath(path), std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  if (size < kHeaderSize) return false;
  file.seekg(0);

  uint8_t fileHeader[14];
  uint8_t infoHeader[40];
  file.read(reinterpret_cast<char*>(fileHeader), sizeof(fileHeader));
  file.read(reinterpret_cast<char*>(infoHeader), sizeof(infoHeader));
  if (!file) return false;

  const int32_t width = ReadInt32(infoHeader + 4);
  const int32_t height = ReadInt32(infoHeader + 8);
  // Checked before any multiply: with both sides at most 16384, stride times height stays under
  // about 806 million bytes.
  if (width < 1 || height < 1 || width > MaxSide || height > MaxSide) return false;
  int32_t stride = 3 * width;
  // For example, width 5 gives 15 bytes, padded by 1 to 16, while width 4 gives 12, already
  // aligned.
  if (stride % 4 != 0) stride += 4 - stride % 4;
  const std::streamoff pixelBytes = std::streamoff(stride) * height;
  // Extra bytes after the pixel rows are allowed; too few fail the load.
  if (size - kHeaderSize < pixelBytes) return false;

  std::vector<uint8_t> pixels(static_cast<size_t>(pixelBytes));
  file.read(reinterpret_cast<char*>(pixels.data()), pixelBytes);
  if (!file) return false;

  std::memcpy(FileHeader, fileHeader, sizeof(FileHeader));
  std::memcpy(InfoHeader, infoHeader, sizeof(InfoHeader));
  Pixels = std::move(pixels);
  Width = width;
  Height = height;
  Stride = stride;
  return true;
}

bool CBitmapData::IsKeyPixel(int row, int column) const {
  if (row < 0 || row >= Height || column < 0 || column >= Width) return false;
  // Row 0 maps to stored row Height - 1. Each pixel is stored blue, green, red, and magenta has
  // 255 at both ends, so the test reads the same either way.
  const uint8_t* p = Pixels.data() + size_t(Height - row - 1) * size_t(Stride) + size_t(column) * 3;
  return p[0] == 255 && p[1] == 0 && p[2] == 255;
}
