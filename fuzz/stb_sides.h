// The sides a picture's header declares, as stb_image reads them before decoding anything.
#pragma once

#include <cstddef>

bool StbSides(const unsigned char* data, size_t size, int* w, int* h);
