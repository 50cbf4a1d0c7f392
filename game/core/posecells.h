// Cells of a character's poses, shared by the boss that fights with them and the cutscene actor that
// plays them: a pose shows cell Cell while its clock is below Below, row by row.
#pragma once

#include <cstddef>
#include <cstdint>

struct POSE_CELL {
  int32_t Below;
  int32_t Cell;
};

// The cell of the first row whose bound the clock has not reached; past the last bound, `after`.
template <size_t N>
constexpr int32_t CellAt(const POSE_CELL (&rows)[N], int32_t clock, int32_t after) {
  for (const POSE_CELL& row : rows) {
    if (clock < row.Below) return row.Cell;
  }
  return after;
}

// Arc's wide swing: drawing back, the swing and the follow-through on the sheet of her weapon poses.
inline constexpr POSE_CELL ArcSwingCells[] = {{30, 0},   {32, 2},   {38, 3},   {44, 4},   {54, 5},   {60, 6},
                                              {66, 7},   {86, 8},   {92, 9},   {98, 10},  {104, 11}, {110, 12},
                                              {116, 13}, {122, 14}, {130, 15}, {132, 16}, {134, 17}};
inline constexpr int32_t ArcSwingLastCell = 18;
