// Pad records and the devices that fill them: the keyboard and every attached game controller, read once
// per frame into sixteen records. Record 0 merges the keyboard with the first controller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/window.h"

struct PAD_STATE {
  uint8_t Up = 0;
  uint8_t Down = 0;
  uint8_t Left = 0;
  uint8_t Right = 0;
  uint8_t Button[128] = {};
  uint8_t Up2 = 0;
  uint8_t Down2 = 0;
  uint8_t Left2 = 0;
  uint8_t Right2 = 0;
  // Sums of -1..+1 per source, not clamped: the keyboard and the first controller add in record 0.
  float AxisX = 0;
  float AxisY = 0;
  float AxisX2 = 0;
  float AxisY2 = 0;

  void Clear() { *this = PAD_STATE(); }
};
// The game copies records whole and field by field.
static_assert(sizeof(PAD_STATE) == 152);
static_assert(offsetof(PAD_STATE, Button) == 4);
static_assert(offsetof(PAD_STATE, Up2) == 132);
static_assert(offsetof(PAD_STATE, Right2) == 135);
static_assert(offsetof(PAD_STATE, AxisX) == 136);
static_assert(offsetof(PAD_STATE, AxisY) == 140);
static_assert(offsetof(PAD_STATE, AxisX2) == 144);
static_assert(offsetof(PAD_STATE, AxisY2) == 148);

constexpr int PAD_COUNT = 16;

class CInput {
 public:
  // The window only has to exist: SDL reads the keyboard of whichever window has focus.
  explicit CInput(HWND window);
  ~CInput();
  CInput(const CInput&) = delete;
  CInput& operator=(const CInput&) = delete;

  // Drops every device; a second call does nothing.
  void Release();
  void Update();
  void Clear();
  PAD_STATE* GetPad(int n) { return &Pad[n]; }  // 0 to 15
  // Creates and sets up the controller at that enumeration index; one that fails is left out, and no
  // more than sixteen are kept, one per record.
  void AddJoystick(int index);

 private:
  void ReadKeyboard();
  void ReadJoystick(JoystickDevice& joystick, PAD_STATE& pad);

  PAD_STATE Pad[PAD_COUNT];
  std::unique_ptr<InputSystem> DirectInput;
  std::unique_ptr<KeyboardDevice> Keyboard;
  std::vector<std::unique_ptr<JoystickDevice>> Joysticks;
};
