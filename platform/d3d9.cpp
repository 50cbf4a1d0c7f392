/*
 * Implements the Direct3D 9 subset on OpenGL. Each IDirect3DDevice9 forwards to a GlDevice it
 * shares with its textures, and that GlDevice keeps the render state, the quad queue, the counters
 * and the Lost flag. Textures hold only a weak reference to it, so every GL call they make first
 * checks that the device still exists and that its context can be made current. Setters record
 * state and call StateChanged only when a value really differs. DrawPrimitiveUP queues quads,
 * EndScene flushes them and Present swaps. A single process-wide D3DHooks set lets tests script
 * device creation, loss, reset and quad recording.
 */
#include "platform/d3d9.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gl_device.h"
#include "platform/picture_decoder.h"
#include "platform/sdl_video.h"

namespace {

// 0x004 | 0x040 | 0x100 = 0x144, the layout of TLVERTEX and the only FVF DrawPrimitiveUP accepts.
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Light indices beyond this are refused rather than grown into.
constexpr DWORD kMaxLights = 4096;

// Format is always reported as X8R8G8B8 whatever SDL says; the caller passes the refresh rate, so
// GetDisplayMode can report 0 in its place.
D3DDISPLAYMODE ModeOf(const SDL_DisplayMode& mode, UINT refreshRate) {
  return D3DDISPLAYMODE{static_cast<UINT>(mode.w), static_cast<UINT>(mode.h), refreshRate, D3DFMT_X8R8G8B8};
}

}  // namespace

// A function-local static, built on first use: tests set and clear its fields, and every device
// and interface reads the same set.
D3DHooks& GetD3DHooks() {
  static D3DHooks hooks;
  return hooks;
}

// Textures.

IDirect3DTexture9::IDirect3DTexture9(std::weak_ptr<GlDevice> device, UINT w, UINT h, const void* rgba)
    : device_(std::move(device)), width_(w), height_(h), blank_(!rgba) {
  // Untouched calloc pages read as zeros without becoming resident.
  const std::unique_ptr<void, decltype(&std::free)> zeros(rgba ? nullptr : std::calloc(size_t{w} * h, 4),
                                                          &std::free);
  // NewTexture has already made the context current and called TextureBound, so this binding
  // happens in the owning device's context.
  glGenTextures(1, &name_);
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // A blank texture uploads the calloc'd zeros, so its texels are defined from the start; a
  // 256x128 texture sends 131072 bytes, counted in NewTexture.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, rgba ? rgba : zeros.get());
}

// The device drops this pointer before the GL name is deleted. TextureBytes falls by exactly what
// NewTexture added, even when MakeCurrent fails and the name is left.
IDirect3DTexture9::~IDirect3DTexture9() {
  const std::shared_ptr<GlDevice> device = device_.lock();
  if (!device) return;  // the context is gone, and the GL texture with it
  device->TextureGone(this);
  device->Counters.TextureBytes -= uint64_t{width_} * height_ * 4;
  if (device->MakeCurrent()) glDeleteTextures(1, &name_);
}

// Only level 0 is reported, always as A8R8G8B8.
HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
  if (level != 0 || !desc) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{D3DFMT_A8R8G8B8, width_, height_};
  return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const void* rect, DWORD) {
  // Refuses a second lock while a buffer is out, a sub-rectangle, and any level but 0.
  if (level != 0 || !locked || rect || locked_) return D3DERR_INVALIDCALL;
  const size_t count = size_t{width_} * height_;
  // A blank texture, a vanished device or a failed MakeCurrent skip the read-back: make_unique
  // value-initialises the buffer to zeros.
  const std::shared_ptr<GlDevice> device = blank_ ? nullptr : device_.lock();
  if (device && device->MakeCurrent()) {
    // Left uninitialised because glGetTexImage fills every texel.
    locked_ = std::make_unique_for_overwrite<uint32_t[]>(count);
    // Called before each glBindTexture in this file, here and in NewTexture.
    device->TextureBound();
    glBindTexture(GL_TEXTURE_2D, name_);
    // 0xAARRGGBB words are what GL_BGRA with the reversed 8-8-8-8 packing writes.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, locked_.get());
    device->Counters.ReadBacks += 1;
    device->Counters.ReadBackBytes += count * 4;
  } else {
    locked_ = std::make_unique<uint32_t[]>(count);
  }
  // Rows are packed tight: a 100-texel row gives a pitch of 400 bytes.
  locked->Pitch = static_cast<int>(width_ * 4);
  locked->pBits = locked_.get();
  return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
  if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
  // Taking the buffer first ends the lock on every path, so a failed upload drops the edits
  // instead of leaving the texture locked.
  const std::unique_ptr<uint32_t[]> texels = std::move(locked_);
  const std::shared_ptr<GlDevice> device = device_.lock();
  if (!device) return D3D_OK;
  // Quads queued with the old texels are drawn with them.
  device->TextureChanging(this);
  if (!device->MakeCurrent()) return D3D_OK;
  // Cleared only after a real upload; a later lock of a once-edited texture then reads back.
  blank_ = false;
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, texels.get());
  device->Counters.Uploads += 1;
  device->Counters.UploadBytes += uint64_t{width_} * height_ * 4;
  return D3D_OK;
}

