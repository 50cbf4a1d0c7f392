#include "platform/picture_check.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/picture_stb.h"

namespace {

// Rows padded to four bytes from the pixel offset. A palette picture's indices must name entries of its
// palette: stb_image leaves the others unset. Decoded straight into four channels.
bool BmpFits(const uint8_t* data, size_t size, uint32_t largest, PictureSize& out) {
  PictureReader file(data, size, 10);
  const int64_t offset = static_cast<int32_t>(file.Le32());
  const uint32_t headerSize = file.Le32();
  int64_t w = 0, h = 0;
  if (headerSize == 12) {
    w = file.Le16();
    h = file.Le16();
  } else {
    w = file.Le32();
    h = std::abs(int64_t{static_cast<int32_t>(file.Le32())});  // negative when stored top-down
  }
  file.Le16();  // planes
  const uint32_t bits = file.Le16();
  const uint32_t compression = headerSize == 12 ? 0 : file.Le32();
  if (!PictureSidesFit(w, h, largest)) return Stricter(out);
  // Bit fields after a short header; a depth stb_image does not know is read as 32 bits.
  const bool masks = compression == 3 && (headerSize == 40 || headerSize == 56) && (bits == 16 || bits == 32);
  const uint64_t read = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ? bits : 32;
  const uint64_t stride = (uint64_t(w) * read + 31) / 32 * 4;
  const int64_t headerEnd = 14 + int64_t{headerSize} + (masks ? 12 : 0);
  if (offset < headerEnd || uint64_t(offset) > size || stride * uint64_t(h) > size - uint64_t(offset)) {
    return Stricter(out);
  }
  const uint64_t pixels = uint64_t(w) * uint64_t(h);
  if (!Sized(out, pixels * 4, pixels, pixels)) return false;
  if (bits < 16 && bits != 1 && bits != 4 && bits != 8) return false;  // a depth stb_image refuses
  if (bits >= 16) return true;
  // The palette fills the space between the header and the rows.
  const int64_t entries = headerSize == 12 ? (offset - 14 - 24) / 3 : (offset - 14 - headerSize) / 4;
  if (entries < 1 || entries > 256) return Stricter(out);
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = data + offset + y * static_cast<int64_t>(stride);
    for (int64_t x = 0; x < w; ++x) {
      const uint32_t index = (row[x * bits / 8] >> (8 - bits - x * bits % 8)) & ((1u << bits) - 1);
      if (index >= entries) return Stricter(out);
    }
  }
  return true;
}

// Packets of at most 128 pixels, repeated or raw, running on across rows; a palette first when there is
// one. A file whose pixels are neither coded nor indexed holds its rows as they are. Decoded into its own
// channels, then made four.
bool TgaFits(const uint8_t* data, size_t size, uint32_t largest, PictureSize& out) {
  PictureReader file(data, size);
  const uint32_t idLength = file.U8(), indexed = file.U8();
  uint32_t type = file.U8();
  const uint32_t paletteStart = file.Le16(), paletteLength = file.Le16(), paletteBits = file.U8();
  file.Skip(4);  // origin
  const uint32_t w = file.Le16(), h = file.Le16(), bits = file.U8();
  file.U8();  // descriptor
  if (!PictureSidesFit(w, h, largest)) return Stricter(out);
  const bool coded = type >= 8;
  if (coded) type -= 8;
  // Channels as stb_image counts them; 15 and 16 bits are two bytes of 5-bit red, green and blue.
  const uint32_t depth = indexed ? paletteBits : bits;
  const bool packed = depth == 15 || (depth == 16 && !(type == 3 && !indexed));
  const uint32_t channels = depth == 8 ? 1 : packed ? 3 : depth == 16 ? 2 : depth == 24 || depth == 32 ? depth / 8 : 0;
  if (channels == 0 || (indexed && paletteLength == 0)) return false;  // stb_image refuses it
  file.Skip(idLength);
  const uint64_t pixels = uint64_t{w} * h;
  const uint64_t pixelBytes = indexed ? (bits == 8 ? 1 : 2) : packed ? 2 : channels;
  const uint64_t needs = std::max<uint64_t>(
      pixels * (channels + (channels == 4 ? 0 : 4)) + uint64_t{paletteLength} * channels, StbJpegStateBytes());
  if (!Sized(out, needs, pixels, coded ? size * 64 : size / pixelBytes)) return false;
  if (!indexed && !coded && !packed) {
    file.Take(pixels * channels);
    return !file.Short || Stricter(out);
  }
  if (indexed) {
    file.Skip(paletteStart);
    file.Take(uint64_t{paletteLength} * (packed ? 2 : channels));
  }
  if (!coded) {
    file.Take(pixels * pixelBytes);
    return !file.Short || Stricter(out);
  }
  for (uint64_t done = 0; done < pixels && !file.Short;) {
    const uint32_t packet = file.U8();
    const uint64_t count = 1 + (packet & 127);
    file.Take(packet & 128 ? pixelBytes : std::min(count, pixels - done) * pixelBytes);
    done += count;
  }
  return !file.Short || Stricter(out);
}

