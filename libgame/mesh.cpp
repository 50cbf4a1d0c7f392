/*
 * Loads a .x mesh with its materials and textures, from disk or from an archive entry, and draws
 * it. The constructor copies each material with its ambient colour taken from the diffuse colour,
 * and keeps one texture per material, null where none loads. Every drawing method ends in Draw,
 * which tints a copy of each material with ColorMul and ColorAdd, so the stored materials never
 * change. The other draws only set the world matrix, the tint or the blend state first; a tint
 * they set stays for later draws. MeshWorldMatrix turns a position, a scale and rotations in turns
 * into that world matrix.
 */
#include "libgame/mesh.h"

#include <array>
#include <cstdio>
#include <vector>

#include "libutil/archive.h"
#include "libutil/util.h"
#include "platform/d3dx9.h"
#include "platform/d3dx_mesh.h"

namespace {

// The axes of each order's rotations, first applied first; 0 ends the list. Order 0 rotates nothing.
constexpr std::array<std::array<char, 3>, 16> RotationOrders = {{
    {0, 0, 0},
    {'X', 0, 0},
    {'Y', 0, 0},
    {'Z', 0, 0},
    {'X', 'Y', 0},
    {'X', 'Z', 0},
    {'Y', 'X', 0},
    {'Y', 'Z', 0},
    {'Z', 'X', 0},
    {'Z', 'Y', 0},
    {'X', 'Y', 'Z'},
    {'X', 'Z', 'Y'},
    {'Y', 'X', 'Z'},
    {'Y', 'Z', 'X'},
    {'Z', 'X', 'Y'},
    {'Z', 'Y', 'X'},
}};

// This is 2π, so a rotation of 0.25 turns becomes π/2 radians, a quarter turn.
constexpr float TurnToRadians = 6.2831855f;

D3DCOLORVALUE Tinted(const D3DCOLORVALUE& c, const MESHCOLOR& mul, const MESHCOLOR& add) {
  // There is no clamping: with a multiplier alpha of 0.5 and a zero addend, a material alpha of 1
  // becomes 0.5, and an addend can push a channel above 1.
  return {c.r * mul.r + add.r, c.g * mul.g + add.g, c.b * mul.b + add.b, c.a * mul.a + add.a};
}

}  // namespace

D3DXMATRIX MeshWorldMatrix(const D3DXVECTOR3& position, const D3DXVECTOR3& scale, const D3DXVECTOR3& rotation,
                           int order) {
  D3DXMATRIX world, step;
  // With Direct3D's row-vector matrices, the leftmost factor acts first, so the scale applies in
  // model space before any rotation, and the translation applies last.
  D3DXMatrixScaling(&world, scale.x, scale.y, scale.z);
  // Any order outside 1 to 15 skips rotation, leaving only scale then translation.
  if (order >= 1 && order <= 15) {
    for (const char axis : RotationOrders[static_cast<size_t>(order)]) {
      if (axis == 'X') D3DXMatrixRotationX(&step, rotation.x * TurnToRadians);
      else if (axis == 'Y') D3DXMatrixRotationY(&step, rotation.y * TurnToRadians);
      else if (axis == 'Z') D3DXMatrixRotationZ(&step, rotation.z * TurnToRadians);
      else break;
      D3DXMatrixMultiply(&world, &world, &step);
    }
  }
  D3DXMatrixTranslation(&step, position.x, position.y, position.z);
  D3DXMatrixMultiply(&world, &world, &step);
  return world;
}

