/*
 * Measures the highest heap use reached while a function runs. Every allocation samples HeapInUse,
 * either through sanitizer hooks or through replacements of malloc, calloc and realloc that
 * forward to glibc. The samples go into a shared atomic peak, but only while the watching flag is
 * set.
 */
#include "heap_peak.h"

#include <atomic>
#include <cstdlib>

#include "heap_in_use.h"

namespace {

std::atomic<bool> watching{false};
std::atomic<int64_t> peak{0};

void NoteHeap() {
  if (!watching.load(std::memory_order_relaxed)) return;
  const int64_t now = HeapInUse();
  int64_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads seen with the current peak. The loop ends once the peak is at least
  // now, so the peak only ever rises.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}

}  // namespace

#ifdef VURNA_ADDRESS_SANITIZER
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                          void (*onFree)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, size_t) { NoteHeap(); }
// Freeing cannot raise the peak, so this hook does nothing.
void OnFree(const volatile void*) {}
}  // namespace
#else
// Every allocation of the test program, its libraries' included, passes here on its way to glibc's.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* old, size_t size);

// HeapInUse is sampled after the allocation, so the new block is counted.
void* malloc(size_t size) noexcept {
  void* block = __libc_malloc(size);
  NoteHeap();
  return block;
}

void* calloc(size_t count, size_t size) noexcept {
  void* block = __libc_calloc(count, size);
  NoteHeap();
  return block;
}

void* realloc(void* old, size_t size) noexcept {
  void* block = __libc_realloc(old, size);
  NoteHeap();
  return block;
}
}
#endif

int64_t HeapPeakDuring(const std::function<void()>& fn) {
#ifdef VURNA_ADDRESS_SANITIZER
  // The hooks are installed once, on the first call.
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  (void)hooked;
#endif
  const int64_t before = HeapInUse();
  // The peak is reset before watching starts, so no sample from this run is lost. The result is
  // then the rise above the starting level.
  peak.store(before, std::memory_order_relaxed);
  watching.store(true, std::memory_order_relaxed);
  fn();
  watching.store(false, std::memory_order_relaxed);
  return peak.load(std::memory_order_relaxed) - before;
}
