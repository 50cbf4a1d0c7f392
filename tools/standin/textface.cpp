/*
 * Measures and draws text with stb_truetype when the font file loads, and with fixed-size blocks
 * when it does not. The constructor reads the whole file into FontData, which must live as long as
 * Font because stbtt_fontinfo reads from that buffer. Font is set only after initialisation
 * succeeds, so HasFont, Measure and Draw all branch on it. Measure and Draw decode with CodePoints
 * and step by the same advance plus kerning, so measured widths match drawn ones. DrawFitted uses
 * Measure to shrink and align the line, then draws an optional outline and finally the text.
 */
#include "tools/standin/textface.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// The stb font handle plus vertical metrics in unscaled font units; Draw scales Ascent to place
// the baseline.
struct TextFace::FontInfo {
  stbtt_fontinfo Info;
  int Ascent = 0;
  int Descent = 0;
};

namespace {

// The code points of a UTF-8 string; a malformed byte stands for itself.
std::vector<int> CodePoints(std::string_view text) {
  std::vector<int> points;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Two-byte leads keep 5 bits and three-byte leads keep 4, e.g. C3 A9 gives (3 << 6) | 0x29 =
    // 0xE9. Continuation bytes are not checked, and four-byte leads or truncated sequences push
    // the lead byte alone.
    if (c >= 0xC0 && c < 0xE0 && i + 1 < text.size()) {
      points.push_back(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
      i += 2;
    } else if (c >= 0xE0 && c < 0xF0 && i + 2 < text.size()) {
      points.push_back(((c & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                       (static_cast<unsigned char>(text[i + 2]) & 0x3F));
      i += 3;
    } else {
      points.push_back(c);
      i += 1;
    }
  }
  return points;
}

// Block stand-ins for glyphs when there is no font.
constexpr float BlockAdvance = 0.62f;
constexpr float BlockWidth = 0.5f;

}  // namespace

// A missing, empty or unparseable file returns early with Font null, leaving block mode.
TextFace::TextFace(const std::string& fontPath) {
  std::ifstream file(fontPath, std::ios::binary);
  if (!file) return;
  FontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  auto font = std::make_unique<FontInfo>();
  if (FontData.empty() ||
      !stbtt_InitFont(&font->Info, FontData.data(), stbtt_GetFontOffsetForIndex(FontData.data(), 0))) {
    return;
  }
  int lineGap = 0;
  stbtt_GetFontVMetrics(&font->Info, &font->Ascent, &font->Descent, &lineGap);
  Font = std::move(font);
}

TextFace::~TextFace() = default;

float TextFace::Measure(std::string_view text, float height) const {
  std::vector<int> points = CodePoints(text);
  // Block mode counts every code point, spaces included, e.g. 5 characters at height 20 give 62.
  if (!Font) return float(points.size()) * BlockAdvance * height;
  float scale = stbtt_ScaleForPixelHeight(&Font->Info, height);
  float width = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&Font->Info, points[i], &advance, &bearing);
    width += float(advance) * scale;
    // Kerning is added only between pairs, never after the last glyph.
    if (i + 1 < points.size())
      width += float(stbtt_GetCodepointKernAdvance(&Font->Info, points[i], points[i + 1])) * scale;
  }
  return width;
}

void TextFace::Draw(Canvas& canvas, float x, float y, std::string_view text, float height, Rgba colour) const {
  std::vector<int> points = CodePoints(text);
  if (!Font) {
    for (size_t i = 0; i < points.size(); ++i) {
      // Spaces draw nothing but still advance, because each block's left edge comes from its
      // index.
      if (points[i] == ' ') continue;
      float left = x + float(i) * BlockAdvance * height;
      canvas.Polygon({{left, y + 0.2f * height},
                      {left + BlockWidth * height, y + 0.2f * height},
                      {left + BlockWidth * height, y + 0.85f * height},
                      {left, y + 0.85f * height}},
                     colour);
    }
    return;
  }
  float scale = stbtt_ScaleForPixelHeight(&Font->Info, height);
  // The baseline is y plus the scaled ascent, rounded to a whole pixel so all glyphs share one
  // row.
  int baseline = int(std::lround(y + float(Font->Ascent) * scale));
  std::vector<unsigned char> bitmap;
  float pen = x;
  for (size_t i = 0; i < points.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&Font->Info, points[i], &advance, &bearing);
    // The pen is split into a whole-pixel origin and a fractional shift, e.g. 10.3 gives 10 and
    // 0.3, so the glyph is rasterised at its subpixel offset.
    float origin = std::floor(pen);
    float shift = pen - origin;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&Font->Info, points[i], scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Empty boxes, such as a space, are not rasterised but still advance the pen below.
    if (w > 0 && h > 0) {
      bitmap.assign(size_t(w) * size_t(h), 0);
      stbtt_MakeCodepointBitmapSubpixel(&Font->Info, bitmap.data(), w, h, w, scale, scale, shift, 0.0f, points[i]);
      for (int by = 0; by < h; ++by) {
        for (int bx = 0; bx < w; ++bx) {
          unsigned char coverage = bitmap[size_t(by) * w + bx];
          if (coverage) canvas.Blend(int(origin) + x0 + bx, baseline + y0 + by, colour, float(coverage) / 255.0f);
        }
      }
    }
    pen += float(advance) * scale;
    if (i + 1 < points.size())
      pen += float(stbtt_GetCodepointKernAdvance(&Font->Info, points[i], points[i + 1])) * scale;
  }
}

void TextFace::DrawFitted(Canvas& canvas, RectI r, std::string_view text, const TextStyle& style) const {
  // Height is capped at the rectangle's height, then scaled by room / width when too wide. Width
  // is linear in height, e.g. 200 px in a 100-wide rectangle (room 98) at 24 becomes 24 × 0.49 =
  // 11.76.
  float height = std::min(style.Height, float(r.H));
  float width = Measure(text, height);
  float room = float(r.W) - 2.0f;
  if (width > room && width > 0.0f) {
    height *= room / width;
    width = room;
  }
  float x = float(r.X) + 1.0f;
  if (style.Alignment == Align::Centre) x = float(r.X) + (float(r.W) - width) * 0.5f;
  if (style.Alignment == Align::Right) x = float(r.X + r.W) - 1.0f - width;
  float y = float(r.Y) + (float(r.H) - height) * 0.5f;
  if (style.Outline.A != 0) {
    // The outline offset is at least 1 px and grows as height / 16. Its eight copies are drawn
    // before the main text, so the text covers their middle.
    float o = std::max(1.0f, height / 16.0f);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) Draw(canvas, x + float(dx) * o, y + float(dy) * o, text, height, style.Outline);
      }
    }
  }
  Draw(canvas, x, y, text, height, style.Colour);
}
