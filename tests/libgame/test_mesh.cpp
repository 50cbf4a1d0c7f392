#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "libgame/mesh.h"
#include "libgame/texture.h"
#include "libutil/archive.h"
#include "platform/d3dx_mesh.h"
#include "tests/libgame/test_mesh_files.h"
#include "tests/libgame/test_texture_frame.h"

namespace {

using meshtest::X_CUBE;
using meshtest::X_MATERIAL;

// Material 0 textured on faces +x, -x, +z; material 1 plain on the others; the frame moves the cube by
// (1, 2, 3) when asked.
X_CUBE TwoMaterialCube(bool moved = true) {
  X_CUBE cube;
  cube.Materials = {
      X_MATERIAL{{0.8f, 0.4f, 0.2f, 1.0f}, 8.0f, {0.1f, 0.2f, 0.3f}, {0.0f, 0.0f, 0.0f}, "cube.png"},
      X_MATERIAL{{0.2f, 0.6f, 1.0f, 0.5f}, 0.0f, {0.0f, 0.0f, 0.0f}, {0.25f, 0.0f, 0.0f}, ""},
  };
  cube.FaceMaterial = {0, 0, 1, 1, 0, 1};
  if (moved) {
    cube.Frame[12] = 1;
    cube.Frame[13] = 2;
    cube.Frame[14] = 3;
  }
  return cube;
}

// The frame with the game's render states, view, projection, ambient and light.
class MeshTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    device->SetRenderState(D3DRS_SPECULARENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_AMBIENT, 0x006F6F6F);
    D3DXMATRIX world, view, projection;
    const D3DXVECTOR3 eye{50, 100, -50}, at{50, 0, -50}, up{0, 0, 1};
    D3DXMatrixIdentity(&world);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, 200, 200, 1, 1000);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    graphics->SetWhiteLight(0, D3DLIGHT_DIRECTIONAL, -1, -1, -1, 1000);
    SetModulateStage(device);
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(root + name, std::ios::binary) << bytes;
    return root + name;
  }
};

// The fixed-function colour of a face: ambient material x global ambient + diffuse material x N.L, as
// 8-bit channels.
uint32_t LitColour(const std::array<float, 4>& diffuse, float nl, const std::array<float, 3>& emissive = {0, 0, 0},
                   const std::array<float, 3>& texel = {1, 1, 1}) {
  const float ambient = 0x6F / 255.0f;
  uint32_t rgb = 0;
  for (int k = 0; k < 3; ++k) {
    const float c = std::min(1.0f, emissive[k] + diffuse[k] * ambient + diffuse[k] * std::max(nl, 0.0f)) * texel[k];
    rgb = rgb << 8 | static_cast<uint32_t>(std::lround(c * 255.0f));
  }
  return rgb;
}

void ExpectColourNear(uint32_t actual, uint32_t expected, const char* what) {
  for (int shift : {16, 8, 0}) {
    EXPECT_NEAR(static_cast<int>(actual >> shift & 0xFF), static_cast<int>(expected >> shift & 0xFF), 1)
        << what << std::hex << ": got " << actual << ", expected " << expected;
  }
}

