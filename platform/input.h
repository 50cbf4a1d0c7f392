// The keyboard and game controllers, on SDL2, in place of DirectInput.
//
// An input system creates the devices; each device is acquired and read once per frame and may fail to
// deliver in any frame (the window is not in front, the controller was unplugged). Tests and the headless
// runner replace the machine's devices with a script.
#pragma once

#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

// Held keys by SDL scancode: nonzero while held.
using KeyboardState = std::array<uint8_t, SDL_NUM_SCANCODES>;

constexpr int JOYSTICK_BUTTONS = 128;

// One controller's raw state: the stick in -1000..1000, button bytes with the top bit set while held.
struct JoystickState {
  int32_t X = 0;
  int32_t Y = 0;
  std::array<uint8_t, JOYSTICK_BUTTONS> Buttons{};
};

class KeyboardDevice {
 public:
  virtual ~KeyboardDevice() = default;
  virtual bool Acquire() = 0;
  virtual bool GetState(KeyboardState* state) = 0;
};

class JoystickDevice {
 public:
  virtual ~JoystickDevice() = default;
  // Data format, cooperative level and the -1000..1000 axis range; false when the device refuses.
  virtual bool SetUp() = 0;
  virtual void Poll() = 0;
  virtual bool Acquire() = 0;
  virtual bool GetState(JoystickState* state) = 0;
};

class InputSystem {
 public:
  virtual ~InputSystem() = default;
  // Null when there is no keyboard or it cannot be set up.
  virtual std::unique_ptr<KeyboardDevice> CreateKeyboard() = 0;
  // The controllers attached now, in enumeration order; a later one is never seen.
  virtual int GetJoystickCount() = 0;
  // Null when the device cannot be created.
  virtual std::unique_ptr<JoystickDevice> CreateJoystick(int index) = 0;
};

// The machine's keyboard and controllers unless a script is set; null when no input system can be made.
std::unique_ptr<InputSystem> CreateInputSystem();

// SDL's -32768..32767 onto -1000..1000, both ends and the centre exact.
int ScaleJoystickAxis(int16_t value);

// A scripted machine. Its fields may change between frames; devices made from it read them live.
struct ScriptedJoystick {
  bool Created = true;  // the device can be created
  bool SetUpOk = true;
  bool Acquired = true;  // this frame
  bool Readable = true;  // this frame
  int32_t X = 0;
  int32_t Y = 0;
  std::array<uint8_t, JOYSTICK_BUTTONS> Buttons{};  // nonzero while held
};

struct InputScript {
  bool SystemOk = true;  // the input system can be made
  bool HasKeyboard = true;
  bool KeyboardAcquired = true;  // this frame
  std::set<SDL_Scancode> Keys;   // held
  std::vector<ScriptedJoystick> Joysticks;  // a device whose entry is gone reads as unplugged
};

// Null returns to the machine's devices. Systems made earlier keep the script they were made from.
void SetInputScript(std::shared_ptr<InputScript> script);
