#include <gtest/gtest.h>

#include <string>

#include "libutil/encoding.h"

namespace {

struct Pair {
  std::string from, to;
};

// Characters chosen for the edges of the arithmetic: rows below and from 0x5F, odd rows with a second byte
// below and from 0x60, even rows. EUC-JP, ISO-2022-JP (two-byte part) and Shift_JIS of each.
struct Character {
  const char* euc;
  const char* jis;
  const char* sjis;
};
const Character Characters[] = {
    {"\xB0\xA1", "\x30\x21", "\x88\x9F"},  // 亜
    {"\xA4\xA2", "\x24\x22", "\x82\xA0"},  // あ
    {"\xA5\xDF", "\x25\x5F", "\x83\x7E"},  // ミ
    {"\xA5\xE0", "\x25\x60", "\x83\x80"},  // ム
    {"\xC9\xBD", "\x49\x3D", "\x95\x5C"},  // 表
    {"\xCF\xD3", "\x4F\x53", "\x98\x72"},  // 腕
    {"\xD1\xBA", "\x51\x3A", "\x99\x59"},  // 兀
    {"\xDF\xA1", "\x5F\x21", "\xE0\x40"},  // 漾
    {"\xF4\xA1", "\x74\x21", "\xEA\x9F"},  // 堯
    {"\xF4\xA6", "\x74\x26", "\xEA\xA4"},  // 熙
};

const std::string ToTwoByte = "\x1B$B";
const std::string ToAscii = "\x1B(B";

}  // namespace

TEST(Encoding, JapaneseCharactersConvertToShiftJis) {
  std::string euc, jis, sjis;
  for (const Character& c : Characters) {
    EXPECT_EQ(EucToSjis(c.euc), c.sjis) << c.sjis;
    EXPECT_EQ(JisToSjis(ToTwoByte + c.jis + ToAscii), c.sjis) << c.sjis;
    euc += c.euc;
    jis += c.jis;
    sjis += c.sjis;
  }
  EXPECT_EQ(EucToSjis("a" + euc + "b"), "a" + sjis + "b");
  EXPECT_EQ(JisToSjis("a" + ToTwoByte + jis + ToAscii + "b"), "a" + sjis + "b");
}

TEST(Encoding, JisModesAndEdges) {
  const Pair cases[] = {
      // "テスト表ab亜" as the mail encoders write it.
      {"\x1B$B%F%9%H" "I=\x1B(Bab\x1B$B0!\x1B(B", "\x83\x65\x83\x58\x83\x67\x95\x5C" "ab\x88\x9F"},
      {"plain", "plain"},
      {"", ""},
      {"\x1B$B0!0", "\x88\x9F"},         // a first byte in the last position is dropped
      {"ab\x1B", "ab"},                  // so is an escape in the last position
      {"\x1B$", ""},                     // and one cut after its second byte
      {"\x1B(I\xB1" "a", "\xB1" "a"},    // half-width katakana counts as single-byte mode
      {"\x1B$@0!", "\x88\x9F"},          // the older two-byte set: the second byte decides
      {"\x1B$B0\n", "\x88\x88"},         // line breaks pair like any byte
      {"\x1B" "xB0!", "0!"},             // an unknown escape keeps the mode
  };
  for (const Pair& c : cases) EXPECT_EQ(JisToSjis(c.from), c.to) << c.from;
}

TEST(Encoding, EucEdgesAndDetection) {
  const Pair euc[] = {
      {"abc\x7F", "abc\x7F"},
      {"\xB0", "\xB0"},                      // a first byte in the last position is copied
      {"a\xB0\xA1\xB0", "a\x88\x9F\xB0"},
      {"\x8E\xB1\xB0", "\x8E\x89\x4F"},      // the single shift is not recognised
  };
  for (const Pair& c : euc) EXPECT_EQ(EucToSjis(c.from), c.to) << c.from;

  EXPECT_EQ(ToSjis("\xB0\xA1"), "\x88\x9F");
  EXPECT_EQ(ToSjis("\x88\x9F"), "\x88\x9F");
  // One byte of 0x81 to 0x9F anywhere leaves all of it as it is.
  EXPECT_EQ(ToSjis("\xB0\xA1x\x81"), "\xB0\xA1x\x81");
  EXPECT_EQ(ToSjis("\xB0\xA1x\x9F"), "\xB0\xA1x\x9F");
  EXPECT_EQ(ToSjis("\xB0\xA1x\x80\xA0"), "\x88\x9Fx\x80\xA0");
  EXPECT_EQ(ToSjis("plain text\n"), "plain text\n");
}

TEST(Encoding, Base64MatchesTheStandardVectors) {
  const Pair vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xFB\xFF", "+/8="},
      {std::string("\0\xFF\xFE\xFD", 4), "AP/+/Q=="},
  };
  for (const Pair& v : vectors) {
    EXPECT_EQ(Base64Encode(v.from), v.to) << v.to;
    EXPECT_EQ(Base64Decode(v.to), v.from) << v.to;
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (size_t n = 0; n <= 5; ++n) EXPECT_EQ(Base64Decode(Base64Encode(all.substr(0, 250 + n))), all.substr(0, 250 + n));
}

TEST(Encoding, Base64DecodeIsLenientByGroupsOfFour) {
  const Pair cases[] = {
      {"YW\nJj", "a"},           // the line feed ends the group; 'j' alone in the next makes no byte
      {"Zg", "f"},               // padding may be missing
      {"Zg==Zm8=", "ffo"},
      {"Z", ""},
      {"Zm9v\nYmFy", "foo"},     // "\nYmF" makes nothing and 'y' alone nothing
      {"Zm9v YmFy", "foo"},
      {"Zm*vYmFy", "fbar"},      // 'Zm' gives one byte
      {"====", ""},
  };
  for (const Pair& c : cases) EXPECT_EQ(Base64Decode(c.from), c.to) << c.from;
}

TEST(Encoding, ScramblingRoundTripsUnderALinearCongruentialKeystream) {
  EXPECT_EQ(EncodeScrambled(""), "");
  EXPECT_EQ(DecodeScrambled(""), "");
  const std::string texts[] = {"a", "password=secret", std::string("\0\x01\xFF\x95\x5C", 5), std::string(1000, 'x')};
  for (const std::string& text : texts) {
    const std::string encoded = EncodeScrambled(text);
    EXPECT_NE(encoded, Base64Encode(text));
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(DecodeScrambled(encoded), text);
  }

  // The keystream does not depend on the text, and its low bytes follow the step taken modulo 256:
  // 214013 is 253 and 2531011 is 195 there.
  const std::string zeros(300, '\0');
  const std::string stream = Base64Decode(EncodeScrambled(zeros));
  ASSERT_EQ(stream.size(), zeros.size());
  const std::string other = Base64Decode(EncodeScrambled("abc"));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(static_cast<char>(other[i] ^ "abc"[i]), stream[i]);
  for (size_t i = 0; i + 1 < stream.size(); ++i) {
    const unsigned k = static_cast<unsigned char>(stream[i]);
    ASSERT_EQ(static_cast<unsigned char>(stream[i + 1]), (k * 253u + 195u) & 0xFFu) << i;
  }
}
