/*
 * Pins CRandom to the 32-bit Mersenne Twister. The unseeded generator and Seed(5489) follow
 * std::mt19937's default sequence, SeedArray and SeedString follow its array seeding, and each
 * float helper takes exactly one output, as DrawCount shows.
 */
#include <gtest/gtest.h>

#include <random>

#include "libutil/random.h"

TEST(Random, UnseededGeneratorGivesTheReferenceSequenceForSeed5489) {
  CRandom rng;
  const uint32_t first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (uint32_t expected : first) EXPECT_EQ(rng.NextU32(), expected);
  // Far beyond the first regeneration of the state too.
  std::mt19937 reference;
  // Five outputs were already drawn above, so the reference skips five to line up.
  reference.discard(5);
  // 3000 more draws run past the 624-word state several times, so the state's regeneration is
  // covered.
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(rng.NextU32(), reference()) << i;
  // DrawCount counts every output taken, here 5 + 3000.
  EXPECT_EQ(rng.DrawCount(), 3005u);
}

TEST(Random, ExplicitSeed5489MatchesTheUnseededStart) {
  CRandom seeded;
  seeded.Seed(5489);
  CRandom unseeded;
  // 700 draws go past the first regeneration of the state.
  for (int i = 0; i < 700; ++i) ASSERT_EQ(seeded.NextU32(), unseeded.NextU32());
}

TEST(Random, SeedArrayGivesThePublishedOutputs) {
  CRandom rng;
  const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
  rng.SeedArray(key, 4);
  const uint32_t first[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
  for (uint32_t expected : first) EXPECT_EQ(rng.NextU32(), expected);
}

TEST(Random, SeedStringTakesWholeLittleEndianWordsIncludingTheZero) {
  struct Case {
    std::string text;
    std::vector<uint32_t> words;
  };
  const Case cases[] = {
      {"abcdefg", {0x64636261u, 0x00676665u}},  // 7 characters and the zero: 2 words
      {"abcd", {0x64636261u}},                  // 4 characters: the zero is dropped
      {"abc", {0x00636261u}},
      {"ab", {0x00006261u}},  // shorter than a word: padded with zeros
      {"", {0u}},
  };
  for (const Case& c : cases) {
    CRandom fromText;
    // The text's bytes and its zero are packed four to a word, little-endian. A zero that would
    // start a new word is left out, and an empty string still gives one zero word, so each text
    // must seed exactly like its listed words.
    fromText.SeedString(c.text);
    CRandom fromWords;
    fromWords.SeedArray(c.words.data(), static_cast<int>(c.words.size()));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fromText.NextU32(), fromWords.NextU32()) << '"' << c.text << '"';
  }
}

TEST(Random, GameHelpersUseOneOutputEachWithTheirPrecision) {
  CRandom rng;
  // Random divides the first output by 2^32 - 1, so both 0 and 1 can be reached, and then narrows
  // the result to float.
  EXPECT_EQ(Random(rng), static_cast<float>(3499211612.0 / 4294967295.0));
  EXPECT_EQ(rng.DrawCount(), 1u);

  // The subtraction is done in double before the narrowing: on these outputs rounding to float first
  // gives another value.
  CRandom signedRng;
  for (const uint32_t output : {3499211612u, 581869302u, 3890346734u, 3586334585u}) {
    const double closed = output / 4294967295.0;
    const float expected = static_cast<float>(closed - 0.5);
    EXPECT_EQ(RandomSigned(signedRng), expected) << output;
    // For these two outputs the two roundings differ, which shows that the order of the steps
    // matters.
    if (output == 3499211612u || output == 3586334585u) {
      EXPECT_NE(expected, static_cast<float>(closed) - 0.5f) << output;
    }
  }
  EXPECT_EQ(signedRng.DrawCount(), 4u);

  CRandom fresh;
  EXPECT_EQ(RandomSign(fresh), -1);  // 0.81... > 0.5
  EXPECT_EQ(RandomSign(fresh), 1);   // 0.135...
  EXPECT_EQ(fresh.DrawCount(), 2u);

  CRandom other;
  EXPECT_DOUBLE_EQ(other.NextClosed(), 3499211612.0 / 4294967295.0);
  // NextOpen divides by 2^32 instead, so it never reaches 1.
  EXPECT_DOUBLE_EQ(other.NextOpen(), 581869302.0 / 4294967296.0);
  // NextU31 shifts the third output right by one, keeping its top 31 bits, so the result is never
  // negative.
  EXPECT_EQ(other.NextU31(), static_cast<int32_t>(3890346734u >> 1));
}
