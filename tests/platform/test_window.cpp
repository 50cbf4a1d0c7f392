/*
 * Tests the window layer that turns SDL events into Win32-style messages: key, mouse and window
 * events come out of PeekMessage and GetMessage as MSG values, accelerator tables turn exact key
 * and modifier pairs into WM_COMMAND, and the window procedure receives sent and dispatched
 * messages. The fixture makes a 320 by 240 window whose procedure appends every call to Log, then
 * empties the queue so each test counts only its own messages. Events are pushed into SDL's queue
 * and become messages only when the queue is read. TearDown clears the foreground override and the
 * procedure before destroying the window, then empties the queue again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/window.h"

namespace {

// One call of the window procedure, as logged by the fixture.
struct Received {
  HWND Window;
  unsigned Message;
  WPARAM WParam;
  LPARAM LParam;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = CreateGameWindow("window test", 0, 0, 320, 240, "");
    ASSERT_NE(Window, nullptr);
    SetWindowProc(Window, [this](HWND w, unsigned m, WPARAM wp, LPARAM lp) -> LRESULT {
      Log.push_back({w, m, wp, lp});
      return 0;
    });
    Drain();
  }
  void TearDown() override {
    SetForegroundWindowOverride({});
    // A test may already have destroyed the window.
    if (IsWindow(Window)) {
      SetWindowProc(Window, {});
      DestroyWindow(Window);
    }
    Drain();
  }
  // Reading the queue is what turns pending SDL events into messages, so draining also applies
  // their effects, such as focus changes.
  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg)) {
    }
  }
  std::vector<MSG> Collect() {
    std::vector<MSG> messages;
    MSG msg;
    while (PeekMessage(&msg)) messages.push_back(msg);
    return messages;
  }
  // Addresses the event to the test window's SDL id so the layer maps it to Window.
  void PushKey(SDL_Keycode key, Uint16 mod, bool down = true, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(GetSdlWindow(Window));
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(GetSdlWindow(Window));
    event.window.event = what;
    SDL_PushEvent(&event);
  }

  HWND Window = nullptr;
  std::vector<Received> Log;
};

TEST_F(WindowTest, AcceleratorsBecomeCommandsOnlyForTheirExactKeyAndModifiers) {
  const ACCEL entries[] = {
      {0, VK_ESCAPE, 0}, {KEY_ALT, VK_RETURN, 1}, {0, VK_F1, 2}, {KEY_SHIFT, VK_F1, 3}};
  HACCEL table = CreateAcceleratorTable(entries, 4);
  struct Case {
    unsigned Message;
    WPARAM Key;
    LPARAM Flags;
    int Command;  // -1: not translated
  };
  // Modifiers must match exactly: Escape with Control and F1 with Alt are not translated, a
  // repeated Escape still is, Alt+Return arrives as WM_SYSKEYDOWN, and a key release never
  // matches.
  const Case cases[] = {
      {WM_KEYDOWN, VK_ESCAPE, 0, 0},
      {WM_KEYDOWN, VK_ESCAPE, KEY_REPEAT, 0},
      {WM_SYSKEYDOWN, VK_RETURN, KEY_ALT, 1},
      {WM_KEYDOWN, VK_F1, 0, 2},
      {WM_KEYDOWN, VK_F1, KEY_SHIFT, 3},
      {WM_KEYDOWN, VK_RETURN, 0, -1},
      {WM_KEYDOWN, VK_ESCAPE, KEY_CONTROL, -1},
      {WM_SYSKEYDOWN, VK_F1, KEY_ALT, -1},
      {WM_KEYUP, VK_ESCAPE, 0, -1},
      {WM_KEYDOWN, 'Z', 0, -1},
  };
  for (const Case& c : cases) {
    Log.clear();
    const MSG msg{Window, c.Message, c.Key, c.Flags};
    // A translated key calls the procedure before returning, so Log holds exactly one WM_COMMAND
    // whose wParam is the entry's command id.
    const bool translated = TranslateAccelerator(Window, table, &msg);
    EXPECT_EQ(translated, c.Command >= 0) << "key " << c.Key << " flags " << c.Flags;
    if (c.Command >= 0) {
      ASSERT_EQ(Log.size(), 1u);
      EXPECT_EQ(Log[0].Message, WM_COMMAND);
      EXPECT_EQ(Log[0].WParam, static_cast<WPARAM>(c.Command));
    } else {
      EXPECT_TRUE(Log.empty());
    }
  }
  DestroyAcceleratorTable(table);
}

// lParam carries only the modifier and repeat flags; a left Alt turns the key-down into
// WM_SYSKEYDOWN, and SDLK_z arrives as the virtual key 'Z'.
TEST_F(WindowTest, KeysArriveAsVirtualKeysWithTheirModifiers) {
  PushKey(SDLK_ESCAPE, KMOD_NONE);
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_F1, KMOD_LSHIFT, true, true);
  PushKey(SDLK_z, KMOD_NONE, false);
  const std::vector<MSG> got = Collect();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, WM_KEYDOWN);
  EXPECT_EQ(got[0].wParam, VK_ESCAPE);
  EXPECT_EQ(got[0].lParam, 0);
  EXPECT_EQ(got[1].message, WM_SYSKEYDOWN);
  EXPECT_EQ(got[1].wParam, VK_RETURN);
  EXPECT_EQ(got[1].lParam, KEY_ALT);
  EXPECT_EQ(got[2].wParam, VK_F1);
  EXPECT_EQ(got[2].lParam, KEY_SHIFT | KEY_REPEAT);
  EXPECT_EQ(got[3].message, WM_KEYUP);
  EXPECT_EQ(got[3].wParam, static_cast<WPARAM>('Z'));
  for (const MSG& m : got) EXPECT_EQ(m.hwnd, Window);
}

// lParam packs x in the low 16 bits and y in the high: the button at (1, 2) gives (2 << 16) | 1 =
// 131073. Five pushed events give four messages because two exposures in a row become one
// WM_PAINT.
TEST_F(WindowTest, MouseAndWindowEventsBecomeTheirMessages) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(GetSdlWindow(Window));
  motion.motion.x = 300;
  motion.motion.y = 7;
  SDL_PushEvent(&motion);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.windowID = motion.motion.windowID;
  button.button.button = SDL_BUTTON_RIGHT;
  button.button.x = 1;
  button.button.y = 2;
  SDL_PushEvent(&button);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);

  const std::vector<MSG> got = Collect();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(got[0].lParam & 0xFFFF, 300);
  EXPECT_EQ((got[0].lParam >> 16) & 0xFFFF, 7);
  EXPECT_EQ(got[1].message, WM_RBUTTONDOWN);
  EXPECT_EQ(got[1].lParam, (2 << 16) | 1);
  EXPECT_EQ(got[2].message, WM_PAINT);  // two exposures, one paint
  EXPECT_EQ(got[3].message, WM_CLOSE);

  // Dispatching hands the message to the procedure with the window it was queued for.
  DispatchMessage(&got[3]);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].Message, WM_CLOSE);
  EXPECT_EQ(Log[0].Window, Window);
}

// WM_QUIT is returned ahead of the WM_PAINT posted before it; GetMessage returns false for it with
// the exit code in wParam, and returns true for the paint that follows.
TEST_F(WindowTest, QuitComesNextAndEndsGetMessage) {
  PostMessage(Window, WM_PAINT, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_TRUE(GetMessage(&msg));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_FALSE(PeekMessage(&msg));
}

// DestroyWindow calls the procedure with WM_DESTROY before returning and drops the paint still
// queued for the window; only the quit posted from the procedure stays, and a later SendMessage to
// the gone window returns 0 without calling the procedure.
TEST_F(WindowTest, DestroyWindowSendsDestroyAndForgetsItsMessages) {
  // The shell's answer to WM_DESTROY: quit.
  SetWindowProc(Window, [this](HWND w, unsigned m, WPARAM wp, LPARAM lp) -> LRESULT {
    Log.push_back({w, m, wp, lp});
    if (m == WM_DESTROY) PostQuitMessage(0);
    return 0;
  });
  PostMessage(Window, WM_PAINT, 0, 0);
  DestroyWindow(Window);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].Message, WM_DESTROY);
  EXPECT_FALSE(IsWindow(Window));
  EXPECT_EQ(GetSdlWindow(Window), nullptr);

  const std::vector<MSG> got = Collect();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_QUIT);
  EXPECT_EQ(SendMessage(Window, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(Log.size(), 1u);
}

TEST_F(WindowTest, ProcedureResultsAndTheDefault) {
  // SendMessage returns the procedure's result; with no procedure the default answers WM_CLOSE
  // with 0.
  SetWindowProc(Window, [](HWND, unsigned m, WPARAM, LPARAM) -> LRESULT { return m == WM_CLOSE ? 42 : 0; });
  EXPECT_EQ(SendMessage(Window, WM_CLOSE, 0, 0), 42);
  SetWindowProc(Window, {});
  EXPECT_EQ(SendMessage(Window, WM_CLOSE, 0, 0), 0);
}

TEST_F(WindowTest, ForegroundFollowsTheFocusUnlessOverridden) {
  EXPECT_EQ(GetForegroundWindow(), Window);
  // Focus events take effect only once the queue is read, hence the drains.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Drain();
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Drain();
  EXPECT_EQ(GetForegroundWindow(), Window);
  // An override's result replaces the focus-based answer until an empty function clears it.
  SetForegroundWindowOverride([] { return HWND{}; });
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  SetForegroundWindowOverride({});
  EXPECT_EQ(GetForegroundWindow(), Window);
}

TEST_F(WindowTest, WindowedModeSetsTheClientSize) {
  int w = 0, h = 0;
  GetClientSize(Window, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  // In windowed mode the requested size becomes the client size.
  EXPECT_TRUE(SetWindowMode(Window, false, 640, 480, 0));
  GetClientSize(Window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

}  // namespace
