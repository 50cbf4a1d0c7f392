// A PNG is walked chunk by chunk as stb_image reads it, and its IDAT data is inflated, most often without
// keeping the output, only counting it: stb_image inflates the whole stream into one growing buffer,
// whatever the picture needs, so what the stream gives decides what decoding it holds. Only a palette
// picture whose palette sets fewer entries than its indices can name has its rows kept, one at a time, to
// check that stb_image would look up no entry the file never set.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/picture_check.h"

namespace {

// The IDAT chunks' bodies, read as one stream of bits, least significant first.
class IdatBits {
 public:
  IdatBits(const uint8_t* data, size_t size) : Data(data), Size(size) {}

  // False once the stream has ended.
  bool Bits(uint32_t count, uint32_t& value) {
    while (Valid < count) {
      if (!Byte()) return false;
    }
    value = static_cast<uint32_t>(Buffer & ((uint64_t{1} << count) - 1));
    Buffer >>= count;
    Valid -= count;
    return true;
  }
  // Up to 16 bits ahead without taking them; `got` tells how many lie within the stream.
  uint32_t Peek(uint32_t& got) {
    while (Valid < 16 && Byte()) {
    }
    got = std::min(Valid, 16u);
    return static_cast<uint32_t>(Buffer & 0xFFFF);
  }
  void Drop(uint32_t count) {
    Buffer >>= count;
    Valid -= count;
  }
  void Align() { Drop(Valid % 8); }

 private:
  bool Byte() {
    while (Left == 0) {
      if (!NextIdat(Data, Size, Next, Body, Left)) return false;
    }
    Buffer |= uint64_t{*Body++} << Valid;
    Valid += 8;
    --Left;
    return true;
  }

  const uint8_t* Data;
  size_t Size;
  uint64_t Next = kPngSignatureSize;
  const uint8_t* Body = nullptr;
  uint32_t Left = 0;
  uint64_t Buffer = 0;
  uint32_t Valid = 0;
};

// Canonical Huffman codes of up to 15 bits, decoded through a table of every 9-bit prefix.
class Huffman {
 public:
  // False for lengths stb_image refuses: more codes of a length than it can hold.
  bool Build(const uint8_t* lengths, uint32_t count) {
    std::array<uint32_t, 17> counts{};
    for (uint32_t i = 0; i < count; ++i) ++counts[lengths[i]];
    counts[0] = 0;
    std::array<uint32_t, 17> next{};
    uint32_t code = 0;
    for (uint32_t length = 1; length <= 16; ++length) {
      if (counts[length] > (1u << length)) return false;
      next[length] = code;
      code = (code + counts[length]) << 1;
      if (counts[length] > 0 && next[length] + counts[length] - 1 >= (1u << length)) return false;
    }
    Fast.fill(0);
    SlowCount = 0;
    for (uint32_t symbol = 0; symbol < count; ++symbol) {
      const uint32_t length = lengths[symbol];
      if (length == 0) continue;
      uint32_t reversed = 0;
      for (uint32_t c = next[length]++, i = 0; i < length; ++i) reversed |= (c >> i & 1) << (length - 1 - i);
      if (length <= kFastBits) {
        for (uint32_t fill = reversed; fill < Fast.size(); fill += 1u << length) {
          Fast[fill] = static_cast<uint16_t>(symbol << 4 | length);
        }
      } else {
        Slow[SlowCount++] = {reversed, length, symbol};
      }
    }
    return true;
  }

  // The next symbol, or -1 for a code no symbol has or a stream that ends first.
  int Decode(IdatBits& bits) const {
    uint32_t got = 0;
    const uint32_t ahead = bits.Peek(got);
    const uint16_t entry = Fast[ahead & ((1u << kFastBits) - 1)];
    if (entry != 0) {
      if ((entry & 15) > got) return -1;
      bits.Drop(entry & 15);
      return entry >> 4;
    }
    for (size_t i = 0; i < SlowCount; ++i) {
      const Code& code = Slow[i];
      if (code.Length <= got && (ahead & ((1u << code.Length) - 1)) == code.Reversed) {
        bits.Drop(code.Length);
        return static_cast<int>(code.Symbol);
      }
    }
    return -1;
  }

