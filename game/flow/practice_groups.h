// The practice groups: one boss character each, phase id / 32. Where the practice runner makes the
// group's phases, and the boss's music, the same track that plays when the boss arrives in story mode.
#pragma once

#include <array>
#include <cstdint>

#include "game/core/savedata.h"

// Most runners stand at (500, 250); a row names only what differs.
struct PRACTICE_GROUP {
  float RunnerX = 500;
  float RunnerY = 250;
  int32_t Track = 0;
};

inline constexpr int32_t PhasesPerGroup = 32;

inline constexpr std::array<PRACTICE_GROUP, NUM_BOSS_GROUPS> PracticeGroups = {{
    {.Track = 1},                                       // Kay
    {.Track = 2},                                       // Arc
    {.Track = 3},                                       // Char
    {.Track = 5},                                       // Kecha
    {.RunnerX = 625, .RunnerY = 698.75f, .Track = 6},   // Gasper
    {.Track = 4},                                       // Char's second body
    {.Track = 15},                                      // Sheep
    {.Track = 16},                                      // Fel
}};

// The group of a phase id 0 to 255.
inline const PRACTICE_GROUP& PracticeGroupOf(int32_t phaseId) {
  return PracticeGroups[size_t(phaseId / PhasesPerGroup)];
}
