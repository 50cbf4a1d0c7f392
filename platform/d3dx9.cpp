#include "platform/d3dx9.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/files.h"

namespace {

struct StbiFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const std::string& path, D3DCOLOR colourKey,
                                    D3DXIMAGE_INFO* info, IDirect3DTexture9** texture) {
  if (texture) *texture = nullptr;
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(ResolvePath(path).c_str(), "rb"), std::fclose);
  if (!file) return D3DXERR_INVALIDDATA;
  std::vector<char> bytes;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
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
  int width = 0;
  int height = 0;
  int channels = 0;
  const std::unique_ptr<stbi_uc, StbiFree> pixels(stbi_load_from_memory(
      static_cast<const stbi_uc*>(data), static_cast<int>(size), &width, &height, &channels, 4));
  if (!pixels || width <= 0 || height <= 0) return D3DXERR_INVALIDDATA;

  IDirect3DTexture9* created = nullptr;
  HRESULT hr = device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &created, nullptr);
  if (FAILED(hr) || !created) return FAILED(hr) ? hr : E_FAIL;
  D3DLOCKED_RECT locked;
  hr = created->LockRect(0, &locked, nullptr, 0);
  if (FAILED(hr)) {
    created->Release();
    return hr;
  }
  const stbi_uc* source = pixels.get();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch);
    for (int x = 0; x < width; ++x, source += 4) {
      const D3DCOLOR argb = static_cast<D3DCOLOR>(source[3]) << 24 | static_cast<D3DCOLOR>(source[0]) << 16 |
                            static_cast<D3DCOLOR>(source[1]) << 8 | source[2];
      row[x] = colourKey != 0 && argb == colourKey ? 0u : argb;
    }
  }
  created->UnlockRect(0);
  if (info) {
    info->Width = static_cast<UINT>(width);
    info->Height = static_cast<UINT>(height);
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
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch);
    for (UINT x = 0; x < desc.Width; ++x) {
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
