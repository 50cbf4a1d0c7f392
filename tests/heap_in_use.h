// How much of the heap a test's process holds.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdint>

#ifdef __SANITIZE_ADDRESS__
// From the sanitizer runtime (its header does not come with every compiler package).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the process has allocated and not freed, without what the allocator keeps in reserve; under
// AddressSanitizer, which keeps a heap of its own, the sanitizer's count.
inline int64_t HeapInUse() {
#ifdef __SANITIZE_ADDRESS__
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}
