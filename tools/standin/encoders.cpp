#include "tools/standin/encoders.h"

#include <stb_image_write.h>

namespace {

void Put16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(Bytes& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

Bytes EncodePng(const Canvas& canvas) {
  Bytes out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        auto* begin = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
      },
      &out, canvas.Width(), canvas.Height(), 4, canvas.Data(), canvas.Width() * 4);
  return out;
}

Bytes EncodeBmp24(const Canvas& canvas) {
  const uint32_t w = uint32_t(canvas.Width()), h = uint32_t(canvas.Height());
  const uint32_t stride = (w * 3 + 3) & ~3u;
  Bytes out;
  out.reserve(54 + stride * h);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + stride * h);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h);  // positive: bottom row first
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, stride * h);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (uint32_t row = h; row-- > 0;) {
    for (uint32_t x = 0; x < w; ++x) {
      Rgba c = canvas.At(int(x), int(row));
      out.push_back(c.B);
      out.push_back(c.G);
      out.push_back(c.R);
    }
    out.resize(out.size() + (stride - w * 3), 0);
  }
  return out;
}

Bytes EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataSize = uint32_t(samples.size() * 2);
  Bytes out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, uint32_t(sampleRate));
  Put32(out, uint32_t(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataSize);
  for (int16_t s : samples) Put16(out, uint16_t(s));
  return out;
}

PngSpeedSettings::PngSpeedSettings() : Filter(stbi_write_force_png_filter), Level(stbi_write_png_compression_level) {
  stbi_write_force_png_filter = 0;
  stbi_write_png_compression_level = 4;
}

PngSpeedSettings::~PngSpeedSettings() {
  stbi_write_force_png_filter = Filter;
  stbi_write_png_compression_level = Level;
}
