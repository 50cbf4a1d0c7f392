// Records the quads the game queues in a frame: which picture, where, from which source rectangle, in
// which colour and blend. Pictures are named by the game's slots they belong to.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/brakel.h"
#include "libgame/font.h"
#include "libgame/texture.h"
#include "platform/d3d9.h"

// One quad seen by the hook; X, Y, W and H come from corners 0 and 3 only, so they describe the
// quad as its diagonal from the first to the last corner.
struct RECORDED_DRAW {
  std::string Picture;
  // Destination: top-left corner and size, unrotated.
  float X, Y, W, H;
  // Source rectangle in pixels of the picture.
  float SrcX, SrcY, SrcW, SrcH;
  // Taken from corner 0 alone, so a quad whose corners differ in colour is recorded by its first
  // one.
  D3DCOLOR Colour;
  // Destination blend: D3DBLEND_ONE (additive) or D3DBLEND_INVSRCALPHA.
  DWORD Blend;
  // The quad's corners as queued.
  TLVERTEX Corners[4];
};

// Prints a draw in gtest messages, switching to hex for the colour and back to decimal so that the
// blend and anything after it print in decimal.
inline std::ostream& operator<<(std::ostream& out, const RECORDED_DRAW& d) {
  return out << d.Picture << " at (" << d.X << ", " << d.Y << ") size (" << d.W << ", " << d.H << ") from ("
             << d.SrcX << ", " << d.SrcY << ", " << d.SrcW << ", " << d.SrcH << ") colour " << std::hex
             << d.Colour << std::dec << " blend " << d.Blend;
}

// Names a texture by the game's picture slot that holds it.
inline std::string PictureName(IDirect3DTexture9* texture) {
  // A slot matches only when it holds a device texture and that texture is the queued one, so
  // empty slots never match.
  auto is = [texture](CTexture* t) { return t && t->GetTexture() && t->GetTexture() == texture; };
  auto sheet = [&is](CSpriteSheet* s) { return s && is(s->GetTexture()); };
  if (!texture) return "none";
  // Slots are tried in this fixed order and the first match names the texture; if two slots share
  // one device texture, the earlier one wins.
  if (sheet(Game->TX_9000)) return "TX_9000";
  if (sheet(Game->TX_9004)) return "TX_9004";
  if (sheet(Game->TX_9008)) return "TX_9008";
  if (sheet(Game->TX_9009)) return "TX_9009";
  if (sheet(Game->TX_9100)) return "TX_9100";
  if (sheet(Game->TX_9102)) return "TX_9102";
  if (sheet(Game->TX_9104)) return "TX_9104";
  if (sheet(Game->TX_2103)) return "TX_2103";
  if (sheet(Game->TX_2001)) return "TX_2001";
  if (sheet(Game->TX_2003)) return "TX_2003";
  if (sheet(Game->TX_2004)) return "TX_2004";
  if (sheet(Game->TX_2102)) return "TX_2102";
  if (sheet(Game->TX_2104)) return "TX_2104";
  if (sheet(Game->TX_0101)) return "TX_0101";
  if (sheet(Game->TX_0102)) return "TX_0102";
  if (sheet(Game->TX_2000)) return "TX_2000";
  if (sheet(Game->TX_1000)) return "TX_1000";
  if (sheet(Game->TX_1001)) return "TX_1001";
  if (sheet(Game->TX_1002)) return "TX_1002";
  if (sheet(Game->TX_0500)) return "TX_0500";
  if (sheet(Game->TX_3003)) return "TX_3003";
  // Titles pairs index for index with Game->TitleSheets.
  static const char* const Titles[6] = {"TX_5201", "TX_5301", "TX_5401", "TX_5202", "TX_5302", "TX_5402"};
  for (int i = 0; i < 6; ++i) {
    if (sheet(Game->TitleSheets[i])) return Titles[i];
  }
  for (int i = 0; i < 4; ++i) {
    // Indexed slots are named with their index, e.g. TextPageSheet[2] gives "page2".
    if (sheet(Game->TextPageSheet[i])) return "page" + std::to_string(i);
  }
  if (sheet(Game->NamePlateSheet)) return "plates";
  if (sheet(Game->FaceSheet)) return "faces";
  if (sheet(Game->LeftFaceSheet)) return "leftfaces";
  for (int i = 0; i < 4; ++i) {
    if (sheet(Game->EpilogueSheet[i])) return "epilogue" + std::to_string(i);
  }
  // RectTexture is a plain texture rather than a sprite sheet, so it is matched with is directly.
  if (is(Game->RectTexture)) return "Rect";
  for (int i = 0; i < 5; ++i) {
    // A font is only tried when its pointer is set; its index is appended, e.g. "font3".
    if (Game->NumberFont[i] && is(Game->NumberFont[i]->GetTexture())) return "font" + std::to_string(i);
  }
  // Any non-null texture not held by a slot listed above.
  return "other";
}

