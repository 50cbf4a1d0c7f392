// Saves the frame drawn so far as a PNG: headless runs and tests look at what the game drew.
#pragma once

#include <string>

#include "platform/d3d9.h"

// Writes the back buffer (opaque RGB) to a file at `path`, a path of this file system. False when the
// buffer cannot be read or the file cannot be written.
bool SaveScreenshot(IDirect3DDevice9* device, const std::string& path);
