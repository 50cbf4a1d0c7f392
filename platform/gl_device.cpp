#include "platform/gl_device.h"

#include "platform/display_loss.h"
#include "platform/gl_stage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Direct3D puts pixel centres on integer coordinates, GL half a pixel further. Shifting every vertex by a
// little less than half a pixel also settles the pixels whose centres lie exactly on an edge the way
// Direct3D does (top-left rule): a quad from (0, 0) to (2, 2) covers pixels 0 and 1, never 2.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 Position;
layout(location = 1) in vec4 Colour;
layout(location = 2) in vec2 TexCoord;
uniform vec4 Viewport;
out vec4 VertexColour;
out vec2 VertexTexCoord;
const float Centre = 0.5 - 1.0 / 128.0;
void main() {
  vec2 p = (Position.xy + Centre - Viewport.xy) / Viewport.zw;
  gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, Position.z * 2.0 - 1.0, 1.0);
  VertexColour = Colour;
  VertexTexCoord = TexCoord;
}
)";

// The general program: texture stage 0 and the alpha test as the render states set them.
constexpr const char* kFragmentDeclarations = R"(#version 330 core
in vec4 VertexColour;
in vec2 VertexTexCoord;
uniform sampler2D Texture;
uniform bool Textured;
uniform ivec3 ColourOp;
uniform ivec3 AlphaOp;
uniform int AlphaFunc;
uniform float AlphaRef;
out vec4 FragColour;)";
constexpr const char* kFragmentMain = R"(void main() {
  vec4 texel = Textured ? texture(Texture, VertexTexCoord) : vec4(1.0);
  float alpha = Combine(AlphaOp, texel).a;
  if (!Passes(alpha)) discard;
  FragColour = vec4(Combine(ColourOp, texel).rgb, alpha);
}
)";

// The general shader's result for a bound texture, MODULATE of texture and diffuse for colour and alpha,
// and the alpha test GREATEREQUAL.
constexpr const char* kModulatingFragmentShader = R"(#version 330 core
in vec4 VertexColour;
in vec2 VertexTexCoord;
uniform sampler2D Texture;
uniform float AlphaRef;
out vec4 FragColour;
void main() {
  vec4 colour = texture(Texture, VertexTexCoord) * VertexColour;
  if (floor(colour.a * 255.0 + 0.5) < AlphaRef) discard;
  FragColour = colour;
}
)";

// A stage operation the modulating shader computes: texture times the vertex colour.
bool IsModulate(const GLint op[3]) {
  return op[0] == D3DTOP_MODULATE && op[1] == static_cast<GLint>(D3DTA_TEXTURE) &&
         op[2] != static_cast<GLint>(D3DTA_TEXTURE);
}

GLenum BlendFactor(DWORD blend) {
  switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
  }
}

// D3DCMP_NEVER..ALWAYS run in the same order as GL_NEVER..GL_ALWAYS.
GLenum CompareFunc(DWORD func) {
  return func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS ? GL_NEVER + (func - D3DCMP_NEVER) : GL_ALWAYS;
}

// The quad's bounding rectangle clipped to the viewport; empty (Width or Height not above 0) when the quad
// lies wholly outside it. Pixel centres sit half a pixel in from a rectangle's edges, so a quad that only
// reaches an edge covers none of the viewport's pixels. Fill is the part of the rectangle the quad itself
// covers: 1 unrotated, down to 1/2 for a quad turned by 45 degrees and less for a long thin one.
struct ClippedRect {
  float Width, Height;
  double Fill;
  bool Empty() const { return !(Width > 0 && Height > 0); }
};
ClippedRect Clip(const TLVERTEX* quad, const D3DVIEWPORT9& viewport) {
  const auto [left, right] = std::minmax({quad[0].x, quad[1].x, quad[2].x, quad[3].x});
  const auto [top, bottom] = std::minmax({quad[0].y, quad[1].y, quad[2].y, quad[3].y});
  // The strip's corners make a parallelogram spanned by its top and left edges.
  const double area = std::abs(double(quad[1].x - quad[0].x) * (quad[2].y - quad[0].y) -
                               double(quad[1].y - quad[0].y) * (quad[2].x - quad[0].x));
  const double box = double(right - left) * (bottom - top);
  return {std::min(right, static_cast<float>(viewport.X + viewport.Width)) - std::max(left, static_cast<float>(viewport.X)),
          std::min(bottom, static_cast<float>(viewport.Y + viewport.Height)) -
              std::max(top, static_cast<float>(viewport.Y)),
          box > 0 ? std::min(area / box, 1.0) : 0.0};
}