TEST_F(MeshTest, SubsetsMaterialsAndFrameFromTextAndBinaryFiles) {
  WritePicture("cube.png", 2, 2, [](int, int) { return 0xFF80FF40u; });
  const X_CUBE cube = TwoMaterialCube();
  const std::string text = WriteFile("cube.x", meshtest::TextCube(cube));
  const std::string binary = WriteFile("binary.x", meshtest::BinaryCube(cube));
  const std::string compressed = WriteFile("compressed.x", meshtest::CompressedCube(cube));
  CMesh fromText(device, text);
  CMesh fromBinary(device, binary);
  CMesh fromCompressed(device, compressed);
  for (const CMesh* mesh : {&fromText, &fromBinary, &fromCompressed}) {
    ASSERT_NE(mesh->GetMesh(), nullptr);
    ASSERT_EQ(mesh->GetNumMaterials(), 2u);
    const D3DMATERIAL9& textured = mesh->GetMaterial(0);
    EXPECT_FLOAT_EQ(textured.Diffuse.g, 0.4f);
    EXPECT_FLOAT_EQ(textured.Ambient.r, 0.8f) << "ambient equals diffuse";
    EXPECT_FLOAT_EQ(textured.Ambient.b, 0.2f);
    EXPECT_FLOAT_EQ(textured.Specular.b, 0.3f);
    EXPECT_FLOAT_EQ(textured.Power, 8.0f);
    EXPECT_NE(mesh->GetTexture(0), nullptr) << "cube.png from the mesh's folder";
    const D3DMATERIAL9& plain = mesh->GetMaterial(1);
    EXPECT_FLOAT_EQ(plain.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(plain.Emissive.r, 0.25f);
    EXPECT_EQ(mesh->GetTexture(1), nullptr);

    ID3DXMesh* x = mesh->GetMesh();
    EXPECT_EQ(x->GetNumFaces(), 12u);
    EXPECT_EQ(x->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    DWORD count = 0;
    ASSERT_EQ(x->GetAttributeTable(nullptr, &count), D3D_OK);
    ASSERT_EQ(count, 2u);
    D3DXATTRIBUTERANGE ranges[2];
    x->GetAttributeTable(ranges, &count);
    EXPECT_EQ(ranges[0].FaceStart, 0u);
    EXPECT_EQ(ranges[0].FaceCount, 6u);
    EXPECT_EQ(ranges[1].FaceStart, 6u);
    EXPECT_EQ(ranges[1].FaceCount, 6u);
    // Every vertex of subset 0 lies on face +x, -x or +z of the moved cube, as the file wrote it.
    const MESHDATA& data = x->GetData();
    for (DWORD i = 0; i < ranges[0].FaceCount * 3; ++i) {
      const MESHVERTEX& v = data.Vertices[data.Indices[i]];
      EXPECT_TRUE(std::fabs(v.x - 1) == 1 || v.z - 3 == 1) << v.x << " " << v.y << " " << v.z;
      EXPECT_NEAR(std::fabs(v.nx) + v.nz, 1.0f, 1e-6f);
      EXPECT_GE(v.y, 1.0f);
      EXPECT_LE(v.y, 3.0f);
    }
    // Face +x's first triangle keeps the file's clockwise order and its texture coordinates.
    const MESHVERTEX& first = data.Vertices[data.Indices[0]];
    EXPECT_FLOAT_EQ(first.x, 2.0f);
    EXPECT_FLOAT_EQ(first.y, 3.0f);
    EXPECT_FLOAT_EQ(first.z, 2.0f);
    EXPECT_FLOAT_EQ(first.u, 0.0f);
    EXPECT_FLOAT_EQ(first.v, 0.0f);
    EXPECT_FLOAT_EQ(data.Vertices[data.Indices[2]].v, 1.0f);
  }
  const MESHDATA& a = fromText.GetMesh()->GetData();
  for (const CMesh* other : {&fromBinary, &fromCompressed}) {
    const MESHDATA& b = other->GetMesh()->GetData();
    ASSERT_EQ(a.Vertices.size(), b.Vertices.size());
    EXPECT_EQ(a.Indices, b.Indices) << "every form gives the same mesh";
    EXPECT_EQ(std::memcmp(a.Vertices.data(), b.Vertices.data(), a.Vertices.size() * sizeof(MESHVERTEX)), 0);
  }
}

TEST_F(MeshTest, FilesWithoutMaterialsOrNormalsAndDamagedFiles) {
  X_CUBE bare;
  bare.Normals = false;
  CMesh mesh(device, WriteFile("bare.x", meshtest::TextCube(bare)));
  ASSERT_NE(mesh.GetMesh(), nullptr);
  ASSERT_EQ(mesh.GetNumMaterials(), 1u);
  EXPECT_FLOAT_EQ(mesh.GetMaterial(0).Diffuse.r, 0.5f);
  EXPECT_FLOAT_EQ(mesh.GetMaterial(0).Diffuse.a, 1.0f);
  EXPECT_EQ(mesh.GetMesh()->GetFVF(), D3DFVF_XYZ | D3DFVF_TEX1) << "no normals are made up";

  std::string damaged = meshtest::TextCube(TwoMaterialCube());
  damaged.resize(damaged.size() / 2);
  // A material list that holds fewer materials than it declares: the importer would read past them.
  const std::string shortList =
      "xof 0303txt 0032\nMesh Pair {\n 3;\n0;0;0;,\n1;0;0;,\n1;1;0;;\n 1;\n 3;0,1,2;;\n"
      " MeshMaterialList {\n 1;\n 1;\n 0;;\n }\n}\n";
  // A vertex count far beyond the file: the importer would reserve gigabytes for it.
  const std::string hugeCount = "xof 0303txt 0032\nMesh Quad {\n 444444444444;\n0;0;0;;\n}\n";
  // A face without indices: the importer's triangulation aborts on it.
  const std::string emptyFace =
      "xof 0303txt 0032\nMesh Pair {\n 3;\n0;0;0;,\n1;0;0;,\n1;1;0;;\n 2;\n 3;0,1,2;,\n 0;;\n"
      " MeshMaterialList {\n 1;\n 2;\n 0,\n 0;;\n Material {\n 1;1;1;1;;\n 0;\n 0;0;0;;\n 0;0;0;;\n }\n }\n}\n";
  // Faces that name vertices the mesh does not have: the reader keeps them without indices, which
  // triangulating aborted on too.
  const std::string strayFaces = "xof 0303txt 0032\nMesh{0;3;1;0,1,6;3;0,2,3;}";
  // A face whose material is past the list's materials.
  const std::string strayMaterial =
      "xof 0303txt 0032\nMesh Pair {\n 3;\n0;0;0;,\n1;0;0;,\n1;1;0;;\n 1;\n 3;0,1,2;;\n"
      " MeshMaterialList {\n 1;\n 1;\n 1;;\n Material {\n 1;1;1;1;;\n 0;\n 0;0;0;;\n 0;0;0;;\n }\n }\n}\n";
  // A material list outside any mesh, closed at once: the reader skips it, and the faces of the mesh after
  // it (the first without indices) must be checked all the same.
  const std::string listBeforeMesh =
      "xof 0303txt 0032\nMeshMaterialList {\n x }\n"
      "Mesh {\n 4;\n0;0;0;,\n1;0;0;,\n1;1;0;,\n0;1;0;;\n 3;\n 0,1,2;0;}\n";
  // Two material lists in one mesh.
  const std::string list =
      " MeshMaterialList {\n 1;\n 1;\n 0;;\n Material {\n 1;1;1;1;;\n 0;\n 0;0;0;;\n 0;0;0;;\n }\n }\n";
  const std::string twoLists =
      "xof 0303txt 0032\nMesh Pair {\n 3;\n0;0;0;,\n1;0;0;,\n1;1;0;;\n 1;\n 3;0,1,2;;\n" + list + list + "}\n";
  for (const std::string& bytes :
       {damaged, shortList, hugeCount, emptyFace, strayFaces, strayMaterial, listBeforeMesh, twoLists,
        std::string("xof 0303txt 0032\n"), std::string("not a mesh at all")}) {
    CMesh broken(device, WriteFile("broken.x", bytes));
    EXPECT_EQ(broken.GetMesh(), nullptr);
    EXPECT_EQ(broken.GetNumMaterials(), 0u);
    Begin(0xFF000000u);
    broken.DrawEx(50, 0, -50, 25, 25, 25, 0, 0, 0, 0, 1, false);  // draws nothing, fails nothing
    End();
    EXPECT_EQ(Rgb(64, 64), 0u);
  }
  CMesh missing(device, root + "missing.x");
  EXPECT_EQ(missing.GetMesh(), nullptr);
}

TEST_F(MeshTest, MeshesAndTheirTexturesFromAnArchive) {
  WritePicture("cube.png", 2, 2, [](int, int) { return 0xFF80FF40u; });
  const std::string path = WriteFile("cube.x", meshtest::TextCube(TwoMaterialCube()));
  CArchiveWriter writer;
  writer.AddFile(path);
  writer.AddFile(root + "cube.png");
  ASSERT_TRUE(writer.Save(root + "meshes.dat"));
  CArchiveReader reader;
  ASSERT_TRUE(reader.Load(root + "meshes.dat"));
  std::filesystem::remove(path);
  std::filesystem::remove(root + "cube.png");

  CMesh mesh(device, path, &reader);
  ASSERT_NE(mesh.GetMesh(), nullptr);
  EXPECT_EQ(mesh.GetNumMaterials(), 2u);
  EXPECT_NE(mesh.GetTexture(0), nullptr) << "the texture from its entry";
  CMesh missing(device, root + "other.x", &reader);
  EXPECT_EQ(missing.GetMesh(), nullptr);
}

// Rotations applied to a vector one after another, as Direct3D's row-vector matrices turn it.
D3DXVECTOR3 Turn(D3DXVECTOR3 v, char axis, float turns) {
  const float a = turns * 6.2831855f, c = std::cos(a), s = std::sin(a);
  if (axis == 'X') return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
  if (axis == 'Y') return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

D3DXVECTOR3 Apply(const D3DXMATRIX& m, const D3DXVECTOR3& v) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}

TEST(MeshWorld, EveryOrderScalesTurnsInItsOrderThenMoves) {
  const char* orders[] = {"",   "X",  "Y",  "Z",   "XY",  "XZ",  "YX",  "YZ", "ZX",
                          "ZY", "XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", ""};
  const D3DXVECTOR3 position{10, -20, 30}, scale{2, 3, 0.5f}, rotation{0.1f, 0.3f, -0.2f};
  const D3DXVECTOR3 vertex{1, 2, 3};
  for (int order = 0; order <= 16; ++order) {
    D3DXVECTOR3 expected{vertex.x * scale.x, vertex.y * scale.y, vertex.z * scale.z};
    for (const char* axis = orders[order]; *axis; ++axis) {
      const float turns = *axis == 'X' ? rotation.x : *axis == 'Y' ? rotation.y : rotation.z;
      expected = Turn(expected, *axis, turns);
    }
    expected = {expected.x + position.x, expected.y + position.y, expected.z + position.z};
    const D3DXVECTOR3 got = Apply(MeshWorldMatrix(position, scale, rotation, order), vertex);
    EXPECT_NEAR(got.x, expected.x, 1e-4f) << "order " << order;
    EXPECT_NEAR(got.y, expected.y, 1e-4f) << "order " << order;
    EXPECT_NEAR(got.z, expected.z, 1e-4f) << "order " << order;
  }
  const D3DXMATRIX a = MeshWorldMatrix(position, scale, {0.25f, 0, 0}, 10);
  const D3DXMATRIX b = MeshWorldMatrix(position, scale, {0.25f, 0, 0}, 1);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-6f);
  }
  EXPECT_EQ(Apply(MeshWorldMatrix(position, scale, rotation, -1), vertex).x, 12.0f) << "no rotation";
}

