#include "platform/picture_check.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The most deflate expands: a 258-byte match in two bits.
constexpr uint64_t kMostInflated = 1032;

// A PNG's chunks up to IEND lie within the file, and its IDAT bytes can inflate to the filtered rows its
// header declares. Interlaced rows come to more bytes than the same picture's plain rows, so the plain rows
// bound both. A PNG cut short stb_image refuses itself: its inflater and its chunks must end.
bool PngFits(const uint8_t* data, size_t size, uint32_t largest) {
  PictureReader file(data, size, kPngSignatureSize);
  const uint8_t* header = nullptr;
  uint64_t idatBytes = 0;
  for (;;) {
    if (file.Left() < 8) return false;
    const uint32_t length = file.Be32();
    if (length > file.Left() - 4) return false;
    const uint8_t* type = data + file.At;
    if (IsPngChunk(type, "IEND")) break;
    if (IsPngChunk(type, "IHDR") && length == 13 && !header) header = type + 4;
    if (IsPngChunk(type, "IDAT")) idatBytes += length;
    file.Skip(8 + uint64_t{length});
  }
  if (!header) return true;  // stb_image refuses it
  PictureReader fields(header, 13);
  const uint32_t w = fields.Be32(), h = fields.Be32(), depth = fields.U8(), colourType = fields.U8();
  if (!PictureSidesFit(w, h, largest)) return false;
  constexpr uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  const uint64_t bits = uint64_t{depth} * (colourType < 7 ? kChannels[colourType] : 0);
  return uint64_t{h} * (1 + (w * bits + 7) / 8) <= idatBytes * kMostInflated;
}

// Rows padded to four bytes from the pixel offset. A palette picture's indices must name entries of its
// palette: stb_image leaves the others unset.
bool BmpFits(const uint8_t* data, size_t size, uint32_t largest) {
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
  if (!PictureSidesFit(w, h, largest)) return false;
  // Bit fields after a short header; a depth stb_image does not know is read as 32 bits.
  const bool masks = compression == 3 && (headerSize == 40 || headerSize == 56) && (bits == 16 || bits == 32);
  const uint64_t read = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ? bits : 32;
  const uint64_t stride = (uint64_t(w) * read + 31) / 32 * 4;
  const int64_t headerEnd = 14 + int64_t{headerSize} + (masks ? 12 : 0);
  if (offset < headerEnd || uint64_t(offset) > size || stride * uint64_t(h) > size - uint64_t(offset)) return false;
  if (bits != 1 && bits != 4 && bits != 8) return true;  // no palette, or a depth stb_image refuses
  // The palette fills the space between the header and the rows.
  const int64_t entries = headerSize == 12 ? (offset - 14 - 24) / 3 : (offset - 14 - headerSize) / 4;
  if (entries < 1 || entries > 256) return false;
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = data + offset + y * static_cast<int64_t>(stride);
    for (int64_t x = 0; x < w; ++x) {
      const uint32_t index = (row[x * bits / 8] >> (8 - bits - x * bits % 8)) & ((1u << bits) - 1);
      if (index >= entries) return false;
    }
  }
  return true;
}

