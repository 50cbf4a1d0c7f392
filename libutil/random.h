// The Mersenne Twister MT19937, exactly as its authors published it, plus seeding from a string.
#pragma once

#include <cstdint>
#include <string>

class CRandom {
 public:
  CRandom();

  void Seed(uint32_t s);
  // A count below one seeds as one zero word, where the published code would read past the words.
  void SeedArray(const uint32_t* words, int count);
  // The bytes of text and its terminating zero as little-endian words, (length + 1) / 4 of them; a text
  // shorter than one whole word is padded with zero bytes to one word.
  void SeedString(const std::string& text);

  uint32_t NextU32();
  int32_t NextU31();
  double NextClosed();  // [0, 1]
  double NextOpen();    // [0, 1)

  // Outputs drawn since construction, for the state summaries of headless runs.
  uint64_t DrawCount() const { return Draws; }

  static constexpr int N = 624;

 private:
  uint32_t State[N] = {};
  int Index;  // N: regenerate before the next output; N + 1: never seeded
  uint64_t Draws = 0;
};

// The game's three ways of drawing a random number; every call takes one output of the generator.
// A float in [0, 1].
float Random(CRandom& rng);
// A float in [-0.5, 0.5].
float RandomSigned(CRandom& rng);
// -1 when Random > 0.5, else +1.
int RandomSign(CRandom& rng);
