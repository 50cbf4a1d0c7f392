#include "platform/d3dx_mesh.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3dx9.h"
#include "platform/files.h"
#include "platform/gl_mesh.h"

namespace {

// The importer turns the file into right-handed coordinates, counter-clockwise faces and upward texture
// coordinates; converting to left-handed undoes all three, giving the file's own values back.
constexpr unsigned kImportSteps = aiProcess_Triangulate | aiProcess_ConvertToLeftHanded;

// The tokens of the text form: names and numbers, and the braces on their own; separators and comments
// dropped.
std::vector<std::string_view> TextTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '{' || c == '}') {
      tokens.push_back(text.substr(i++, 1));
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',') {
      ++i;
    } else {
      const size_t start = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != ';' &&
             text[i] != ',' && text[i] != '{' && text[i] != '}' && text[i] != '#') {
        ++i;
      }
      tokens.push_back(text.substr(start, i - start));
    }
  }
  return tokens;
}

long CountAt(const std::vector<std::string_view>& tokens, size_t i) {
  return i < tokens.size() ? std::strtol(std::string(tokens[i]).c_str(), nullptr, 10) : -1;
}

bool IsNumber(std::string_view token) {
  const std::string text(token);
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

// A material whose colours and power are all there: four numbers of its colour, its power, three of its
// specular and three of its emissive colour. The reader takes a shorter one's braces and names for
// numbers, and so loses materials the list declares.
bool WholeMaterialAt(const std::vector<std::string_view>& tokens, size_t at) {
  while (at < tokens.size() && tokens[at] != "{") ++at;
  constexpr size_t kNumbers = 11;
  if (tokens.size() - at <= kNumbers) return false;
  for (size_t k = 1; k <= kNumbers; ++k) {
    if (!IsNumber(tokens[at + k])) return false;
  }
  return true;
}

// Assimp's .x reader (5.2) reads past the end of a mesh's materials when its material list holds fewer
// whole materials than it declares, a face names a material past them or a mesh has two lists, and crashes;
// it reserves what a count declares before reading, so a damaged count asks for gigabytes; a mesh face
// without indices makes its triangulation abort, and one with an index past the mesh's vertices makes it
// read past them. In the text form such lists, counts and faces are refused here first: each element takes
// at least one token, so no count can exceed the tokens.
bool TextCountsHold(std::string_view text) {
  const std::vector<std::string_view> tokens = TextTokens(text);
  const auto plausible = [&](long count) { return count >= 0 && uint64_t(count) <= tokens.size(); };
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == "Mesh" || tokens[i] == "MeshNormals" || tokens[i] == "MeshTextureCoords" ||
        tokens[i] == "MeshVertexColors") {
      size_t brace = i;
      while (brace < tokens.size() && tokens[brace] != "{") ++brace;
      const long count = CountAt(tokens, brace + 1);
      if (!plausible(count)) return false;
      // The vectors of a mesh or of its normals (three numbers each), then their face count.
      const size_t facesAt = brace + 2 + 3 * size_t(count);
      const long faceCount = CountAt(tokens, facesAt);
      if ((tokens[i] == "Mesh" || tokens[i] == "MeshNormals") && !plausible(faceCount)) return false;
      // The importer takes a mesh face without indices for a polygon, and triangulating it aborts; it
      // copies a face's vertices without a look at their indices.
      if (tokens[i] == "Mesh") {
        // A second material list in one mesh adds its materials to the first one's, and the reader then
        // follows pointers it never set. Whatever a damaged file's braces say, the lists up to the next
        // mesh are this mesh's.
        int lists = 0;
        for (size_t k = i + 1; k < tokens.size() && tokens[k] != "Mesh"; ++k) {
          lists += tokens[k] == "MeshMaterialList" ? 1 : 0;
        }
        if (lists > 1) return false;
        size_t at = facesAt + 1;
        for (long face = 0; face < faceCount && at < tokens.size(); ++face) {
          const long corners = CountAt(tokens, at);
          if (corners == 0) return false;
          for (long k = 1; k <= corners && at + size_t(k) < tokens.size(); ++k) {
            const long index = CountAt(tokens, at + size_t(k));
            if (index < 0 || index >= count) return false;
          }
          at += 1 + size_t(std::max(corners, 0L));
        }
      }
      continue;
    }
    if (tokens[i] != "MeshMaterialList") continue;
    while (i < tokens.size() && tokens[i] != "{") ++i;
    if (i + 2 >= tokens.size()) return false;
    const long declared = CountAt(tokens, i + 1);
    const long faces = CountAt(tokens, i + 2);
    if (!plausible(faces)) return false;
    // The reader looks a face's material up without a look at the list's count.
    for (long face = 0; face < faces; ++face) {
      const long material = CountAt(tokens, i + 3 + size_t(face));
      if (material < 0 || material >= declared) return false;
    }
    // As the reader walks the list: "Material" starts a material, a brace a reference to one; any other
    // name starts an object it skips. Each runs to its closing brace.
    size_t j = i + 3 + size_t(faces);
    long held = 0;
    while (j < tokens.size() && tokens[j] != "}") {
      if ((tokens[j] == "Material" && WholeMaterialAt(tokens, j)) || tokens[j] == "{") held += 1;
      while (j < tokens.size() && tokens[j] != "{") ++j;
      for (int depth = 0; j < tokens.size();) {
        depth += tokens[j] == "{" ? 1 : tokens[j] == "}" ? -1 : 0;
        ++j;
        if (depth == 0) break;
      }
    }
    if (held < declared) return false;
    // On inside the list: a damaged one can hold what the reader takes for a mesh of its own.
  }
  return true;
}

