// How much of the heap a test's process holds.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdint>

// GCC says AddressSanitizer is on one way, clang another.
#if defined(__SANITIZE_ADDRESS__)
#define VURNA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VURNA_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef VURNA_ADDRESS_SANITIZER
// From the sanitizer runtime (its header does not come with every compiler package).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the process has allocated and not freed, without what the allocator keeps in reserve; under
// AddressSanitizer, which keeps a heap of its own, the sanitizer's count.
inline int64_t HeapInUse() {
#ifdef VURNA_ADDRESS_SANITIZER
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}
