/*
 * Owns the Direct3D object and its one device for the game window. The constructor reads the
 * window's client size, creates the Direct3D object and calls Reset. Reset creates the device on
 * its first call and resets it on later calls with the same presentation parameters. It then reads
 * back the real back-buffer size and refresh rate, so Width, Height and RefreshRate hold what the
 * device got. FrontParity is set to 1 by each successful reset and flipped by each successful
 * Present; FlipToGdiSurface relies on it. Every drawing helper does nothing while Device is null.
 */
#include "libgame/graphic.h"

#include <cmath>

#include "platform/d3dx9.h"

CGraphicDevice::CGraphicDevice(HWND window) : WindowHandle(window) {
  GetClientSize(window, &Width, &Height);
  D3D = Direct3DCreate9(D3D_SDK_VERSION);
  // A failed first Reset leaves Device null, which every method below checks before touching it.
  Reset();
}

CGraphicDevice::~CGraphicDevice() {
  if (Device) Device->Release();
  if (D3D) D3D->Release();
}

bool CGraphicDevice::Reset() {
  if (!D3D) return false;
  // Full screen takes the display mode nearest the request; windowed gets the requested client size at
  // (0, 0). A mode the system refuses fails the reset, as a device reset into it would.
  if (!SetWindowMode(WindowHandle, FullScreen != 0, Width, Height, RefreshRate)) {
    if (Device) Device->MarkLost();
    return false;
  }

  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = static_cast<UINT>(Width);
  params.BackBufferHeight = static_cast<UINT>(Height);
  params.BackBufferFormat = D3DFMT_A8R8G8B8;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = WindowHandle;
  params.Windowed = FullScreen == 0;
  params.EnableAutoDepthStencil = true;
  params.AutoDepthStencilFormat = DepthFormat;
  // Direct3D requires a refresh rate of 0 for a windowed swap chain; only full screen passes the
  // requested rate.
  params.FullScreen_RefreshRateInHz = FullScreen ? static_cast<UINT>(RefreshRate) : 0;
  params.PresentationInterval = D3DPRESENT_INTERVAL_ONE;

  // Only the first successful call creates a device; after that the same device is reset in place,
  // so pointers to it stay valid.
  if (!Device) {
    static constexpr struct {
      D3DDEVTYPE Type;
      DWORD Behaviour;
    } kAttempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    // Tried in order, from hardware with mixed vertex processing down to the reference rasteriser;
    // the first success stops the loop. If all four fail, Device stays null and Reset returns
    // false.
    for (const auto& attempt : kAttempts) {
      if (SUCCEEDED(D3D->CreateDevice(D3DADAPTER_DEFAULT, attempt.Type, WindowHandle, attempt.Behaviour, &params,
                                      &Device))) {
        break;
      }
    }
    if (!Device) return false;
  } else if (FAILED(Device->Reset(&params))) {
    return false;
  }

  // A windowed back buffer of 0 x 0 takes the client area's size, so reading the description back
  // keeps Width and Height true; if it cannot be read, both become 0.
  D3DSURFACE_DESC backBuffer{};
  if (SUCCEEDED(Device->GetBackBufferDesc(&backBuffer))) {
    Width = static_cast<int>(backBuffer.Width);
    Height = static_cast<int>(backBuffer.Height);
  } else {
    Width = Height = 0;
  }
  D3DDISPLAYMODE mode{};
  // In a window this is the desktop's current rate, which replaces the requested one; 0 when the
  // mode cannot be read.
  RefreshRate = SUCCEEDED(Device->GetDisplayMode(0, &mode)) ? static_cast<int>(mode.RefreshRate) : 0;
  // A fresh or reset swap chain starts with its first buffer in front.
  FrontParity = 1;
  return true;
}

void CGraphicDevice::Clear(D3DCOLOR colour) {
  if (Device) Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
}

bool CGraphicDevice::BeginScene() { return Device && SUCCEEDED(Device->BeginScene()); }

void CGraphicDevice::EndScene() {
  if (Device) Device->EndScene();
}

bool CGraphicDevice::Present() {
  if (!Device || FAILED(Device->Present(nullptr, nullptr, nullptr, nullptr))) return false;
  // A failed present leaves the parity unchanged, so it keeps matching the buffer actually shown.
  FrontParity ^= 1;
  return true;
}

void CGraphicDevice::FlipToGdiSurface() {
  // Parity 0 means an odd number of presents since the reset, so one more brings the first buffer
  // back to the front.
  if (FrontParity == 0) Present();
}

void CGraphicDevice::SetLight(int index, D3DLIGHTTYPE type, float x, float y, float z, float dx, float dy, float dz,
                              float r, float g, float b, float a, float range) {
  if (!Device) return;
  D3DLIGHT9 light{};
  light.Type = type;
  light.Position = D3DVECTOR{x, y, z};
  // A zero direction stays zero, as the vector helper leaves it.
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // For example (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
  light.Direction = length > 0 ? D3DVECTOR{dx / length, dy / length, dz / length} : D3DVECTOR{0, 0, 0};
  light.Diffuse = D3DCOLORVALUE{r, g, b, a};
  light.Range = range;
  Device->SetLight(static_cast<DWORD>(index), &light);
  Device->LightEnable(static_cast<DWORD>(index), true);
  // Lighting is switched on for the whole device, and nothing here switches it off again.
  Device->SetRenderState(D3DRS_LIGHTING, 1);
}

void CGraphicDevice::SetWhiteLight(int index, D3DLIGHTTYPE type, float x, float y, float z, float range) {
  // The direction is the position vector itself, normalised: a light at (0, 10, 0) points along
  // (0, 1, 0).
  SetLight(index, type, x, y, z, x, y, z, 1, 1, 1, 1, range);
}

void CGraphicDevice::SetBlendMode(bool additive) {
  if (!Device) return;
  // These are the same states that CMesh::SetBlend sets, and they stay on for every later draw.
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Device->SetRenderState(D3DRS_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
}

IDirect3DTexture9* CGraphicDevice::CreateTextureFromFile(const std::string& path) {
  IDirect3DTexture9* texture = nullptr;
  // Without a device the texture stays null and null is returned.
  if (Device) D3DXCreateTextureFromFileEx(Device, path, 0, nullptr, &texture);
  return texture;
}
