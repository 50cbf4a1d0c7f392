/*
 * Reads the device's back buffer as 32-bit ARGB words and writes it to path as a three-channel
 * PNG, dropping alpha.
 */
#include "platform/screenshot.h"

#include <stb_image_write.h>

#include <vector>

bool SaveScreenshot(IDirect3DDevice9* device, const std::string& path) {
  if (!device) return false;
  int width = 0;
  int height = 0;
  const std::vector<uint32_t> argb = device->ReadBackBuffer(&width, &height);
  if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  std::vector<unsigned char> rgb;
  rgb.reserve(argb.size() * 3);
  for (const uint32_t pixel : argb) {
    // Bits 16–23 give red, 8–15 green and 0–7 blue. The top byte is discarded.
    rgb.push_back(static_cast<unsigned char>(pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(pixel));
  }
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}
