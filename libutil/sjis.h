// Byte strings holding Shift_JIS text: tests, searches, splits, trims, replacements and conversions that
// step over two-byte characters, so that a match never begins on a second byte (which may equal an ASCII
// character, the backslash included). Positions are byte indices; -1 means not found.
#pragma once

#include <string>
#include <utility>

// 0x81 to 0x9F and 0xE0 to 0xFC.
bool IsLeadByte(unsigned char c);
bool IsAlpha(char c);
bool IsDigit(char c);
// True when pos is the second byte of a two-byte character of s; false for any pos outside s.
bool IsTrailByte(const std::string& s, int pos);

// First match of p that begins on a character boundary.
int FindString(const std::string& s, const std::string& p);
// Last match of p that does not begin on a second byte.
int FindLastString(const std::string& s, const std::string& p);
bool StartsWith(const std::string& s, const std::string& p);
bool EndsWith(const std::string& s, const std::string& p);

// Every leading or trailing repetition of p removed. An empty p would match forever: s comes back unchanged.
std::string TrimLeft(const std::string& s, const std::string& p);
std::string TrimRight(const std::string& s, const std::string& p);
std::string Trim(const std::string& s, const std::string& p);
// The blanks are space, tab, line feed and carriage return.
std::string TrimLeftSpace(const std::string& s);
std::string TrimRightSpace(const std::string& s);
std::string TrimSpace(const std::string& s);

// Field n (from 0) of s split at sep; empty when there are not that many.
std::string GetToken(const std::string& s, int n, const std::string& sep);
// Number of fields of s split at sep; 1 for an empty sep.
int CountTokens(const std::string& s, const std::string& sep);

// Every occurrence of from replaced by to, left to right, without searching the inserted text again. An
// empty from leaves s unchanged.
std::string ReplaceString(const std::string& s, const std::string& from, const std::string& to);
// The same with several pairs (from, to); at each position the first pair in array order that matches wins.
// An empty from in any pair leaves s unchanged.
std::string ReplaceStrings(const std::string& s, int count, const std::pair<std::string, std::string>* pairs);

// The two-byte characters first to last (two bytes each) become consecutive single bytes from base.
std::string ToHalfWidthRange(const std::string& s, const char* first, const char* last, char base);
std::string ToHalfWidthDigits(const std::string& s);
std::string ToHalfWidthLetters(const std::string& s);
// Single-byte characters only; only 'a' to 'z' and 'A' to 'Z' change.
std::string ToUpper(const std::string& s);
std::string ToLower(const std::string& s);

// \n, \t, a backslash before a line break (both vanish), any other escaped byte as itself.
std::string UnescapeString(const std::string& s);

// The number at the start of s (leading white space skipped), 0 when there is none.
float ToFloat(const std::string& s);
int ToInt(const std::string& s);
std::string IntToString(int n);
