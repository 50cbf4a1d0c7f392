// The Shift_JIS string helpers and the encodings: any bytes, split at the first zero byte into a text and
// a pattern, go through every helper; a match never starts on a second byte, and base64 and the scrambled
// form give back what they were given.
#include <string>
#include <utility>

#include "fuzz/fuzz_folder.h"
#include "libutil/encoding.h"
#include "libutil/sjis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string s = input.substr(0, zero);
  const std::string p = zero == std::string::npos ? std::string() : input.substr(zero + 1);
  for (int pos = -1; pos <= int(s.size()); ++pos) IsTrailByte(s, pos);
  const int first = FindString(s, p);
  Require(first == -1 || (s.compare(size_t(first), p.size(), p) == 0 && !IsTrailByte(s, first)));
  const int last = FindLastString(s, p);
  Require(last == -1 || (s.compare(size_t(last), p.size(), p) == 0 && !IsTrailByte(s, last)));
  StartsWith(s, p);
  EndsWith(s, p);
  Require(Trim(s, p).size() <= s.size());
  TrimSpace(s);
  const int tokens = CountTokens(s, p);
  for (int n = -1; n <= std::min(tokens, 8); ++n) GetToken(s, n, p);
  ReplaceString(s, p, "\x81\x40");
  const std::pair<std::string, std::string> pairs[2] = {{p, "x"}, {"\\", p}};
  ReplaceStrings(s, 2, pairs);
  ToHalfWidthDigits(s);
  ToHalfWidthLetters(s);
  Require(ToUpper(s).size() == s.size() && ToLower(s).size() == s.size());
  UnescapeString(s);
  ToFloat(s);
  ToInt(s);
  JisToSjis(s);
  EucToSjis(s);
  ToSjis(s);
  Require(Base64Decode(Base64Encode(input)) == input);
  Base64Decode(s);
  Require(DecodeScrambled(EncodeScrambled(input)) == input);
  DecodeScrambled(s);
  return 0;
}
