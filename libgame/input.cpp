/*
 * Fills the sixteen pad records once per frame. Update clears every record, merges the keyboard
 * into record 0, then reads controller i into record i, so the first controller shares record 0
 * with the keyboard. Direction and button flags are ORed in, while the analogue axes are added.
 * The constructor keeps no device at all unless a keyboard can be made, and passes each enumerated
 * controller through AddJoystick.
 */
#include "libgame/input.h"

#include <utility>

namespace {

// Dead zone of 200 around the centre, then linear to full deflection at 800.
float StickAxis(int v) {
  if (v <= -800) return -1.0f;
  if (v >= 800) return 1.0f;
  // The range from 200 to 800 maps linearly: v = 500 gives (500 - 200) / 600 = 0.5, and v = -350
  // gives -0.25.
  if (v < -200) return static_cast<float>(v + 200) / 600.0f;
  if (v > 200) return static_cast<float>(v - 200) / 600.0f;
  return 0.0f;
}

// Up wins over down, left over right.
float KeyAxis(uint8_t negative, uint8_t positive) {
  if (negative) return -1.0f;
  if (positive) return 1.0f;
  return 0.0f;
}

// Only the first ten controller buttons are copied, although each record holds 128 button flags.
constexpr int JOYSTICK_BUTTONS_READ = 10;

}  // namespace

CInput::CInput(HWND) : DirectInput(CreateInputSystem()) {
  if (!DirectInput) return;
  // Without a keyboard the object keeps no device at all. A controller that cannot be set up is dropped
  // alone: one odd pad must not take the keyboard and the other pads with it.
  Keyboard = DirectInput->CreateKeyboard();
  if (!Keyboard) {
    // Release also drops the input system, so AddJoystick does nothing afterwards.
    Release();
    return;
  }
  const int count = DirectInput->GetJoystickCount();
  for (int i = 0; i < count; ++i) AddJoystick(i);
}

CInput::~CInput() { Release(); }

void CInput::Release() {
  Keyboard.reset();
  Joysticks.clear();
  DirectInput.reset();
}

void CInput::AddJoystick(int index) {
  // The record a controller fills is its position in Joysticks, so a seventeenth controller is not
  // kept.
  if (!DirectInput || static_cast<int>(Joysticks.size()) >= PAD_COUNT) return;
  std::unique_ptr<JoystickDevice> joystick = DirectInput->CreateJoystick(index);
  if (joystick && joystick->SetUp()) Joysticks.push_back(std::move(joystick));
}

void CInput::Clear() {
  for (PAD_STATE& pad : Pad) pad.Clear();
}

void CInput::Update() {
  // Every read below ORs or adds into the records, so without this clear, held flags and axis sums
  // would carry over from frame to frame.
  Clear();
  ReadKeyboard();
  for (size_t i = 0; i < Joysticks.size(); ++i) ReadJoystick(*Joysticks[i], Pad[i]);
}

void CInput::ReadKeyboard() {
  KeyboardState keys;
  // If the keyboard cannot be acquired or read, record 0 keeps only what the controller adds.
  if (!Keyboard || !Keyboard->Acquire() || !Keyboard->GetState(&keys)) return;
  const auto held = [&keys](SDL_Scancode key) -> uint8_t { return keys[key] ? 1 : 0; };
  PAD_STATE& pad = Pad[0];
  pad.Up |= held(SDL_SCANCODE_UP);
  pad.Down |= held(SDL_SCANCODE_DOWN);
  pad.Left |= held(SDL_SCANCODE_LEFT);
  pad.Right |= held(SDL_SCANCODE_RIGHT);
  pad.Button[0] |= held(SDL_SCANCODE_Z) | held(SDL_SCANCODE_SPACE) | held(SDL_SCANCODE_RETURN);
  pad.Button[1] |= held(SDL_SCANCODE_X);
  pad.Button[2] |= held(SDL_SCANCODE_C);
  pad.Button[3] |= held(SDL_SCANCODE_V);
  pad.Button[4] |= held(SDL_SCANCODE_B);
  pad.Up2 |= held(SDL_SCANCODE_E);
  pad.Down2 |= held(SDL_SCANCODE_D);
  pad.Left2 |= held(SDL_SCANCODE_S);
  pad.Right2 |= held(SDL_SCANCODE_F);
  // The controllers are read after this, so these axes come from the keyboard keys alone.
  pad.AxisY += KeyAxis(pad.Up, pad.Down);
  pad.AxisX += KeyAxis(pad.Left, pad.Right);
  pad.AxisY2 += KeyAxis(pad.Up2, pad.Down2);
  pad.AxisX2 += KeyAxis(pad.Left2, pad.Right2);
}

void CInput::ReadJoystick(JoystickDevice& joystick, PAD_STATE& pad) {
  joystick.Poll();
  JoystickState state;
  if (!joystick.Acquire() || !joystick.GetState(&state)) return;
  // The 200 threshold matches StickAxis's dead zone, so a direction flag is set exactly when that
  // axis adds a non-zero value.
  pad.Up |= state.Y < -200;
  pad.Down |= state.Y > 200;
  pad.Left |= state.X < -200;
  pad.Right |= state.X > 200;
  // Only the high bit counts as pressed: 0x80 and 0xFF set the flag, while 0x7F does not.
  for (int k = 0; k < JOYSTICK_BUTTONS_READ; ++k) pad.Button[k] |= (state.Buttons[k] & 0x80) ? 1 : 0;
  pad.AxisY += StickAxis(state.Y);
  pad.AxisX += StickAxis(state.X);
}
