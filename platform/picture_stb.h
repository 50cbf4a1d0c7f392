// stb_image, built with the decoder so that every byte it reserves is counted (picture_budget.h).
#pragma once

#include <cstddef>
#include <cstdint>

// R, G, B, A bytes of any picture stb_image reads, freed with PictureFree; null when it reads none.
uint8_t* StbLoad(const uint8_t* data, size_t size, int* width, int* height);

// A zlib stream inflated into `out`; the bytes it gives, or -1 when it is damaged or gives more than fits.
int StbInflate(uint8_t* out, size_t outSize, const uint8_t* data, size_t size);

// The sides a picture's header declares, as stb_image reads them before decoding anything; false where it
// reads none.
bool StbSides(const uint8_t* data, size_t size, int* width, int* height);

// What stb_image reserves for a JPEG's decoder: it also makes one, then frees it, to test whether a PNM,
// HDR or TGA file is a JPEG.
size_t StbJpegStateBytes();

// A Radiance picture's header read by stb_image's own reader: its sides and where its pixels start. False
// where stb_image would refuse the header.
struct HdrHeader {
  int64_t Width = 0, Height = 0;
  uint64_t PixelsStart = 0;
};
bool StbHdrHeader(const uint8_t* data, size_t size, HdrHeader* header);