// Packets of at most 128 pixels, repeated or raw, running on across rows; a palette first when there is
// one. A file whose pixels are neither coded nor indexed holds its rows as they are.
bool TgaFits(const uint8_t* data, size_t size, uint32_t largest) {
  PictureReader file(data, size);
  const uint32_t idLength = file.U8(), indexed = file.U8();
  uint32_t type = file.U8();
  const uint32_t paletteStart = file.Le16(), paletteLength = file.Le16(), paletteBits = file.U8();
  file.Skip(4);  // origin
  const uint32_t w = file.Le16(), h = file.Le16(), bits = file.U8();
  file.U8();  // descriptor
  if (!PictureSidesFit(w, h, largest)) return false;
  const bool coded = type >= 8;
  if (coded) type -= 8;
  // Channels as stb_image counts them; 15 and 16 bits are two bytes of 5-bit red, green and blue.
  const uint32_t depth = indexed ? paletteBits : bits;
  const bool packed = depth == 15 || (depth == 16 && !(type == 3 && !indexed));
  const uint32_t channels = depth == 8 ? 1 : packed ? 3 : depth == 16 ? 2 : depth == 24 || depth == 32 ? depth / 8 : 0;
  if (channels == 0) return true;  // stb_image refuses it
  file.Skip(idLength);
  const uint64_t pixels = uint64_t{w} * h;
  if (!indexed && !coded && !packed) {
    file.Take(pixels * channels);
    return !file.Short;
  }
  if (indexed) {
    if (paletteLength == 0) return true;  // stb_image refuses it
    file.Skip(paletteStart);
    file.Take(uint64_t{paletteLength} * (packed ? 2 : channels));
  }
  const uint64_t pixelBytes = indexed ? (bits == 8 ? 1 : 2) : packed ? 2 : channels;
  if (!coded) {
    file.Take(pixels * pixelBytes);
    return !file.Short;
  }
  for (uint64_t done = 0; done < pixels && !file.Short;) {
    const uint32_t packet = file.U8();
    const uint64_t count = 1 + (packet & 127);
    file.Take(packet & 128 ? pixelBytes : std::min(count, pixels - done) * pixelBytes);
    done += count;
  }
  return !file.Short;
}

// Channel planes, stored or PackBits coded (a run of 2 bytes gives at most 128); four at most are read.
bool PsdFits(const uint8_t* data, size_t size, uint32_t largest) {
  PictureReader file(data, size, 12);
  const uint32_t channels = file.Be16();
  const int64_t h = static_cast<int32_t>(file.Be32()), w = static_cast<int32_t>(file.Be32());
  const uint32_t depth = file.Be16();
  if (channels == 0) return false;  // nothing to read: every pixel would be made up
  if (!PictureSidesFit(w, h, largest)) return false;
  if (file.Be16() != 3 || (depth != 8 && depth != 16) || channels > 16) return true;  // stb_image refuses it
  for (int section = 0; section < 3; ++section) file.Skip(file.Be32());
  const uint32_t compression = file.Be16();
  const uint64_t pixels = uint64_t(w) * uint64_t(h), planes = std::min(channels, 4u);
  if (compression == 0) {
    file.Take(planes * pixels * (depth / 8));
    return !file.Short;
  }
  file.Skip(uint64_t(h) * channels * 2);  // each row's coded length
  for (uint64_t plane = 0; plane < planes; ++plane) {
    for (uint64_t count = 0; count < pixels && !file.Short;) {
      const uint32_t run = file.U8();
      if (run == 128) continue;
      const uint64_t length = run < 128 ? run + 1 : 257 - run;
      if (length > pixels - count) return true;  // stb_image refuses it
      file.Take(run < 128 ? length : 1);
      count += length;
    }
  }
  return !file.Short;
}

// Packets name channels and a coding; each row holds every packet's pixels in turn: stored, pure runs of
// up to 255 pixels, or mixed runs (up to 65,535 pixels in 3 bytes and a value) and stored stretches.
bool PicFits(const uint8_t* data, size_t size, uint32_t largest) {
  PictureReader file(data, size, 92);
  const uint32_t w = file.Be16(), h = file.Be16();
  if (!PictureSidesFit(w, h, largest)) return false;
  file.Skip(8);
  struct Packet {
    uint32_t Type, Bytes;
  };
  std::array<Packet, 10> packets{};
  size_t count = 0;
  for (bool chained = true; chained; ++count) {
    if (count == packets.size()) return true;  // stb_image refuses it
    chained = file.U8() != 0;
    const uint32_t bits = file.U8(), type = file.U8(), channels = file.U8();
    if (file.AtEnd() || bits != 8 || type > 2) return true;  // stb_image refuses it
    const uint32_t bytes = static_cast<uint32_t>(__builtin_popcount(channels & 0xF0));
    if (bytes == 0) return false;  // a packet of no channel holds nothing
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
          if (run > left) return true;  // stb_image refuses it
          file.Take(packet.Bytes);
          left -= run;
        } else {
          if (run + 1 > left) return true;  // stb_image refuses it
          file.Take(uint64_t{run + 1} * packet.Bytes);
          left -= run + 1;
        }
      }
      if (file.Short) return false;
    }
  }
  return true;
}