 private:
  static constexpr uint32_t kFastBits = 9;
  struct Code {
    uint32_t Reversed, Length, Symbol;
  };
  std::array<uint16_t, 1u << kFastBits> Fast{};
  // Codes longer than the table: few, and rare in the stream.
  std::array<Code, 320> Slow{};
  size_t SlowCount = 0;
};

// stb_image takes the two length symbols and two distance codes deflate leaves unused as copies of no
// bytes and from no distance.
constexpr std::array<uint16_t, 31> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,  17,  19, 23, 27, 31,
                                                  35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0, 0};
constexpr std::array<uint8_t, 31> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                                  3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0};
constexpr std::array<uint8_t, 32> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6, 6,
                                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 0, 0};

uint32_t DistanceBase(uint32_t code) {
  if (code < 4) return code + 1;
  if (code >= 30) return 0;
  const uint32_t extra = kDistanceExtra[code];
  return (1u << (extra + 1)) + 1 + (code & 1) * (1u << extra);
}

// What the inflater gives its output: bytes one by one and copies of earlier ones, and after each symbol a
// chance to read what it has; Keep() is false to refuse the stream. Counting needs none of it.
struct Counting {
  void Byte(uint8_t) {}
  void Copy(uint32_t, uint32_t) {}
  bool Keep() { return true; }
};

// Inflated's answer for a stream stb_image would inflate but the walk refuses.
constexpr int64_t kRefusedHere = -2;