// The device.

IDirect3DDevice9::IDirect3DDevice9(std::shared_ptr<GlDevice> device) : impl_(std::move(device)) {}

IDirect3DDevice9::~IDirect3DDevice9() = default;

HRESULT IDirect3DDevice9::TestCooperativeLevel() {
  // A set hook replaces the check entirely.
  if (GetD3DHooks().TestCooperativeLevel) return GetD3DHooks().TestCooperativeLevel();
  // Lost is set by a failed Reset or MarkLost and cleared only by a successful Reset.
  if (impl_->Lost) return D3DERR_DEVICENOTRESET;
  return impl_->MakeCurrent() ? D3D_OK : D3DERR_DEVICELOST;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params) return D3DERR_INVALIDCALL;
  // The hook runs before the context is touched; its failure leaves the device lost as a real one
  // would.
  if (GetD3DHooks().Reset) {
    const HRESULT hr = GetD3DHooks().Reset();
    if (FAILED(hr)) {
      impl_->Lost = true;
      return hr;
    }
  }
  if (!impl_->MakeCurrent()) {
    impl_->Lost = true;
    return D3DERR_DEVICELOST;
  }
  // New parameters are applied only once the context is current; on failure the old ones stay.
  impl_->ApplyParameters(*params);
  impl_->Lost = false;
  return D3D_OK;
}

void IDirect3DDevice9::MarkLost() { impl_->Lost = true; }

