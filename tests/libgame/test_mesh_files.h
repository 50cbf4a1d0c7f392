// .x files the mesh tests write for themselves: a cube of side 2 about the origin, one quad per face with
// its outward normal and texture coordinates 0 to 1, front faces clockwise seen from outside, in the text
// form and in the binary form with the same content.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace meshtest {

struct X_MATERIAL {
  std::array<float, 4> Diffuse;
  float Power;
  std::array<float, 3> Specular, Emissive;
  std::string Texture;  // empty: none
};

struct X_CUBE {
  bool Normals = true;
  std::vector<X_MATERIAL> Materials;  // empty: no material list
  std::array<int, 6> FaceMaterial{};  // faces +x, -x, +y, -y, +z, -z
  std::array<float, 16> Frame{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row-vector layout
};

struct CUBE_GEOMETRY {
  std::vector<float> Positions, Normals, TexCoords;  // 3, 3 and 2 per vertex
};

// Faces +x, -x, +y, -y, +z, -z; each TL, TR, BR, BL seen from outside with the face's up.
inline CUBE_GEOMETRY CubeGeometry() {
  const int normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  CUBE_GEOMETRY g;
  for (const auto& n : normals) {
    const int up[3] = {0, n[1] != 0 ? 0 : 1, n[1] != 0 ? 1 : 0};
    // Looking along -n in left-handed axes, right = up x (-n).
    const int d[3] = {-n[0], -n[1], -n[2]};
    const int right[3] = {up[1] * d[2] - up[2] * d[1], up[2] * d[0] - up[0] * d[2], up[0] * d[1] - up[1] * d[0]};
    const int corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 3; ++k) {
        g.Positions.push_back(static_cast<float>(n[k] + corners[c][0] * right[k] + corners[c][1] * up[k]));
        g.Normals.push_back(static_cast<float>(n[k]));
      }
      g.TexCoords.push_back(uv[c][0]);
      g.TexCoords.push_back(uv[c][1]);
    }
  }
  return g;
}

inline std::string Number(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(f));
  return text;
}

inline std::string TextCube(const X_CUBE& cube) {
  const CUBE_GEOMETRY g = CubeGeometry();
  std::string x = "xof 0303txt 0032\nFrame Root {\n FrameTransformMatrix {\n";
  for (int i = 0; i < 16; ++i) x += Number(cube.Frame[i]) + (i == 15 ? ";;\n" : ",");
  x += " }\n Mesh Cube {\n  24;\n";
  for (int v = 0; v < 24; ++v) {
    x += Number(g.Positions[v * 3]) + ";" + Number(g.Positions[v * 3 + 1]) + ";" + Number(g.Positions[v * 3 + 2]) +
         (v == 23 ? ";;\n" : ";,\n");
  }
  auto faceList = [](bool shared) {
    std::string f = "  6;\n";
    for (int i = 0; i < 6; ++i) {
      const int b = shared ? 0 : i * 4;
      f += "  4;" + std::to_string(b) + "," + std::to_string(b + 1) + "," + std::to_string(b + 2) + "," +
           std::to_string(b + 3) + (i == 5 ? ";;\n" : ";,\n");
    }
    return f;
  };
  x += faceList(false);
  if (cube.Normals) {
    x += "  MeshNormals {\n  24;\n";
    for (int v = 0; v < 24; ++v) {
      x += Number(g.Normals[v * 3]) + ";" + Number(g.Normals[v * 3 + 1]) + ";" + Number(g.Normals[v * 3 + 2]) +
           (v == 23 ? ";;\n" : ";,\n");
    }
    x += faceList(false) + "  }\n";
  }
  x += "  MeshTextureCoords {\n  24;\n";
  for (int v = 0; v < 24; ++v) {
    x += Number(g.TexCoords[v * 2]) + ";" + Number(g.TexCoords[v * 2 + 1]) + (v == 23 ? ";;\n" : ";,\n");
  }
  x += "  }\n";
  if (!cube.Materials.empty()) {
    x += "  MeshMaterialList {\n  " + std::to_string(cube.Materials.size()) + ";\n  6;\n";
    for (int i = 0; i < 6; ++i) x += "  " + std::to_string(cube.FaceMaterial[i]) + (i == 5 ? ";;\n" : ",\n");
    for (const X_MATERIAL& m : cube.Materials) {
      x += "  Material {\n  " + Number(m.Diffuse[0]) + ";" + Number(m.Diffuse[1]) + ";" + Number(m.Diffuse[2]) + ";" +
           Number(m.Diffuse[3]) + ";;\n  " + Number(m.Power) + ";\n  " + Number(m.Specular[0]) + ";" +
           Number(m.Specular[1]) + ";" + Number(m.Specular[2]) + ";;\n  " + Number(m.Emissive[0]) + ";" +
           Number(m.Emissive[1]) + ";" + Number(m.Emissive[2]) + ";;\n";
      if (!m.Texture.empty()) x += "   TextureFilename { \"" + m.Texture + "\"; }\n";
      x += "  }\n";
    }
    x += "  }\n";
  }
  x += " }\n}\n";
  return x;
}