// Records while it lives.
class DrawRecorder {
 public:
  // There is one Quad hook, and it captures this; a second recorder replaces the first's hook, and
  // destroying either recorder clears it.
  DrawRecorder() {
    GetD3DHooks().Quad = [this](const TLVERTEX* quad, IDirect3DTexture9* texture, DWORD blend) {
      RECORDED_DRAW d{};
      d.Picture = PictureName(texture);
      d.X = quad[0].x;
      d.Y = quad[0].y;
      // With corner 0 at (100, 50) and corner 3 at (164, 82), W is 64 and H is 32.
      d.W = quad[3].x - quad[0].x;
      d.H = quad[3].y - quad[0].y;
      // Without a texture the sizes stay 1, so the Src fields keep raw texture coordinates.
      UINT w = 1, h = 1;
      if (texture) {
        w = texture->Width();
        h = texture->Height();
      }
      // Coordinates are scaled to pixels: u 0.25 on a 256-wide texture gives SrcX 64.
      d.SrcX = quad[0].u * float(w);
      d.SrcY = quad[0].v * float(h);
      d.SrcW = (quad[3].u - quad[0].u) * float(w);
      d.SrcH = (quad[3].v - quad[0].v) * float(h);
      d.Colour = quad[0].color;
      d.Blend = blend;
      for (int i = 0; i < 4; ++i) d.Corners[i] = quad[i];
      Draws.push_back(d);
    };
  }
  // Clearing the hook stops the game from calling into a recorder that no longer exists.
  ~DrawRecorder() { GetD3DHooks().Quad = nullptr; }
  // The hook appends to the recorder it was made in, so a copy would never receive draws.
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;

  std::vector<RECORDED_DRAW> Draws;
};

// Keeps the draws of one picture name, in the order they were queued.
inline std::vector<RECORDED_DRAW> Of(const std::vector<RECORDED_DRAW>& draws, const std::string& picture) {
  std::vector<RECORDED_DRAW> found;
  for (const RECORDED_DRAW& d : draws) {
    if (d.Picture == picture) found.push_back(d);
  }
  return found;
}

// The text of a run of number-font quads, read back through the font's glyph table.
inline std::string FontText(const std::vector<RECORDED_DRAW>& glyphs, CBitmapFont* font) {
  // For each quad, the characters 1 to 255 are tried in turn, and the first whose glyph corner,
  // scaled to pixels, lies within 0.01 of the quad's source corner is taken; a negative U marks a
  // character the font lacks, character 0 is never tried, and '?' stands for no match.
  std::string text;
  const float w = float(font->GetTexture()->GetWidth());
  const float h = float(font->GetTexture()->GetHeight());
  for (const RECORDED_DRAW& d : glyphs) {
    char found = '?';
    for (int c = 1; c < 256; ++c) {
      if (font->GetGlyphU(static_cast<unsigned char>(c)) >= 0 &&
          std::fabs(font->GetGlyphU(static_cast<unsigned char>(c)) * w - d.SrcX) < 0.01f &&
          std::fabs(font->GetGlyphV(static_cast<unsigned char>(c)) * h - d.SrcY) < 0.01f) {
        found = char(c);
        break;
      }
    }
    text += found;
  }
  return text;
}
