// Japanese text from ISO-2022-JP or EUC-JP to Shift_JIS, base64, and strings hidden under a keystream.
// Every function takes a byte string and returns a new one.
#pragma once

#include <string>

// Two-byte characters by the standard JIS X 0208 arithmetic, on whatever bytes stand there.
std::string JisToSjis(const std::string& s);
std::string EucToSjis(const std::string& s);
// Text holding any byte 0x81 to 0x9F is taken to be Shift_JIS already; anything else is read as EUC-JP.
std::string ToSjis(const std::string& s);

// RFC 4648 with '=' padding and no line breaks.
std::string Base64Encode(const std::string& s);
// Lenient: groups of four positions, each ending at its first character outside the alphabet.
std::string Base64Decode(const std::string& s);

// Base64 of s XORed with a linear congruential keystream, and back.
std::string EncodeScrambled(const std::string& s);
std::string DecodeScrambled(const std::string& s);
