/*
 * Converts Japanese byte text to Shift_JIS by direct arithmetic on code bytes, encodes and decodes
 * base64, and hides strings by XORing them with a byte stream before base64. The conversions copy
 * every byte outside a two-byte character unchanged. Scramble is its own inverse, so the encode
 * and decode pairs differ only in the order of their two steps.
 */
#include "libutil/encoding.h"

#include <cstdint>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Any fixed value does, as long as both directions start from it.
constexpr uint32_t ScrambleSeed = 0x56304431u;

uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

void Put(std::string& out, uint8_t b) { out += static_cast<char>(b); }

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Each byte is XORed with the low byte of a linear congruential state that advances once per byte;
// restarting from the same seed makes a second pass undo the first.
std::string Scramble(const std::string& s) {
  std::string result = s;
  uint32_t state = ScrambleSeed;
  for (char& c : result) {
    c = static_cast<char>(static_cast<uint8_t>(c) ^ static_cast<uint8_t>(state));
    state = state * 214013u + 2531011u;
  }
  return result;
}

}  // namespace

std::string JisToSjis(const std::string& s) {
  std::string result;
  bool twoByte = false;
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t c1 = Byte(s, i);
    // An escape takes three bytes: ESC $ switches to two-byte mode, ESC ( switches back, and any
    // other escape is skipped without a change of mode.
    if (c1 == 0x1B) {
      if (i + 1 >= s.size()) break;
      if (s[i + 1] == '$') {
        twoByte = true;
      } else if (s[i + 1] == '(') {
        twoByte = false;
      }
      i += 3;
    } else if (twoByte) {
      if (i + 1 >= s.size()) break;
      const uint8_t c2 = Byte(s, i + 1);
      // For 0x24 0x22, half is 0x12 and adding 0x70 gives 0x82; 0x24 is even, so 0x22 + 0x7E gives
      // 0xA0.
      const uint8_t half = static_cast<uint8_t>(static_cast<uint8_t>(c1 + 1) >> 1);
      Put(result, static_cast<uint8_t>(half + (c1 < 0x5F ? 0x70 : 0xB0)));
      if (c1 % 2 == 0) {
        Put(result, static_cast<uint8_t>(c2 + 0x7E));
      } else {
        // The second byte skips 0x7F: 0x5F becomes 0x7E and 0x60 becomes 0x80.
        Put(result, static_cast<uint8_t>(c2 + (c2 < 0x60 ? 0x1F : 0x20)));
      }
      i += 2;
    } else {
      Put(result, c1);
      ++i;
    }
  }
  return result;
}

std::string EucToSjis(const std::string& s) {
  std::string result;
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t c = Byte(s, i);
    // A byte from 0xA1 to 0xFE starts a two-byte character only when another byte follows it; a
    // lone last byte is copied.
    if (c >= 0xA1 && c <= 0xFE && i + 1 < s.size()) {
      const uint8_t d = Byte(s, i + 1);
      const uint8_t half = static_cast<uint8_t>(static_cast<uint8_t>(c + 1) >> 1);
      Put(result, static_cast<uint8_t>(half + (c < 0xDF ? 0x30 : 0x70)));
      if (c % 2 == 1) {
        // Subtracting 0x61, then 0x60 past 0x7E, skips 0x7F: 0xDF gives 0x7E and 0xE0 gives 0x80.
        uint8_t t = static_cast<uint8_t>(d - 0x61);
        if (t > 0x7E) t = static_cast<uint8_t>(d - 0x60);
        Put(result, t);
      } else {
        Put(result, static_cast<uint8_t>(d - 2));
      }
      i += 2;
    } else {
      Put(result, c);
      ++i;
    }
  }
  return result;
}

std::string ToSjis(const std::string& s) {
  for (char c : s) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0x81 && b <= 0x9F) return s;
  }
  return EucToSjis(s);
}

std::string Base64Encode(const std::string& s) {
  std::string result;
  // Each started group of three bytes yields four characters, padding included.
  result.reserve((s.size() + 2) / 3 * 4);
  for (size_t i = 0; i < s.size(); i += 3) {
    const size_t left = s.size() - i;
    const uint32_t group = static_cast<uint32_t>(Byte(s, i)) << 16 |
                           (left > 1 ? static_cast<uint32_t>(Byte(s, i + 1)) << 8 : 0u) |
                           (left > 2 ? static_cast<uint32_t>(Byte(s, i + 2)) : 0u);
    result += Alphabet[group >> 18 & 63];
    result += Alphabet[group >> 12 & 63];
    // '=' fills the positions that have no input byte: the one byte 'M' gives TQ==.
    result += left > 1 ? Alphabet[group >> 6 & 63] : '=';
    result += left > 2 ? Alphabet[group & 63] : '=';
  }
  return result;
}

std::string Base64Decode(const std::string& s) {
  std::string result;
  for (size_t start = 0; start < s.size(); start += 4) {
    int values[4] = {};
    int k = 0;
    // '=' padding ends a group like any other character outside the alphabet, and whatever is left
    // in that group is skipped. Two values give one byte, three give two and four give three.
    while (k < 4 && start + k < s.size()) {
      const int value = Base64Value(s[start + k]);
      if (value < 0) break;
      values[k++] = value;
    }
    if (k >= 2) Put(result, static_cast<uint8_t>(values[0] << 2 | values[1] >> 4));
    if (k >= 3) Put(result, static_cast<uint8_t>((values[1] & 15) << 4 | values[2] >> 2));
    if (k >= 4) Put(result, static_cast<uint8_t>((values[2] & 3) << 6 | values[3]));
  }
  return result;
}

std::string EncodeScrambled(const std::string& s) { return Base64Encode(Scramble(s)); }

std::string DecodeScrambled(const std::string& s) { return Scramble(Base64Decode(s)); }
