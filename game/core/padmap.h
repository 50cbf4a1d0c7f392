// The game's pad records: device record 0 with its buttons mapped to the five game buttons through the
// options, kept as a current and a previous record so that a fresh press is a button set now and clear
// in the previous frame.
#pragma once

#include <cstdint>

#include "game/core/savedata.h"
#include "libgame/input.h"

// Button[0] to Button[4] of the game's records.
enum GAME_BUTTON : int {
  GAME_SHOT = 0,
  GAME_BOMB = 1,
  GAME_SLOW = 2,  // time slows while held
  GAME_SPECIAL = 3,
  GAME_PAUSE = 4,
};

// A game record read as bytes, as the screens read it: the four directions, then the game buttons.
enum PAD_BYTE : int {
  PAD_UP = 0,
  PAD_DOWN = 1,
  PAD_LEFT = 2,
  PAD_RIGHT = 3,
  PAD_SHOT = 4,
  PAD_BOMB = 5,
  PAD_SLOW = 6,
  PAD_SPECIAL = 7,
  PAD_PAUSE = 8,
};

// Byte n (0 to 8) of a record.
inline uint8_t GetPadByte(const PAD_STATE& pad, int n) { return reinterpret_cast<const uint8_t*>(&pad)[n]; }
inline bool IsPadHeld(const PAD_STATE& pad, int n) { return GetPadByte(pad, n) != 0; }
inline bool IsPadPressed(const PAD_STATE& pad, const PAD_STATE& prevPad, int n) {
  return IsPadHeld(pad, n) && !IsPadHeld(prevPad, n);
}

// Once per frame: the current record as it stands (game objects may have cleared buttons in it) becomes
// the previous one, and the current one takes the directions and axes of the device record and, for each
// game button, the device button the options assign to it. An assignment past the device's buttons
// triggers nothing. Buttons 5 to 127 of the game's records are never written.
void UpdateGamePad(PAD_STATE& pad, PAD_STATE& prevPad, const PAD_STATE& device, const CSaveData& saveData);
