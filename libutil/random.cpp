/*
 * Implements the MT19937 generator: State holds N words and Index points to the next word to
 * temper. The seeding calls fill State and set Index to N, so the next NextU32 regenerates every
 * word; a generator that was never seeded seeds itself with 5489 on first use. Each float helper
 * turns one output into a number.
 */
#include "libutil/random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int M = 397;
constexpr uint32_t MatrixA = 0x9908b0dfu;
constexpr uint32_t UpperMask = 0x80000000u;
constexpr uint32_t LowerMask = 0x7fffffffu;

// Joins the top bit of upper with the low 31 bits of lower, shifts the result right once, and XORs
// it with far and, when the joined word is odd, with MatrixA.
uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far) {
  const uint32_t y = (upper & UpperMask) | (lower & LowerMask);
  return far ^ (y >> 1) ^ ((y & 1u) ? MatrixA : 0u);
}

}  // namespace

CRandom::CRandom() : Index(N + 1) {}

void CRandom::Seed(uint32_t s) {
  State[0] = s;
  for (int i = 1; i < N; ++i) {
    State[i] = 1812433253u * (State[i - 1] ^ (State[i - 1] >> 30)) + static_cast<uint32_t>(i);
  }
  Index = N;
}

void CRandom::SeedArray(const uint32_t* words, int count) {
  const uint32_t zero = 0;
  if (count < 1) {
    words = &zero;
    count = 1;
  }
  Seed(19650218u);
  int i = 1;
  int j = 0;
  for (int k = std::max(N, count); k > 0; --k) {
    State[i] = (State[i] ^ ((State[i - 1] ^ (State[i - 1] >> 30)) * 1664525u)) + words[j] +
               static_cast<uint32_t>(j);
    ++i;
    ++j;
    if (i >= N) {
      State[0] = State[N - 1];
      i = 1;
    }
    if (j >= count) j = 0;
  }
  for (int k = N - 1; k > 0; --k) {
    State[i] = (State[i] ^ ((State[i - 1] ^ (State[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
    ++i;
    if (i >= N) {
      State[0] = State[N - 1];
      i = 1;
    }
  }
  State[0] = 0x80000000u;
}

void CRandom::SeedString(const std::string& text) {
  // The terminating zero counts as a byte of the key.
  const size_t bytes = text.size() + 1;
  // Only whole words are kept, and at least one: "abc" and its zero make the single word
  // 0x00636261, while a 6-byte key uses only its first 4 bytes.
  const size_t count = std::max<size_t>(bytes / 4, 1);
  std::vector<uint32_t> words(count, 0);
  for (size_t b = 0; b < std::min(bytes, count * 4); ++b) {
    const uint32_t byte = b < text.size() ? static_cast<unsigned char>(text[b]) : 0u;
    words[b / 4] |= byte << (8 * (b % 4));
  }
  SeedArray(words.data(), static_cast<int>(count));
}

uint32_t CRandom::NextU32() {
  if (Index >= N) {
    if (Index == N + 1) Seed(5489u);
    int k = 0;
    for (; k < N - M; ++k) State[k] = Twist(State[k], State[k + 1], State[k + M]);
    // Past N - M the far word wraps round to the start of State, which this pass has already
    // regenerated.
    for (; k < N - 1; ++k) State[k] = Twist(State[k], State[k + 1], State[k + (M - N)]);
    State[N - 1] = Twist(State[N - 1], State[0], State[M - 1]);
    Index = 0;
  }
  uint32_t y = State[Index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  ++Draws;
  return y;
}

int32_t CRandom::NextU31() { return static_cast<int32_t>(NextU32() >> 1); }

// Dividing by 2^32 - 1 lets the largest output reach exactly 1.0; NextOpen divides by 2^32 and
// stays below 1.
double CRandom::NextClosed() { return NextU32() * (1.0 / 4294967295.0); }

double CRandom::NextOpen() { return NextU32() * (1.0 / 4294967296.0); }

float Random(CRandom& rng) { return static_cast<float>(std::fabs(rng.NextClosed())); }

float RandomSigned(CRandom& rng) { return static_cast<float>(rng.NextClosed() - 0.5); }

int RandomSign(CRandom& rng) { return Random(rng) > 0.5f ? -1 : 1; }
