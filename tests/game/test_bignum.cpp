/*
 * Tests CBigNum, a fixed number of decimal digits held as text. Arithmetic keeps only the low
 * digits, so every result is taken modulo 10^NumDigits and negative values come out as their
 * complement, while SetString writes from the most significant digit and leaves the digits after
 * the string as they were. Five builds five-digit numbers through SetString, which the tests rely
 * on to fill all five places.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/core/bignum.h"

namespace {

CBigNum Five(const char* digits) {
  CBigNum n(5);
  n.SetString(digits);
  return n;
}

std::string Text(const CBigNum& n) { return n.GetDigits(); }

TEST(BigNumTest, NewNumberIsAllZerosAndTerminated) {
  CBigNum n(5);
  EXPECT_EQ(Text(n), "00000");
  EXPECT_EQ(n.GetNumDigits(), 5);
  CBigNum none(0);
  EXPECT_EQ(Text(none), "");
  CBigNum negative(-3);
  EXPECT_EQ(negative.GetNumDigits(), 0);
  EXPECT_EQ(Text(negative), "");
}

// -123 becomes 100000 - 123 = 99877; the prior "77777" shows that SetInt overwrites every digit.
TEST(BigNumTest, SetIntKeepsTheLastDigitsAndWrapsNegatives) {
  const struct {
    int N;
    const char* Digits;
  } cases[] = {
      {0, "00000"},     {123, "00123"},        {99999, "99999"},     {100000, "00000"},
      {1234567, "34567"}, {INT_MAX, "83647"}, {-1, "99999"},        {-123, "99877"},
      {INT_MIN, "16352"},  // -2147483648 mod 100000 = 16352
  };
  for (const auto& c : cases) {
    CBigNum n(5);
    n.SetString("77777");
    n.SetInt(c.N);
    EXPECT_EQ(Text(n), c.Digits) << c.N;
  }
}

// Each character takes one place from the left and a non-digit writes 0: " -+9." gives 0, 0, 0, 9,
// 0, and the three characters "1", NUL and "2" give 102 followed by the old 99.
TEST(BigNumTest, SetStringAlignsAtTheMostSignificantDigit) {
  const struct {
    const char* Before;
    std::string S;
    const char* After;
  } cases[] = {
      {"00000", "12", "12000"},        {"98765", "12", "12765"},  {"00000", "1a3", "10300"},
      {"55555", "", "55555"},          {"00000", "1234567", "12345"}, {"11111", " -+9.", "00090"},
      {"99999", std::string("1\0" "2", 3), "10299"},
  };
  for (const auto& c : cases) {
    CBigNum n = Five(c.Before);
    n.SetString(c.S);
    EXPECT_EQ(Text(n), c.After) << c.Before << " <- '" << c.S << "'";
  }
}

TEST(BigNumTest, CompareByTheFirstDifferingDigit) {
  const struct {
    const char* A;
    const char* B;
    int Result;
  } cases[] = {
      {"00123", "00124", -1}, {"00124", "00123", 1}, {"00123", "00123", 0},
      {"10000", "09999", 1},  {"00000", "99999", -1}, {"99999", "99999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Five(c.A).Compare(Five(c.B)), c.Result) << c.A << " vs " << c.B;
}

// INT_MIN counts as 16352, so 12345 + INT_MIN gives 28697; INT_MAX counts as 83647, so 1 + INT_MAX
// gives 83648.
TEST(BigNumTest, AddIntCarriesAcrossEveryDigitAndDropsTheTop) {
  const struct {
    const char* Start;
    int N;
    const char* Result;
  } cases[] = {
      {"00000", 0, "00000"},      {"00000", 1, "00001"},        {"00009", 1, "00010"},
      {"09999", 1, "10000"},      {"99999", 1, "00000"},        {"99999", 2, "00001"},
      {"12345", 99999, "12344"},  {"00001", INT_MAX, "83648"},  {"00000", -1, "99999"},
      {"00010", -1, "00009"},     {"00005", -7, "99998"},       {"12345", INT_MIN, "28697"},
  };
  for (const auto& c : cases) {
    CBigNum n = Five(c.Start);
    n.AddInt(c.N);
    EXPECT_EQ(Text(n), c.Result) << c.Start << " + " << c.N;
  }
}

TEST(BigNumTest, AddCarriesAcrossEveryDigit) {
  const struct {
    const char* A;
    const char* B;
    const char* Sum;
  } cases[] = {
      {"00000", "00000", "00000"}, {"00123", "00877", "01000"}, {"99999", "00001", "00000"},
      {"99999", "99999", "99998"}, {"45678", "54321", "99999"}, {"50000", "50000", "00000"},
  };
  for (const auto& c : cases) {
    CBigNum n = Five(c.A);
    n.Add(Five(c.B));
    EXPECT_EQ(Text(n), c.Sum) << c.A << " + " << c.B;
  }
}

// 33334 x 3 = 100002 keeps 00002, and INT_MIN counts as 16352, so 3 x INT_MIN gives 49056.
TEST(BigNumTest, MulIntKeepsTheLowDigits) {
  const struct {
    const char* Start;
    int N;
    const char* Result;
  } cases[] = {
      {"12345", 0, "00000"},   {"12345", 1, "12345"},       {"33334", 3, "00002"},
      {"12345", 10, "23450"},  {"99999", 9, "99991"},       {"00001", 100000, "00000"},
      {"00007", INT_MAX, "85529"},  // 7 x 2147483647 = 15032385529
      {"00001", -1, "99999"},  {"00123", -2, "99754"},      {"00003", INT_MIN, "49056"},
      {"99999", 99999, "00001"},
  };
  for (const auto& c : cases) {
    CBigNum n = Five(c.Start);
    n.MulInt(c.N);
    EXPECT_EQ(Text(n), c.Result) << c.Start << " x " << c.N;
  }
}

// Copy construction, assignment and Copy each give an independent five-digit number; assigning a
// number to itself leaves its digits unchanged.
TEST(BigNumTest, CopiesOwnTheirDigits) {
  CBigNum a = Five("12345");
  CBigNum b(a);
  CBigNum c(5);
  c = a;
  a.SetInt(0);
  EXPECT_EQ(Text(b), "12345");
  EXPECT_EQ(Text(c), "12345");
  c.Copy(b);
  EXPECT_EQ(Text(c), "12345");
  c = c;
  EXPECT_EQ(Text(c), "12345");
}

#if !defined(NDEBUG) || defined(VURNA_ASSERTS)
TEST(BigNumDeathTest, NumbersOfDifferentLengthsTripTheAssertion) {
  CBigNum five(5);
  CBigNum three(3);
  // The pattern matches the assertion text followed by the source file name.
  EXPECT_DEATH(five.Copy(three), "NumDigits==bn->NumDigits.*bignum");
  EXPECT_DEATH(five.Compare(three), "NumDigits==bn->NumDigits.*bignum");
  EXPECT_DEATH(five.Add(three), "NumDigits==bn->NumDigits.*bignum");
}
#else
// Without the assertion the other number counts by its value modulo 10^NumDigits, and nothing is read or
// written past either number.
TEST(BigNumTest, NumbersOfDifferentLengthsUseTheValue) {
  CBigNum five = Five("00123");
  CBigNum seven(7);
  seven.SetString("1234567");
  CBigNum three(3);
  three.SetString("999");
  // 123 + 999 = 1122; adding seven counts 1234567 as 34567, giving 35689; Copy likewise keeps the
  // low five digits of seven and three keeps the low three of five.
  five.Add(three);
  EXPECT_EQ(Text(five), "01122");
  five.Add(seven);
  EXPECT_EQ(Text(five), "35689");
  five.Copy(seven);
  EXPECT_EQ(Text(five), "34567");
  three.Copy(five);
  EXPECT_EQ(Text(three), "567");
  EXPECT_EQ(five.Compare(three), 1);
  EXPECT_EQ(three.Compare(five), -1);
  CBigNum same(7);
  same.SetString("0034567");
  // Leading zeros in the longer number do not count, so 0034567 compares equal to 34567.
  EXPECT_EQ(five.Compare(same), 0);
}
#endif

}  // namespace
