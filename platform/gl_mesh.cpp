/*
 * Draws indexed meshes with Direct3D's fixed-function lighting done in GLSL, alongside the quad
 * queue. DrawMesh first flushes the queued quads so they stay behind the mesh in draw order, and
 * builds the mesh program the first time it is needed. It then lets Apply set blend, depth,
 * culling, texture and viewport the way the quads take them, and uploads the mesh into its own
 * buffers on that mesh's first draw. Transforms, material and up to eight enabled lights in view
 * space go in as uniforms before the draw. Afterwards the quads' vertex array and buffer are bound
 * again, and Applied is cleared so the next run sets its program and state in full. GlMeshBuffers
 * holds only a weak link to the device and deletes its GL objects only while that device lives and
 * can make its context current.
 */
#include "platform/gl_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gl_stage.h"

namespace {

// Matches the size-8 light arrays in the vertex shader; enabled lights past the eighth are left
// out of the draw.
constexpr int kMaxActiveLights = 8;

// Per-vertex lighting as Direct3D's fixed function does it, in view space with the viewer at the origin:
// emissive + ambient material x (global ambient + the lights' ambient) + diffuse material x the lights'
// diffuse x N.L, each light weighted by its attenuation and spot cone; specular apart, added after the
// texture stage. Matrices are Direct3D's row-vector ones, uploaded as they stand: M * v in GLSL is v M.
// The clip position moves to GL's depth range and by the same part of a pixel as the quads do.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 TexCoord;
uniform mat4 WorldView;
uniform mat4 Projection;
uniform mat3 NormalMatrix;
uniform vec2 PixelShift;
uniform bool Lighting;
uniform bool HasNormals;
uniform bool SpecularOn;
uniform bool Normalize;
uniform vec4 GlobalAmbient;
uniform vec4 MatDiffuse;
uniform vec4 MatAmbient;
uniform vec4 MatSpecular;
uniform vec4 MatEmissive;
uniform float MatPower;
uniform int LightCount;
uniform int LightType[8];
uniform vec3 LightPosition[8];
uniform vec3 LightDirection[8];
uniform vec4 LightDiffuse[8];
uniform vec4 LightSpecular[8];
uniform vec4 LightAmbient[8];
uniform vec4 LightShape[8];  // range, falloff, cos(theta / 2), cos(phi / 2)
uniform vec3 LightAttenuation[8];
out vec4 VertexColour;
out vec4 VertexSpecular;
out vec2 VertexTexCoord;
void main() {
  vec4 view = WorldView * vec4(Position, 1.0);
  vec4 clip = Projection * view;
  clip.xy += PixelShift * clip.w;
  clip.z = clip.z * 2.0 - clip.w;
  gl_Position = clip;
  VertexTexCoord = TexCoord;
  VertexSpecular = vec4(0.0);
  if (!Lighting) {
    VertexColour = vec4(1.0);
    return;
  }
  vec3 n = NormalMatrix * Normal;
  if (Normalize && dot(n, n) > 0.0) n = normalize(n);
  vec3 toViewer = -view.xyz;
  toViewer = dot(toViewer, toViewer) > 0.0 ? normalize(toViewer) : vec3(0.0, 0.0, -1.0);
  vec3 ambient = GlobalAmbient.rgb;
  vec3 diffuse = vec3(0.0);
  vec3 specular = vec3(0.0);
  for (int i = 0; i < LightCount; ++i) {
    vec3 l;
    float weight = 1.0;
    if (LightType[i] == 3) {
      l = -LightDirection[i];
    } else {
      vec3 d = LightPosition[i] - view.xyz;
      float distance = length(d);
      if (distance > LightShape[i].x) continue;
      l = distance > 0.0 ? d / distance : vec3(0.0);
      float denominator = dot(LightAttenuation[i], vec3(1.0, distance, distance * distance));
      weight = denominator > 0.0 ? 1.0 / denominator : 1.0;
      if (LightType[i] == 2) {
        float rho = dot(LightDirection[i], -l);
        float inner = LightShape[i].z;
        float outer = LightShape[i].w;
        if (rho <= outer) {
          weight = 0.0;
        } else if (rho <= inner) {
          weight *= pow((rho - outer) / (inner - outer), LightShape[i].y);
        }
      }
    }
    ambient += LightAmbient[i].rgb * weight;
    if (!HasNormals) continue;
    float nl = dot(n, l);
    if (nl <= 0.0) continue;
    diffuse += LightDiffuse[i].rgb * nl * weight;
    if (SpecularOn) {
      float nh = max(dot(n, normalize(toViewer + l)), 0.0);
      specular += LightSpecular[i].rgb * pow(nh, MatPower) * weight;
    }
  }
  vec3 colour = MatEmissive.rgb + MatAmbient.rgb * ambient + MatDiffuse.rgb * diffuse;
  VertexColour = clamp(vec4(colour, MatDiffuse.a), 0.0, 1.0);
  if (SpecularOn) VertexSpecular = vec4(clamp(MatSpecular.rgb * specular, 0.0, 1.0), 0.0);
}
)";