TEST_F(MeshTest, ColourAndBlendStatesStayAsSet) {
  CMesh mesh(device, WriteFile("cube.x", meshtest::TextCube(TwoMaterialCube())));
  EXPECT_EQ(mesh.GetColorMul().a, 1.0f);
  Begin(0xFF000000u);
  mesh.DrawAlpha(0.5f);
  mesh.Draw();
  End();
  EXPECT_EQ(mesh.GetColorMul().a, 0.5f) << "kept after DrawAlpha";
  EXPECT_EQ(mesh.GetColorMul().r, 1.0f);
  D3DMATERIAL9 last{};
  device->GetMaterial(&last);
  EXPECT_FLOAT_EQ(last.Diffuse.a, 0.25f) << "the last subset's alpha 0.5 times 0.5";

  mesh.SetColor({0.5f, 1, 1, 1}, {0.1f, 0, 0, 0});
  Begin(0xFF000000u);
  mesh.Draw();
  End();
  device->GetMaterial(&last);
  EXPECT_FLOAT_EQ(last.Diffuse.r, 0.2f);
  EXPECT_FLOAT_EQ(last.Emissive.r, 0.225f);
  EXPECT_FLOAT_EQ(last.Ambient.r, 0.2f);

  for (const bool additive : {true, false}) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    mesh.SetBlend(additive);
    DWORD blend = 0, source = 0, destination = 0;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    device->GetRenderState(D3DRS_SRCBLEND, &source);
    device->GetRenderState(D3DRS_DESTBLEND, &destination);
    EXPECT_EQ(blend, 1u);
    EXPECT_EQ(source, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(destination, static_cast<DWORD>(additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA));
  }
}

