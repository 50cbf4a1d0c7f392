// What one picture decoding holds, counted at every allocation the decoder makes, stb_image's included, and
// kept under a ceiling: a request that would pass it fails, and the picture with it. The count holds
// whatever the format walks miss. It is what the decoding asks of the heap: each block with the header kept
// before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The most of the heap one decoding may hold at once, its output included.
constexpr uint64_t kMostPictureBytes = uint64_t{1} << 30;

// Counts this thread's picture allocations from its making to its end. Decodings do not nest.
class PictureBudget {
 public:
  PictureBudget();
  ~PictureBudget();
  PictureBudget(const PictureBudget&) = delete;
  PictureBudget& operator=(const PictureBudget&) = delete;
  // The most held at once so far, of the kept buffer what this decoding asked for.
  uint64_t Peak() const;
};

// Null when the request would take this thread's decoding past the ceiling. Blocks may be freed after the
// decoding ends, on any thread: they then no longer count against anything.
void* PictureAllocate(size_t bytes);
void* PictureReallocate(void* block, size_t bytes);
void PictureFree(void* block);

// A buffer of at least `bytes` kept on this thread between decodings, so that loading many large pictures
// does not page in new memory for each; null past the ceiling. It counts while it is kept, and a decoding
// that needs its room and has not asked for it drops it. Valid until this thread's next decoding.
uint8_t* PictureScratch(size_t bytes);

struct PictureFreer {
  void operator()(void* block) const { PictureFree(block); }
};
template <class T>
using PictureBuffer = std::unique_ptr<T[], PictureFreer>;

// `count` zeroed elements of a trivial type, counted; null past the ceiling.
template <class T>
PictureBuffer<T> AllocatePictureBuffer(size_t count) {
  if (count > kMostPictureBytes / sizeof(T)) return nullptr;
  T* block = static_cast<T*>(PictureAllocate(count * sizeof(T)));
  if (block) std::uninitialized_value_construct_n(block, count);
  return PictureBuffer<T>(block);
}
