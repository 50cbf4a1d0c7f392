// The .x mesh loader (through Assimp): any bytes give a mesh whose faces name its own vertices and whose
// subsets lie within its faces, with one material per subset, or nothing.
#include <vector>

#include "fuzz/fuzz_device.h"
#include "fuzz/fuzz_folder.h"
#include "platform/d3dx_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<D3DXMATERIAL> materials;
  DWORD count = 0;
  ID3DXMesh* mesh = nullptr;
  const HRESULT result = D3DXLoadMeshFromXInMemory(data, size, 0, FuzzDevice(), &materials, &count, &mesh);
  if (result != D3D_OK) {
    Require(!mesh && materials.empty() && count == 0);
    return 0;
  }
  Require(mesh && mesh->GetNumFaces() > 0 && materials.size() == count);
  for (const uint32_t index : mesh->GetData().Indices) Require(index < mesh->GetNumVertices());
  DWORD subsets = 0;
  Require(mesh->GetAttributeTable(nullptr, &subsets) == D3D_OK);
  std::vector<D3DXATTRIBUTERANGE> table(subsets);
  if (subsets > 0) Require(mesh->GetAttributeTable(table.data(), &subsets) == D3D_OK);
  for (const D3DXATTRIBUTERANGE& range : table) {
    Require(uint64_t(range.FaceStart) + range.FaceCount <= mesh->GetNumFaces());
    Require(uint64_t(range.VertexStart) + range.VertexCount <= mesh->GetNumVertices());
  }
  mesh->Release();
  return 0;
}
