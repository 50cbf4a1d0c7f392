// One graphics device for the whole fuzzing process, on an offscreen window, for the loaders that make
// textures and meshes.
#pragma once

#include "platform/d3d9.h"

IDirect3DDevice9* FuzzDevice();