GLuint CompileShader(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::shared_ptr<GlDevice> GlDevice::Create(HWND window, bool accelerated) {
  SDL_Window* sdl = GetSdlWindow(window);
  if (!sdl) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated ? 1 : -1);
  std::unique_ptr<void, SdlGlContextDeleter> context(SDL_GL_CreateContext(sdl));
  SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, -1);
  if (!context) return nullptr;
  if (epoxy_gl_version() < 33) return nullptr;
  std::shared_ptr<GlDevice> device(new GlDevice);
  device->Window = window;
  device->Context = std::move(context);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &device->LargestTexture);
  if (!device->Build()) return nullptr;
  return device;
}

bool GlDevice::Link(ShaderProgram& program, GLuint vertex, const char* fragmentSource) {
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (vertex && fragment) {
    program.Name = glCreateProgram();
    glAttachShader(program.Name, vertex);
    glAttachShader(program.Name, fragment);
    glLinkProgram(program.Name);
  }
  glDeleteShader(fragment);
  GLint linked = 0;
  if (program.Name) glGetProgramiv(program.Name, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  // Uniforms a program lacks have location -1, which GL ignores.
  glUseProgram(program.Name);
  program.Viewport = glGetUniformLocation(program.Name, "Viewport");
  program.Textured = glGetUniformLocation(program.Name, "Textured");
  program.ColourOp = glGetUniformLocation(program.Name, "ColourOp");
  program.AlphaOp = glGetUniformLocation(program.Name, "AlphaOp");
  program.AlphaFunc = glGetUniformLocation(program.Name, "AlphaFunc");
  program.AlphaRef = glGetUniformLocation(program.Name, "AlphaRef");
  glUniform1i(glGetUniformLocation(program.Name, "Texture"), 0);
  return true;
}

bool GlDevice::Build() {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  const std::string general = WithStageFunctions(kFragmentDeclarations, kFragmentMain);
  const bool linked = Link(Modulating, vertex, kModulatingFragmentShader) && Link(General, vertex, general.c_str());
  glDeleteShader(vertex);
  if (!linked) return false;

  glGenVertexArrays(1, &Vao);
  glBindVertexArray(Vao);
  glGenBuffers(1, &Vbo);
  glGenBuffers(1, &Ebo);
  glBindBuffer(GL_ARRAY_BUFFER, Vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Ebo);
  constexpr GLsizei stride = sizeof(TLVERTEX);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVERTEX, x)));
  // 0xAARRGGBB in memory is B, G, R, A: GL_BGRA reads it straight into red, green, blue, alpha.
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(TLVERTEX, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVERTEX, u)));

  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_SCISSOR_TEST);  // always the viewport: Clear keeps to it as Direct3D's does
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return glGetError() == GL_NO_ERROR;
}

GlDevice::~GlDevice() {
  // The context takes its objects with it; deleting them first keeps a shared context clean.
  if (MakeCurrent()) {
    glDeleteBuffers(1, &Ebo);
    glDeleteBuffers(1, &Vbo);
    glDeleteVertexArrays(1, &Vao);
    glDeleteProgram(Modulating.Name);
    glDeleteProgram(General.Name);
  }
}

bool GlDevice::MakeCurrent() {
  SDL_Window* sdl = GetSdlWindow(Window);
  if (!sdl || !Context) return false;
  if (SDL_GL_GetCurrentContext() == Context.get() && SDL_GL_GetCurrentWindow() == sdl) return true;
  return SDL_GL_MakeCurrent(sdl, Context.get()) == 0;
}