// Texture stage 0 and the alpha test as for the quads, with the lit colour as the diffuse argument.
constexpr const char* kFragmentDeclarations = R"(#version 330 core
in vec4 VertexColour;
in vec4 VertexSpecular;
in vec2 VertexTexCoord;
uniform sampler2D Texture;
uniform bool Textured;
uniform ivec3 ColourOp;
uniform ivec3 AlphaOp;
uniform int AlphaFunc;
uniform float AlphaRef;
out vec4 FragColour;)";
// Specular is added after the stage's colour result and capped at 1 per channel. Alpha never sees
// it, so the alpha test uses only the stage's alpha.
constexpr const char* kFragmentMain = R"(void main() {
  vec4 texel = Textured ? texture(Texture, VertexTexCoord) : vec4(1.0);
  float alpha = Combine(AlphaOp, texel).a;
  if (!Passes(alpha)) discard;
  FragColour = vec4(min(Combine(ColourOp, texel).rgb + VertexSpecular.rgb, 1.0), alpha);
}
)";

// Returns 0 when compilation fails, and the failed shader is deleted at once. Callers test for 0,
// and GL ignores a later glDeleteShader(0).
GLuint Compile(GLenum type, const char* source) {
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

// 3 x 3 inverse transpose of the upper part of m, in the same row-vector layout: normals turn by it.
void NormalMatrixOf(const D3DMATRIX& m, float out[9]) {
  const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
  const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
  const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
  // Determinant by expansion along the first row. A singular matrix gives s = 0 and so an all-zero
  // normal matrix: every normal becomes zero, N.L is 0, and only emissive and ambient light
  // remain. Example: a uniform scale by 2 has det 8 and diagonal cofactors of 4, so the result is
  // 0.5 on the diagonal.
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  const float s = det != 0 ? 1.0f / det : 0.0f;
  // The cofactor matrix divided by the determinant is the inverse transposed.
  const float cofactors[9] = {(e * i - f * h) * s,  -(d * i - f * g) * s, (d * h - e * g) * s,
                              -(b * i - c * h) * s, (a * i - c * g) * s,  -(a * h - b * g) * s,
                              (b * f - c * e) * s,  -(a * f - c * d) * s, (a * e - b * d) * s};
  for (int k = 0; k < 9; ++k) out[k] = cofactors[k];
}

// Row-major product r = a b. With row vectors, v (a b) applies a first, so Multiply(World, View)
// moves a point into world space and then into view space.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    }
  }
  return r;
}

// A point (w = 1) or a direction (w = 0) through a row-vector matrix.
D3DVECTOR Transform(const D3DVECTOR& v, float w, const D3DMATRIX& m) {
  // With w = 0 the translation row drops out, so a direction is only rotated and scaled.
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + w * m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + w * m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + w * m.m[3][2]};
}

// D3DCOLORVALUE components are already floats and pass straight through, with no 0..255 scaling as
// D3DCOLOR needs.
void Colour(GLint location, const D3DCOLORVALUE& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

}  // namespace

