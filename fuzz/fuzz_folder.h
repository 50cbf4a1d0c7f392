// What the fuzz targets share: a folder of the fuzzing process's own for the loaders that read files, and
// the checks of what a target requires.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The folder, made at the first call, with a trailing '/'.
const std::string& FuzzFolder();
// Writes the bytes to that name in the folder and returns its path.
std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size);
// Takes a value made from the bytes a target read, so that the reads stay in the program.
void Consume(unsigned value);
// Ends the run as a crash when what a target requires does not hold.
inline void Require(bool holds) {
  if (!holds) std::abort();
}