void GlDevice::ResetStates(bool depthBuffer) {
  RenderStates.fill(0);
  RenderStates[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
  RenderStates[D3DRS_ZWRITEENABLE] = 1;
  RenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  RenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  RenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
  RenderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  RenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  RenderStates[D3DRS_LIGHTING] = 1;
  StageStates.fill(0);
  StageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
  StageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  StageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  StageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
  StageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  StageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  Texture = nullptr;
  Viewport = D3DVIEWPORT9{0, 0, static_cast<DWORD>(BackBufferWidth), static_cast<DWORD>(BackBufferHeight), 0, 1};
  Fvf = 0;
  InScene = false;
  Queue.clear();
  StateChanged();
}

void GlDevice::ApplyParameters(const D3DPRESENT_PARAMETERS& params) {
  Queue.clear();
  if (!MakeCurrent()) return;
  SDL_GL_GetDrawableSize(GetSdlWindow(Window), &BackBufferWidth, &BackBufferHeight);
  ResetStates(params.EnableAutoDepthStencil);
  // INTERVAL_DEFAULT waits for the retrace as ONE does.
  const bool waitForRetrace = params.PresentationInterval == D3DPRESENT_INTERVAL_ONE ||
                              params.PresentationInterval == D3DPRESENT_INTERVAL_DEFAULT;
  const bool accepted = SDL_GL_SetSwapInterval(waitForRetrace ? 1 : 0) == 0;
  PresentsWait = waitForRetrace && accepted && MeasurePresentsWait();
}

// The main loop lets presents pace the game when the display refreshes at the frame rate. Some systems
// accept a swap interval of one and still return from every swap at once (no display, a compositor or a
// driver setting that ignores it); the game would then run as fast as the machine can draw. So the refresh
// rate is only reported when swaps were seen to take at least half a refresh period each.
bool GlDevice::MeasurePresentsWait() {
  SDL_Window* sdl = GetSdlWindow(Window);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdl), &mode) != 0 || mode.refresh_rate <= 0) return false;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double halfPeriod = 0.5 / mode.refresh_rate;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  double shortest = 1.0;
  Uint64 last = 0;
  constexpr int kWarmUp = 2, kTimed = 5;
  for (int i = 0; i < kWarmUp + kTimed; ++i) {
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(sdl);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (i >= kWarmUp) shortest = std::min(shortest, static_cast<double>(now - last) / frequency);
    last = now;
  }
  glEnable(GL_SCISSOR_TEST);
  return shortest >= halfPeriod;
}

GlDevice::DrawState GlDevice::Wanted() const {
  DrawState s{};
  s.Blend = RenderStates[D3DRS_ALPHABLENDENABLE] != 0;
  s.Source = BlendFactor(RenderStates[D3DRS_SRCBLEND]);
  s.Destination = BlendFactor(RenderStates[D3DRS_DESTBLEND]);
  s.DepthTest = RenderStates[D3DRS_ZENABLE] != D3DZB_FALSE;
  s.DepthFunc = CompareFunc(RenderStates[D3DRS_ZFUNC]);
  s.DepthWrite = RenderStates[D3DRS_ZWRITEENABLE] != 0;
  s.Cull = RenderStates[D3DRS_CULLMODE];
  s.Texture = Texture ? Texture->GLName() : 0;
  s.ColourOp[0] = static_cast<GLint>(StageStates[D3DTSS_COLOROP]);
  s.ColourOp[1] = static_cast<GLint>(StageStates[D3DTSS_COLORARG1]);
  s.ColourOp[2] = static_cast<GLint>(StageStates[D3DTSS_COLORARG2]);
  s.AlphaOp[0] = static_cast<GLint>(StageStates[D3DTSS_ALPHAOP]);
  s.AlphaOp[1] = static_cast<GLint>(StageStates[D3DTSS_ALPHAARG1]);
  s.AlphaOp[2] = static_cast<GLint>(StageStates[D3DTSS_ALPHAARG2]);
  s.AlphaFunc = RenderStates[D3DRS_ALPHATESTENABLE] ? static_cast<GLint>(RenderStates[D3DRS_ALPHAFUNC])
                                                    : static_cast<GLint>(D3DCMP_ALWAYS);
  s.AlphaRef = static_cast<GLfloat>(RenderStates[D3DRS_ALPHAREF] & 0xFF);
  s.Viewport[0] = static_cast<GLint>(Viewport.X);
  s.Viewport[1] = static_cast<GLint>(Viewport.Y);
  s.Viewport[2] = static_cast<GLint>(Viewport.Width);
  s.Viewport[3] = static_cast<GLint>(Viewport.Height);
  s.Modulating = s.Texture != 0 && IsModulate(s.ColourOp) && IsModulate(s.AlphaOp) &&
                 s.AlphaFunc == static_cast<GLint>(D3DCMP_GREATEREQUAL);
  return s;
}