// Under the game's view the camera looks down -y: screen right is +x, screen up is +z, 0.64 pixels a unit,
// (50, y, -50) at the centre. The top face (+y) faces the camera; the light falls along (-1, -1, -1).
TEST_F(MeshTest, LitCubeMatchesTheFixedFunctionFormula) {
  WritePicture("cube.png", 2, 2, [](int, int) { return 0xFF80FF40u; });
  const X_CUBE cube = TwoMaterialCube(false);
  CMesh mesh(device, WriteFile("cube.x", meshtest::TextCube(cube)));
  ASSERT_NE(mesh.GetMesh(), nullptr);
  // Normals are not renormalised unless asked: scaled by 25, they are a 25th as long.
  const float topNl = 1.0f / std::sqrt(3.0f) / 25.0f;

  Begin(0xFF000000u);
  // Left: unturned, the plain material on top; alpha 0.5 of its own blends over black.
  mesh.DrawTransform({10, 0, -50}, {25, 25, 25}, {0, 0, 0}, 0);
  // Right: a quarter turn about z brings face +x, textured, to the top.
  mesh.DrawTransform({90, 0, -50}, {25, 25, 25}, {0, 0, 0.25f}, 3);
  // A quad drawn after the meshes still lands on top of them.
  CTexture none(device, root + "nothing");
  none.Draw(0, 0, 8, 8, 0, 0, 1, 1, 0, 0xFFFFFFFFu);
  End();

  const X_MATERIAL& plain = cube.Materials[1];
  const uint32_t plainLit = LitColour(plain.Diffuse, topNl, plain.Emissive);
  uint32_t halfOverBlack = 0;
  for (int shift : {16, 8, 0}) {
    halfOverBlack |= static_cast<uint32_t>(std::lround((plainLit >> shift & 0xFF) * 0.5)) << shift;
  }
  ExpectColourNear(Rgb(38, 64), halfOverBlack, "untextured material, half alpha");
  const X_MATERIAL& textured = cube.Materials[0];
  ExpectColourNear(Rgb(90, 64), LitColour(textured.Diffuse, topNl, {0, 0, 0}, {0x80 / 255.0f, 1, 0x40 / 255.0f}),
                   "textured material");
  EXPECT_EQ(Rgb(64, 64), 0u) << "between the cubes";
  EXPECT_EQ(Rgb(38, 40), 0u) << "above the left cube: 16 pixels from its centre is its edge";
  EXPECT_NE(Rgb(38, 50), 0u);
  EXPECT_EQ(Rgb(4, 4), 0xFFFFFFu) << "the quad after the meshes";
}

