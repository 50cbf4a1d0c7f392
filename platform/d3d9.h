// The Direct3D 9 subset the game draws with, on OpenGL 3.3 core.
//
// Only what the framework calls is here, with the names it knows. Pre-transformed quads are queued and
// flushed as one draw call per run of equal state (texture, blend, alpha test, cull, stage operations):
// a quad's state is compared with the run's when it is queued, so a state set and set back between two
// quads does not end the run. Runs are also flushed before their texture changes and at EndScene, so
// drawing order is kept exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/window.h"

using HRESULT = int32_t;
using D3DCOLOR = uint32_t;
using DWORD = uint32_t;
using UINT = uint32_t;

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

enum D3DDEVTYPE { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

enum D3DFORMAT { D3DFMT_UNKNOWN = 0, D3DFMT_A8R8G8B8 = 21, D3DFMT_X8R8G8B8 = 22, D3DFMT_D16 = 80 };
enum D3DPOOL { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1 };
constexpr DWORD D3DUSAGE_RENDERTARGET = 1;
enum D3DSWAPEFFECT { D3DSWAPEFFECT_DISCARD = 1 };
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 1;

enum D3DRENDERSTATETYPE {
  D3DRS_ZENABLE = 7,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_SPECULARENABLE = 29,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_NORMALIZENORMALS = 143,
};
enum D3DZBUFFERTYPE { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
enum D3DBLEND {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
};
enum D3DCULL { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DCMPFUNC {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};

enum D3DTEXTURESTAGESTATETYPE {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
};
enum D3DTEXTUREOP { D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4 };
constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;

constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_TEX1 = 0x100;

enum D3DPRIMITIVETYPE { D3DPT_TRIANGLELIST = 4, D3DPT_TRIANGLESTRIP = 5 };

constexpr DWORD D3DCLEAR_TARGET = 1;
constexpr DWORD D3DCLEAR_ZBUFFER = 2;
constexpr DWORD D3DCLEAR_STENCIL = 4;

enum D3DTRANSFORMSTATETYPE { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };
enum D3DLIGHTTYPE { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

struct D3DVECTOR {
  float x, y, z;
};
struct D3DCOLORVALUE {
  float r, g, b, a;
};
struct D3DMATRIX {
  float m[4][4];
};
struct D3DLIGHT9 {
  D3DLIGHTTYPE Type;
  D3DCOLORVALUE Diffuse, Specular, Ambient;
  D3DVECTOR Position, Direction;
  float Range, Falloff, Attenuation0, Attenuation1, Attenuation2, Theta, Phi;
};
struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
  float Power;
};
struct D3DVIEWPORT9 {
  DWORD X, Y, Width, Height;
  float MinZ, MaxZ;
};
struct D3DDISPLAYMODE {
  UINT Width, Height, RefreshRate;
  D3DFORMAT Format;
};
struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  UINT Width, Height;
};
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth, BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  bool Windowed;
  bool EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  UINT FullScreen_RefreshRateInHz;
  UINT PresentationInterval;
};
struct D3DLOCKED_RECT {
  int Pitch;
  void* pBits;
};

// The one vertex of 2D drawing (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1).
struct TLVERTEX {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
static_assert(sizeof(TLVERTEX) == 28);

class IDirect3DDevice9;
struct GlDevice;

// What a device has done since it was made, for benchmarks to say where a frame's time goes. Pixels are
// the areas of the quads' screen rectangles clipped to the viewport, each scaled by the part of its
// rectangle a rotated quad covers. A quad wholly outside the viewport is not drawn: it counts as culled.
struct D3DCOUNTERS {
  uint64_t DrawCalls = 0;
  uint64_t Quads = 0;
  uint64_t CulledQuads = 0;
  double Pixels = 0;
  uint64_t Uploads = 0;  // texture creations (a new texture's zeros too) and unlocks
  uint64_t UploadBytes = 0;
  uint64_t ReadBacks = 0;  // locks that read texels back and back-buffer reads
  uint64_t ReadBackBytes = 0;
  uint64_t TextureBytes = 0;  // held by live textures
};

// A 32-bit ARGB texture: a GL texture, point sampled, wrap addressed. Its texels live only in GL: a lock
// reads them back into a buffer that the unlock uploads and frees. Only level 0 exists: sampling never
// reads another. A texture may outlive its device; its GL name then went with the device's context.
class IDirect3DTexture9 {
 public:
  ~IDirect3DTexture9();
  IDirect3DTexture9(const IDirect3DTexture9&) = delete;
  IDirect3DTexture9& operator=(const IDirect3DTexture9&) = delete;
  void Release() { delete this; }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
  // Texels as 0xAARRGGBB, row by row, of the whole level (rect must be null); UnlockRect uploads them.
  // Without its device the texture's texels are gone: a lock then reads zeros.
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const void* rect, DWORD flags);
  HRESULT UnlockRect(UINT level);
  UINT Width() const { return width_; }
  UINT Height() const { return height_; }
  unsigned GLName() const { return name_; }

