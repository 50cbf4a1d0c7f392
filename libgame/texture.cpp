/*
 * Builds and draws the 2D quads of texture.h and loads the pictures they show. BuildQuad lays out
 * four pre-transformed vertices and, for a turned quad, swings each corner round the centre using
 * a cached corner angle; DrawQuad submits them as a two-triangle strip. CTexture loads through
 * D3DX, from a file with the colour key or from an archive entry's bytes without it, and sets the
 * stage states it needs on every draw. CSpriteSheet owns one CTexture and turns pixel rectangles
 * or cell numbers into texture fractions, remembering the last top-left.
 */
#include "libgame/texture.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "libutil/archive.h"
#include "platform/d3dx9.h"
#include "platform/files.h"

namespace {

// A length in texels as a fraction of the picture; 0 on an empty picture, whose quads are still drawn.
float TexelFraction(float texels, int size) { return size != 0 ? texels / static_cast<float>(size) : 0.0f; }

constexpr D3DCOLOR ColourKey = 0xFF00C872u;
// Matches TLVERTEX as it is filled below: x, y, z and rhw, then the diffuse colour, then one u, v
// pair; rhw 1 marks screen coordinates.
constexpr DWORD QuadFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Gives every texel the one colour passed through data, whatever its position.
void FillColorCallback(D3DXVECTOR4* out, const D3DXVECTOR2*, const D3DXVECTOR2*, void* data) {
  *out = *static_cast<const D3DXVECTOR4*>(data);
}

// The angle of a quad's corner seen from its centre. A run of turned quads mostly shares one size, and so
// the same four corner offsets: each corner keeps its last offsets and angle, and atan2, the dearest step
// of a turned quad, runs only when they change. The offsets are compared bit for bit (the sign of a zero
// decides atan2), so the angle is always the one atan2 gives.
float CornerAngle(int corner, float dy, float dx) {
  struct Memo {
    uint64_t Offsets = 0;  // +0, +0, whose angle is +0
    float Angle = 0.0f;
  };
  // One memo per corner index, so the four corners of a quad never overwrite each other's angle;
  // thread_local keeps threads apart.
  thread_local Memo memo[4];
  // dy fills the high half and dx the low, so +0 and -0 differ; corner 0 of a 10 by 6 quad gives
  // dy -3, dx -5.
  const uint64_t offsets = (uint64_t{std::bit_cast<uint32_t>(dy)} << 32) | std::bit_cast<uint32_t>(dx);
  Memo& m = memo[corner];
  if (m.Offsets != offsets) {
    m.Offsets = offsets;
    m.Angle = std::atan2(dy, dx);
  }
  return m.Angle;
}

}  // namespace

void BuildQuad(TLVERTEX (&vertices)[4], float x, float y, float w, float h, float u, float v, float du, float dv,
               float turns, D3DCOLOR colour) {
  // Unrotated corners first; a rotation moves only x and y, so each u, v stays with its corner.
  vertices[0] = {x, y, 0.0f, 1.0f, colour, u, v};
  vertices[1] = {x + w, y, 0.0f, 1.0f, colour, u + du, v};
  vertices[2] = {x, y + h, 0.0f, 1.0f, colour, u, v + dv};
  vertices[3] = {x + w, y + h, 0.0f, 1.0f, colour, u + du, v + dv};
  if (turns == 0.0f) return;
  const float cx = x + w / 2.0f;
  const float cy = y + h / 2.0f;
  // Half the diagonal is every corner's distance from the centre: a 6 by 8 quad has r 5, and
  // corner 0 sits at offset (-3, -4).
  const float r = std::sqrt(w * w + h * h) * 0.5f;
  for (int i = 0; i < 4; ++i) {
    TLVERTEX& corner = vertices[i];
    // Since y grows downwards on screen, a positive turns moves the corners clockwise.
    const float a = CornerAngle(i, corner.y - cy, corner.x - cx) + turns * 6.2831855f;
    corner.x = std::cos(a) * r + cx;
    corner.y = std::sin(a) * r + cy;
  }
}

