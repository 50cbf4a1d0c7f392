/*
 * Tests the Shift_JIS string helpers, which walk a string from its start so that the second byte
 * of a two-byte character is never taken for an ASCII one. Searching, trimming, splitting,
 * replacing, case and width changes, unescaping and number parsing are checked, most of them
 * against Hyo, whose second byte is a backslash, and Path, which contains Hyo.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "libutil/sjis.h"

namespace {

// 表: its second byte is a backslash. Ａ, ａ, ０ and １ are full-width; ア's second byte is 'A'.
const std::string Hyo = "\x95\x5C";
const std::string FullA = "\x82\x60";
const std::string FullSmallA = "\x82\x81";
const std::string FullZero = "\x82\x4F";
const std::string FullOne = "\x82\x50";
const std::string KatakanaA = "\x83\x41";
// The bytes are 'C', ':', '\\', Hyo's two bytes, '\\' and 'a', so only index 4 is a second byte.
const std::string Path = "C:\\" + Hyo + "\\a";  // seven bytes

}  // namespace

TEST(Sjis, ByteClasses) {
  const std::pair<int, bool> leads[] = {{0x40, false}, {0x5C, false}, {0x80, false}, {0x81, true},  {0x9F, true},
                                        {0xA0, false}, {0xB1, false}, {0xDF, false}, {0xE0, true},  {0xFC, true},
                                        {0xFD, false}, {0xFF, false}};
  // By the table's edges, lead bytes lie in 0x81–0x9F and 0xE0–0xFC, while 0xA0, 0xB1, 0xDF, 0xFD
  // and 0xFF lead nothing.
  for (auto [c, lead] : leads) EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(c)), lead) << std::hex << c;
  // Only ASCII letters count, so '@', '[' and 0xC1 are not letters.
  EXPECT_TRUE(IsAlpha('a') && IsAlpha('Z') && !IsAlpha('@') && !IsAlpha('[') && !IsAlpha('\xC1'));
  EXPECT_TRUE(IsDigit('0') && IsDigit('9') && !IsDigit('/') && !IsDigit(':'));
}

TEST(Sjis, TrailBytesAreFoundByWalkingFromTheStart) {
  // Positions -1 and 7 lie outside the seven bytes and give false.
  for (int pos = -1; pos <= 7; ++pos) EXPECT_EQ(IsTrailByte(Path, pos), pos == 4) << pos;
  // A lead byte in the last position has no second byte; one after a lead byte's second byte is a lead again.
  EXPECT_FALSE(IsTrailByte("a\x95", 1));
  EXPECT_FALSE(IsTrailByte(Hyo + Hyo, 2));
  EXPECT_TRUE(IsTrailByte(Hyo + Hyo, 3));
  EXPECT_FALSE(IsTrailByte("", 0));
}

TEST(Sjis, SearchesNeverMatchOnASecondByte) {
  struct Case {
    std::string s, p;
    int first, last;
  };
  const Case cases[] = {
      {Path, "\\", 2, 5},
      {Path, "", 0, 6},  // an empty pattern: the first and the last boundary
      {"", "", -1, -1},
      {"", "a", -1, -1},
      {Hyo + Hyo, "\x5C\x95", -1, -1},  // spans two characters from a second byte
      {Hyo + Hyo, Hyo, 0, 2},
      {"abcabc", "bc", 1, 4},
      {"ab", "abc", -1, -1},  // the pattern must fit
      {"a\x95", "\x95", 1, 1},
      {FullA + "`", "`", 2, 2},  // Ａ's second byte is '`'
  };
  // Matches may start only at a character boundary. On Path the backslash at index 4 is skipped,
  // so the hits are 2 and 5. An empty pattern gives 0 and 6 there but -1 on an empty string.
  // "\x5C\x95" in Hyo + Hyo would start at index 1, a second byte. A lone lead byte at the end is
  // a character of its own and is found. In FullA + "`" index 1 is Ａ's second byte, so 2 is the
  // hit.
  for (const Case& c : cases) {
    EXPECT_EQ(FindString(c.s, c.p), c.first) << c.s << " / " << c.p;
    EXPECT_EQ(FindLastString(c.s, c.p), c.last) << c.s << " / " << c.p;
  }
}

TEST(Sjis, StartsAndEndsWith) {
  struct Case {
    std::string s, p;
    bool starts, ends;
  };
  const Case cases[] = {
      {Hyo, "\\", false, false},  // the backslash is a second byte
      {"a\\", "\\", false, true},
      {"ab", "", true, true},
      {"", "", true, true},
      {"a", "ab", false, false},
      {"x" + Hyo, Hyo, false, true},
      {Hyo + "x", Hyo, true, false},
  };
  // An empty pattern both starts and ends every string, even an empty one.
  for (const Case& c : cases) {
    EXPECT_EQ(StartsWith(c.s, c.p), c.starts) << c.s << " / " << c.p;
    EXPECT_EQ(EndsWith(c.s, c.p), c.ends) << c.s << " / " << c.p;
  }
}

TEST(Sjis, Trims) {
  // Whole copies of the pattern are removed again and again: "aaa" loses one "aa", and the "a"
  // left no longer matches.
  EXPECT_EQ(TrimLeft("aaa", "aa"), "a");
  EXPECT_EQ(TrimRight("xabab", "ab"), "x");
  EXPECT_EQ(Trim("--a--", "-"), "a");
  EXPECT_EQ(Trim("----", "-"), "");
  EXPECT_EQ(TrimRight("a" + Hyo, "\\"), "a" + Hyo);
  // Both trailing backslashes go, but Hyo's second byte stops the trim.
  EXPECT_EQ(TrimRight("a" + Hyo + "\\\\", "\\"), "a" + Hyo);
  // An empty pattern would match for ever.
  EXPECT_EQ(TrimLeft("abc", ""), "abc");
  EXPECT_EQ(TrimRight("abc", ""), "abc");
  EXPECT_EQ(Trim("abc", ""), "abc");

  // A string of only blanks trims to empty.
  EXPECT_EQ(TrimSpace(" \t\r\n"), "");
  EXPECT_EQ(TrimSpace(" a b \n"), "a b");
  EXPECT_EQ(TrimLeftSpace("\t a \r"), "a \r");
  EXPECT_EQ(TrimRightSpace("\t a \r"), "\t a");
  EXPECT_EQ(TrimSpace("\v a\f"), "\v a\f");  // only the four blanks count
  EXPECT_EQ(TrimSpace(""), "");
}

TEST(Sjis, Tokens) {
  const char* fields[] = {"a", "b", "", "c", ""};
  // Empty fields between separators count, and index 4, past the four fields, gives an empty
  // string.
  for (int n = 0; n < 5; ++n) EXPECT_EQ(GetToken("a,b,,c", n, ","), fields[n]) << n;
  // A negative index gives the first field.
  EXPECT_EQ(GetToken("a,b", -1, ","), "a");
  EXPECT_EQ(CountTokens("a,b,,c", ","), 4);
  // An empty string is one empty field, and an empty separator never splits.
  EXPECT_EQ(CountTokens("", ","), 1);
  EXPECT_EQ(CountTokens("a,b", ""), 1);
  EXPECT_EQ(GetToken("a::b::c", 1, "::"), "b");
  // The separator inside 表 does not split.
  EXPECT_EQ(CountTokens(Hyo + "\\x", "\\"), 2);
  EXPECT_EQ(GetToken(Hyo + "\\x", 0, "\\"), Hyo);
  EXPECT_EQ(GetToken(Hyo + "\\x", 1, "\\"), "x");
}

TEST(Sjis, Replacements) {
  struct Case {
    std::string s, from, to, result;
  };
  const Case cases[] = {
      {"aaa", "aa", "b", "ba"},
      {Path, "\\", "/", "C:/" + Hyo + "/a"},
      {Hyo, "\\", "/", Hyo},
      {"a", "a", "aa", "aa"},  // the inserted text is not searched again
      {"x\x95", "x", "y", "y\x95"},
      {"abc", "", "x", "abc"},
      {"abc", "z", "x", "abc"},
      {"", "a", "b", ""},
  };
  // Replacement runs left to right without overlap, so "aaa" with "aa" becomes "ba". An empty or
  // absent pattern leaves the string as it is. In Path the two real backslashes become slashes
  // while Hyo's second byte stays.
  for (const Case& c : cases) EXPECT_EQ(ReplaceString(c.s, c.from, c.to), c.result) << c.s << " / " << c.from;

  const std::pair<std::string, std::string> longFirst[] = {{"ab", "1"}, {"a", "2"}};
  // At each position the pairs are tried in array order and the first match wins: "aab" takes "a"
  // at index 0 and then "ab" at index 1, giving "21".
  EXPECT_EQ(ReplaceStrings("aab", 2, longFirst), "21");
  const std::pair<std::string, std::string> shortFirst[] = {{"a", "2"}, {"ab", "1"}};
  // With "a" first, it matches at index 0 and at index 1, and the "b" left matches nothing, giving
  // "22b".
  EXPECT_EQ(ReplaceStrings("aab", 2, shortFirst), "22b");
  const std::pair<std::string, std::string> withEmpty[] = {{"a", "2"}, {"", "1"}};
  // An empty pattern anywhere in the list leaves the whole string untouched, even though "a" would
  // match.
  EXPECT_EQ(ReplaceStrings("aab", 2, withEmpty), "aab");
  // A count of 0 with no pairs returns the input.
  EXPECT_EQ(ReplaceStrings("aab", 0, nullptr), "aab");
  const std::pair<std::string, std::string> separators[] = {{"\\", "/"}, {":", ""}};
  // ':' maps to nothing and the separators to '/', again sparing Hyo's second byte.
  EXPECT_EQ(ReplaceStrings(Path, 2, separators), "C/" + Hyo + "/a");
}

TEST(Sjis, HalfWidthConversions) {
  EXPECT_EQ(ToHalfWidthDigits(FullA + FullOne), FullA + "1");
  // Only digit characters change: the pair after FullZero becomes '9', and the next pair is no
  // digit and stays.
  EXPECT_EQ(ToHalfWidthDigits(FullZero + "\x82\x58\x82\x59"), "09\x82\x59");
  EXPECT_EQ(ToHalfWidthLetters(FullA + FullSmallA + FullOne + "\x82\x79\x82\x9A"), "Aa" + FullOne + "Zz");
  EXPECT_EQ(ToHalfWidthDigits("a" + FullZero), "a0");
  // 0x95 0x82 is one character, so the 0x4F after it stays.
  EXPECT_EQ(ToHalfWidthDigits("\x95" + FullZero), "\x95" + FullZero);
  // A lone lead byte at the end is kept as it is.
  EXPECT_EQ(ToHalfWidthDigits("\x82"), "\x82");
  // The last argument is what the first character of the range becomes. FullOne lies outside the
  // one-character range and stays.
  EXPECT_EQ(ToHalfWidthRange(FullA + FullOne, "\x82\x60", "\x82\x60", '#'), "#" + FullOne);
}

TEST(Sjis, CaseConversionLeavesTwoByteCharactersAlone) {
  const std::string lower = "ab" + FullSmallA + "\x82\x61z\xB1" + Hyo;
  // Only single ASCII bytes change case. The second bytes of FullSmallA and of the pair after it,
  // Hyo, and the 0xB1 byte all stay.
  EXPECT_EQ(ToUpper(lower), "AB" + FullSmallA + "\x82\x61Z\xB1" + Hyo);
  const std::string upper = "AB" + KatakanaA + "Z@[";
  // KatakanaA's second byte 'A' is not lowered, and '@' and '[' beside the letter range stay.
  EXPECT_EQ(ToLower(upper), "ab" + KatakanaA + "z@[");
}

TEST(Sjis, Unescape) {
  struct Case {
    std::string s, result;
  };
  const Case cases[] = {
      {"a\\nb", "a\nb"},      {"\\t", "\t"}, {"\\\\", "\\"},      {"a\\\nb", "ab"},
      {"a\\", "a\\"},         {"\\q", "q"},  {Hyo + "n", Hyo + "n"},  // 表's backslash escapes nothing
      {"\x95", "\x95"},       {"", ""},
  };
  // A backslash followed by a newline joins the two lines, a trailing backslash is kept, an
  // unknown escape keeps only its character, and a lone lead byte passes through.
  for (const Case& c : cases) EXPECT_EQ(UnescapeString(c.s), c.result) << c.s;
}

TEST(Sjis, Numbers) {
  EXPECT_EQ(ToInt("12abc"), 12);
  EXPECT_EQ(ToInt("abc"), 0);
  // Leading blanks are skipped and the number is read up to the first character that cannot belong
  // to it; no number at all gives 0.
  EXPECT_EQ(ToInt(" \n-7x"), -7);
  EXPECT_EQ(ToInt(""), 0);
  EXPECT_EQ(ToFloat("1.5e2x"), 150.0f);
  EXPECT_EQ(ToFloat(" .25"), 0.25f);
  EXPECT_EQ(ToFloat("x1"), 0.0f);
  EXPECT_EQ(IntToString(-5), "-5");
  // INT_MIN is printed in full.
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
  EXPECT_EQ(IntToString(0), "0");
}