void GlDevice::ApplyViewport(const GLint viewport[4], GLint location) {
  // GL counts rows from the bottom.
  const GLint y = BackBufferHeight - viewport[1] - viewport[3];
  glViewport(viewport[0], y, viewport[2], viewport[3]);
  glScissor(viewport[0], y, viewport[2], viewport[3]);
  glUniform4f(location, static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
              static_cast<float>(std::max(viewport[2], 1)), static_cast<float>(std::max(viewport[3], 1)));
}

void GlDevice::Apply(const DrawState& w) {
  const DrawState* a = Applied ? &*Applied : nullptr;
  const ShaderProgram& program = w.Modulating ? Modulating : General;
  if (!a || a->Modulating != w.Modulating) {
    // The other program keeps uniforms of its own: set everything anew.
    glUseProgram(program.Name);
    a = nullptr;
  }
  if (!a || a->Blend != w.Blend) w.Blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  if (!a || a->Source != w.Source || a->Destination != w.Destination) glBlendFunc(w.Source, w.Destination);
  if (!a || a->DepthTest != w.DepthTest) w.DepthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  if (!a || a->DepthFunc != w.DepthFunc) glDepthFunc(w.DepthFunc);
  if (!a || a->DepthWrite != w.DepthWrite) glDepthMask(w.DepthWrite ? GL_TRUE : GL_FALSE);
  if (!a || a->Cull != w.Cull) {
    // Winding is judged as seen on the screen in both: with GL's counter-clockwise front faces, Direct3D's
    // CCW culling drops GL's front faces.
    if (w.Cull == D3DCULL_CCW || w.Cull == D3DCULL_CW) {
      glEnable(GL_CULL_FACE);
      glCullFace(w.Cull == D3DCULL_CCW ? GL_FRONT : GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }
  if (!a || a->Texture != w.Texture) {
    glBindTexture(GL_TEXTURE_2D, w.Texture);
    glUniform1i(program.Textured, w.Texture != 0);
  }
  if (!a || std::memcmp(a->ColourOp, w.ColourOp, sizeof w.ColourOp) != 0) glUniform3iv(program.ColourOp, 1, w.ColourOp);
  if (!a || std::memcmp(a->AlphaOp, w.AlphaOp, sizeof w.AlphaOp) != 0) glUniform3iv(program.AlphaOp, 1, w.AlphaOp);
  if (!a || a->AlphaFunc != w.AlphaFunc) glUniform1i(program.AlphaFunc, w.AlphaFunc);
  if (!a || a->AlphaRef != w.AlphaRef) glUniform1f(program.AlphaRef, w.AlphaRef);
  if (!a || std::memcmp(a->Viewport, w.Viewport, sizeof w.Viewport) != 0) ApplyViewport(w.Viewport, program.Viewport);
  Applied = w;
}

void GlDevice::GrowBuffers(size_t quads) {
  if (quads <= Capacity) return;
  Capacity = std::max({quads, Capacity * 2, size_t{1024}});
  // Each quad is the strip TL, TR, BL, BR drawn as the two triangles a strip makes, windings kept.
  std::vector<GLuint> indices(Capacity * 6);
  for (size_t q = 0; q < Capacity; ++q) {
    const GLuint v = static_cast<GLuint>(q * 4);
    const GLuint quad[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
    std::copy(quad, quad + 6, indices.begin() + static_cast<ptrdiff_t>(q * 6));
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  // The vertices' storage is kept from run to run: only their bytes go over.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Capacity * 4 * sizeof(TLVERTEX)), nullptr, GL_STREAM_DRAW);
}

void GlDevice::QueueQuad(const TLVERTEX* quad) {
  // A quad wholly off the viewport would only cost the renderer its setup; NaN corners are kept.
  const ClippedRect rect = Clip(quad, Viewport);
  const bool nan = std::any_of(quad, quad + 4, [](const TLVERTEX& v) { return std::isnan(v.x) || std::isnan(v.y); });
  if (rect.Empty() && !nan) {
    Counters.CulledQuads += 1;
    return;
  }
  if (StateDirty) {
    const DrawState wanted = Wanted();
    if (!Queue.empty() && !(wanted == Run)) Flush();
    Run = wanted;
    RunTexture = Texture;
    StateDirty = false;
  }
  Queue.insert(Queue.end(), quad, quad + 4);
  Counters.Quads += 1;
  if (!nan) Counters.Pixels += static_cast<double>(rect.Width) * rect.Height * rect.Fill;
}

void GlDevice::Flush() {
  if (Queue.empty()) return;
  if (!MakeCurrent()) {
    Queue.clear();
    return;
  }
  Apply(Run);
  const size_t quads = Queue.size() / 4;
  GrowBuffers(quads);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(Queue.size() * sizeof(TLVERTEX)), Queue.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++Counters.DrawCalls;
  Queue.clear();
}

void GlDevice::Clear(DWORD flags, D3DCOLOR colour, float z) {
  Flush();
  if (!MakeCurrent()) return;
  Apply(Wanted());
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    glClearColor(static_cast<float>(colour >> 16 & 0xFF) / 255.0f, static_cast<float>(colour >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    mask |= GL_DEPTH_BUFFER_BIT;
    // Direct3D clears depth whatever the write mask says.
    if (!Applied->DepthWrite) glDepthMask(GL_TRUE);
  }
  if (mask) glClear(mask);
  if ((flags & D3DCLEAR_ZBUFFER) && !Applied->DepthWrite) glDepthMask(GL_FALSE);
}

bool GlDevice::Swap() {
  Flush();
  if (!MakeCurrent()) return false;
  SDL_GL_SwapWindow(GetSdlWindow(Window));
  // Where the driver finds the display gone (Wayland), the game ends now rather than at its next message,
  // which would be seconds away while it loads.
  EndIfDisplayLost(GetSdlWindow(Window));
  // A swap on a window with no screen behind it (SDL's offscreen driver draws into an EGL pbuffer) submits
  // nothing: the software renderer would keep every frame's commands and buffers until its queue filled.
  // After a real swap this flush finds nothing left to do.
  glFlush();
  return true;
}

std::vector<uint32_t> GlDevice::ReadBackBuffer(int* width, int* height) {
  Flush();
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (MakeCurrent() && BackBufferWidth > 0 && BackBufferHeight > 0) {
    w = BackBufferWidth;
    h = BackBufferHeight;
    pixels.resize(static_cast<size_t>(w) * h);
    Counters.ReadBacks += 1;
    Counters.ReadBackBytes += pixels.size() * sizeof(uint32_t);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // GL's first row is the bottom one.
    for (int y = 0; y < h / 2; ++y) {
      std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(y) * w, pixels.begin() + static_cast<ptrdiff_t>(y + 1) * w,
                       pixels.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w);
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

void GlDevice::TextureChanging(const IDirect3DTexture9* texture) {
  if (!Queue.empty() && texture == RunTexture) Flush();
  TextureBound();  // uploads bind the texture themselves
}

void GlDevice::TextureBound() {
  if (Applied) Applied->Texture = ~GLuint{0};
}

void GlDevice::TextureGone(const IDirect3DTexture9* texture) {
  TextureChanging(texture);
  if (Texture == texture) {
    Texture = nullptr;
    StateChanged();
  }
}
