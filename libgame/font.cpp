/*
 * Loads a font picture and maps each character of the glyph string to the top-left corner of its
 * grid cell. Drawing a string is then one textured quad per character at a fixed advance.
 * Characters that are not in the glyph string keep -1 and are skipped.
 */
#include "libgame/font.h"

#include <climits>
#include <cmath>

namespace {

// 1 / cellU truncated toward zero, in double precision; a cell wider than the picture (or of no width)
// still makes one column, so that no glyph divides by zero.
int ColumnCount(float cellU) {
  const double columns = 1.0 / static_cast<double>(cellU);
  // Catches NaN and negative results (the comparison fails) and a zero width (infinity). cellU 0.3
  // gives 3.33, which truncates to 3 columns.
  if (!(columns >= 1.0) || std::isinf(columns)) return 1;
  if (columns >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(columns);
}

}  // namespace

CBitmapFont::CBitmapFont(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive,
                         std::string_view glyphs, float cellU, float cellV, float glyphWidth, float glyphHeight,
                         int spacing, float shadowX, float shadowY)
    : CellU(cellU),
      CellV(cellV),
      GlyphWidth(glyphWidth),
      GlyphHeight(glyphHeight),
      ShadowX(shadowX),
      ShadowY(shadowY),
      Spacing(spacing) {
  Texture = std::make_unique<CTexture>(device, path, archive);
  const int columns = ColumnCount(CellU);
  for (int c = 0; c < 256; ++c) {
    // Every character starts without a glyph, so only those in the glyph string draw.
    GlyphU[c] = -1.0f;
    GlyphV[c] = -1.0f;
  }
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const auto c = static_cast<unsigned char>(glyphs[i]);
    const int cell = static_cast<int>(i);
    // Cell i sits at column i % columns and row i / columns. With 4 columns, the sixth glyph (i 5)
    // is at U = CellU and V = CellV. A character listed twice keeps its later cell.
    GlyphU[c] = static_cast<float>(cell % columns) * CellU;
    GlyphV[c] = static_cast<float>(cell / columns) * CellV;
  }
}

CBitmapFont::~CBitmapFont() = default;

void CBitmapFont::DrawGlyph(unsigned char c, float x, float y, float w, float h, D3DCOLOR colour) {
  if (GlyphU[c] >= 0.0f && GlyphV[c] >= 0.0f) {
    Texture->Draw(x, y, w, h, GlyphU[c], GlyphV[c], CellU, CellV, 0.0f, colour);
  }
}

void CBitmapFont::DrawChar(unsigned char c, float x, float y, D3DCOLOR colour) {
  DrawGlyph(c, x, y, GlyphWidth, GlyphHeight, colour);
}

void CBitmapFont::DrawCharShadow(unsigned char c, float x, float y, D3DCOLOR colour, D3DCOLOR shadowColour) {
  DrawChar(c, x + ShadowX, y + ShadowY, shadowColour);
  DrawChar(c, x, y, colour);
}

void CBitmapFont::DrawString(std::string_view text, float x, float y, D3DCOLOR colour) {
  // A glyph width of 16 with spacing 2 puts the i-th character at x + 18i.
  const float advance = GlyphWidth + static_cast<float>(Spacing);
  for (size_t i = 0; i < text.size(); ++i) {
    DrawChar(static_cast<unsigned char>(text[i]), x + static_cast<float>(i) * advance, y, colour);
  }
}

void CBitmapFont::DrawStringShadow(std::string_view text, float x, float y, D3DCOLOR colour,
                                   D3DCOLOR shadowColour) {
  DrawString(text, x + ShadowX, y + ShadowY, shadowColour);
  DrawString(text, x, y, colour);
}

void CBitmapFont::DrawStringScale(std::string_view text, float x, float y, float scaleX, float scaleY,
                                  D3DCOLOR colour) {
  const float w = GlyphWidth * scaleX;
  const float h = GlyphHeight * scaleY;
  const float advance = w + static_cast<float>(Spacing);
  for (size_t i = 0; i < text.size(); ++i) {
    DrawGlyph(static_cast<unsigned char>(text[i]), x + static_cast<float>(i) * advance, y, w, h, colour);
  }
}
