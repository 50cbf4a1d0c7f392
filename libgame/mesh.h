// 3D models: a mesh read from a .x file with its materials and their textures, drawn subset by subset
// under a world matrix built from a position, a scale and three rotations in turns in one of fifteen
// orders, with a colour multiplier and addend and optional additive blending.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/d3d9.h"
#include "platform/d3dx_math.h"

class CArchiveFile;
class ID3DXMesh;

struct MESHCOLOR {
  float r, g, b, a;
};

class CMesh {
 public:
  // Loads the mesh at a game path, or with an archive from its entry of that name (a missing entry loads
  // nothing). Material textures are looked up in the mesh's folder, in the archive when there is one. A
  // mesh that cannot be loaded stays empty (GetMesh null) and draws nothing.
  CMesh(IDirect3DDevice9* device, const std::string& path, const CArchiveFile* archive = nullptr);
  ~CMesh();
  CMesh(const CMesh&) = delete;
  CMesh& operator=(const CMesh&) = delete;

  // Every subset with its material, the colours multiplied by ColorMul and then raised by ColorAdd, and
  // its texture on stage 0 (none where it has none).
  void Draw();
  void DrawMatrix(const D3DXMATRIX& world);
  // rotation in turns; order 1 to 15 picks the rotations and their order (see mesh.cpp), any other value
  // none.
  void DrawTransform(const D3DXVECTOR3& position, const D3DXVECTOR3& scale, const D3DXVECTOR3& rotation,
                     int order);
  // Kept for every later draw until the next SetColor.
  void SetColor(const MESHCOLOR& mul, const MESHCOLOR& add);
  void DrawAlpha(float alpha);
  void DrawMatrixAlpha(const D3DXMATRIX& world, float alpha);
  // Alpha blending on, from source alpha, onto one (additive) or inverse source alpha. Nothing restores it.
  void SetBlend(bool additive);
  void DrawEx(float px, float py, float pz, float sx, float sy, float sz, float rx, float ry, float rz, int order,
              float alpha, bool additive);

  ID3DXMesh* GetMesh() const { return Mesh; }
  uint32_t GetNumMaterials() const { return NumMaterials; }
  const D3DMATERIAL9& GetMaterial(uint32_t i) const { return Materials[i]; }
  IDirect3DTexture9* GetTexture(uint32_t i) const { return Textures[i]; }
  const MESHCOLOR& GetColorMul() const { return ColorMul; }
  const MESHCOLOR& GetColorAdd() const { return ColorAdd; }

 private:
  IDirect3DDevice9* Device;
  ID3DXMesh* Mesh = nullptr;
  uint32_t NumMaterials = 0;
  std::unique_ptr<D3DMATERIAL9[]> Materials;
  std::unique_ptr<IDirect3DTexture9*[]> Textures;
  MESHCOLOR ColorMul{1, 1, 1, 1};
  MESHCOLOR ColorAdd{0, 0, 0, 0};
};

// The world matrix of a draw: Scaling(scale), the rotations of the order, each multiplied on the right as
// listed, then Translation(position). Angles are in turns.
D3DXMATRIX MeshWorldMatrix(const D3DXVECTOR3& position, const D3DXVECTOR3& scale, const D3DXVECTOR3& rotation,
                           int order);
