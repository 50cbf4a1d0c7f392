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

struct GlMeshBuffers;
struct GlMeshProgram;
struct MESHDATA;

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

  // Queues one quad (four strip vertices). A quad whose state differs from the queued run's ends that run:
  // a state set and set back with no quad between does not.
  void QueueQuad(const TLVERTEX* quad);
  // A render, stage, texture or viewport state changed: the next quad compares its state with the run's.
  void StateChanged() { StateDirty = true; }
  // Draws the queued run with the state it was queued with.
  void Flush();
  void Clear(DWORD flags, D3DCOLOR colour, float z);
  // Presents the back buffer and hands the frame to the renderer; false when the window is gone.
  bool Swap();
  std::vector<uint32_t> ReadBackBuffer(int* width, int* height);
  // A texture going away or changing its texels: draw what was queued with it first.
  void TextureChanging(const IDirect3DTexture9* texture);
  // GL's texture binding was changed behind the draw state's back.
  void TextureBound();
  void TextureGone(const IDirect3DTexture9* texture);

  // Draws indices [first, first + count) of a mesh as lit 3D triangles under the transforms, lights,
  // material and render states; the queued quads go first (gl_mesh.cpp).
  void DrawMesh(GlMeshBuffers& buffers, const MESHDATA& mesh, UINT first, UINT count);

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
  D3DMATERIAL9 Material{};
  int BackBufferWidth = 0, BackBufferHeight = 0;
  // GL's largest texture side, read once as the context is made.
  GLint LargestTexture = 0;
  // A swap interval of one was accepted and swaps were seen to wait for the display.
  bool PresentsWait = false;

  std::vector<TLVERTEX> Queue;
  D3DCOUNTERS Counters;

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
    bool Modulating;  // drawn by the modulating program
    bool operator==(const DrawState&) const = default;
  };

  GlDevice() = default;
  bool Build();
  void ResetStates(bool depthBuffer);
  DrawState Wanted() const;
  void Apply(const DrawState& wanted);
  void ApplyViewport(const GLint viewport[4], GLint location);
  // Index and vertex storage for at least this many quads.
  void GrowBuffers(size_t quads);
  bool MeasurePresentsWait();

  HWND Window = nullptr;
  std::unique_ptr<void, SdlGlContextDeleter> Context;
  // The general program does every stage operation and alpha test. The modulating one does only what
  // nearly every draw of the game uses, texture times diffuse with the alpha test >=, and the same sums:
  // far less work per pixel for a software renderer.
  struct ShaderProgram {
    GLuint Name = 0;
    GLint Viewport = -1, Textured = -1, ColourOp = -1, AlphaOp = -1, AlphaFunc = -1, AlphaRef = -1;
  };
  bool Link(ShaderProgram& program, GLuint vertex, const char* fragmentSource);
  ShaderProgram General, Modulating;
  GLuint Vao = 0, Vbo = 0, Ebo = 0;
  size_t Capacity = 0;  // of the index and vertex buffers, in quads
  std::shared_ptr<GlMeshProgram> MeshProgram;  // built by the first mesh drawn
  std::optional<DrawState> Applied;
  // The state and texture of the queued run, and whether a state may have changed since it was taken.
  DrawState Run{};
  const IDirect3DTexture9* RunTexture = nullptr;
  bool StateDirty = true;
};
