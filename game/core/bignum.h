// A fixed-width unsigned decimal number held as a string of ASCII digits, most significant first. Every
// operation works modulo 10^NumDigits: what carries past the top digit is dropped, and negative arguments
// wrap the same way (SetInt(-1) on five digits gives 99999), so a digit is always '0' to '9'.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class CBigNum {
 public:
  // All digits '0'. A negative count makes a number of no digits.
  explicit CBigNum(int numDigits);
  // A copy owns digits of its own.
  CBigNum(const CBigNum& other);
  CBigNum& operator=(const CBigNum& other);
  CBigNum(CBigNum&&) noexcept = default;
  CBigNum& operator=(CBigNum&&) noexcept = default;
  ~CBigNum() = default;

  void SetInt(int n);
  // Operations between two numbers expect the same digit count (asserted in checked builds); otherwise
  // they use the other number's value modulo 10^NumDigits.
  void Copy(const CBigNum& bn);
  // Overwrites the digits from the most significant one with the characters of s (a non-digit gives '0');
  // the digits past the end of s keep their values.
  void SetString(std::string_view s);
  // 1 when this number is greater, -1 when smaller, 0 when equal.
  int Compare(const CBigNum& bn) const;
  void AddInt(int n);
  void Add(const CBigNum& bn);
  void MulInt(int n);

  int GetNumDigits() const { return NumDigits; }
  // Exactly NumDigits characters, zero-terminated.
  const char* GetDigits() const { return Digits.get(); }

 private:
  // The digit that stands k places above the least significant one; 0 beyond the top.
  int DigitAbove(int k) const { return k < NumDigits ? Digits[size_t(NumDigits - 1 - k)] - '0' : 0; }
  // Runs the carry c through every digit from the least significant one: c grows by grow(digit, k), the
  // digit keeps c mod 10 and the floor of c / 10 passes on; what is left after the top digit is dropped.
  template <class F>
  void Carry(int64_t c, F grow);

  int NumDigits;
  std::unique_ptr<char[]> Digits;
};
