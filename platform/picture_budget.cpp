#include "platform/picture_budget.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Before each block: its size and the decoding that made it, so that a block freed later counts nowhere.
struct alignas(16) BlockHeader {
  uint64_t Size;
  uint64_t Generation;
};

// What a block of `bytes` asks of the heap: the ceiling is the heap's, so the header counts too.
constexpr uint64_t HeapBytes(uint64_t bytes) { return sizeof(BlockHeader) + bytes; }

std::atomic<uint64_t> lastGeneration{0};

struct Decoding {
  uint64_t Generation = 0;  // 0 between decodings
  uint64_t Held = 0;        // this decoding's own live blocks
  uint64_t Peak = 0;
};
thread_local Decoding decoding;

struct Scratch {
  uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t Asked = 0;  // by the decoding under way: 0 until it asks
  ~Scratch() { std::free(Data); }
};
thread_local Scratch scratch;

void Drop() {
  std::free(scratch.Data);
  scratch.Data = nullptr;
  scratch.Size = 0;
}

// The kept buffer counts against the ceiling whole, and as this decoding's for what it asked.
void NotePeak() { decoding.Peak = std::max(decoding.Peak, decoding.Held + scratch.Asked); }

// Whether `bytes` more fit under the ceiling, dropping the kept buffer when it is in the way and unclaimed.
bool Fits(uint64_t bytes) {
  if (decoding.Generation == 0) return true;
  if (bytes > kMostPictureBytes) return false;
  if (decoding.Held + scratch.Size + bytes <= kMostPictureBytes) return true;
  if (scratch.Asked == 0) Drop();
  return decoding.Held + scratch.Size + bytes <= kMostPictureBytes;
}

}  // namespace

PictureBudget::PictureBudget() {
  decoding = {lastGeneration.fetch_add(1, std::memory_order_relaxed) + 1, 0, 0};
  scratch.Asked = 0;
}

PictureBudget::~PictureBudget() { decoding = {}; }

uint64_t PictureBudget::Peak() const { return decoding.Peak; }

void* PictureAllocate(size_t bytes) {
  if (!Fits(HeapBytes(bytes))) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(HeapBytes(bytes)));
  if (!header) return nullptr;
  *header = {bytes, decoding.Generation};
  decoding.Held += HeapBytes(bytes);
  NotePeak();
  return header + 1;
}

// A new block, the old one copied and freed: both are held while it moves.
void* PictureReallocate(void* block, size_t bytes) {
  if (!block) return PictureAllocate(bytes);
  void* moved = PictureAllocate(bytes);
  if (!moved) return nullptr;
  std::memcpy(moved, block, std::min<uint64_t>(bytes, (static_cast<BlockHeader*>(block) - 1)->Size));
  PictureFree(block);
  return moved;
}

void PictureFree(void* block) {
  if (!block) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->Generation != 0 && header->Generation == decoding.Generation) decoding.Held -= HeapBytes(header->Size);
  std::free(header);
}

uint8_t* PictureScratch(size_t bytes) {
  if (scratch.Size < bytes) {
    Drop();
    if (!Fits(bytes) || !(scratch.Data = static_cast<uint8_t*>(std::malloc(bytes)))) return nullptr;
    scratch.Size = bytes;
  }
  scratch.Asked = std::max<size_t>({scratch.Asked, bytes, 1});
  NotePeak();
  return scratch.Data;
}