// The bytes a zlib stream (a raw deflate stream when `header` is false) inflates to, as stb_image inflates
// it; -1 when it is damaged or ends early; kRefusedHere when it gives more than `most`, its output refuses
// it, or it copies from no distance into its first `rows` bytes: stb_image takes distance codes 30 and 31
// as a distance of 0 and copies each byte of its buffer onto itself, bytes it never wrote, which would reach
// the pixels.
template <class Output>
int64_t Inflated(IdatBits& bits, bool header, uint64_t most, uint64_t rows, Output& output) {
  uint32_t value = 0, second = 0;
  if (header) {
    if (!bits.Bits(8, value) || !bits.Bits(8, second)) return -1;
    if ((value * 256 + second) % 31 != 0 || (second & 32) || (value & 15) != 8) return -1;
  }
  Huffman literals, distances;
  uint64_t out = 0;
  for (uint32_t final = 0; !final;) {
    uint32_t type = 0;
    if (!bits.Bits(1, final) || !bits.Bits(2, type)) return -1;
    if (type == 0) {
      bits.Align();
      uint32_t length = 0, inverse = 0;
      if (!bits.Bits(16, length) || !bits.Bits(16, inverse) || (length ^ 0xFFFF) != inverse) return -1;
      if (out + length > most) return kRefusedHere;
      for (uint32_t i = 0; i < length; ++i) {
        if (!bits.Bits(8, value)) return -1;
        output.Byte(static_cast<uint8_t>(value));
        if (!output.Keep()) return kRefusedHere;
      }
      out += length;
      continue;
    }
    // Literal and length codes' lengths, then the distance codes'.
    std::array<uint8_t, 288 + 32> lengths{};
    uint32_t literalCount = 288, distanceCount = 32;
    if (type == 1) {
      std::fill_n(lengths.begin(), 144, 8);
      std::fill_n(lengths.begin() + 144, 112, 9);
      std::fill_n(lengths.begin() + 256, 24, 7);
      std::fill_n(lengths.begin() + 280, 8, 8);
      std::fill_n(lengths.begin() + 288, 32, 5);
    } else if (type == 2) {
      uint32_t codeCount = 0;
      if (!bits.Bits(5, literalCount) || !bits.Bits(5, distanceCount) || !bits.Bits(4, codeCount)) return -1;
      literalCount += 257;
      distanceCount += 1;
      constexpr std::array<uint8_t, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
      std::array<uint8_t, 19> codeLengths{};
      for (uint32_t i = 0; i < codeCount + 4; ++i) {
        if (!bits.Bits(3, value)) return -1;
        codeLengths[kOrder[i]] = static_cast<uint8_t>(value);
      }
      Huffman codes;
      if (!codes.Build(codeLengths.data(), 19)) return -1;
      const uint32_t total = literalCount + distanceCount;
      for (uint32_t n = 0; n < total;) {
        const int code = codes.Decode(bits);
        if (code < 0) return -1;
        if (code < 16) {
          lengths[n++] = static_cast<uint8_t>(code);
          continue;
        }
        uint8_t fill = 0;
        uint32_t repeat = 0;
        if (code == 16) {
          if (n == 0 || !bits.Bits(2, repeat)) return -1;
          repeat += 3;
          fill = lengths[n - 1];
        } else if (code == 17) {
          if (!bits.Bits(3, repeat)) return -1;
          repeat += 3;
        } else {
          if (!bits.Bits(7, repeat)) return -1;
          repeat += 11;
        }
        if (total - n < repeat) return -1;
        std::fill_n(lengths.begin() + n, repeat, fill);
        n += repeat;
      }
    } else {
      return -1;
    }
    if (!literals.Build(lengths.data(), literalCount) || !distances.Build(lengths.data() + literalCount, distanceCount)) {
      return -1;
    }
    for (;;) {
      const int symbol = literals.Decode(bits);
      if (symbol < 0) return -1;
      if (symbol < 256) {
        output.Byte(static_cast<uint8_t>(symbol));
        ++out;
      } else if (symbol == 256) {
        break;
      } else {
        const uint32_t index = static_cast<uint32_t>(symbol) - 257;
        if (index >= kLengthBase.size() || !bits.Bits(kLengthExtra[index], value)) return -1;
        const uint32_t length = kLengthBase[index] + value;
        const int code = distances.Decode(bits);
        if (code < 0 || !bits.Bits(kDistanceExtra[static_cast<size_t>(code)], value)) return -1;
        const uint32_t distance = DistanceBase(static_cast<uint32_t>(code)) + value;
        if (distance > out) return -1;
        if (distance == 0 && length > 0 && out < rows) return kRefusedHere;
        output.Copy(distance, length);
        out += length;
      }
      if (out > most || !output.Keep()) return kRefusedHere;
    }
  }
  return static_cast<int64_t>(out);
}

// The sides of Adam7 pass `pass` of a w x h picture, in place of w and h.
void AdamPass(int pass, uint64_t& w, uint64_t& h) {
  constexpr uint8_t kX[] = {0, 4, 0, 2, 0, 1, 0}, kY[] = {0, 0, 4, 0, 2, 0, 1}, kStepX[] = {8, 8, 4, 4, 2, 2, 1},
                    kStepY[] = {8, 8, 8, 4, 4, 2, 2};
  w = w > kX[pass] ? (w - kX[pass] + kStepX[pass] - 1) / kStepX[pass] : 0;
  h = h > kY[pass] ? (h - kY[pass] + kStepY[pass] - 1) / kStepY[pass] : 0;
}

// A palette picture's rows unfiltered one by one as the stream gives them, each index checked against the
// entries its palette set: stb_image keeps its palette in an array on its stack that only the file's
// palette entries set, and looks every index up there, so an index past them would give whatever the stack
// held. Kept: the stream's last 32 KiB, which deflate's copies reach back into, the row being unfiltered and
// the one above it. Rows are unfiltered as stb_image unfilters them, one byte a pixel whatever the depth,
// the first row of the picture (of each pass, interlaced) having zeros above it.
class IndexCheck {
 public:
  // False when its buffers do not fit the budget.
  bool Start(uint64_t w, uint64_t h, uint32_t depth, bool interlaced, uint32_t entries) {
    W = w;
    H = h;
    Depth = depth;
    Passes = interlaced ? 7 : 1;
    const uint64_t widest = (w * depth + 7) / 8;
    Buffer = AllocatePictureBuffer<uint8_t>(kWindow + 2 * widest);
    if (!Buffer) return false;
    Held = kWindow + 2 * widest;
    Window = Buffer.get();
    Row = Window + kWindow;
    Above = Row + widest;
    // A byte is bad when any index it packs names an entry the palette did not set.
    const uint32_t perByte = 8 / depth, mask = (1u << depth) - 1;
    for (uint32_t byte = 0; byte < 256; ++byte) {
      for (uint32_t k = 0; k < perByte; ++k) Bad[byte] |= (byte >> (8 - depth * (k + 1)) & mask) >= entries;
    }
    Entries = entries;
    NextPass();
    return true;
  }

