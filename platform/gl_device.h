// The GL side of the Direct3D device: one context on the game window, the device's render state, and the
// quad queue that turns runs of equal state into single draw calls.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d9.h"

struct SdlGlContextDeleter {
  void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

struct GlDevice {
  // Null when no GL 3.3 core context can be made on the window. accelerated: refuse software visuals.
  static std::shared_ptr<GlDevice> Create(HWND window, bool accelerated);
  ~GlDevice();

  // False when the window is gone: the device then draws nothing.
  bool MakeCurrent();
  // Swap interval, back-buffer size and the default render state, as at creation or after a reset.
  void ApplyParameters(const D3DPRESENT_PARAMETERS& params);

  // Queued quads are drawn before anything that changes what they would look like.
  void Flush();
  void Clear(DWORD flags, D3DCOLOR colour, float z);
  bool Swap();
  std::vector<uint32_t> ReadBackBuffer(int* width, int* height);
  // A texture going away or changing its texels: draw what was queued with it first.
  void TextureChanging(const IDirect3DTexture9* texture);
  // GL's texture binding was changed behind the draw state's back.
  void TextureBound();
  void TextureGone(const IDirect3DTexture9* texture);

  // Device state, as Direct3D keeps it.
  std::array<DWORD, 256> RenderStates{};
  std::array<DWORD, 33> StageStates{};  // stage 0; other stages do not exist here
  IDirect3DTexture9* Texture = nullptr;
  D3DVIEWPORT9 Viewport{};
  DWORD Fvf = 0;
  bool InScene = false;
  // A reset failed: the device waits for one that succeeds.
  bool Lost = false;
  D3DMATRIX World{}, View{}, Projection{};
  struct LightSlot {
    D3DLIGHT9 Light;
    bool Enabled;
  };
  std::vector<LightSlot> Lights;
  int BackBufferWidth = 0, BackBufferHeight = 0;
  // A swap interval of one was accepted and swaps were seen to wait for the display.
  bool PresentsWait = false;

  std::vector<TLVERTEX> Queue;
  uint64_t DrawCalls = 0;

 private:
  // What GL was last told; compared before every draw so that only changes reach it.
  struct DrawState {
    bool Blend;
    GLenum Source, Destination;
    bool DepthTest;
    GLenum DepthFunc;
    bool DepthWrite;
    DWORD Cull;
    GLuint Texture;
    GLint ColourOp[3], AlphaOp[3];
    GLint AlphaFunc;
    GLfloat AlphaRef;
    GLint Viewport[4];
    bool operator==(const DrawState&) const = default;
  };

  GlDevice() = default;
  bool Build();
  void ResetStates(bool depthBuffer);
  DrawState Wanted() const;
  void Apply(const DrawState& wanted);
  void ApplyViewport(const GLint viewport[4]);
  void GrowIndices(size_t quads);
  bool MeasurePresentsWait();

  HWND Window = nullptr;
  std::unique_ptr<void, SdlGlContextDeleter> Context;
  GLuint Program = 0, Vao = 0, Vbo = 0, Ebo = 0;
  GLint ViewportLocation = -1, TexturedLocation = -1, ColourOpLocation = -1, AlphaOpLocation = -1;
  GLint AlphaFuncLocation = -1, AlphaRefLocation = -1;
  size_t IndexCapacity = 0;  // in quads
  std::optional<DrawState> Applied;
};
