// Decoding pictures by their content into R, G, B, A bytes.
//
// Most pictures are 8-bit RGBA PNGs: those are inflated and unfiltered in place in a buffer kept between
// calls, so that loading many large pictures does not page in new buffers for each (that, not inflating,
// was most of the cost). Every other picture goes to stb_image.
//
// Both reserve what a header declares before they read a pixel, so a file is first walked to see that it
// holds every pixel its header declares and that decoding it fits the ceiling (picture_check.h): one that
// does not is no picture. Every byte a decoding allocates is counted, and a request past the ceiling of
// kMostPictureBytes (1 GiB) held at once fails, the picture with it (picture_budget.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct StbPixelsFree {
  void operator()(uint8_t* pixels) const;
};

struct DecodedPicture {
  int Width = 0, Height = 0;
  // Width * Height pixels as R, G, B, A bytes, row by row; null when the bytes are no picture we can read.
  // Writable, and valid until this thread's next DecodePicture or until the picture goes.
  uint8_t* Pixels = nullptr;
  std::unique_ptr<uint8_t, StbPixelsFree> Owned;
};

DecodedPicture DecodePicture(const void* data, size_t size);

// This thread's last DecodePicture, for checks made outside the loaders that call it: whether it gave a
// picture, and the most it held at once (of the kept buffer, what it used).
struct PictureDecoding {
  bool Decoded = false;
  uint64_t Held = 0;
};
PictureDecoding LastPictureDecoding();

// The graphics device tells its largest texture side when it is made; until then 16,384.
void SetLargestPictureSide(uint32_t side);
