/*
 * String utilities for Shift_JIS text that walk a string character by character from its start,
 * stepping two bytes at a lead byte, so that searches, case changes and unescaping never act on a
 * second byte. MatchesAt bounds every comparison, the searches build on the walk, and the trims,
 * splits and replacements build on the searches. Conversions to numbers go through a string
 * stream.
 */
#include "libutil/sjis.h"

#include <sstream>

namespace {

unsigned char Byte(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

// The character walk steps two bytes at a lead byte, also when that byte is the last one.
size_t Step(const std::string& s, size_t i) { return IsLeadByte(Byte(s, i)) ? 2 : 1; }

// The bytes of one whole character, a lead byte in the last position counting as one byte.
size_t CharacterLength(const std::string& s, size_t i) {
  return IsLeadByte(Byte(s, i)) && i + 1 < s.size() ? 2 : 1;
}

// p must fit entirely between i and the end of s.
bool MatchesAt(const std::string& s, size_t i, const std::string& p) {
  return i <= s.size() && p.size() <= s.size() - i && s.compare(i, p.size(), p) == 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTrailByte(const std::string& s, int pos) {
  // A negative pos turns into a huge unsigned value and so fails the size test.
  if (static_cast<size_t>(static_cast<unsigned>(pos)) >= s.size()) return false;
  const size_t target = static_cast<size_t>(pos);
  size_t i = 0;
  while (i < target) i += Step(s, i);
  return i > target;
}

int FindString(const std::string& s, const std::string& p) {
  // An empty s never enters the loop, so even an empty p gives -1 there; for a non-empty s an
  // empty p matches at 0.
  for (size_t i = 0; i < s.size(); i += Step(s, i)) {
    if (MatchesAt(s, i, p)) return static_cast<int>(i);
  }
  return -1;
}

// Every position of s is either reached by the character walk or a second byte, so the last match on
// a boundary is the last match that is not a second byte.
int FindLastString(const std::string& s, const std::string& p) {
  int found = -1;
  for (size_t i = 0; i < s.size(); i += Step(s, i)) {
    if (MatchesAt(s, i, p)) found = static_cast<int>(i);
  }
  return found;
}

bool StartsWith(const std::string& s, const std::string& p) { return MatchesAt(s, 0, p); }

bool EndsWith(const std::string& s, const std::string& p) {
  if (p.size() > s.size()) return false;
  const size_t d = s.size() - p.size();
  // A match that begins on a second byte does not end s in whole characters.
  return MatchesAt(s, d, p) && !IsTrailByte(s, static_cast<int>(d));
}

std::string TrimLeft(const std::string& s, const std::string& p) {
  if (p.empty()) return s;
  size_t start = 0;
  while (MatchesAt(s, start, p)) start += p.size();
  return s.substr(start);
}

std::string TrimRight(const std::string& s, const std::string& p) {
  if (p.empty()) return s;
  std::string result = s;
  while (EndsWith(result, p)) result.resize(result.size() - p.size());
  return result;
}

std::string Trim(const std::string& s, const std::string& p) { return TrimRight(TrimLeft(s, p), p); }

std::string TrimLeftSpace(const std::string& s) {
  size_t start = 0;
  while (start < s.size() && IsBlank(s[start])) ++start;
  return s.substr(start);
}

std::string TrimRightSpace(const std::string& s) {
  size_t end = s.size();
  while (end > 0 && IsBlank(s[end - 1])) --end;
  return s.substr(0, end);
}

std::string TrimSpace(const std::string& s) { return TrimRightSpace(TrimLeftSpace(s)); }

std::string GetToken(const std::string& s, int n, const std::string& sep) {
  std::string rest = s;
  for (int k = 0; k < n; ++k) {
    const int i = FindString(rest, sep);
    // Each pass cuts off one field and its separator: asking for field 1 of "a,b,c" leaves "b,c"
    // and returns "b".
    if (i < 0) return {};
    rest.erase(0, static_cast<size_t>(i) + sep.size());
  }
  const int i = FindString(rest, sep);
  return i < 0 ? rest : rest.substr(0, static_cast<size_t>(i));
}

int CountTokens(const std::string& s, const std::string& sep) {
  if (sep.empty()) return 1;
  int count = 1;
  std::string rest = s;
  // Counts separators plus one: "a,,b" gives 3 and an empty s gives 1.
  for (int i = FindString(rest, sep); i >= 0; i = FindString(rest, sep)) {
    rest.erase(0, static_cast<size_t>(i) + sep.size());
    ++count;
  }
  return count;
}

std::string ReplaceString(const std::string& s, const std::string& from, const std::string& to) {
  const std::pair<std::string, std::string> pair(from, to);
  return ReplaceStrings(s, 1, &pair);
}

std::string ReplaceStrings(const std::string& s, int count, const std::pair<std::string, std::string>* pairs) {
  bool any = false;
  for (int k = 0; k < count; ++k) {
    if (pairs[k].first.empty()) return s;
    if (FindString(s, pairs[k].first) >= 0) any = true;
  }
  // When no pair occurs anywhere, s comes back without being rebuilt; a count of zero or less ends
  // here as well.
  if (!any) return s;

  std::string result;
  size_t i = 0;
  while (i < s.size()) {
    int match = -1;
    for (int k = 0; k < count && match < 0; ++k) {
      if (MatchesAt(s, i, pairs[k].first)) match = k;
    }
    if (match >= 0) {
      result += pairs[match].second;
      i += pairs[match].first.size();
    } else {
      // An unmatched position copies its whole character, so the next try starts on a boundary.
      const size_t length = CharacterLength(s, i);
      result.append(s, i, length);
      i += length;
    }
  }
  return result;
}

std::string ToHalfWidthRange(const std::string& s, const char* first, const char* last, char base) {
  const auto code = [](const char* two) {
    // Packs a two-byte code as lead * 256 + second byte, so a range test is one numeric
    // comparison.
    return static_cast<unsigned char>(two[0]) * 256 + static_cast<unsigned char>(two[1]);
  };
  const int from = code(first);
  const int to = code(last);
  std::string result;
  size_t i = 0;
  while (i < s.size()) {
    // A lead byte in the last position is copied as a single byte.
    if (CharacterLength(s, i) == 2) {
      const int c = Byte(s, i) * 256 + Byte(s, i + 1);
      if (c >= from && c <= to) {
        // The distance from first picks the byte: 0x82 0x52 lies 3 past 0x82 0x4F, so
        // ToHalfWidthDigits gives '3'.
        result += static_cast<char>(static_cast<unsigned char>(base) + (c - from));
      } else {
        result.append(s, i, 2);
      }
      i += 2;
    } else {
      result += s[i++];
    }
  }
  return result;
}

std::string ToHalfWidthDigits(const std::string& s) { return ToHalfWidthRange(s, "\x82\x4F", "\x82\x58", '0'); }

std::string ToHalfWidthLetters(const std::string& s) {
  const std::string small = ToHalfWidthRange(s, "\x82\x81", "\x82\x9A", 'a');
  return ToHalfWidthRange(small, "\x82\x60", "\x82\x79", 'A');
}

std::string ToUpper(const std::string& s) {
  std::string result = s;
  // Stepping by characters leaves a second byte alone even when it equals an ASCII letter.
  for (size_t i = 0; i < result.size(); i += Step(result, i)) {
    if (result[i] >= 'a' && result[i] <= 'z') result[i] = static_cast<char>(result[i] - 'a' + 'A');
  }
  return result;
}

std::string ToLower(const std::string& s) {
  std::string result = s;
  for (size_t i = 0; i < result.size(); i += Step(result, i)) {
    if (result[i] >= 'A' && result[i] <= 'Z') result[i] = static_cast<char>(result[i] - 'A' + 'a');
  }
  return result;
}

std::string UnescapeString(const std::string& s) {
  std::string result;
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    // A lead byte's pair is copied first, so a second byte equal to a backslash never starts an
    // escape.
    if (IsLeadByte(Byte(s, i)) && i + 1 < n) {
      result.append(s, i, 2);
      i += 2;
    } else if (s[i] == '\\' && i + 1 < n) {
      const char c = s[i + 1];
      if (c == 'n') {
        result += '\n';
      } else if (c == 't') {
        result += '\t';
      } else if (c != '\n') {
        result += c;
      }
      i += 2;
    } else {
      result += s[i++];
    }
  }
  return result;
}

// The stream leaves 0 when nothing could be read and the nearest limit when the number is too large.
float ToFloat(const std::string& s) {
  std::istringstream stream(s);
  float value = 0;
  stream >> value;
  return value;
}

int ToInt(const std::string& s) {
  std::istringstream stream(s);
  int value = 0;
  stream >> value;
  return value;
}

std::string IntToString(int n) { return std::to_string(n); }