HRESULT IDirect3DDevice9::Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR colour, float z, DWORD) {
  // Only whole-target clears are supported: any rectangle list is refused. The stencil value is
  // ignored.
  if (count != 0 || rects) return D3DERR_INVALIDCALL;
  impl_->Clear(flags, colour, z);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene() {
  // Scenes do not nest: a second BeginScene fails.
  if (impl_->InScene) return D3DERR_INVALIDCALL;
  impl_->InScene = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
  if (!impl_->InScene) return D3DERR_INVALIDCALL;
  impl_->InScene = false;
  // Queued quads reach GL here, so a frame's draws are complete before Present.
  impl_->Flush();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const void*, const void*, HWND, const void*) {
  if (GetD3DHooks().TestCooperativeLevel) {
    const HRESULT hr = GetD3DHooks().TestCooperativeLevel();
    // Any hook failure becomes DEVICELOST; the Lost flag is neither read nor set here.
    if (FAILED(hr)) return D3DERR_DEVICELOST;
  }
  return impl_->Swap() ? D3D_OK : D3DERR_DEVICELOST;
}

HRESULT IDirect3DDevice9::GetBackBufferDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{D3DFMT_X8R8G8B8, static_cast<UINT>(impl_->BackBufferWidth),
                          static_cast<UINT>(impl_->BackBufferHeight)};
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  // A failed MakeCurrent is reported as INVALIDCALL, since the display is found through the
  // current GL window.
  if (swapChain != 0 || !mode || !impl_->MakeCurrent()) return D3DERR_INVALIDCALL;
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  SDL_DisplayMode current{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdl), &current) != 0) return D3DERR_NOTAVAILABLE;
  // See GlDevice::MeasurePresentsWait: an unpaced display reports no refresh rate.
  *mode = ModeOf(current, impl_->PresentsWait ? static_cast<UINT>(current.refresh_rate) : 0);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (static_cast<size_t>(state) >= impl_->RenderStates.size()) return D3DERR_INVALIDCALL;
  DWORD& current = impl_->RenderStates[state];
  // Setting the value already held costs nothing: no StateChanged.
  if (current != value) {
    current = value;
    impl_->StateChanged();
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (static_cast<size_t>(state) >= impl_->RenderStates.size() || !value) return D3DERR_INVALIDCALL;
  *value = impl_->RenderStates[state];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  // The type is checked before the stage, so an out-of-range type fails on any stage; other stages
  // are accepted and ignored.
  if (static_cast<size_t>(type) >= impl_->StageStates.size()) return D3DERR_INVALIDCALL;
  if (stage != 0) return D3D_OK;
  DWORD& current = impl_->StageStates[type];
  if (current != value) {
    current = value;
    impl_->StateChanged();
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture) {
  if (stage != 0) return D3D_OK;
  // Setting the current texture again is a no-op and skips the ownership check.
  if (impl_->Texture != texture) {
    // Another device's texture names nothing in this context.
    const auto& owner = texture ? texture->device_ : std::weak_ptr<GlDevice>();
    // Both owner_before tests false means the same control block; this still holds for an expired
    // pointer, so a dead device's texture is refused too. Null is always accepted.
    if (texture && (owner.owner_before(impl_) || impl_.owner_before(owner))) return D3DERR_INVALIDCALL;
    impl_->Texture = texture;
    impl_->StateChanged();
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf) {
  // No StateChanged: the FVF is only checked by DrawPrimitiveUP.
  impl_->Fvf = fvf;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  const D3DVIEWPORT9& v = *viewport;
  const D3DVIEWPORT9& old = impl_->Viewport;
  // Compared field by field, so an identical viewport does not end a run.
  if (v.X != old.X || v.Y != old.Y || v.Width != old.Width || v.Height != old.Height || v.MinZ != old.MinZ ||
      v.MaxZ != old.MaxZ) {
    impl_->Viewport = v;
    impl_->StateChanged();
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = impl_->Viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  // Transforms never call StateChanged, since quads ignore them; an unknown type is refused.
  switch (type) {
    case D3DTS_WORLD: impl_->World = *matrix; return D3D_OK;
    case D3DTS_VIEW: impl_->View = *matrix; return D3D_OK;
    case D3DTS_PROJECTION: impl_->Projection = *matrix; return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (type) {
    case D3DTS_WORLD: *matrix = impl_->World; return D3D_OK;
    case D3DTS_VIEW: *matrix = impl_->View; return D3D_OK;
    case D3DTS_PROJECTION: *matrix = impl_->Projection; return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light) {
  if (!light || index >= kMaxLights) return D3DERR_INVALIDCALL;
  auto& lights = impl_->Lights;
  // Growth fills new slots with zeroed, disabled lights; index 10 on an empty list makes 11 slots.
  // The slot's Enabled flag is kept.
  if (index >= lights.size()) lights.resize(index + 1, GlDevice::LightSlot{D3DLIGHT9{}, false});
  lights[index].Light = *light;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD index, D3DLIGHT9* light) {
  if (!light || index >= impl_->Lights.size()) return D3DERR_INVALIDCALL;
  *light = impl_->Lights[index].Light;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD index, bool enable) {
  if (index >= kMaxLights) return D3DERR_INVALIDCALL;
  auto& lights = impl_->Lights;
  // Only slots created here get the default light: a slot that SetLight created earlier keeps its
  // zeroed or set light.
  if (index >= lights.size()) {
    // As Direct3D does, enabling a light never set gives a white directional light pointing along +z.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
    light.Direction = D3DVECTOR{0, 0, 1};
    lights.resize(index + 1, GlDevice::LightSlot{light, false});
  }
  lights[index].Enabled = enable;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(DWORD index, bool* enabled) {
  // An index never set or enabled fails rather than reading a default.
  if (!enabled || index >= impl_->Lights.size()) return D3DERR_INVALIDCALL;
  *enabled = impl_->Lights[index].Enabled;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                          UINT stride) {
  if (type != D3DPT_TRIANGLESTRIP || primitiveCount != 2 || stride != sizeof(TLVERTEX) || !vertices ||
      impl_->Fvf != kQuadFvf) {
    return D3DERR_INVALIDCALL;
  }
  const auto* quad = static_cast<const TLVERTEX*>(vertices);
  // The hook sees the quad before it is queued, with the texture and DESTBLEND in force now.
  if (GetD3DHooks().Quad) GetD3DHooks().Quad(quad, impl_->Texture, impl_->RenderStates[D3DRS_DESTBLEND]);
  impl_->QueueQuad(quad);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT, DWORD, D3DFORMAT format, D3DPOOL,
                                        IDirect3DTexture9** texture, void*) {
  // Nulled first, so every failure below leaves the caller a null texture; levels, usage and pool
  // are ignored.
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (format != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
  return NewTexture(width, height, nullptr, texture);
}

HRESULT IDirect3DDevice9::CreateTextureFromRGBA(UINT width, UINT height, const void* rgba,
                                                IDirect3DTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!rgba) return D3DERR_INVALIDCALL;
  return NewTexture(width, height, rgba, texture);
}

HRESULT IDirect3DDevice9::NewTexture(UINT width, UINT height, const void* rgba, IDirect3DTexture9** texture) {
  // Zero sizes are refused before the context is touched.
  if (width == 0 || height == 0) return D3DERR_INVALIDCALL;
  if (!impl_->MakeCurrent()) return D3DERR_DEVICELOST;
  const auto largest = static_cast<UINT>(impl_->LargestTexture);
  // The limit comes from GL: with LargestTexture 4096, a 4097x1 texture is refused.
  if (width > largest || height > largest) return D3DERR_INVALIDCALL;
  impl_->TextureBound();
  *texture = new IDirect3DTexture9(impl_, width, height, rgba);
  // Counted as an upload whether or not the texels were given, since a blank texture uploads
  // zeros.
  const uint64_t bytes = uint64_t{width} * height * 4;
  impl_->Counters.Uploads += 1;
  impl_->Counters.UploadBytes += bytes;
  impl_->Counters.TextureBytes += bytes;
  return D3D_OK;
}

std::vector<uint32_t> IDirect3DDevice9::ReadBackBuffer(int* width, int* height) {
  return impl_->ReadBackBuffer(width, height);
}

uint64_t IDirect3DDevice9::DrawCallCount() const { return impl_->Counters.DrawCalls; }

const D3DCOUNTERS& IDirect3DDevice9::GetCounters() const { return impl_->Counters; }

// The interface.

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  // Nothing is created when the version does not match or SDL video fails.
  if (sdkVersion != D3D_SDK_VERSION || !InitSdlVideo()) return nullptr;
  return new IDirect3D9;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (adapter != D3DADAPTER_DEFAULT || !params) return D3DERR_INVALIDCALL;
  if (GetD3DHooks().CreateDevice) {
    const HRESULT hr = GetD3DHooks().CreateDevice(type, behaviour);
    if (FAILED(hr)) return hr;
  }
  // The device window wins over the focus window, as in Direct3D.
  const HWND window = params->hDeviceWindow ? params->hDeviceWindow : focus;
  if (!GetSdlWindow(window)) return D3DERR_INVALIDCALL;
  std::shared_ptr<GlDevice> gl = GlDevice::Create(window, type == D3DDEVTYPE_HAL);
  if (!gl) return D3DERR_NOTAVAILABLE;
  // Picture decoding is limited to what GL can hold; a negative limit becomes 0.
  SetLargestPictureSide(static_cast<uint32_t>(std::max(gl->LargestTexture, 0)));
  gl->ApplyParameters(*params);
  *device = new IDirect3DDevice9(std::move(gl));
  return D3D_OK;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
  SDL_DisplayMode desktop{};
  if (!mode || SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &desktop) != 0) return D3DERR_INVALIDCALL;
  *mode = ModeOf(desktop, static_cast<UINT>(desktop.refresh_rate));
  return D3D_OK;
}
