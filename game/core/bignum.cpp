/*
 * Fixed-width decimal numbers held as a NUL-terminated string of ASCII digits, most significant
 * first. Additions and multiplications run through Carry from the rightmost digit, and any carry
 * out of the top digit is dropped, so results wrap modulo 10 to the power of the number of digits.
 */
#include "game/core/bignum.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if !defined(NDEBUG) || defined(VURNA_ASSERTS)
#define BIGNUM_ASSERT(cond, text)                     \
  do {                                                \
    if (!(cond)) BigNumAssertFailed(text, __LINE__); \
  } while (0)

namespace {
[[noreturn]] void BigNumAssertFailed(const char* text, int line) {
  std::fprintf(stderr, "Assertion failed: %s, module game/core/bignum.cpp, line %d\n", text, line);
  std::fflush(stderr);
  std::abort();
}
}  // namespace
#else
// The condition stays an unevaluated operand of sizeof, so it is still type-checked but costs
// nothing and has no side effects in release builds.
#define BIGNUM_ASSERT(cond, text) static_cast<void>(sizeof(cond))
#endif

namespace {

// Floor division and its remainder, so that a negative carry wraps modulo 10 like a positive one.
int64_t FloorDiv10(int64_t c) { return c >= 0 ? c / 10 : -((-c + 9) / 10); }
// For c = -2, FloorDiv10 gives -((2 + 9) / 10) = -1 and this gives 8. So AddInt(-7) on "005"
// yields "998": each borrow ripples up, and the last one is dropped.
int FloorMod10(int64_t c) { return int(c - FloorDiv10(c) * 10); }

}  // namespace

// A negative width becomes 0, leaving just the terminator; every digit starts as '0'.
CBigNum::CBigNum(int numDigits) : NumDigits(std::max(numDigits, 0)), Digits(new char[size_t(NumDigits) + 1]) {
  std::memset(Digits.get(), '0', size_t(NumDigits));
  Digits[size_t(NumDigits)] = 0;
}

CBigNum::CBigNum(const CBigNum& other) : NumDigits(other.NumDigits), Digits(new char[size_t(NumDigits) + 1]) {
  std::memcpy(Digits.get(), other.Digits.get(), size_t(NumDigits) + 1);
}

CBigNum& CBigNum::operator=(const CBigNum& other) {
  if (this != &other) *this = CBigNum(other);
  return *this;
}

template <class F>
void CBigNum::Carry(int64_t c, F grow) {
  for (int k = 0; k < NumDigits; ++k) {
    char& digit = Digits[size_t(NumDigits - 1 - k)];
    c += grow(digit - '0', k);
    digit = char('0' + FloorMod10(c));
    c = FloorDiv10(c);
  }
}

void CBigNum::SetInt(int n) {
  int64_t c = n;
  for (int k = 0; k < NumDigits; ++k) {
    Digits[size_t(NumDigits - 1 - k)] = char('0' + FloorMod10(c));
    c = FloorDiv10(c);
  }
}

void CBigNum::Copy(const CBigNum& bn) {
  BIGNUM_ASSERT(NumDigits == bn.NumDigits, "NumDigits==bn->NumDigits");
  for (int k = 0; k < NumDigits; ++k) Digits[size_t(NumDigits - 1 - k)] = char('0' + bn.DigitAbove(k));
}

// Fills from the left: a shorter string leaves the rightmost digits as they were, a longer one is
// cut, and any non-digit becomes '0'.
void CBigNum::SetString(std::string_view s) {
  const size_t count = std::min(size_t(NumDigits), s.size());
  for (size_t i = 0; i < count; ++i) Digits[i] = s[i] >= '0' && s[i] <= '9' ? s[i] : '0';
}

int CBigNum::Compare(const CBigNum& bn) const {
  BIGNUM_ASSERT(NumDigits == bn.NumDigits, "NumDigits==bn->NumDigits");
  for (int k = std::max(NumDigits, bn.NumDigits) - 1; k >= 0; --k) {
    const int mine = DigitAbove(k);
    const int theirs = bn.DigitAbove(k);
    if (mine != theirs) return mine > theirs ? 1 : -1;
  }
  return 0;
}

void CBigNum::AddInt(int n) {
  Carry(n, [](int digit, int) { return int64_t(digit); });
}

void CBigNum::Add(const CBigNum& bn) {
  BIGNUM_ASSERT(NumDigits == bn.NumDigits, "NumDigits==bn->NumDigits");
  Carry(0, [&bn](int digit, int k) { return int64_t(digit) + bn.DigitAbove(k); });
}

// Each digit's product with n, plus the carry, is computed in int64_t; the carry's size depends on
// n, not on the width.
void CBigNum::MulInt(int n) {
  Carry(0, [n](int digit, int) { return int64_t(n) * digit; });
}