bool IsPnmSpace(uint32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool PnmFits(const uint8_t* data, size_t size, uint32_t largest) {
  PnmLayout layout;
  if (!ReadPnmLayout(data, size, &layout)) return true;  // stb_image refuses it
  if (!PictureSidesFit(layout.Width, layout.Height, largest)) return false;
  const uint64_t bytes = uint64_t(layout.Width) * uint64_t(layout.Height) * layout.Channels * layout.SampleBytes;
  return layout.Start <= size && bytes <= size - layout.Start;
}

// One line of a Radiance header as stb_image reads it, lines past 1,023 bytes cut; false when it is empty.
bool HdrLine(PictureReader& file) {
  uint32_t c = file.U8();
  size_t length = 0;
  while (!file.AtEnd() && c != '\n') {
    if (++length == 1023) {
      while (!file.AtEnd() && file.U8() != '\n') {
      }
      break;
    }
    c = file.U8();
  }
  return length > 0;
}

// Rows of four-byte pixels, or rows that open with 2 2 and the width and hold each channel in runs (2 bytes
// give at most 127 values) and stored stretches. A row that does not open so, and every row after it, is
// read as stored pixels from there on. A count of 0 would never end a row.
bool HdrFits(const uint8_t* data, size_t size, uint32_t largest) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) return true;  // nor can stb_image
  if (!PictureSidesFit(w, h, largest)) return false;
  PictureReader file(data, size);
  while (HdrLine(file)) {
  }
  HdrLine(file);  // the sides
  const uint64_t stored = uint64_t(w) * uint64_t(h) * 4;
  if (w < 8 || w >= 32768) {
    file.Take(stored);
    return !file.Short;
  }
  for (int y = 0; y < h; ++y) {
    const uint64_t rowStart = file.At;
    const uint32_t c1 = file.U8(), c2 = file.U8(), high = file.U8();
    if (c1 != 2 || c2 != 2 || (high & 0x80) != 0) {
      file.At = rowStart;
      file.Take(stored);
      return !file.Short;
    }
    if ((high << 8 | file.U8()) != static_cast<uint32_t>(w)) return true;  // stb_image refuses it
    for (int channel = 0; channel < 4; ++channel) {
      for (int x = 0; x < w && !file.Short;) {
        const uint32_t count = file.U8();
        const int length = static_cast<int>(count > 128 ? count - 128 : count);
        if (length == 0) return false;
        if (length > w - x) return true;  // stb_image refuses it
        file.Take(count > 128 ? 1 : count);
        x += length;
      }
    }
    if (file.Short) return false;
  }
  return true;
}

