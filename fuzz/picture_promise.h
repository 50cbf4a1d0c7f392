// What picture decoding promises whatever the bytes, checked after each decoding: a broken promise ends
// the run as a crash, so that the input is saved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/picture_check.h"
#include "platform/picture_decoder.h"

// The most a refusal may hold beyond what the file's own bytes can fill.
constexpr uint64_t kMostRefusalBytes = uint64_t{64} << 20;

// `fit` is the walk of the bytes (SizePicture, with the default largest side), `held` the most their
// decoding held at once, as the picture budget or the heap saw it:
// - never more than the ceiling;
// - refused, no more than kMostRefusalBytes beyond what the file's bytes can fill by its format's bound;
// - for a file its format's walk passes, no more than the walk's sizing: where stb_image asks for more,
//   the walk misreads the file.
void RequirePicturePromise(const PictureSize& fit, bool decoded, uint64_t held);

// The decoder gives stb_image's answer for the bytes, read by stb_image alone within the same ceiling:
// - a picture it decodes is stb_image's, pixel for pixel (but for a 16-bit PNM, whose high bytes it gives);
// - a file it refuses, stb_image refuses too, unless the format's walk noted the refusal as one stb_image
//   would not make (picture_check.h). Only a file stb_image reads the same with bytes added after it counts:
//   one whose pixels come from past its end is refused on purpose.
// Pictures of more than kLargestCompared pixels are not compared, for time.
constexpr uint64_t kLargestCompared = uint64_t{1} << 22;
void RequireStbAnswer(const uint8_t* data, size_t size, const PictureSize& fit, const DecodedPicture& picture);
