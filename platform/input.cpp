/*
 * Provides two InputSystem implementations behind CreateInputSystem. One reads SDL's key table and
 * joysticks. The other reads an InputScript that SetInputScript places in a process-wide slot.
 * Scripted devices share the script and look up their joystick entry by index on every call, so
 * script edits between frames take effect at once, and a removed entry reads as failure. The SDL
 * system starts and stops the joystick subsystem, and its joystick handles are closed only while
 * that subsystem is still up.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace {

// A function-local static gives the process a single slot, created on first use.
std::shared_ptr<InputScript>& CurrentScript() {
  static std::shared_ptr<InputScript> script;
  return script;
}

// The event pump fills SDL's key table; reading it steals no window message.
class SdlKeyboard final : public KeyboardDevice {
 public:
  // SDL forgets held keys when the window loses focus, as a foreground device delivers nothing then.
  bool Acquire() override { return true; }
  bool GetState(KeyboardState* state) override {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    state->fill(0);
    // The copy is clipped to the shorter of SDL's table and KeyboardState, and anything not copied
    // stays zero.
    std::copy_n(keys, std::min<int>(count, static_cast<int>(state->size())), state->begin());
    return true;
  }
};

struct JoystickCloser {
  void operator()(SDL_Joystick* joystick) const {
    // SDL_Quit frees every open joystick; closing one afterwards would touch freed memory.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(joystick);
  }
};
using JoystickHandle = std::unique_ptr<SDL_Joystick, JoystickCloser>;

class SdlJoystick final : public JoystickDevice {
 public:
  explicit SdlJoystick(JoystickHandle joystick) : Joystick(std::move(joystick)) {}
  // Any opened joystick reads in the fixed format; the axes are scaled when read.
  bool SetUp() override { return true; }
  // Joystick events are off, so the event pump leaves the devices alone: update them here.
  void Poll() override { SDL_JoystickUpdate(); }
  // An unplugged controller shows up here as a failed acquire, because the handle itself stays
  // open.
  bool Acquire() override { return SDL_JoystickGetAttached(Joystick.get()) == SDL_TRUE; }
  bool GetState(JoystickState* state) override {
    SDL_Joystick* joystick = Joystick.get();
    state->X = ScaleJoystickAxis(SDL_JoystickGetAxis(joystick, 0));
    state->Y = ScaleJoystickAxis(SDL_JoystickGetAxis(joystick, 1));
    // Buttons past JOYSTICK_BUTTONS are ignored, and a negative count, which is SDL's error value,
    // reads as no buttons.
    const int buttons = std::clamp(SDL_JoystickNumButtons(joystick), 0, JOYSTICK_BUTTONS);
    state->Buttons.fill(0);
    for (int k = 0; k < buttons; ++k) state->Buttons[k] = SDL_JoystickGetButton(joystick, k) ? 0x80 : 0;
    return true;
  }

 private:
  JoystickHandle Joystick;
};

class SdlInputSystem final : public InputSystem {
 public:
  // If the joystick subsystem fails to start, the system still offers the keyboard but reports no
  // joysticks.
  SdlInputSystem() : JoysticksOk(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
    if (JoysticksOk) SDL_JoystickEventState(SDL_IGNORE);
  }
  ~SdlInputSystem() override {
    // Quits only a subsystem this constructor started, and only while SDL_Quit has not already
    // shut it down.
    if (JoysticksOk && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  SdlInputSystem(const SdlInputSystem&) = delete;
  SdlInputSystem& operator=(const SdlInputSystem&) = delete;

  std::unique_ptr<KeyboardDevice> CreateKeyboard() override { return std::make_unique<SdlKeyboard>(); }
  // SDL_NumJoysticks returns a negative number on error, which is reported as zero controllers.
  int GetJoystickCount() override { return JoysticksOk ? std::max(SDL_NumJoysticks(), 0) : 0; }
  std::unique_ptr<JoystickDevice> CreateJoystick(int index) override {
    if (!JoysticksOk) return nullptr;
    JoystickHandle joystick(SDL_JoystickOpen(index));
    if (!joystick) return nullptr;
    return std::make_unique<SdlJoystick>(std::move(joystick));
  }

 private:
  bool JoysticksOk;
};

class ScriptedKeyboard final : public KeyboardDevice {
 public:
  explicit ScriptedKeyboard(std::shared_ptr<InputScript> script) : Script(std::move(script)) {}
  bool Acquire() override { return Script->KeyboardAcquired; }
  bool GetState(KeyboardState* state) override {
    state->fill(0);
    for (SDL_Scancode key : Script->Keys) {
      // Scancodes outside the table are dropped rather than used as indexes.
      if (key >= 0 && key < SDL_NUM_SCANCODES) (*state)[key] = 1;
    }
    return true;
  }

 private:
  std::shared_ptr<InputScript> Script;
};

class ScriptedJoystickDevice final : public JoystickDevice {
 public:
  ScriptedJoystickDevice(std::shared_ptr<InputScript> script, size_t index)
      : Script(std::move(script)), Index(index) {}
  // Entry is null once the script's joystick list has shrunk below this index, so the device then
  // fails every step.
  bool SetUp() override { return Entry() && Entry()->SetUpOk; }
  void Poll() override {}
  bool Acquire() override { return Entry() && Entry()->Acquired; }
  bool GetState(JoystickState* state) override {
    const ScriptedJoystick* entry = Entry();
    if (!entry || !entry->Readable) return false;
    state->X = entry->X;
    state->Y = entry->Y;
    // Any nonzero script byte becomes 0x80, matching what the SDL reader gives for a held button.
    for (int k = 0; k < JOYSTICK_BUTTONS; ++k) state->Buttons[k] = entry->Buttons[k] ? 0x80 : 0;
    return true;
  }

 private:
  const ScriptedJoystick* Entry() const {
    // Looked up on every call instead of kept, because a pointer into the vector would go stale
    // when the script resizes it.
    return Index < Script->Joysticks.size() ? &Script->Joysticks[Index] : nullptr;
  }

  std::shared_ptr<InputScript> Script;
  size_t Index;
};

class ScriptedInputSystem final : public InputSystem {
 public:
  explicit ScriptedInputSystem(std::shared_ptr<InputScript> script) : Script(std::move(script)) {}
  std::unique_ptr<KeyboardDevice> CreateKeyboard() override {
    if (!Script->HasKeyboard) return nullptr;
    return std::make_unique<ScriptedKeyboard>(Script);
  }
  int GetJoystickCount() override { return static_cast<int>(Script->Joysticks.size()); }
  std::unique_ptr<JoystickDevice> CreateJoystick(int index) override {
    // An entry with Created false simulates a device that cannot be opened.
    if (index < 0 || index >= GetJoystickCount() || !Script->Joysticks[index].Created) return nullptr;
    return std::make_unique<ScriptedJoystickDevice>(Script, static_cast<size_t>(index));
  }

 private:
  std::shared_ptr<InputScript> Script;
};

}  // namespace

std::unique_ptr<InputSystem> CreateInputSystem() {
  // A set script takes priority over the machine's devices. SystemOk false simulates an input
  // system that cannot be made.
  if (const std::shared_ptr<InputScript>& script = CurrentScript()) {
    if (!script->SystemOk) return nullptr;
    return std::make_unique<ScriptedInputSystem>(script);
  }
  return std::make_unique<SdlInputSystem>();
}

int ScaleJoystickAxis(int16_t value) {
  // Adds about half the divisor so the quotient rounds to nearest. -32768 gives 0 / 65535 - 1000 =
  // -1000. 0 gives 65568767 / 65535 - 1000 = 0. 32767 gives 131102767 / 65535 - 1000 = 1000.
  return ((static_cast<int>(value) + 32768) * 2000 + 32767) / 65535 - 1000;
}

void SetInputScript(std::shared_ptr<InputScript> script) { CurrentScript() = std::move(script); }