  void Byte(uint8_t byte) { Window[Written++ & kMask] = byte; }
  void Copy(uint32_t distance, uint32_t length) {
    const uint64_t to = Written & kMask, from = (Written - distance) & kMask;
    if (to + length <= kWindow && from + length <= kWindow && distance >= length) {
      std::memcpy(Window + to, Window + from, length);
    } else if (to + length <= kWindow && distance == 1) {
      std::memset(Window + to, Window[from], length);
    } else {
      for (uint64_t i = Written; i < Written + length; ++i) Window[i & kMask] = Window[(i - distance) & kMask];
    }
    Written += length;
  }
  // The rows are read once half the window waits: a symbol gives at most 258 bytes, so no byte is
  // overwritten before it is read.
  bool Keep() { return Written - Read < kWindow / 2 || Rows(); }
  // Called when the stream has given at least its rows: true when every index lies within the palette.
  bool Finish() { return Rows() && Done; }
  // What the check holds at most.
  uint64_t Holds() const { return Held; }

 private:
  static constexpr uint64_t kWindow = 32768, kMask = kWindow - 1;

  // Reads what waits in the window into rows; false at a filter stb_image refuses or an index past the
  // palette. Past the last row the stream is only counted.
  bool Rows() {
    while (!Done && Read < Written) {
      if (!HaveFilter) {
        Filter = Window[Read++ & kMask];
        HaveFilter = true;
        continue;
      }
      const uint64_t at = Read & kMask;
      const uint64_t n = std::min({RowBytes - Filled, Written - Read, kWindow - at});
      std::memcpy(Row + Filled, Window + at, n);
      Filled += n;
      Read += n;
      if (Filled < RowBytes) continue;
      if (!UnfilterPngRow<1>(Row, Row, Y > 0 ? Above : nullptr, RowBytes, Filter) || !Indexed()) return false;
      std::swap(Row, Above);
      Filled = 0;
      HaveFilter = false;
      if (++Y == PassH) NextPass();
    }
    if (Done) Read = Written;
    return true;
  }

  // The row's first PassW indices, packed most significant bits first; the bits after them are not pixels.
  bool Indexed() const {
    const uint64_t perByte = 8 / Depth, whole = PassW / perByte;
    uint8_t bad = 0;
    for (uint64_t i = 0; i < whole; ++i) bad |= Bad[Row[i]];
    for (uint64_t k = 0; k < PassW % perByte; ++k) {
      bad |= (Row[whole] >> (8 - Depth * (k + 1)) & ((1u << Depth) - 1)) >= Entries;
    }
    return bad == 0;
  }

  // The next pass with pixels (interlaced, as stb_image skips those of none); Done after the last.
  void NextPass() {
    Y = 0;
    while (++Pass < Passes) {
      PassW = W;
      PassH = H;
      if (Passes > 1) AdamPass(Pass, PassW, PassH);
      if (PassW == 0 || PassH == 0) continue;
      RowBytes = (PassW * Depth + 7) / 8;
      return;
    }
    Done = true;
  }