TEST_F(MeshTest, AdditiveDrawExAddsToTheFrame) {
  const X_CUBE cube = TwoMaterialCube(false);
  CMesh mesh(device, WriteFile("cube.x", meshtest::TextCube(cube)));
  Begin(0xFF404040u);
  mesh.DrawEx(50, 0, -50, 25, 25, 25, 0, 0, 0, 0, 1.0f, true);
  End();
  const X_MATERIAL& plain = cube.Materials[1];
  const uint32_t lit = LitColour(plain.Diffuse, 1.0f / std::sqrt(3.0f) / 25.0f, plain.Emissive);
  uint32_t expected = 0;
  for (int shift : {16, 8, 0}) {
    const long channel = 0x40 + std::lround((lit >> shift & 0xFF) * 0.5);  // the material's alpha is 0.5
    expected |= static_cast<uint32_t>(std::min(channel, 255L)) << shift;
  }
  ExpectColourNear(Rgb(64, 64), expected, "additive");
  DWORD destination = 0;
  device->GetRenderState(D3DRS_DESTBLEND, &destination);
  EXPECT_EQ(destination, static_cast<DWORD>(D3DBLEND_ONE)) << "nothing restores the blend";
}

}  // namespace

namespace {

// The top face of the plain cube at the centre of the frame under one light in place of the game's; its
// four corners lie alike toward a light straight above, so per-vertex lighting gives the centre exactly.
TEST_F(MeshTest, PointSpotAndDirectionalLightsWithNormalisedNormals) {
  const X_CUBE cube = TwoMaterialCube(false);
  CMesh mesh(device, WriteFile("cube.x", meshtest::TextCube(cube)));
  ASSERT_NE(mesh.GetMesh(), nullptr);
  const X_MATERIAL& plain = cube.Materials[1];
  device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);