void MarkFaceKinds(aiMesh& mesh) {
  unsigned kinds = 0;
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const unsigned corners = mesh.mFaces[f].mNumIndices;
    if (corners == 1) kinds |= aiPrimitiveType_POINT;
    if (corners == 2) kinds |= aiPrimitiveType_LINE;
    if (corners == 3) kinds |= aiPrimitiveType_TRIANGLE;
    if (corners > 3) kinds |= aiPrimitiveType_POLYGON;
  }
  mesh.mPrimitiveTypes = kinds;
}

D3DCOLORVALUE ColourOf(const aiMaterial& material, const char* key, unsigned type, unsigned index,
                       D3DCOLORVALUE fallback) {
  aiColor4D colour;
  if (material.Get(key, type, index, colour) != AI_SUCCESS) return fallback;
  return {colour.r, colour.g, colour.b, colour.a};
}

D3DXMATERIAL MaterialOf(const aiMaterial& material) {
  D3DXMATERIAL out{};
  out.MatD3D.Diffuse = ColourOf(material, AI_MATKEY_COLOR_DIFFUSE, {0.5f, 0.5f, 0.5f, 1});
  out.MatD3D.Specular = ColourOf(material, AI_MATKEY_COLOR_SPECULAR, {0, 0, 0, 1});
  out.MatD3D.Emissive = ColourOf(material, AI_MATKEY_COLOR_EMISSIVE, {0, 0, 0, 1});
  float power = 0;
  if (material.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS) out.MatD3D.Power = power;
  aiString texture;
  if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) out.TextureFilename = texture.C_Str();
  return out;
}

}  // namespace

// Merges a scene's meshes into one, frame transforms baked in, faces grouped by material.
class MeshBuilder {
 public:
  MeshBuilder(const aiScene& scene) : Scene(scene), Faces(scene.mNumMaterials) {}

  ID3DXMesh* Build(IDirect3DDevice9* device) {
    const aiMatrix4x4 identity;
    Visit(*Scene.mRootNode, identity);
    auto* mesh = new ID3DXMesh(device);
    mesh->Data = std::move(Data);
    for (DWORD i = 0; i < Faces.size(); ++i) {
      const DWORD faceStart = static_cast<DWORD>(mesh->Data.Indices.size() / 3);
      DWORD lowest = 0, highest = 0;
      for (size_t k = 0; k < Faces[i].size(); ++k) {
        const uint32_t index = Faces[i][k];
        lowest = k == 0 ? index : std::min<DWORD>(lowest, index);
        highest = k == 0 ? index : std::max<DWORD>(highest, index);
        mesh->Data.Indices.push_back(index);
      }
      const DWORD faceCount = static_cast<DWORD>(Faces[i].size() / 3);
      mesh->Subsets.push_back({i, faceStart, faceCount, lowest, faceCount ? highest - lowest + 1 : 0});
    }
    return mesh;
  }

 private:
  void Visit(const aiNode& node, const aiMatrix4x4& parent) {
    const aiMatrix4x4 transform = parent * node.mTransformation;
    for (unsigned i = 0; i < node.mNumMeshes; ++i) Add(*Scene.mMeshes[node.mMeshes[i]], transform);
    for (unsigned i = 0; i < node.mNumChildren; ++i) Visit(*node.mChildren[i], transform);
  }