  PictureBuffer<uint8_t> Buffer;
  uint8_t* Window = nullptr;
  uint8_t* Row = nullptr;
  uint8_t* Above = nullptr;
  uint64_t Held = 0;
  std::array<uint8_t, 256> Bad{};
  uint64_t W = 0, H = 0;
  uint32_t Depth = 8, Entries = 0;
  int Pass = -1, Passes = 1;
  uint64_t PassW = 0, PassH = 0, RowBytes = 0, Y = 0;
  // Bytes the stream has given, and those read into rows; the bytes of the row so far.
  uint64_t Written = 0, Read = 0, Filled = 0;
  uint8_t Filter = 0;
  bool HaveFilter = false, Done = false;
};

// The most a stream may give past its rows: more is no picture an encoder writes.
constexpr uint64_t kMostPastRows = uint64_t{16} << 20;

// Bytes of the filtered rows of a w x h picture of `bits` bits a pixel: one filter byte a row.
uint64_t RowBytes(uint64_t w, uint64_t h, uint64_t bits) { return h * (1 + (w * bits + 7) / 8); }

// Rounds `bytes` up by doubling from `start`, as stb_image grows a buffer.
uint64_t Grown(uint64_t start, uint64_t bytes) {
  uint64_t limit = std::max<uint64_t>(start, 1);
  while (limit < bytes) limit *= 2;
  return limit;
}

}  // namespace

bool NextIdat(const uint8_t* data, size_t size, uint64_t& next, const uint8_t*& body, uint32_t& length) {
  while (next + 12 <= size && !IsPngChunk(data + next + 4, "IEND")) {
    const uint64_t at = next;
    length = PictureReader(data, size, at).Be32();
    next = at + 12 + length;
    if (IsPngChunk(data + at + 4, "IDAT")) {
      body = data + at + 8;
      return true;
    }
  }
  return false;
}

