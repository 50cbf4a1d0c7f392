#include "fuzz/fuzz_device.h"

#include <stdlib.h>

#include <cstdlib>

#include "platform/window.h"
#include "tests/platform/present_params.h"

IDirect3DDevice9* FuzzDevice() {
  static IDirect3DDevice9* const device = [] {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    HWND window = CreateGameWindow("fuzz", 0, 0, 64, 64, "");
    // Kept for the device's whole life.
    static IDirect3D9* const d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!window || !d3d) std::abort();
    // The fuzz targets never present: the interval the tests ask for costs nothing here.
    D3DPRESENT_PARAMETERS params = WindowedParams(window, 64, 64);
    IDirect3DDevice9* made = nullptr;
    if (d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &params,
                          &made) != D3D_OK) {
      std::abort();
    }
    return made;
  }();
  return device;
}
