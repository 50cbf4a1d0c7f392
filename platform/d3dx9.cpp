/*
 * Builds A8R8G8B8 textures from picture files or bytes, and fills a texture texel by texel from a
 * callback. The file loader reads the whole file into memory and passes it to the in-memory
 * loader. That loader decodes the picture, clears colour-keyed pixels in place and uploads them
 * through the device. The fill locks level 0 and packs each returned colour as ARGB.
 */
#include "platform/d3dx9.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/picture_decoder.h"

namespace {

uint8_t ToByte(float channel) {
  // Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5, rounded to 128; -0.2 gives 0.
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Pixels (R, G, B, A bytes) whose ARGB equals key become transparent black.
void ClearKeyed(uint8_t* pixels, size_t count, D3DCOLOR key) {
  // The key is reordered to the pixels' R, G, B, A byte order, so one memcmp per pixel compares
  // all four channels: key 0xFF00FF00 becomes bytes 00 FF 00 FF.
  const uint8_t bytes[4] = {static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                            static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 24)};
  for (uint8_t* const end = pixels + count * 4; pixels != end; pixels += 4) {
    if (std::memcmp(pixels, bytes, 4) == 0) std::memset(pixels, 0, 4);
  }
}

}  // namespace

HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const std::string& path, D3DCOLOR colourKey,
                                    D3DXIMAGE_INFO* info, IDirect3DTexture9** texture) {
  // Cleared first so every failure below leaves *texture null.
  if (texture) *texture = nullptr;
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(ResolvePath(path).c_str(), "rb"), std::fclose);
  if (!file) return D3DXERR_INVALIDDATA;
  std::vector<char> bytes;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // The loop ends on a short read both at end of file and on error; ferror tells them apart. An
  // empty file reaches the in-memory loader with size 0, which returns D3DERR_INVALIDCALL.
  if (std::ferror(file.get())) return D3DXERR_INVALIDDATA;
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), bytes.size(), colourKey, info, texture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, size_t size,
                                            D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                            IDirect3DTexture9** texture) {
  if (texture) *texture = nullptr;
  if (!device || !texture || !data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    return D3DERR_INVALIDCALL;
  }
  const DecodedPicture picture = DecodePicture(data, size);
  if (!picture.Pixels) return D3DXERR_INVALIDDATA;
  const UINT width = static_cast<UINT>(picture.Width);
  const UINT height = static_cast<UINT>(picture.Height);
  // The decoded pixels are keyed and uploaded as they stand: no copy of the picture is made.
  if (colourKey != 0) ClearKeyed(picture.Pixels, size_t{width} * height, colourKey);
  IDirect3DTexture9* created = nullptr;
  const HRESULT hr = device->CreateTextureFromRGBA(width, height, picture.Pixels, &created);
  // A success code that yields no texture is still reported as failure, as E_FAIL.
  if (FAILED(hr) || !created) return FAILED(hr) ? hr : E_FAIL;
  if (info) {
    info->Width = width;
    info->Height = height;
  }
  *texture = created;
  return D3D_OK;
}

HRESULT D3DXFillTexture(IDirect3DTexture9* texture, LPD3DXFILL2D function, void* data) {
  if (!texture || !function) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc;
  HRESULT hr = texture->GetLevelDesc(0, &desc);
  if (FAILED(hr)) return hr;
  D3DLOCKED_RECT locked;
  hr = texture->LockRect(0, &locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  const D3DXVECTOR2 texelSize{1.0f / static_cast<float>(desc.Width), 1.0f / static_cast<float>(desc.Height)};
  for (UINT y = 0; y < desc.Height; ++y) {
    // Pitch is in bytes and may exceed four times the width, so each row is found by byte offset
    // before it is viewed as 32-bit texels.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch);
    for (UINT x = 0; x < desc.Width; ++x) {
      // Texel centres: for a width of 4, x = 1 gives (1 + 0.5) * 0.25 = 0.375.
      const D3DXVECTOR2 centre{(static_cast<float>(x) + 0.5f) * texelSize.x,
                               (static_cast<float>(y) + 0.5f) * texelSize.y};
      D3DXVECTOR4 colour{0, 0, 0, 0};
      function(&colour, &centre, &texelSize, data);
      row[x] = static_cast<D3DCOLOR>(ToByte(colour.w)) << 24 | static_cast<D3DCOLOR>(ToByte(colour.x)) << 16 |
               static_cast<D3DCOLOR>(ToByte(colour.y)) << 8 | ToByte(colour.z);
    }
  }
  return texture->UnlockRect(0);
}