void DrawQuad(IDirect3DDevice9* device, float x, float y, float w, float h, float u, float v, float du, float dv,
              float turns, D3DCOLOR colour) {
  TLVERTEX vertices[4];
  BuildQuad(vertices, x, y, w, h, u, v, du, dv, turns, colour);
  // The format is set on every call, so a quad does not depend on what an earlier draw left.
  device->SetFVF(QuadFormat);
  // Four strip vertices make two triangles sharing the edge between corners 1 and 2.
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(TLVERTEX));
}

void SetModulateStage(IDirect3DDevice9* device) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void DrawFilledRect(IDirect3DDevice9* device, float x, float y, float w, float h, float turns, D3DCOLOR colour) {
  // Colour and alpha both select the diffuse argument, so a bound texture is ignored; these states
  // stay set, and CTexture::Draw restores modulation through SetModulateStage.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  DrawQuad(device, x, y, w, h, 0.0f, 0.0f, 0.0f, 0.0f, turns, colour);
}

CTexture::CTexture(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive)
    : Device(device) {
  D3DXIMAGE_INFO info{};
  HRESULT hr;
  if (archive) {
    // An archive's pictures are taken as they stand: no colour key, and no file when the entry is missing.
    const ARCHIVE_ENTRY* entry = archive->Find(path);
    if (!entry) return;
    hr = D3DXCreateTextureFromFileInMemoryEx(device, entry->Data, entry->Size, 0, &info, &Texture);
  } else {
    hr = D3DXCreateTextureFromFileEx(device, path, ColourKey, &info, &Texture);
    if (FAILED(hr) || !Texture) {
      // Only file loads report failure; without a device the message names that rather than the
      // picture.
      ReportLoadFailure(path, device ? DescribeUnreadable(path, "not a picture it can decode") : "no graphics device");
    }
  }
  // On failure every size stays 0, which the sprite sheet checks before dividing by the image
  // size.
  if (FAILED(hr) || !Texture) return;
  D3DSURFACE_DESC desc{};
  // Surface sizes come from the created level 0, image sizes from the source info; DrawWhole and
  // the sprite sheet use the image sizes.
  if (SUCCEEDED(Texture->GetLevelDesc(0, &desc))) {
    SurfaceWidth = static_cast<int>(desc.Width);
    SurfaceHeight = static_cast<int>(desc.Height);
  }
  Width = static_cast<int>(info.Width);
  Height = static_cast<int>(info.Height);
}

CTexture::CTexture(IDirect3DDevice9* device, int width, int height)
    : Device(device), SurfaceWidth(width), SurfaceHeight(height), Width(width), Height(height) {
  // Sizes are recorded even when nothing is created: without a device or with a non-positive size
  // the texture stays null.
  if (!device || width <= 0 || height <= 0) return;
  device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, D3DUSAGE_RENDERTARGET,
                        D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &Texture, nullptr);
}

CTexture::~CTexture() {
  if (Texture) Texture->Release();
}

void CTexture::Draw(float x, float y, float w, float h, float u, float v, float du, float dv, float turns,
                    D3DCOLOR colour) {
  // Set on every draw, since DrawFilledRect leaves the stage selecting the diffuse colour only.
  SetModulateStage(Device);
  Device->SetTexture(0, Texture);
  DrawQuad(Device, x, y, w, h, u, v, du, dv, turns, colour);
}

void CTexture::DrawWhole(float x, float y, D3DCOLOR colour) {
  Draw(x, y, static_cast<float>(Width), static_cast<float>(Height), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour);
}

void CTexture::Fill(float red, float green, float blue, float alpha) {
  // An empty or failed texture has nothing to fill.
  if (!Texture) return;
  D3DXVECTOR4 colour{red, green, blue, alpha};
  D3DXFillTexture(Texture, FillColorCallback, &colour);
}