// The chunks up to IEND lie within the file, IHDR first, and the IDAT data inflates to at least the rows
// the header declares (interlaced, the rows of every pass) and to no more than 16 MiB past them. A palette
// picture has a palette before its data, and when the palette sets fewer entries than its indices can name,
// each index names one it set. What decoding holds, phase by phase: the IDAT data gathered and the stream
// inflating, then the rows unfiltered (an interlaced picture also builds each pass apart), a palette
// expanded, the channels made four, 16 bits made 8.
bool PngFits(const uint8_t* data, size_t size, uint32_t largest, PictureSize& out) {
  PictureReader file(data, size, kPngSignatureSize);
  const uint8_t* header = nullptr;
  uint64_t idatBytes = 0, firstIdat = 0;  // the first IDAT chunk's length
  bool transparency = false, rawDeflate = false, known = true;
  // The last palette's entries, as stb_image counts them, and the most any palette set: a shorter palette
  // after a longer one leaves the longer one's other entries set.
  uint32_t paletteEntries = 0, entriesSet = 0;
  for (;;) {
    if (file.Left() < 8) return false;
    const uint32_t length = file.Be32();
    const uint8_t* type = data + file.At;
    // stb_image reads neither IEND's body nor its CRC.
    if (IsPngChunk(type, "IEND")) break;
    if (length > file.Left() - 4) return false;
    if (IsPngChunk(type, "CgBI")) {
      rawDeflate = true;
    } else if (IsPngChunk(type, "IHDR")) {
      if (header || length != 13) return false;
      header = type + 4;
    } else if (!header) {
      return false;  // stb_image refuses any other chunk first
    } else if (IsPngChunk(type, "IDAT")) {
      if (header[9] == 3 && paletteEntries == 0) return false;  // stb_image refuses a palette picture's data first
      if (idatBytes == 0) firstIdat = length;
      idatBytes += length;
    } else if (IsPngChunk(type, "tRNS")) {
      transparency = true;
    } else if (IsPngChunk(type, "PLTE")) {
      if (length > 256 * 3 || length % 3 != 0) return false;  // stb_image refuses it
      paletteEntries = length / 3;
      entriesSet = std::max(entriesSet, paletteEntries);
    } else {
      known = known && (type[0] & 0x20) != 0;  // ancillary chunks are passed over
    }
    file.Skip(8 + uint64_t{length});
  }
  if (!header || idatBytes == 0 || !known) return false;
  PictureReader fields(header, 13);
  const uint64_t w = fields.Be32(), h = fields.Be32();
  const uint32_t depth = fields.U8(), colour = fields.U8(), compression = fields.U8(), filter = fields.U8(),
                 interlace = fields.U8();
  if (!PictureSidesFit(w, h, largest)) return Stricter(out);
  if ((depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) || colour > 6 ||
      (colour == 3 && depth == 16) || (colour != 3 && (colour & 1)) || compression != 0 || filter != 0 ||
      interlace > 1) {
    return false;
  }
  const bool palette = colour == 3;
  const uint64_t channels = palette ? 1 : (colour & 2 ? 3 : 1) + (colour & 4 ? 1 : 0);
  const uint64_t bytes = depth == 16 ? 2 : 1, pixels = w * h;
  uint64_t rows = RowBytes(w, h, channels * depth);
  if (interlace) {
    rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
      uint64_t passW = w, passH = h;
      AdamPass(pass, passW, passH);
      if (passW > 0 && passH > 0) rows += RowBytes(passW, passH, channels * depth);
    }
  }
  // The stream's own bound first: a byte of it gives at most kMostInflated.
  const uint64_t given = std::min(pixels, idatBytes * kMostInflated * 8 / (channels * depth));

  // 8-bit RGBA rows of exactly the picture's size, in a zlib stream, are unfiltered in place, in the
  // decoder's own buffer.
  const bool rgba = depth == 8 && colour == 6 && !interlace && !transparency && !rawDeflate;
  // A stream giving far more than its rows is no picture an encoder writes: its count stops there.
  const uint64_t most = std::min(kMostPictureBytes, rows + kMostPastRows);
  IdatBits bits(data, size);
  int64_t inflated = -1;
  uint64_t walkHolds = 0;
  if (palette && entriesSet < (1u << depth)) {
    IndexCheck check;
    if (!check.Start(w, h, depth, interlace != 0, entriesSet)) return Stricter(out);
    inflated = Inflated(bits, !rawDeflate, most, rows, check);
    if (inflated >= static_cast<int64_t>(rows) && !check.Finish()) return Stricter(out);
    walkHolds = check.Holds();
  } else {
    Counting count;
    inflated = Inflated(bits, !rawDeflate, most, rows, count);
  }
  if (inflated == kRefusedHere) return Stricter(out);
  if (inflated < static_cast<int64_t>(rows)) return false;
  const uint64_t stream = static_cast<uint64_t>(inflated);
  if (rgba && stream == rows) {
    out.Route = PictureRoute::RgbaPng;
    return Sized(out, rows + idatBytes, pixels, given);
  }
  // stb_image gathers the IDAT data in a buffer sized to the first chunk, doubled as the others come.
  const uint64_t firstLimit = std::max<uint64_t>(4096, firstIdat);
  const uint64_t gathered = Grown(firstLimit, idatBytes);
  const uint64_t guess = (w * depth + 7) / 8 * h * channels + h;
  const uint64_t inflating = Grown(guess, stream);
  // stb_image adds alpha for RGB or transparency, and grows a buffer by moving it whole.
  const uint64_t outChannels = !palette && (channels == 3 || transparency) ? channels + 1 : channels;
  const uint64_t unfiltered = pixels * outChannels * bytes;
  uint64_t needs = gathered + (gathered > firstLimit ? gathered / 2 : 0);
  needs = std::max(needs, gathered + inflating + (inflating > guess ? inflating / 2 : 0));
  needs = std::max(needs, inflating + unfiltered * (interlace ? 2 : 1));
  if (palette) needs = std::max(needs, inflating + unfiltered + pixels * 4);
  const uint64_t four = pixels * 4 * bytes;
  needs = std::max(needs, (palette ? four : unfiltered) + (palette || outChannels == 4 ? 0 : four));
  if (bytes == 2) needs = std::max(needs, four + pixels * 4);
  needs = std::max(needs, walkHolds);
  return Sized(out, needs, pixels, given);
}
