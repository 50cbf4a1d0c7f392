// The D3DX 9 picture helpers the framework uses: textures from image files or bytes, and filling textures.
//
// Pictures are decoded by their content (PNG, BMP, JPEG, TGA, GIF, ...): the game names them without an
// extension. A texture has one level at the image's own size in A8R8G8B8; texture coordinates always run
// over the image, so no power-of-two rounding is needed.
#pragma once

#include <cstddef>
#include <string>

#include "platform/d3d9.h"

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

struct D3DXIMAGE_INFO {
  UINT Width, Height;
};

struct D3DXVECTOR2 {
  float x, y;
};
struct D3DXVECTOR4 {
  float x, y, z, w;
};

// Texture from the picture at a game path (resolved next to the program). A pixel whose ARGB equals
// colourKey exactly becomes transparent black; a key of 0 keys nothing. On failure *texture is null.
HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const std::string& path, D3DCOLOR colourKey,
                                    D3DXIMAGE_INFO* info, IDirect3DTexture9** texture);
// The same from a picture's bytes in memory.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, size_t size,
                                            D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                            IDirect3DTexture9** texture);

// Called once per texel with the texel centre and size in texture coordinates; returns the colour as
// (red, green, blue, alpha), each 0 to 1.
using LPD3DXFILL2D = void (*)(D3DXVECTOR4* out, const D3DXVECTOR2* texCoord, const D3DXVECTOR2* texelSize,
                              void* data);
HRESULT D3DXFillTexture(IDirect3DTexture9* texture, LPD3DXFILL2D function, void* data);