  void Add(const aiMesh& mesh, const aiMatrix4x4& transform) {
    if (mesh.mMaterialIndex >= Faces.size() || !mesh.HasPositions()) return;
    // Normals turn with the inverse transpose, so that a scaled frame keeps them perpendicular.
    aiMatrix3x3 normals(transform);
    normals.Inverse().Transpose();
    const uint32_t base = static_cast<uint32_t>(Data.Vertices.size());
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      const aiVector3D p = transform * mesh.mVertices[v];
      MESHVERTEX vertex{p.x, p.y, p.z, 0, 0, 0, 0, 0};
      if (mesh.HasNormals()) {
        const aiVector3D n = normals * mesh.mNormals[v];
        vertex.nx = n.x;
        vertex.ny = n.y;
        vertex.nz = n.z;
      }
      if (mesh.HasTextureCoords(0)) {
        vertex.u = mesh.mTextureCoords[0][v].x;
        vertex.v = mesh.mTextureCoords[0][v].y;
      }
      Data.Vertices.push_back(vertex);
    }
    Data.HasNormals = Data.HasNormals || mesh.HasNormals();
    Data.HasTexCoords = Data.HasTexCoords || mesh.HasTextureCoords(0);
    std::vector<uint32_t>& faces = Faces[mesh.mMaterialIndex];
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;  // points and lines are no triangles
      for (unsigned k = 0; k < 3; ++k) faces.push_back(base + face.mIndices[k]);
    }
  }

  const aiScene& Scene;
  MESHDATA Data;
  std::vector<std::vector<uint32_t>> Faces;  // per material
};

ID3DXMesh::ID3DXMesh(IDirect3DDevice9* device) : Device(device) {}

ID3DXMesh::~ID3DXMesh() = default;

DWORD ID3DXMesh::GetFVF() const {
  return D3DFVF_XYZ | (Data.HasNormals ? D3DFVF_NORMAL : 0) | (Data.HasTexCoords ? D3DFVF_TEX1 : 0);
}

HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) const {
  if (!size) return D3DERR_INVALIDCALL;
  if (table) std::memcpy(table, Subsets.data(), Subsets.size() * sizeof(D3DXATTRIBUTERANGE));
  *size = static_cast<DWORD>(Subsets.size());
  return D3D_OK;
}

HRESULT ID3DXMesh::DrawSubset(DWORD attribId) {
  if (attribId >= Subsets.size()) return D3D_OK;
  const D3DXATTRIBUTERANGE& subset = Subsets[attribId];
  if (subset.FaceCount == 0) return D3D_OK;
  const std::shared_ptr<GlDevice>& gl = Device->GetGlDevice();
  // Buffers live in one device's context: a mesh drawn on another uploads its geometry there afresh.
  if (!Buffers || Buffers->Device.lock() != gl) {
    Buffers = std::make_unique<GlMeshBuffers>();
    Buffers->Device = gl;
  }
  gl->DrawMesh(*Buffers, Data, subset.FaceStart * 3, subset.FaceCount * 3);
  return D3D_OK;
}

HRESULT D3DXLoadMeshFromXInMemory(const void* data, size_t size, DWORD, IDirect3DDevice9* device,
                                  std::vector<D3DXMATERIAL>* materials, DWORD* numMaterials, ID3DXMesh** mesh) {
  if (mesh) *mesh = nullptr;
  if (materials) materials->clear();
  if (numMaterials) *numMaterials = 0;
  if (!device || !mesh || !data) return D3DERR_INVALIDCALL;
  // Only .x files: the importer would take other formats by their content too.
  if (size < 16 || std::memcmp(data, "xof ", 4) != 0) return D3DXERR_INVALIDDATA;
  const char* bytes = static_cast<const char*>(data);
  if (std::memcmp(bytes + 8, "txt ", 4) == 0 && !TextCountsHold(std::string_view(bytes, size))) {
    return D3DXERR_INVALIDDATA;
  }
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(data, size, 0, "x");
  if (scene) {
    // The reader takes a face it read no index of for a polygon, and triangulating a mesh without a real
    // polygon aborts: the kinds of a mesh's faces are taken from the faces themselves first.
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) MarkFaceKinds(*scene->mMeshes[m]);
    scene = importer.ApplyPostProcessing(kImportSteps);
  }
  if (!scene || !scene->mRootNode || scene->mNumMeshes == 0 || scene->mNumMaterials == 0) {
    return D3DXERR_INVALIDDATA;
  }
  ID3DXMesh* built = MeshBuilder(*scene).Build(device);
  if (built->GetNumFaces() == 0) {
    built->Release();
    return D3DXERR_INVALIDDATA;
  }
  if (materials) {
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) materials->push_back(MaterialOf(*scene->mMaterials[i]));
  }
  if (numMaterials) *numMaterials = scene->mNumMaterials;
  *mesh = built;
  return D3D_OK;
}

HRESULT D3DXLoadMeshFromXA(const std::string& path, DWORD options, IDirect3DDevice9* device,
                           std::vector<D3DXMATERIAL>* materials, DWORD* numMaterials, ID3DXMesh** mesh) {
  if (mesh) *mesh = nullptr;
  if (materials) materials->clear();
  if (numMaterials) *numMaterials = 0;
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(ResolvePath(path).c_str(), "rb"), std::fclose);
  if (!file) return D3DXERR_INVALIDDATA;
  std::vector<char> bytes;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file.get())) return D3DXERR_INVALIDDATA;
  return D3DXLoadMeshFromXInMemory(bytes.data(), bytes.size(), options, device, materials, numMaterials, mesh);
}
