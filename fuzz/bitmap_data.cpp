// The bitmap data maps: any file gives a map within its limits whose every pixel can be asked for, or an
// empty one.
#include <algorithm>
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "game/core/bitmapdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("Bm_0000", data, size);
  CBitmapData map;
  const bool loaded = map.Load(path);
  const int w = map.GetWidth(), h = map.GetHeight();
  if (w < 0 || h < 0 || w > CBitmapData::MaxSide || h > CBitmapData::MaxSide) std::abort();
  if (!loaded && (w != 0 || h != 0)) std::abort();
  // The corners and a band along the edges, and just outside.
  int keys = 0;
  for (int row = -1; row <= std::min(h, 64); ++row) {
    for (int column = -1; column <= std::min(w, 64); ++column) keys += map.IsKeyPixel(row, column);
    keys += map.IsKeyPixel(row, w - 1) + map.IsKeyPixel(h - 1 - std::max(row, 0), w - 1);
  }
  Consume(unsigned(keys));
  return 0;
}