// The linked mesh program and its uniform locations. A uniform the linker removed as unused has
// location -1, and glUniform calls on that location do nothing.
struct GlMeshProgram {
  GLuint Program = 0;
  GLint WorldView, Projection, NormalMatrix, PixelShift, Lighting, HasNormals, SpecularOn, Normalize;
  GLint GlobalAmbient, MatDiffuse, MatAmbient, MatSpecular, MatEmissive, MatPower;
  GLint LightCount, LightType, LightPosition, LightDirection, LightDiffuse, LightSpecular, LightAmbient;
  GLint LightShape, LightAttenuation;
  GLint Textured, ColourOp, AlphaOp, AlphaFunc, AlphaRef;

  // Links only when both shaders compiled. The shaders are deleted right after linking, and a
  // linked program keeps working without them.
  bool Build() {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const std::string source = WithStageFunctions(kFragmentDeclarations, kFragmentMain);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, source.c_str());
    if (vertex && fragment) {
      Program = glCreateProgram();
      glAttachShader(Program, vertex);
      glAttachShader(Program, fragment);
      glLinkProgram(Program);
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    if (Program) glGetProgramiv(Program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    auto at = [this](const char* name) { return glGetUniformLocation(Program, name); };
    WorldView = at("WorldView");
    Projection = at("Projection");
    NormalMatrix = at("NormalMatrix");
    PixelShift = at("PixelShift");
    Lighting = at("Lighting");
    HasNormals = at("HasNormals");
    SpecularOn = at("SpecularOn");
    Normalize = at("Normalize");
    GlobalAmbient = at("GlobalAmbient");
    MatDiffuse = at("MatDiffuse");
    MatAmbient = at("MatAmbient");
    MatSpecular = at("MatSpecular");
    MatEmissive = at("MatEmissive");
    MatPower = at("MatPower");
    LightCount = at("LightCount");
    LightType = at("LightType");
    LightPosition = at("LightPosition");
    LightDirection = at("LightDirection");
    LightDiffuse = at("LightDiffuse");
    LightSpecular = at("LightSpecular");
    LightAmbient = at("LightAmbient");
    LightShape = at("LightShape");
    LightAttenuation = at("LightAttenuation");
    Textured = at("Textured");
    ColourOp = at("ColourOp");
    AlphaOp = at("AlphaOp");
    AlphaFunc = at("AlphaFunc");
    AlphaRef = at("AlphaRef");
    // glUniform writes to the bound program, so the program is bound before the sampler is pointed
    // at texture unit 0, which happens once here.
    glUseProgram(Program);
    glUniform1i(at("Texture"), 0);
    return true;
  }
};

// A zero Vao means the mesh was never drawn and has no GL objects. When the device is already
// gone, its context took these objects with it.
GlMeshBuffers::~GlMeshBuffers() {
  const std::shared_ptr<GlDevice> device = Device.lock();
  if (Vao && device && device->MakeCurrent()) {
    glDeleteVertexArrays(1, &Vao);
    glDeleteBuffers(1, &Vbo);
    glDeleteBuffers(1, &Ebo);
  }
}

void GlDevice::DrawMesh(GlMeshBuffers& buffers, const MESHDATA& mesh, UINT first, UINT count) {
  // Draws the queued quads first, so quads queued before this mesh still land beneath it.
  Flush();
  // A draw of zero indices does nothing at all, not even building the program.
  if (count == 0 || !MakeCurrent()) return;
  if (!MeshProgram) {
    auto program = std::make_shared<GlMeshProgram>();
    // Building may have bound another program: the next quads bind theirs anew.
    Applied.reset();
    // On a failed build MeshProgram stays null, and the next DrawMesh tries again.
    if (!program->Build()) return;
    MeshProgram = std::move(program);
  }
  // Blend, depth, culling, texture and viewport as the quads take them; the stage and alpha-test uniforms
  // of the quad program are set on the way and do no harm.
  const DrawState wanted = Wanted();
  // Apply binds a quad program. The glUseProgram below replaces it, and state such as blending and
  // depth is shared by both programs.
  Apply(wanted);

  // The mesh is uploaded only once, on the first draw through these buffers. Later draws reuse the
  // GL copy and do not read mesh.Vertices or mesh.Indices again.
  if (!buffers.Vao) {
    // The mesh's own vertex array first, so that binding its index buffer leaves the quads' one alone.
    glGenVertexArrays(1, &buffers.Vao);
    glBindVertexArray(buffers.Vao);
    glGenBuffers(1, &buffers.Vbo);
    glGenBuffers(1, &buffers.Ebo);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(MESHVERTEX)),
                 mesh.Vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.Ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
                 mesh.Indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(MESHVERTEX);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MESHVERTEX, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MESHVERTEX, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MESHVERTEX, u)));
  } else {
    glBindVertexArray(buffers.Vao);
  }

  const GlMeshProgram& p = *MeshProgram;
  glUseProgram(p.Program);
  // Uploaded with GL_FALSE, GLSL reads the row-major array as its transpose, which is why
  // WorldView * v in the shader equals v worldView.
  const D3DMATRIX worldView = Multiply(World, View);
  glUniformMatrix4fv(p.WorldView, 1, GL_FALSE, &worldView.m[0][0]);
  glUniformMatrix4fv(p.Projection, 1, GL_FALSE, &Projection.m[0][0]);
  float normals[9];
  NormalMatrixOf(worldView, normals);
  glUniformMatrix3fv(p.NormalMatrix, 1, GL_FALSE, normals);
  // Direct3D's pixel centres lie half a pixel before GL's, as for the quads.
  constexpr float centre = 0.5f - 1.0f / 128.0f;
  // Shifts NDC by the fraction of a pixel the quads move. The shader multiplies by clip.w, so
  // after the divide the shift stays constant. Example: viewport width 640 gives 2 x 0.4921875 /
  // 640 ≈ 0.00154, about half a pixel. Y is negated because NDC y points up while screen rows
  // count down.
  glUniform2f(p.PixelShift, 2.0f * centre / static_cast<float>(std::max(wanted.Viewport[2], 1)),
              -2.0f * centre / static_cast<float>(std::max(wanted.Viewport[3], 1)));
  // Maps GL's depth range onto the viewport's MinZ..MaxZ for this draw only, since the quads write
  // their z unchanged. It goes back to 0..1 after the draw.
  glDepthRange(Viewport.MinZ, Viewport.MaxZ);

  glUniform1i(p.Lighting, RenderStates[D3DRS_LIGHTING] != 0);
  glUniform1i(p.HasNormals, mesh.HasNormals);
  glUniform1i(p.SpecularOn, RenderStates[D3DRS_SPECULARENABLE] != 0);
  glUniform1i(p.Normalize, RenderStates[D3DRS_NORMALIZENORMALS] != 0);
  // D3DCOLOR is 0xAARRGGBB: 0xFF404040 unpacks to 64/255 ≈ 0.251 in red, green and blue, with
  // alpha 1.
  const DWORD ambient = RenderStates[D3DRS_AMBIENT];
  glUniform4f(p.GlobalAmbient, static_cast<float>(ambient >> 16 & 0xFF) / 255.0f,
              static_cast<float>(ambient >> 8 & 0xFF) / 255.0f, static_cast<float>(ambient & 0xFF) / 255.0f,
              static_cast<float>(ambient >> 24) / 255.0f);
  Colour(p.MatDiffuse, Material.Diffuse);
  Colour(p.MatAmbient, Material.Ambient);
  Colour(p.MatSpecular, Material.Specular);
  Colour(p.MatEmissive, Material.Emissive);
  glUniform1f(p.MatPower, Material.Power);

  // The enabled lights, in view space.
  GLint types[kMaxActiveLights];
  float positions[kMaxActiveLights][3], directions[kMaxActiveLights][3], diffuse[kMaxActiveLights][4];
  float specular[kMaxActiveLights][4], ambients[kMaxActiveLights][4], shapes[kMaxActiveLights][4];
  float attenuation[kMaxActiveLights][3];
  int active = 0;
  for (const LightSlot& slot : Lights) {
    // Lights are taken in the order of Lights. Disabled slots, and every enabled one after the
    // eighth, are passed over.
    if (!slot.Enabled || active == kMaxActiveLights) continue;
    const D3DLIGHT9& light = slot.Light;
    const int i = active++;
    // The shader treats type 3 as directional and 2 as a spot, and anything else as a point light
    // with range, attenuation and position.
    types[i] = static_cast<GLint>(light.Type);
    // Lights live in world space, so only View moves them: the shader works in view space with the
    // viewer at the origin. A zero-length direction stays zero after the normalising step.
    const D3DVECTOR position = Transform(light.Position, 1, View);
    D3DVECTOR direction = Transform(light.Direction, 0, View);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length > 0) direction = {direction.x / length, direction.y / length, direction.z / length};
    const float p3[3] = {position.x, position.y, position.z}, d3[3] = {direction.x, direction.y, direction.z};
    std::copy(p3, p3 + 3, positions[i]);
    std::copy(d3, d3 + 3, directions[i]);
    const float dc[4] = {light.Diffuse.r, light.Diffuse.g, light.Diffuse.b, light.Diffuse.a};
    const float sc[4] = {light.Specular.r, light.Specular.g, light.Specular.b, light.Specular.a};
    const float ac[4] = {light.Ambient.r, light.Ambient.g, light.Ambient.b, light.Ambient.a};
    // The cone's half-angle cosines, which the shader compares with rho. Example: Theta = pi/3
    // gives cos(pi/6) ≈ 0.866, so full strength holds only within 30 degrees of the axis.
    const float shape[4] = {light.Range, light.Falloff, std::cos(light.Theta / 2), std::cos(light.Phi / 2)};
    const float att[3] = {light.Attenuation0, light.Attenuation1, light.Attenuation2};
    std::copy(dc, dc + 4, diffuse[i]);
    std::copy(sc, sc + 4, specular[i]);
    std::copy(ac, ac + 4, ambients[i]);
    std::copy(shape, shape + 4, shapes[i]);
    std::copy(att, att + 3, attenuation[i]);
  }
  glUniform1i(p.LightCount, active);
  // Only the active entries are uploaded. With none, LightCount is 0, the shader's loop never
  // runs, and the arrays are not read.
  if (active > 0) {
    glUniform1iv(p.LightType, active, types);
    glUniform3fv(p.LightPosition, active, &positions[0][0]);
    glUniform3fv(p.LightDirection, active, &directions[0][0]);
    glUniform4fv(p.LightDiffuse, active, &diffuse[0][0]);
    glUniform4fv(p.LightSpecular, active, &specular[0][0]);
    glUniform4fv(p.LightAmbient, active, &ambients[0][0]);
    glUniform4fv(p.LightShape, active, &shapes[0][0]);
    glUniform3fv(p.LightAttenuation, active, &attenuation[0][0]);
  }
  // This program's stage uniforms are not tracked by Applied, so every draw sets all of them.
  glUniform1i(p.Textured, wanted.Texture != 0);
  glUniform3iv(p.ColourOp, 1, wanted.ColourOp);
  glUniform3iv(p.AlphaOp, 1, wanted.AlphaOp);
  glUniform1i(p.AlphaFunc, wanted.AlphaFunc);
  glUniform1f(p.AlphaRef, wanted.AlphaRef);

  // The offset counts bytes into the mesh's index buffer: first = 300 starts at byte 1200. The
  // indices refer to the mesh's own vertex buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
  ++Counters.DrawCalls;

  // Back to the quads' vertex array and buffer; their program and state are bound anew with the next run.
  glDepthRange(0, 1);
  // The mesh program and depth range now differ from Applied, so the next Apply resends
  // everything. The next QueueQuad also takes the state afresh.
  Applied.reset();
  StateDirty = true;
  // The GL_ARRAY_BUFFER binding is not kept by a vertex array, so Vbo is bound again for the
  // glBufferData and glBufferSubData calls that Flush makes.
  glBindVertexArray(Vao);
  glBindBuffer(GL_ARRAY_BUFFER, Vbo);
}

// A null material is refused. The copy is stored on the device and reaches GL only at the next
// DrawMesh.
HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  impl_->Material = *material;
  return D3D_OK;
}

// Returns the stored copy, which is zeroed until SetMaterial is first called.
HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = impl_->Material;
  return D3D_OK;
}
