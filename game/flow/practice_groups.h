// The practice groups: one boss character each, phase id / 32. Where the practice runner makes the
// group's phases, and the boss's music, the same track that plays when the boss arrives in story mode.
#pragma once

#include <array>
#include <cstdint>

#include "game/core/savedata.h"

struct PRACTICE_GROUP {
  float RunnerX;
  float RunnerY;
  int32_t Track;
};

inline constexpr int32_t PhasesPerGroup = 32;

inline constexpr std::array<PRACTICE_GROUP, NUM_BOSS_GROUPS> PracticeGroups = {{
    {.RunnerX = 500, .RunnerY = 250, .Track = 1},        // Kay
    {.RunnerX = 500, .RunnerY = 250, .Track = 2},        // Arc
    {.RunnerX = 500, .RunnerY = 250, .Track = 3},        // Char
    {.RunnerX = 500, .RunnerY = 250, .Track = 5},        // Kecha
    {.RunnerX = 625, .RunnerY = 698.75f, .Track = 6},    // Gasper
    {.RunnerX = 500, .RunnerY = 250, .Track = 4},        // Char's second body
    {.RunnerX = 500, .RunnerY = 250, .Track = 15},       // Sheep
    {.RunnerX = 500, .RunnerY = 250, .Track = 16},       // Fel
}};

// The group of a phase id 0 to 255.
inline const PRACTICE_GROUP& PracticeGroupOf(int32_t phaseId) {
  return PracticeGroups[size_t(phaseId / PhasesPerGroup)];
}