// The binary form: names, braces, and the data as integer and float lists.
class BinaryWriter {
 public:
  BinaryWriter() : Bytes("xof 0303bin 0032") {}
  void Name(const std::string& name) {
    Word(1);
    Dword(static_cast<uint32_t>(name.size()));
    Bytes += name;
  }
  void String(const std::string& text) {
    Word(2);
    Dword(static_cast<uint32_t>(text.size()));
    Bytes += text;
    Word(20);  // its terminating semicolon
  }
  void Open() { Word(10); }
  void Close() { Word(11); }
  void Ints(const std::vector<uint32_t>& values) {
    Word(6);
    Dword(static_cast<uint32_t>(values.size()));
    for (uint32_t v : values) Dword(v);
  }
  void Floats(const std::vector<float>& values) {
    Word(7);
    Dword(static_cast<uint32_t>(values.size()));
    for (float f : values) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      Dword(bits);
    }
  }
  std::string Bytes;

 private:
  void Word(uint16_t w) {
    Bytes.push_back(static_cast<char>(w));
    Bytes.push_back(static_cast<char>(w >> 8));
  }
  void Dword(uint32_t d) {
    for (int i = 0; i < 4; ++i) Bytes.push_back(static_cast<char>(d >> (8 * i)));
  }
};

inline std::string BinaryCube(const X_CUBE& cube) {
  const CUBE_GEOMETRY g = CubeGeometry();
  BinaryWriter w;
  w.Name("Frame");
  w.Name("Root");
  w.Open();
  w.Name("FrameTransformMatrix");
  w.Open();
  w.Floats(std::vector<float>(cube.Frame.begin(), cube.Frame.end()));
  w.Close();
  w.Name("Mesh");
  w.Name("Cube");
  w.Open();
  auto faces = [&w]() {
    std::vector<uint32_t> f = {6};
    for (uint32_t i = 0; i < 6; ++i) f.insert(f.end(), {4, i * 4, i * 4 + 1, i * 4 + 2, i * 4 + 3});
    w.Ints(f);
  };
  w.Ints({24});
  w.Floats(g.Positions);
  faces();
  if (cube.Normals) {
    w.Name("MeshNormals");
    w.Open();
    w.Ints({24});
    w.Floats(g.Normals);
    faces();
    w.Close();
  }
  w.Name("MeshTextureCoords");
  w.Open();
  w.Ints({24});
  w.Floats(g.TexCoords);
  w.Close();
  if (!cube.Materials.empty()) {
    w.Name("MeshMaterialList");
    w.Open();
    std::vector<uint32_t> list = {static_cast<uint32_t>(cube.Materials.size()), 6};
    for (int m : cube.FaceMaterial) list.push_back(static_cast<uint32_t>(m));
    w.Ints(list);
    for (const X_MATERIAL& m : cube.Materials) {
      w.Name("Material");
      w.Open();
      w.Floats({m.Diffuse[0], m.Diffuse[1], m.Diffuse[2], m.Diffuse[3], m.Power, m.Specular[0], m.Specular[1],
                m.Specular[2], m.Emissive[0], m.Emissive[1], m.Emissive[2]});
      if (!m.Texture.empty()) {
        w.Name("TextureFilename");
        w.Open();
        w.String(m.Texture);
        w.Close();
      }
      w.Close();
    }
    w.Close();
  }
  w.Close();
  w.Close();
  return w.Bytes;
}

// The compressed text form: the text after its header in one MSZIP block, here a stored deflate block,
// which every inflater reads.
inline std::string CompressedCube(const X_CUBE& cube) {
  const std::string body = TextCube(cube).substr(16);
  std::string out = "xof 0303tzip0032";
  auto put = [&out](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  };
  const uint32_t size = static_cast<uint32_t>(body.size());
  put(size + 16, 4);
  put(size, 2);
  put(size + 5, 2);  // the deflate block: its header byte, the length and its complement, the bytes
  out += "CK";
  put(1, 1);  // final block, stored
  put(size, 2);
  put(~size & 0xFFFF, 2);
  return out + body;
}

}  // namespace meshtest