// Channel planes, stored or PackBits coded (a run of 2 bytes gives at most 128); four at most are read,
// straight into four channels.
bool PsdFits(const uint8_t* data, size_t size, uint32_t largest, PictureSize& out) {
  PictureReader file(data, size, 12);
  const uint32_t channels = file.Be16();
  const int64_t h = static_cast<int32_t>(file.Be32()), w = static_cast<int32_t>(file.Be32());
  const uint32_t depth = file.Be16();
  if (channels == 0) return Stricter(out);  // nothing to read: every pixel would be made up
  if (!PictureSidesFit(w, h, largest)) return Stricter(out);
  if (file.Be16() != 3 || (depth != 8 && depth != 16) || channels > 16) return false;  // stb_image refuses it
  for (int section = 0; section < 3; ++section) file.Skip(file.Be32());
  const uint32_t compression = file.Be16();
  if (compression > 1) return false;  // stb_image refuses it
  const uint64_t pixels = uint64_t(w) * uint64_t(h), planes = std::min(channels, 4u);
  if (!Sized(out, pixels * 4, pixels, compression ? size * 64 : size / (planes * depth / 8))) return false;
  if (compression == 0) {
    file.Take(planes * pixels * (depth / 8));
    return !file.Short || Stricter(out);
  }
  file.Skip(uint64_t(h) * channels * 2);  // each row's coded length
  for (uint64_t plane = 0; plane < planes; ++plane) {
    for (uint64_t count = 0; count < pixels && !file.Short;) {
      const uint32_t run = file.U8();
      if (run == 128) continue;
      const uint64_t length = run < 128 ? run + 1 : 257 - run;
      if (length > pixels - count) return false;  // stb_image refuses it
      file.Take(run < 128 ? length : 1);
      count += length;
    }
  }
  return !file.Short || Stricter(out);
}

// Packets name channels and a coding; each row holds every packet's pixels in turn: stored, pure runs of
// up to 255 pixels, or mixed runs (up to 65,535 pixels in 3 bytes and a value) and stored stretches.
// Decoded straight into four channels.
bool PicFits(const uint8_t* data, size_t size, uint32_t largest, PictureSize& out) {
  PictureReader file(data, size, 92);
  const uint32_t w = file.Be16(), h = file.Be16();
  if (!PictureSidesFit(w, h, largest)) return Stricter(out);
  const uint64_t pixels = uint64_t{w} * h;
  if (!Sized(out, pixels * 4, pixels, size * 16384)) return false;
  file.Skip(8);
  struct Packet {
    uint32_t Type, Bytes;
  };
  std::array<Packet, 10> packets{};
  size_t count = 0;
  for (bool chained = true; chained; ++count) {
    if (count == packets.size()) return false;  // stb_image refuses it
    chained = file.U8() != 0;
    const uint32_t bits = file.U8(), type = file.U8(), channels = file.U8();
    if (file.AtEnd() || bits != 8 || type > 2) return false;  // stb_image refuses it
    const uint32_t bytes = static_cast<uint32_t>(__builtin_popcount(channels & 0xF0));
    if (bytes == 0) return Stricter(out);  // a packet of no channel holds nothing
    packets[count] = {type, bytes};
  }
  for (uint32_t y = 0; y < h; ++y) {
    for (size_t i = 0; i < count; ++i) {
      const Packet& packet = packets[i];
      if (packet.Type == 0) file.Take(uint64_t{w} * packet.Bytes);
      for (uint32_t left = w; packet.Type != 0 && left > 0 && !file.Short;) {
        uint32_t run = file.U8();
        if (packet.Type == 1) {
          file.Take(packet.Bytes);
          left -= std::min(run, left);
        } else if (run >= 128) {
          run = run == 128 ? file.Be16() : run - 127;
          if (run > left) return false;  // stb_image refuses it
          file.Take(packet.Bytes);
          left -= run;
        } else {
          if (run + 1 > left) return false;  // stb_image refuses it
          file.Take(uint64_t{run + 1} * packet.Bytes);
          left -= run + 1;
        }
      }
      if (file.Short) return Stricter(out);
    }
  }
  return true;
}

