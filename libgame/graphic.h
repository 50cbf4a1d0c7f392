// The graphics device owner: creates the device for the game window with its fallback chain, resets it for
// windowed or full-screen mode, and presents while tracking which buffer is in front.
#pragma once

#include <string>

#include "platform/d3d9.h"

class CGraphicDevice {
 public:
  explicit CGraphicDevice(HWND window);
  ~CGraphicDevice();
  CGraphicDevice(const CGraphicDevice&) = delete;
  CGraphicDevice& operator=(const CGraphicDevice&) = delete;

  bool Reset();
  void Clear(D3DCOLOR colour);
  bool BeginScene();
  void EndScene();
  bool Present();
  void FlipToGdiSurface();
  void SetLight(int index, D3DLIGHTTYPE type, float x, float y, float z, float dx, float dy, float dz, float r,
                float g, float b, float a, float range);
  void SetWhiteLight(int index, D3DLIGHTTYPE type, float x, float y, float z, float range);
  void SetBlendMode(bool additive);
  // A texture from a picture file with the loader's defaults (no colour key); null when it cannot be read.
  IDirect3DTexture9* CreateTextureFromFile(const std::string& path);

  IDirect3D9* GetD3D() const { return D3D; }
  IDirect3DDevice9* GetDevice() const { return Device; }
  int GetWidth() const { return Width; }
  int GetHeight() const { return Height; }
  bool IsFullScreen() const { return FullScreen != 0; }
  int GetRefreshRate() const { return RefreshRate; }
  bool GetFrontParity() const { return FrontParity != 0; }
  void SetWidth(int n) { Width = n; }
  void SetHeight(int n) { Height = n; }
  void SetFullScreen(bool flag) { FullScreen = flag ? 1 : 0; }
  void SetRefreshRate(int n) { RefreshRate = n; }

 private:
  IDirect3D9* D3D = nullptr;
  IDirect3DDevice9* Device = nullptr;
  HWND WindowHandle;
  int Width = 0, Height = 0;
  uint8_t FullScreen = 0;
  int RefreshRate = 60;
  uint8_t FrontParity = 1;
  D3DFORMAT DepthFormat = D3DFMT_D16;
};
