// Bitmap number fonts: one picture holds a grid of equal cells, one glyph per cell, and a glyph string
// names the character of each cell in order (left to right, then top to bottom).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "libgame/texture.h"

class CBitmapFont {
 public:
  // cellU and cellV: one cell in texture coordinates; the grid has 1 / cellU columns (truncated, at least
  // one). glyphWidth and glyphHeight: the drawn size; spacing: extra pixels between characters.
  CBitmapFont(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive,
              std::string_view glyphs, float cellU, float cellV, float glyphWidth, float glyphHeight, int spacing,
              float shadowX, float shadowY);
  ~CBitmapFont();
  CBitmapFont(const CBitmapFont&) = delete;
  CBitmapFont& operator=(const CBitmapFont&) = delete;

  // (x, y) is the top-left corner of the (first) glyph. A character without a glyph draws nothing but
  // still takes its place in a string.
  void DrawChar(unsigned char c, float x, float y, D3DCOLOR colour);
  void DrawCharShadow(unsigned char c, float x, float y, D3DCOLOR colour, D3DCOLOR shadowColour);
  void DrawString(std::string_view text, float x, float y, D3DCOLOR colour);
  // The whole shadow string first, then the string over it.
  void DrawStringShadow(std::string_view text, float x, float y, D3DCOLOR colour, D3DCOLOR shadowColour);
  // Glyphs scaled; the spacing is not.
  void DrawStringScale(std::string_view text, float x, float y, float scaleX, float scaleY, D3DCOLOR colour);

  // Top-left corner of a character's cell in texture coordinates; -1 when it has no glyph.
  float GetGlyphU(unsigned char c) const { return GlyphU[c]; }
  float GetGlyphV(unsigned char c) const { return GlyphV[c]; }
  CTexture* GetTexture() const { return Texture.get(); }

 private:
  void DrawGlyph(unsigned char c, float x, float y, float w, float h, D3DCOLOR colour);

  std::unique_ptr<CTexture> Texture;
  float GlyphU[256];
  float GlyphV[256];
  float CellU;
  float CellV;
  float GlyphWidth;
  float GlyphHeight;
  float ShadowX;
  float ShadowY;
  int Spacing;
};