 private:
  friend class IDirect3DDevice9;
  // rgba: the first texels as R, G, B, A bytes; null for a texture of zeros.
  IDirect3DTexture9(std::weak_ptr<GlDevice> device, UINT w, UINT h, const void* rgba);
  std::weak_ptr<GlDevice> device_;
  UINT width_, height_;
  unsigned name_ = 0;
  bool blank_;  // all texels still zero: a lock need not read them back
  std::unique_ptr<uint32_t[]> locked_;
};

// Scripted outcomes for tests: a lost device, a failed creation or reset. Unset hooks mean "as the
// machine says".
struct D3DHooks {
  std::function<HRESULT()> TestCooperativeLevel;
  std::function<HRESULT(D3DDEVTYPE, DWORD behaviour)> CreateDevice;
  std::function<HRESULT()> Reset;
  // Sees every quad as it is queued (four vertices in strip order), with the texture and the destination
  // blend it is drawn with: tests record draws with it.
  std::function<void(const TLVERTEX* quad, IDirect3DTexture9* texture, DWORD destBlend)> Quad;
};
D3DHooks& GetD3DHooks();

class IDirect3DDevice9 {
 public:
  ~IDirect3DDevice9();
  IDirect3DDevice9(const IDirect3DDevice9&) = delete;
  IDirect3DDevice9& operator=(const IDirect3DDevice9&) = delete;
  void Release() { delete this; }

  // D3DERR_DEVICENOTRESET after a failed reset, until a reset succeeds.
  HRESULT TestCooperativeLevel();
  HRESULT Reset(D3DPRESENT_PARAMETERS* params);
  // The mode change that goes with a reset was refused before the device was reached: the device is lost
  // as after a failed reset.
  void MarkLost();
  HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT Present(const void* src, const void* dst, HWND window, const void* dirty);
  HRESULT GetBackBufferDesc(D3DSURFACE_DESC* desc);
  // The mode of the window's display. RefreshRate is 0 unless presents really wait for that refresh (see
  // d3d9.cpp): a caller that paces itself by the refresh rate must not trust a display that does not pace.
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture);
  HRESULT SetFVF(DWORD fvf);
  HRESULT SetViewport(const D3DVIEWPORT9* viewport);
  HRESULT GetViewport(D3DVIEWPORT9* viewport);
  // Transforms, lights and the lighting states are kept for 3D meshes; pre-transformed quads ignore them.
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix);
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light);
  HRESULT GetLight(DWORD index, D3DLIGHT9* light);
  HRESULT LightEnable(DWORD index, bool enable);
  HRESULT GetLightEnable(DWORD index, bool* enabled);
  // The material that lit 3D triangles take (see gl_mesh.cpp).
  HRESULT SetMaterial(const D3DMATERIAL9* material);
  HRESULT GetMaterial(D3DMATERIAL9* material);
  // Only D3DPT_TRIANGLESTRIP of 2 primitives with TLVERTEX (stride 28, FVF 0x144): one quad, queued.
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, void* shared);
  // An A8R8G8B8 texture whose texels are uploaded straight from R, G, B, A bytes, row by row (a decoded
  // picture), so that loading needs no copy of them.
  HRESULT CreateTextureFromRGBA(UINT width, UINT height, const void* rgba, IDirect3DTexture9** texture);

  // Reads the back buffer as 0xAARRGGBB, top row first (screenshots and tests). Flushes queued quads.
  std::vector<uint32_t> ReadBackBuffer(int* width, int* height);
  // GL draw calls issued so far: batching is observable in tests.
  uint64_t DrawCallCount() const;
  const D3DCOUNTERS& GetCounters() const;
  // The GL side, for the D3DX mesh layer that draws through it.
  const std::shared_ptr<GlDevice>& GetGlDevice() const { return impl_; }

 private:
  friend class IDirect3D9;
  explicit IDirect3DDevice9(std::shared_ptr<GlDevice> device);
  HRESULT NewTexture(UINT width, UINT height, const void* rgba, IDirect3DTexture9** texture);
  std::shared_ptr<GlDevice> impl_;
};

class IDirect3D9 {
 public:
  void Release() { delete this; }
  // HAL asks for an accelerated GL context, REF for any. Every attempt goes through the CreateDevice hook
  // first. The device draws into the window's drawable at its size.
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device);
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
};
// Null when SDL video cannot start or the version is not D3D_SDK_VERSION.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);
