// The most memory a call reserves while it runs, which a count taken after it cannot see: a library frees
// what it reserved before it returns.
#pragma once

#include <cstdint>
#include <functional>

// The most the heap held, above what it held when fn began, at any allocation fn or another thread made
// while fn ran.
int64_t HeapPeakDuring(const std::function<void()>& fn);
