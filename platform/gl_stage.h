// Texture stage 0 and the alpha test in GLSL, shared by the quads' general program and the meshes' one: the
// operation and two arguments for colour and for alpha (D3DTOP_*, D3DTA_*), and the alpha test with
// Direct3D's comparison numbering on the 8-bit alpha. The program declares VertexColour, AlphaFunc and
// AlphaRef before these.
#pragma once

#include <string>

inline std::string WithStageFunctions(const char* declarations, const char* main) {
  return std::string(declarations) + R"(
vec4 Argument(int argument, vec4 texel) { return argument == 2 ? texel : VertexColour; }
vec4 Combine(ivec3 op, vec4 texel) {
  vec4 first = Argument(op.y, texel);
  vec4 second = Argument(op.z, texel);
  if (op.x == 2) return first;
  if (op.x == 3) return second;
  if (op.x == 4) return first * second;
  return VertexColour;
}
bool Passes(float alpha) {
  float a = floor(alpha * 255.0 + 0.5);
  if (AlphaFunc == 1) return false;
  if (AlphaFunc == 2) return a < AlphaRef;
  if (AlphaFunc == 3) return a == AlphaRef;
  if (AlphaFunc == 4) return a <= AlphaRef;
  if (AlphaFunc == 5) return a > AlphaRef;
  if (AlphaFunc == 6) return a != AlphaRef;
  if (AlphaFunc == 7) return a >= AlphaRef;
  return true;
}
)" + main;
}
