// File formats of the stand-ins: PNG pictures, 24-bit bottom-up BMP data maps and 16-bit PCM wav sounds.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/standin/canvas.h"

using Bytes = std::vector<uint8_t>;

// RGBA PNG of the canvas. The filter and compression level are stb's process-wide settings; see
// PngSpeedSettings.
Bytes EncodePng(const Canvas& canvas);
// Uncompressed 24-bit BMP with a 40-byte info header, rows bottom first, pixel data at byte 54; alpha is
// dropped.
Bytes EncodeBmp24(const Canvas& canvas);
// Mono 16-bit PCM wav.
Bytes EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

// Unfiltered rows and a low compression level make the large, flat stand-in pictures several times faster
// to encode. Set for the lifetime of the object, before any thread encodes; restored afterwards.
class PngSpeedSettings {
 public:
  PngSpeedSettings();
  ~PngSpeedSettings();
  PngSpeedSettings(const PngSpeedSettings&) = delete;
  PngSpeedSettings& operator=(const PngSpeedSettings&) = delete;

 private:
  int Filter;
  int Level;
};