  // A light 35 above the top face's centre: every corner is d away and sees it at N.L = 35 / d.
  const float d = std::sqrt(25.0f * 25.0f * 2 + 35.0f * 35.0f);
  const float nl = 35.0f / d;
  auto light = [](D3DLIGHTTYPE type, D3DVECTOR direction, float range) {
    D3DLIGHT9 l{};
    l.Type = type;
    l.Diffuse = {1, 1, 1, 1};
    l.Position = {50, 60, -50};
    l.Direction = direction;
    l.Range = range;
    l.Attenuation0 = 0.5f;
    l.Attenuation1 = 0.03f;
    l.Falloff = 1;
    l.Theta = 2.6f;
    l.Phi = 3.0f;
    return l;
  };
  const float attenuation = 1.0f / (0.5f + 0.03f * d);
  struct Case {
    const char* what;
    D3DLIGHT9 light;
    float lit;  // N.L times attenuation and spot
  };
  const Case cases[] = {
      {"directional", light(D3DLIGHT_DIRECTIONAL, {-1, -1, -1}, 0), 1.0f / std::sqrt(3.0f)},
      {"point in range", light(D3DLIGHT_POINT, {0, 0, 0}, 100), nl * attenuation},
      {"point out of range", light(D3DLIGHT_POINT, {0, 0, 0}, d - 1), 0},
      {"spot toward the cube", light(D3DLIGHT_SPOT, {0, -1, 0}, 100), nl * attenuation},
      {"spot away from it", light(D3DLIGHT_SPOT, {0, 1, 0}, 100), 0},
  };
  for (const Case& c : cases) {
    D3DLIGHT9 l = c.light;
    if (l.Type == D3DLIGHT_DIRECTIONAL) {
      const float n = std::sqrt(3.0f);
      l.Direction = {-1 / n, -1 / n, -1 / n};
    }
    device->SetLight(0, &l);
    device->LightEnable(0, true);
    Begin(0xFF000000u);
    mesh.DrawTransform({50, 0, -50}, {25, 25, 25}, {0, 0, 0}, 0);
    End();
    const uint32_t lit = LitColour(plain.Diffuse, c.lit, plain.Emissive);
    uint32_t half = 0;
    for (int shift : {16, 8, 0}) half |= static_cast<uint32_t>(std::lround((lit >> shift & 0xFF) * 0.5)) << shift;
    ExpectColourNear(Rgb(64, 64), half, c.what);
  }

  // Specular light shows only while it is switched on.
  D3DLIGHT9 shiny = light(D3DLIGHT_DIRECTIONAL, {0, -1, 0}, 0);
  shiny.Specular = {1, 1, 1, 1};
  device->SetLight(0, &shiny);
  mesh.SetColor({1, 1, 1, 1}, {0, 0, 0, 0});
  uint32_t seen[2];
  for (const DWORD specular : {0u, 1u}) {
    device->SetRenderState(D3DRS_SPECULARENABLE, specular);
    Begin(0xFF000000u);
    // Face +x, textured with a specular material, turned to the top.
    mesh.DrawTransform({50, 0, -50}, {25, 25, 25}, {0, 0, 0.25f}, 3);
    End();
    seen[specular] = Rgb(64, 64);
  }
  EXPECT_GT(seen[1] & 0xFF, seen[0] & 0xFF) << "blue: specular 0.3 over the texture's blue";
}

}  // namespace
