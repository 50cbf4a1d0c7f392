/*
 * Decodes an .ico container. DecodeIcon reads the directory, drops entries whose data runs past
 * the buffer, and sorts the rest by area, largest first, with more bits per pixel breaking ties.
 * It then returns the first entry that decodes. PNG entries are screened by the sides in their
 * IHDR before the shared picture decoder runs, then repacked from RGBA bytes. DIB entries are read
 * straight from their BITMAPINFOHEADER. ReadIconFile loads a whole file into memory and hands it
 * to DecodeIcon.
 */
#include "platform/icon.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/picture_check.h"
#include "platform/picture_decoder.h"

namespace {

// Larger images are not icons.
constexpr int kMaxSide = 1024;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Whether a PNG's header, the first chunk after any CgBI chunks as stb_image reads it, declares an icon's
// sides: one too large is passed over before anything the size of its picture is decoded.
bool PngSidesFit(const uint8_t* data, size_t size) {
  PictureReader file(data, size, kPngSignatureSize);
  for (;;) {
    const uint32_t length = file.Be32();
    // The chunk type and IHDR's width and height together need 12 bytes past the length.
    if (file.Left() < 12) return false;
    const uint8_t* type = data + file.At;
    if (IsPngChunk(type, "IHDR")) {
      PictureReader sides(type + 4, 8);
      const uint32_t w = sides.Be32(), h = sides.Be32();
      return PictureSidesFit(w, h, kMaxSide);
    }
    // Any chunk other than CgBI before IHDR makes the entry fail.
    if (!IsPngChunk(type, "CgBI")) return false;
    // Steps over the type, the data and the CRC. The uint64_t keeps 8 + length from wrapping when
    // the length is near 2^32.
    file.Skip(8 + uint64_t{length});
  }
}

IconImage DecodePng(const uint8_t* data, size_t size) {
  IconImage image;
  if (!PngSidesFit(data, size)) return image;
  const DecodedPicture rgba = DecodePicture(data, size);
  if (!rgba.Pixels) return image;
  image.Width = rgba.Width;
  image.Height = rgba.Height;
  image.Pixels.resize(static_cast<size_t>(rgba.Width) * static_cast<size_t>(rgba.Height));
  for (size_t i = 0; i < image.Pixels.size(); ++i) {
    const uint8_t* p = rgba.Pixels + i * 4;
    // RGBA bytes become 0xAARRGGBB: bytes 10 20 30 FF give 0xFF102030.
    image.Pixels[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                      static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  return image;
}

// A DIB entry: BITMAPINFOHEADER, the colour rows bottom-up, then the 1-bit AND mask (set = transparent).
// The header's height covers both, so it is twice the image height.
IconImage DecodeDib(const uint8_t* data, size_t size) {
  IconImage none;
  if (size < 40) return none;
  const uint32_t headerSize = Read32(data);
  const int32_t width = static_cast<int32_t>(Read32(data + 4));
  const int32_t doubledHeight = static_cast<int32_t>(Read32(data + 8));
  const uint16_t bits = Read16(data + 14);
  const uint32_t compression = Read32(data + 16);
  const uint32_t paletteColours = Read32(data + 32);
  // Only uncompressed 24-bit and 32-bit entries are accepted.
  if (headerSize < 40 || headerSize > size || compression != 0 || (bits != 32 && bits != 24)) return none;
  if (width <= 0 || width > kMaxSide || doubledHeight <= 0 || doubledHeight / 2 > kMaxSide) return none;
  const int height = doubledHeight / 2;
  // A doubled height of 1 halves to 0.
  if (height == 0) return none;

  // Each row is padded to 4 bytes. For a 24-bit row of width 3: (72 + 31) / 32 * 4 = 12 bytes. The
  // mask row for the same width is 4 bytes.
  const size_t colourStride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  if (paletteColours > kMaxSide) return none;
  // Palette entries, 4 bytes each, sit between the header and the colour rows. The count is
  // bounded first, so this offset stays small.
  const size_t colourStart = headerSize + static_cast<size_t>(paletteColours) * 4;
  const size_t maskStart = colourStart + colourStride * height;
  // Every colour row must be present. The mask may be cut short, because it is only needed when no
  // pixel has alpha.
  if (maskStart > size) return none;
  const bool hasMask = maskStart + maskStride * height <= size;

  IconImage image;
  image.Width = width;
  image.Height = height;
  image.Pixels.resize(static_cast<size_t>(width) * height);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // Stored rows run bottom-up, so output row y comes from stored row height - 1 - y.
    const uint8_t* row = data + colourStart + colourStride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
      // Pixels are stored as B, G, R and, for 32-bit, A. A 24-bit pixel starts with alpha 0.
      const uint32_t alpha = bits == 32 ? p[3] : 0;
      anyAlpha = anyAlpha || alpha != 0;
      image.Pixels[static_cast<size_t>(y) * width + x] =
          alpha << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
  }
  // Any nonzero alpha means the alpha channel is used as it is, and the mask is ignored.
  if (anyAlpha) return image;
  // No alpha channel (24-bit, or a 32-bit image whose alpha is all zero): the AND mask decides.
  if (!hasMask) return none;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = data + maskStart + maskStride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the most significant bit: x = 9 reads byte 1 with mask 0x40.
      const bool transparent = row[x / 8] & (0x80 >> (x % 8));
      // Opaque pixels gain full alpha, and transparent ones keep alpha 0.
      if (!transparent) image.Pixels[static_cast<size_t>(y) * width + x] |= 0xFF000000u;
    }
  }
  return image;
}

}  // namespace

IconImage DecodeIcon(const uint8_t* data, size_t size) {
  // Reserved word 0 and image type 1, the icon type.
  if (!data || size < 6 || Read16(data) != 0 || Read16(data + 2) != 1) return {};
  const size_t count = Read16(data + 4);
  // A 6-byte header is followed by 16 bytes per entry. The count is at most 65,535, so this sum
  // cannot overflow.
  if (6 + count * 16 > size) return {};

  struct Entry {
    int Area;
    int Bits;
    size_t Offset, Size;
  };
  std::vector<Entry> entries;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + i * 16;
    // A side byte of 0 stands for 256.
    const int w = e[0] ? e[0] : 256;
    const int h = e[1] ? e[1] : 256;
    const size_t length = Read32(e + 8);
    const size_t offset = Read32(e + 12);
    // Written as a subtraction so that offset + length cannot overflow. Offset is checked against
    // size first, so the subtraction cannot wrap.
    if (offset > size || length > size - offset) continue;
    entries.push_back({w * h, Read16(e + 6), offset, length});
  }
  // stable_sort keeps directory order among entries of equal area and bits.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.Area != b.Area ? a.Area > b.Area : a.Bits > b.Bits;
  });
  for (const Entry& entry : entries) {
    const uint8_t* image = data + entry.Offset;
    IconImage decoded = IsPng(image, entry.Size) ? DecodePng(image, entry.Size) : DecodeDib(image, entry.Size);
    // An entry that fails falls through to the next one in sorted order.
    if (!decoded.Pixels.empty()) return decoded;
  }
  return {};
}

IconImage ReadIconFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return DecodeIcon(bytes.data(), bytes.size());
}
