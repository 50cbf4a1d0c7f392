// What picture decoding promises whatever the bytes, checked after each decoding: a broken promise ends
// the run as a crash, so that the input is saved.
#pragma once

#include <cstddef>
#include <cstdint>

// The most a refusal may hold beyond what the file's own bytes can fill.
constexpr uint64_t kMostRefusalBytes = uint64_t{64} << 20;

// `held` is the most the decoding of the bytes held at once, as the picture budget or the heap saw it:
// - never more than the ceiling;
// - refused, no more than kMostRefusalBytes beyond what the file's bytes can fill by its format's bound;
// - for a file its format's walk passes, no more than the walk's sizing: where stb_image asks for more,
//   the walk misreads the file.
void RequirePicturePromise(const uint8_t* data, size_t size, bool decoded, uint64_t held);
