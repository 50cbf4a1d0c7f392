// The D3DX mesh layer: meshes read from .x files (text, binary or compressed) and drawn subset by subset.
//
// A file's meshes are merged into one, every frame's transform baked into its vertices, in Direct3D's
// left-handed coordinates and clockwise front faces, triangulated. Subset i holds the faces of the file's
// material i, in the order of the materials. Normals and texture coordinates are taken as the file gives
// them; none are generated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9.h"

constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_NORMAL = 0x010;

// One vertex of a mesh; the normal is zero and unused when the mesh has none, the texture coordinates
// likewise.
struct MESHVERTEX {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
static_assert(sizeof(MESHVERTEX) == 32);

// A mesh's geometry in system memory.
struct MESHDATA {
  std::vector<MESHVERTEX> Vertices;
  std::vector<uint32_t> Indices;  // three per face, subset after subset
  bool HasNormals = false;
  bool HasTexCoords = false;
};

struct D3DXATTRIBUTERANGE {
  DWORD AttribId;
  DWORD FaceStart, FaceCount;
  DWORD VertexStart, VertexCount;
};

// A material as the file gives it: the Direct3D material (its ambient colour left black, as the file has
// none) and the texture's file name, empty when it names none.
struct D3DXMATERIAL {
  D3DMATERIAL9 MatD3D;
  std::string TextureFilename;
};

struct GlMeshBuffers;

class ID3DXMesh {
 public:
  ~ID3DXMesh();
  ID3DXMesh(const ID3DXMesh&) = delete;
  ID3DXMesh& operator=(const ID3DXMesh&) = delete;
  void Release() { delete this; }

  // Draws the faces of one subset with the device's current state; a subset without faces draws nothing.
  HRESULT DrawSubset(DWORD attribId);
  DWORD GetNumFaces() const { return static_cast<DWORD>(Data.Indices.size() / 3); }
  DWORD GetNumVertices() const { return static_cast<DWORD>(Data.Vertices.size()); }
  DWORD GetFVF() const;
  // One range per subset, in subset order. With table null, only the count.
  HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) const;
  IDirect3DDevice9* GetDevice() const { return Device; }
  const MESHDATA& GetData() const { return Data; }

 private:
  friend class MeshBuilder;
  explicit ID3DXMesh(IDirect3DDevice9* device);
  IDirect3DDevice9* Device;
  MESHDATA Data;
  std::vector<D3DXATTRIBUTERANGE> Subsets;
  std::unique_ptr<GlMeshBuffers> Buffers;  // the geometry in GL, made by the first draw
};

// Reads the .x file at a game path. On success *mesh is the mesh, *materials one material per subset and
// *numMaterials their count; on failure *mesh is null, the materials empty and the count 0. A file without
// materials gives one grey material (diffuse 0.5, 0.5, 0.5, 1).
HRESULT D3DXLoadMeshFromXA(const std::string& path, DWORD options, IDirect3DDevice9* device,
                           std::vector<D3DXMATERIAL>* materials, DWORD* numMaterials, ID3DXMesh** mesh);
// The same from the bytes of a .x file.
HRESULT D3DXLoadMeshFromXInMemory(const void* data, size_t size, DWORD options, IDirect3DDevice9* device,
                                  std::vector<D3DXMATERIAL>* materials, DWORD* numMaterials, ID3DXMesh** mesh);
