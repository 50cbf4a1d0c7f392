// Bitmap data maps: 24-bit uncompressed bitmap files whose magenta pixels mark where something goes (the
// spawner groups that fire bullets in the shape of a picture read them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBitmapData {
 public:
  // Reads the two headers and the pixel rows, which follow at byte 54 whatever the file header says. A
  // missing file, one shorter than its headers promise or one with an absurd size leaves the map empty
  // (0 x 0, no key pixel) and returns false. `path` is a game path ("files\DAT\Bm_0001").
  bool Load(const std::string& path);

  // Row 0 is the top row of the picture (rows are stored bottom row first). True for magenta (red 255,
  // green 0, blue 255); false outside the map.
  bool IsKeyPixel(int row, int column) const;

  int GetWidth() const { return Width; }
  int GetHeight() const { return Height; }
  // Bytes per stored row: 3 x Width rounded up to a multiple of 4.
  int GetStride() const { return Stride; }

  // Larger sides are refused: no data map comes near them, and a corrupt header must not ask for
  // gigabytes.
  static constexpr int32_t MaxSide = 16384;

 private:
  void Clear();

  uint8_t FileHeader[14] = {};
  uint8_t InfoHeader[40] = {};
  std::vector<uint8_t> Pixels;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;
};