CMesh::CMesh(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive) : Device(device) {
  const std::string folder = GetPathDirectory(path);
  std::vector<D3DXMATERIAL> materials;
  DWORD count = 0;
  if (archive) {
    if (const ARCHIVE_ENTRY* entry = archive->Find(path)) {
      D3DXLoadMeshFromXInMemory(entry->Data, entry->Size, D3DXMESH_SYSTEMMEM, device, &materials, &count, &Mesh);
    }
  } else {
    D3DXLoadMeshFromXA(path, D3DXMESH_SYSTEMMEM, device, &materials, &count, &Mesh);
  }
  if (!Mesh) {
    std::fprintf(stderr, "Mesh not loaded: %s\n", path.c_str());
    return;
  }
  NumMaterials = count;
  // These arrays are only allocated once a mesh has loaded, so NumMaterials stays 0 for a failed
  // load and the loops in Draw and the destructor never index them.
  Materials = std::make_unique<D3DMATERIAL9[]>(count);
  Textures = std::make_unique<IDirect3DTexture9*[]>(count);
  for (DWORD i = 0; i < count; ++i) {
    Materials[i] = materials[i].MatD3D;
    // Ambient light thus shades each subset in its diffuse colour, whatever ambient colour the
    // file gave.
    Materials[i].Ambient = Materials[i].Diffuse;
    Textures[i] = nullptr;
    const std::string& name = materials[i].TextureFilename;
    if (name.empty()) continue;
    // The texture name is joined onto the folder that GetPathDirectory returned, and that joined
    // name is also the key looked up in the archive.
    const std::string texture = folder + name;
    if (archive) {
      if (const ARCHIVE_ENTRY* entry = archive->Find(texture)) {
        D3DXCreateTextureFromFileInMemoryEx(device, entry->Data, entry->Size, 0, nullptr, &Textures[i]);
      }
    } else {
      D3DXCreateTextureFromFileEx(device, texture, 0, nullptr, &Textures[i]);
    }
  }
}

CMesh::~CMesh() {
  for (uint32_t i = 0; i < NumMaterials; ++i) {
    if (Textures[i]) Textures[i]->Release();
  }
  if (Mesh) Mesh->Release();
}

void CMesh::Draw() {
  for (uint32_t i = 0; i < NumMaterials; ++i) {
    // The tint is applied to a copy, so repeated draws do not compound it.
    D3DMATERIAL9 material = Materials[i];
    material.Diffuse = Tinted(material.Diffuse, ColorMul, ColorAdd);
    material.Ambient = Tinted(material.Ambient, ColorMul, ColorAdd);
    material.Specular = Tinted(material.Specular, ColorMul, ColorAdd);
    material.Emissive = Tinted(material.Emissive, ColorMul, ColorAdd);
    Device->SetMaterial(&material);
    Device->SetTexture(0, Textures[i]);
    // The subset number is the material index, so subset i is drawn with material i and texture i.
    Mesh->DrawSubset(i);
  }
}

void CMesh::DrawMatrix(const D3DXMATRIX& world) {
  Device->SetTransform(D3DTS_WORLD, &world);
  Draw();
}

void CMesh::DrawTransform(const D3DXVECTOR3& position, const D3DXVECTOR3& scale, const D3DXVECTOR3& rotation,
                          int order) {
  DrawMatrix(MeshWorldMatrix(position, scale, rotation, order));
}

void CMesh::SetColor(const MESHCOLOR& mul, const MESHCOLOR& add) {
  ColorMul = mul;
  ColorAdd = add;
}

void CMesh::DrawAlpha(float alpha) {
  // This also resets the colour multiplier to white and the addend to zero, so any earlier
  // SetColor tint is lost.
  SetColor({1, 1, 1, alpha}, {0, 0, 0, 0});
  Draw();
}

void CMesh::DrawMatrixAlpha(const D3DXMATRIX& world, float alpha) {
  SetColor({1, 1, 1, alpha}, {0, 0, 0, 0});
  DrawMatrix(world);
}

void CMesh::SetBlend(bool additive) {
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Device->SetRenderState(D3DRS_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
}

void CMesh::DrawEx(float px, float py, float pz, float sx, float sy, float sz, float rx, float ry, float rz,
                   int order, float alpha, bool additive) {
  SetColor({1, 1, 1, alpha}, {0, 0, 0, 0});
  // The blend state is left as set, for all later device draws.
  SetBlend(additive);
  DrawTransform({px, py, pz}, {sx, sy, sz}, {rx, ry, rz}, order);
}
