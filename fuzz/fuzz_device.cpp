#include "fuzz/fuzz_device.h"

#include <stdlib.h>

#include <cstdlib>

#include "platform/window.h"

IDirect3DDevice9* FuzzDevice() {
  static IDirect3DDevice9* const device = [] {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    HWND window = CreateGameWindow("fuzz", 0, 0, 64, 64, "");
    // Kept for the device's whole life.
    static IDirect3D9* const d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!window || !d3d) std::abort();
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 64;
    params.BackBufferHeight = 64;
    params.BackBufferFormat = D3DFMT_A8R8G8B8;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window;
    params.Windowed = true;
    params.EnableAutoDepthStencil = true;
    params.AutoDepthStencilFormat = D3DFMT_D16;
    IDirect3DDevice9* made = nullptr;
    if (d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &params,
                          &made) != D3D_OK) {
      std::abort();
    }
    return made;
  }();
  return device;
}
