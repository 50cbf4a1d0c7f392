// The GL side of 3D meshes: their geometry in GL buffers and the program that lights and draws it.
#pragma once

#include <epoxy/gl.h>

#include <memory>

#include "platform/d3dx_mesh.h"
#include "platform/gl_device.h"

// A mesh's vertices and indices in the context of one device, uploaded by the first draw there. The names
// die with the mesh, or with the device's context when that goes first.
struct GlMeshBuffers {
  GlMeshBuffers() = default;
  GlMeshBuffers(const GlMeshBuffers&) = delete;
  GlMeshBuffers& operator=(const GlMeshBuffers&) = delete;
  ~GlMeshBuffers();

  std::weak_ptr<GlDevice> Device;
  GLuint Vao = 0, Vbo = 0, Ebo = 0;
};
