// Pictures and 2D drawing: every 2D draw is one quad of four pre-transformed vertices with a position, a
// size, a texture rectangle, an angle in turns and an ARGB colour.
//
// The position is the quad's top-left corner and a size grows it right and down from there; only the
// rotation is about the quad's centre. Texture coordinates run over the source image (u = x / Width).
#pragma once

#include <memory>
#include <string>

#include "platform/d3d9.h"

class CArchiveFile;

// The four corners of a quad in strip order (top-left, top-right, bottom-left, bottom-right), rotated by
// `turns` about the centre unless it is exactly 0.
void BuildQuad(TLVERTEX (&vertices)[4], float x, float y, float w, float h, float u, float v, float du, float dv,
               float turns, D3DCOLOR colour);
// Draws one quad with whatever texture and stage states are set.
void DrawQuad(IDirect3DDevice9* device, float x, float y, float w, float h, float u, float v, float du, float dv,
              float turns, D3DCOLOR colour);
// Stage 0 draws texture times diffuse, for colour and for alpha: the state of every textured draw.
void SetModulateStage(IDirect3DDevice9* device);
// An untextured quad in the vertex colour.
void DrawFilledRect(IDirect3DDevice9* device, float x, float y, float w, float h, float turns, D3DCOLOR colour);

class CTexture {
 public:
  // Loads the picture at a game path; its pixels of colour 0xFF00C872 become transparent. A missing or
  // unreadable picture leaves an empty texture (null, sizes 0) whose draws still issue untextured quads.
  // With an archive the picture comes from its entry of that name, unkeyed; a missing entry loads nothing.
  CTexture(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive = nullptr);
  // An empty render target.
  CTexture(IDirect3DDevice9* device, int width, int height);
  ~CTexture();
  CTexture(const CTexture&) = delete;
  CTexture& operator=(const CTexture&) = delete;

  int GetWidth() const { return Width; }
  int GetHeight() const { return Height; }
  int GetSurfaceWidth() const { return SurfaceWidth; }
  int GetSurfaceHeight() const { return SurfaceHeight; }
  IDirect3DTexture9* GetTexture() const { return Texture; }

  // Texture times vertex colour, for colour and alpha.
  void Draw(float x, float y, float w, float h, float u, float v, float du, float dv, float turns,
            D3DCOLOR colour);
  // The whole image at its own size, unrotated.
  void DrawWhole(float x, float y, D3DCOLOR colour);
  void Fill(float red, float green, float blue, float alpha);

 private:
  IDirect3DDevice9* Device;
  IDirect3DTexture9* Texture = nullptr;
  int SurfaceWidth = 0;
  int SurfaceHeight = 0;
  int Width = 0;
  int Height = 0;
};

// A grid of equal cells over one picture. Cell n lies in column n % Columns and row n / Columns (C++
// truncating division); nothing bounds n, the texture's wrap addressing decides what a cell outside shows.
class CSpriteSheet {
 public:
  CSpriteSheet(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive, int n);
  CSpriteSheet(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive, int rows,
               int columns);
  ~CSpriteSheet();
  CSpriteSheet(const CSpriteSheet&) = delete;
  CSpriteSheet& operator=(const CSpriteSheet&) = delete;

  // Source rectangles in pixels of the image.
  void DrawRect(float x, float y, float srcX, float srcY, float srcW, float srcH, float turns, D3DCOLOR colour);
  void DrawRectScale(float x, float y, float srcX, float srcY, float srcW, float srcH, float scale, float turns,
                     D3DCOLOR colour);
  void DrawRectScaleXY(float x, float y, float srcX, float srcY, float srcW, float srcH, float scaleX,
                       float scaleY, float turns, D3DCOLOR colour);
  // Repeats the rectangle by stretching the texture coordinates past it: clean only where it spans the
  // whole image in the tiled direction.
  void DrawRectTiled(float x, float y, float srcX, float srcY, float srcW, float srcH, float scaleX, float scaleY,
                     int tilesX, int tilesY, float turns, D3DCOLOR colour);
  void DrawCell(float x, float y, int n, float turns, D3DCOLOR colour);
  void DrawCellScale(float x, float y, int n, float scale, float turns, D3DCOLOR colour);

  CTexture* GetTexture() const { return Texture.get(); }
  int GetRows() const { return Rows; }
  int GetColumns() const { return Columns; }
  float GetCellWidth() const { return CellWidth; }
  float GetCellHeight() const { return CellHeight; }
  float GetCellU() const { return CellU; }
  float GetCellV() const { return CellV; }
  // u and v of the top-left corner of the last draw.
  float GetLastU() const { return LastU; }
  float GetLastV() const { return LastV; }

 private:
  std::unique_ptr<CTexture> Texture;
  int Rows;
  int Columns;
  float CellWidth = 0;
  float CellHeight = 0;
  float CellU = 0;
  float CellV = 0;
  float LastU = 0;
  float LastV = 0;
  int TextureHeight = 0;
  int TextureWidth = 0;
};