bool IsPnmSpace(uint32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Stored samples. 8-bit ones stb_image reads into their own channels, then makes four; 16-bit ones the
// decoder reads itself, straight into four.
bool PnmFits(const uint8_t* data, size_t size, uint32_t largest, PictureSize& out) {
  PnmLayout layout;
  if (!ReadPnmLayout(data, size, &layout)) return false;  // stb_image refuses it
  if (!PictureSidesFit(layout.Width, layout.Height, largest)) return Stricter(out);
  const uint64_t pixels = uint64_t(layout.Width) * uint64_t(layout.Height);
  const uint64_t pixelBytes = uint64_t{layout.Channels} * layout.SampleBytes;
  const bool wide = layout.SampleBytes == 2;
  if (wide) out.Route = PictureRoute::WidePnm;
  const uint64_t needs = wide ? pixels * 4 : std::max<uint64_t>(pixels * (layout.Channels + 4), StbJpegStateBytes());
  if (!Sized(out, needs, pixels, size / pixelBytes)) return false;
  return (layout.Start <= size && pixels * pixelBytes <= size - layout.Start) || Stricter(out);
}

// Rows of four-byte pixels, or rows that open with 2 2 and the width and hold each channel in runs (2 bytes
// give at most 127 values) and stored stretches. A row that does not open so, and every row after it, is
// read as stored pixels from there on. A count of 0 is a byte passed over: past the end of the file, where
// stb_image reads zeros, it would never end a row. The header is read by
// stb_image's own reader, so that the walk starts where its pixels do. Decoded into four floats a pixel,
// then into four bytes.
bool HdrFits(const uint8_t* data, size_t size, uint32_t largest, PictureSize& out) {
  HdrHeader header;
  if (!StbHdrHeader(data, size, &header)) return false;
  const int64_t w = header.Width, h = header.Height;
  if (!PictureSidesFit(w, h, largest)) return Stricter(out);
  const uint64_t pixels = uint64_t(w) * uint64_t(h), stored = pixels * 4;
  const bool flat = w < 8 || w >= 32768;
  const uint64_t needs = std::max<uint64_t>(pixels * 20 + (flat ? 0 : uint64_t(w) * 4), StbJpegStateBytes());
  if (!Sized(out, needs, pixels, flat ? size / 4 : size * 16)) return false;
  PictureReader file(data, size, header.PixelsStart);
  if (flat) {
    file.Take(stored);
    return !file.Short || Stricter(out);
  }
  for (int64_t y = 0; y < h; ++y) {
    const uint64_t rowStart = file.At;
    const uint32_t c1 = file.U8(), c2 = file.U8(), high = file.U8();
    if (c1 != 2 || c2 != 2 || (high & 0x80) != 0) {
      file.At = rowStart;
      file.Take(stored);
      return !file.Short || Stricter(out);
    }
    if ((high << 8 | file.U8()) != static_cast<uint32_t>(w)) return false;  // stb_image refuses it
    for (int channel = 0; channel < 4; ++channel) {
      for (int64_t x = 0; x < w && !file.Short;) {
        const uint32_t count = file.U8();
        const int64_t length = count > 128 ? count - 128 : count;
        if (length > w - x) return false;  // stb_image refuses it
        file.Take(count > 128 ? 1 : count);
        x += length;
      }
    }
    if (file.Short) return Stricter(out);
  }
  return true;
}

// The first frame's LZW codes, followed as stb_image follows them to their end, counting the pixels they
// give (a code of at least the minimum size plus one bits gives at most 4,096): the frame must be whole
// before its data ends, every code after it valid too, and the codes may give no more than the frame and
// one code's longest chain.
constexpr uint64_t kLongestGifCode = 4096;

bool GifFrameFits(PictureReader& file, uint64_t pixels, PictureSize& out) {
  const uint32_t minimum = file.U8();
  if (minimum > 12) return false;  // stb_image refuses it
  const uint32_t clear = 1u << minimum;
  std::array<uint16_t, 8192> lengths{};
  std::fill_n(lengths.begin(), clear, 1);
  uint32_t size = minimum + 1, mask = (1u << size) - 1, avail = clear + 2, bits = 0, valid = 0, block = 0;
  int32_t old = -1;
  bool cleared = false;
  for (uint64_t given = 0;;) {
    // Past the end of the file stb_image reads zeros: pixels the file does not hold, then the data's end.
    if (file.Short && given < pixels) return Stricter(out);
    if (valid < size) {
      if (block == 0 && (block = file.U8()) == 0) return given >= pixels || Stricter(out);  // the data's end
      --block;
      bits |= file.U8() << valid;
      valid += 8;
      continue;
    }
    const uint32_t code = bits & mask;
    bits >>= size;
    valid -= size;
    if (code == clear) {
      size = minimum + 1;
      mask = (1u << size) - 1;
      avail = clear + 2;
      old = -1;
      cleared = true;
    } else if (code == clear + 1) {
      return given >= pixels || Stricter(out);  // the end code
    } else {
      if (code > avail || !cleared) return false;  // stb_image refuses it
      if (old >= 0) {
        if (avail == lengths.size()) return false;  // stb_image refuses it
        lengths[avail++] = static_cast<uint16_t>(lengths[static_cast<size_t>(old)] + 1);
      } else if (code == avail) {
        return false;  // stb_image refuses it
      }
      given += lengths[code];
      // stb_image follows each code's whole chain even once the frame is full: codes that go on naming long
      // chains past it are work no encoder asks for. The last code of a frame may run past it by its length.
      if (given > pixels + kLongestGifCode) return Stricter(out);
      if ((avail & mask) == 0 && avail <= 0x0FFF) mask = (1u << ++size) - 1;
      old = static_cast<int32_t>(code);
    }
  }
}

// The screen, its colour table, extensions, then the first frame: the rest of the screen is background, so
// what decoding holds, 9 bytes a screen pixel, does not depend on the frame. What the file's own bytes fill
// is its frame, at most 4,096 pixels a code of two bits.
bool GifFits(const uint8_t* data, size_t size, uint32_t largest, PictureSize& out) {
  PictureReader file(data, size, 6);
  const uint32_t w = file.Le16(), h = file.Le16(), flags = file.U8();
  file.Skip(2);
  if (!PictureSidesFit(w, h, largest)) return Stricter(out);
  const uint64_t pixels = uint64_t{w} * h;
  if (!Sized(out, pixels * 9, pixels, uint64_t{size} * 16384)) return false;
  if (flags & 0x80) file.Take(3u << ((flags & 7) + 1));
  for (;;) {
    if (file.Short) return Stricter(out);
    const uint32_t tag = file.U8();
    if (tag == 0x2C) {
      const uint32_t x = file.Le16(), y = file.Le16(), frameW = file.Le16(), frameH = file.Le16(),
                     frameFlags = file.U8();
      if (x + frameW > w || y + frameH > h) return false;  // stb_image refuses it
      if (!(frameFlags & 0x80) && !(flags & 0x80)) return false;  // no colour table: stb_image refuses it
      if (frameFlags & 0x80) file.Take(3u << ((frameFlags & 7) + 1));
      if (file.Short) return Stricter(out);
      return GifFrameFits(file, uint64_t{frameW} * frameH, out);
    }
    if (tag != 0x21) return false;  // stb_image refuses it or finds no frame
    uint32_t length = 0;
    if (file.U8() == 0xF9 && (length = file.U8()) != 4) {
      file.Take(length);
      continue;
    }
    file.Take(length);
    while ((length = file.U8()) != 0) file.Take(length);
  }
}

bool IsTga(const uint8_t* data, size_t size) {
  PictureReader file(data, size, 1);
  const uint32_t indexed = file.U8(), type = file.U8();
  if (indexed > 1) return false;
  if (indexed) {
    if (type != 1 && type != 9) return false;
    file.Skip(4);
    const uint32_t paletteBits = file.U8();
    if (paletteBits != 8 && paletteBits != 15 && paletteBits != 16 && paletteBits != 24 && paletteBits != 32) {
      return false;
    }
    file.Skip(4);
  } else {
    if (type != 2 && type != 3 && type != 10 && type != 11) return false;
    file.Skip(9);
  }
  if (file.Le16() < 1 || file.Le16() < 1) return false;
  const uint32_t bits = file.U8();
  if (indexed && bits != 8 && bits != 16) return false;
  return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool ReadPnmLayout(const uint8_t* data, size_t size, PnmLayout* layout) {
  if (size < 2 || data[0] != 'P' || (data[1] != '5' && data[1] != '6')) return false;
  PictureReader file(data, size, 2);
  uint32_t c = file.U8();
  const auto skipSpace = [&] {
    for (;;) {
      while (!file.AtEnd() && IsPnmSpace(c)) c = file.U8();
      if (file.AtEnd() || c != '#') break;
      while (!file.AtEnd() && c != '\n' && c != '\r') c = file.U8();
    }
  };
  const auto integer = [&] {
    uint32_t value = 0;  // wraps as stb_image's int does
    while (!file.AtEnd() && c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      c = file.U8();
    }
    return static_cast<int32_t>(value);
  };
  skipSpace();
  layout->Width = integer();
  skipSpace();
  layout->Height = integer();
  skipSpace();
  const int32_t most = integer();
  layout->Channels = data[1] == '6' ? 3 : 1;
  layout->SampleBytes = most > 255 ? 2 : 1;
  layout->Start = file.At;
  return most <= 65535;
}

bool PictureSidesFit(int64_t w, int64_t h, uint32_t largestSide) {
  return w > 0 && h > 0 && w <= largestSide && h <= largestSide;
}

bool Sized(PictureSize& out, uint64_t needs, uint64_t declared, uint64_t given) {
  out.Needs = needs;
  out.Fillable = given >= declared ? needs : static_cast<uint64_t>(static_cast<unsigned __int128>(needs) * given / declared);
  return needs <= kMostPictureBytes || Stricter(out);
}

// In the order stb_image tries the formats, each recognised as stb_image recognises it.
PictureSize SizePicture(const uint8_t* data, size_t size, uint32_t largestSide) {
  const auto is = [&](const char* magic, size_t length, size_t at = 0) {
    return size >= at + length && std::memcmp(data + at, magic, length) == 0;
  };
  const auto walk = [&]() -> bool (*)(const uint8_t*, size_t, uint32_t, PictureSize&) {
    if (IsPng(data, size)) return PngFits;
    if (is("BM", 2)) {
      const uint32_t headerSize = PictureReader(data, size, 14).Le32();
      for (uint32_t known : {12u, 40u, 56u, 108u, 124u}) {
        if (headerSize == known) return BmpFits;
      }
    }
    if (is("GIF87a", 6) || is("GIF89a", 6)) return GifFits;
    if (is("8BPS", 4)) return PsdFits;
    if (is("\x53\x80\xF6\x34", 4) && is("PICT", 4, 88)) return PicFits;
    if (size >= 2 && data[0] == 0xFF) {
      const uint8_t* marker = std::find_if(data + 1, data + size, [](uint8_t c) { return c != 0xFF; });
      if (marker != data + size && *marker == 0xD8) return JpegFits;
    }
    if (is("P5", 2) || is("P6", 2)) return PnmFits;
    if (is("#?RADIANCE\n", 11) || is("#?RGBE\n", 7)) return HdrFits;
    if (IsTga(data, size)) return TgaFits;
    return nullptr;  // stb_image reads no other format
  }();
  PictureSize out;
  out.Fits = walk && walk(data, size, largestSide, out);
  return out;
}