// The first frame's LZW codes, followed to count the pixels they give (a code of at least the minimum size
// plus one bits gives at most 4,096): the frame must be whole before its data ends.
bool GifFrameFits(PictureReader& file, uint64_t pixels) {
  const uint32_t minimum = file.U8();
  if (minimum > 12) return true;  // stb_image refuses it
  const uint32_t clear = 1u << minimum;
  std::array<uint16_t, 8192> lengths{};
  std::fill_n(lengths.begin(), clear, 1);
  uint32_t size = minimum + 1, mask = (1u << size) - 1, avail = clear + 2, bits = 0, valid = 0, block = 0;
  int32_t old = -1;
  bool cleared = false;
  for (uint64_t given = 0; given < pixels;) {
    if (valid < size) {
      if (block == 0 && (block = file.U8()) == 0) return false;  // the data ends first
      --block;
      bits |= file.U8() << valid;
      if (file.Short) return false;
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
      return false;  // the data ends first
    } else {
      if (code > avail || !cleared) return true;  // stb_image refuses it
      if (old >= 0) {
        if (avail == lengths.size()) return true;  // stb_image refuses it
        lengths[avail++] = static_cast<uint16_t>(lengths[static_cast<size_t>(old)] + 1);
      } else if (code == avail) {
        return true;  // stb_image refuses it
      }
      given += lengths[code];
      if ((avail & mask) == 0 && avail <= 0x0FFF) mask = (1u << ++size) - 1;
      old = static_cast<int32_t>(code);
    }
  }
  return true;
}

// The screen, its colour table, extensions, then the first frame: the rest of the screen is background.
// stb_image keeps about 9 bytes a screen pixel while it decodes.
bool GifFits(const uint8_t* data, size_t size, uint32_t largest) {
  PictureReader file(data, size, 6);
  const uint32_t w = file.Le16(), h = file.Le16(), flags = file.U8();
  file.Skip(2);
  if (!PictureSidesFit(w, h, largest, 9)) return false;
  if (flags & 0x80) file.Take(3u << ((flags & 7) + 1));
  for (;;) {
    if (file.Short) return false;
    const uint32_t tag = file.U8();
    if (tag == 0x2C) {
      const uint32_t x = file.Le16(), y = file.Le16(), frameW = file.Le16(), frameH = file.Le16(),
                     frameFlags = file.U8();
      if (x + frameW > w || y + frameH > h) return true;  // stb_image refuses it
      if (frameFlags & 0x80) file.Take(3u << ((frameFlags & 7) + 1));
      if (file.Short) return false;
      return GifFrameFits(file, uint64_t{frameW} * frameH);
    }
    if (tag != 0x21) return true;  // stb_image refuses it or finds no frame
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

bool PictureSidesFit(int64_t w, int64_t h, uint32_t largestSide, uint32_t bytesPerPixel) {
  return w > 0 && h > 0 && w <= largestSide && h <= largestSide && kMostPictureBytes / w / bytesPerPixel >= h;
}

// In the order stb_image tries the formats, each recognised as stb_image recognises it.
bool PictureFitsItsFile(const uint8_t* data, size_t size, uint32_t largestSide) {
  const auto is = [&](const char* magic, size_t length, size_t at = 0) {
    return size >= at + length && std::memcmp(data + at, magic, length) == 0;
  };
  if (IsPng(data, size)) return PngFits(data, size, largestSide);
  if (is("BM", 2)) {
    const uint32_t headerSize = PictureReader(data, size, 14).Le32();
    for (uint32_t known : {12u, 40u, 56u, 108u, 124u}) {
      if (headerSize == known) return BmpFits(data, size, largestSide);
    }
  }
  if (is("GIF87a", 6) || is("GIF89a", 6)) return GifFits(data, size, largestSide);
  if (is("8BPS", 4)) return PsdFits(data, size, largestSide);
  if (is("\x53\x80\xF6\x34", 4) && is("PICT", 4, 88)) return PicFits(data, size, largestSide);
  if (size >= 2 && data[0] == 0xFF) {
    const uint8_t* marker = std::find_if(data + 1, data + size, [](uint8_t c) { return c != 0xFF; });
    if (marker != data + size && *marker == 0xD8) return JpegFitsItsFile(data, size, largestSide);
  }
  if (is("P5", 2) || is("P6", 2)) return PnmFits(data, size, largestSide);
  if (is("#?RADIANCE\n", 11) || is("#?RGBE\n", 7)) return HdrFits(data, size, largestSide);
  if (IsTga(data, size)) return TgaFits(data, size, largestSide);
  return true;  // stb_image reads no other format
}
