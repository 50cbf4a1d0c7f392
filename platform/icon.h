// Windows icon files (.ico): the largest image they hold, as pixels for the window icon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct IconImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, top row first; empty when nothing could be read
};

// Entries are PNG or DIB images (32-bit with alpha, or 24-bit with the AND mask). The largest entry that
// decodes wins; one whose header declares a side past 1,024 is passed over unread. A missing, truncated or
// foreign file gives an empty image.
IconImage DecodeIcon(const uint8_t* data, size_t size);
IconImage ReadIconFile(const std::string& path);