CSpriteSheet::CSpriteSheet(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive, int n)
    : CSpriteSheet(device, path, archive, n, n) {}

CSpriteSheet::CSpriteSheet(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive,
                           int rows, int columns)
    : Texture(std::make_unique<CTexture>(device, path, archive)), Rows(rows), Columns(columns) {
  // Cells split the image size: a 256 by 128 picture with 4 rows and 8 columns has 32 by 32 cells,
  // CellU 0.125 and CellV 0.25.
  TextureHeight = Texture->GetHeight();
  TextureWidth = Texture->GetWidth();
  CellWidth = static_cast<float>(TextureWidth) / static_cast<float>(Columns);
  CellHeight = static_cast<float>(TextureHeight) / static_cast<float>(Rows);
  // An empty picture has cells of size 0, not 0 / 0.
  CellU = TextureWidth != 0 ? CellWidth / static_cast<float>(TextureWidth) : 0.0f;
  CellV = TextureHeight != 0 ? CellHeight / static_cast<float>(TextureHeight) : 0.0f;
}

CSpriteSheet::~CSpriteSheet() = default;

void CSpriteSheet::DrawRect(float x, float y, float srcX, float srcY, float srcW, float srcH, float turns,
                            D3DCOLOR colour) {
  DrawRectScaleXY(x, y, srcX, srcY, srcW, srcH, 1.0f, 1.0f, turns, colour);
}

void CSpriteSheet::DrawRectScale(float x, float y, float srcX, float srcY, float srcW, float srcH, float scale,
                                 float turns, D3DCOLOR colour) {
  DrawRectScaleXY(x, y, srcX, srcY, srcW, srcH, scale, scale, turns, colour);
}

void CSpriteSheet::DrawRectScaleXY(float x, float y, float srcX, float srcY, float srcW, float srcH, float scaleX,
                                   float scaleY, float turns, D3DCOLOR colour) {
  // Pixels become fractions of the image and the scales touch only the screen size: srcX 64 and
  // srcW 32 on a 256-wide picture give u 0.25 and du 0.125, and scaleX 2 draws 64 wide.
  LastU = TexelFraction(srcX, TextureWidth);
  LastV = TexelFraction(srcY, TextureHeight);
  Texture->Draw(x, y, srcW * scaleX, srcH * scaleY, LastU, LastV, TexelFraction(srcW, TextureWidth),
                TexelFraction(srcH, TextureHeight), turns, colour);
}

void CSpriteSheet::DrawRectTiled(float x, float y, float srcX, float srcY, float srcW, float srcH, float scaleX,
                                 float scaleY, int tilesX, int tilesY, float turns, D3DCOLOR colour) {
  LastU = TexelFraction(srcX, TextureWidth);
  LastV = TexelFraction(srcY, TextureHeight);
  // Tile counts widen both the quad and the texture span: srcW 256 on a 256-wide picture with
  // tilesX 3 gives du 3 and a 768-wide quad at scale 1, the picture repeating three times.
  const float countX = static_cast<float>(tilesX);
  const float countY = static_cast<float>(tilesY);
  Texture->Draw(x, y, srcW * scaleX * countX, srcH * scaleY * countY, LastU, LastV,
                TexelFraction(countX * srcW, TextureWidth), TexelFraction(countY * srcH, TextureHeight), turns, colour);
}

void CSpriteSheet::DrawCell(float x, float y, int n, float turns, D3DCOLOR colour) {
  DrawCellScale(x, y, n, 1.0f, turns, colour);
}

void CSpriteSheet::DrawCellScale(float x, float y, int n, float scale, float turns, D3DCOLOR colour) {
  // Cell 10 with 8 columns is column 2, row 1: on the sheet above u 0.25 and v 0.25.
  LastU = static_cast<float>(n % Columns) * CellU;
  LastV = static_cast<float>(n / Columns) * CellV;
  Texture->Draw(x, y, CellWidth * scale, CellHeight * scale, LastU, LastV, CellU, CellV, turns, colour);
}
