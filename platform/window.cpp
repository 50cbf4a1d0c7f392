#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "platform/display_loss.h"
#include "platform/icon.h"
#include "platform/sdl_video.h"

struct SdlWindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

struct PlatformWindow {
  std::unique_ptr<SDL_Window, SdlWindowDeleter> Sdl;
  WNDPROC Procedure;
};

struct AcceleratorTable {
  std::vector<ACCEL> Entries;
};

namespace {

struct MessageState {
  std::vector<std::unique_ptr<PlatformWindow>> Windows;
  std::deque<MSG> Queue;
  bool QuitPending = false;
  int QuitCode = 0;
  // The window with the input focus. A new window is in front until it loses the focus: some video drivers
  // (offscreen among them) never report focus at all.
  HWND Foreground = nullptr;
  std::function<HWND()> ForegroundOverride;
  std::function<void(unsigned, WPARAM)> DefaultProcedureHook;

  // At the program's exit the windows are let go, never closed: that exit may come from the display's own
  // end, and closing a window then would wait for a server that is gone (SDL waits for the unmapping). The
  // end of the connection takes the windows with it.
  ~MessageState() {
    for (const auto& window : Windows) static_cast<void>(window->Sdl.release());
  }
};

MessageState& State() {
  static MessageState state;
  return state;
}

HWND FindWindow(Uint32 sdlId) {
  for (const auto& window : State().Windows) {
    if (SDL_GetWindowID(window->Sdl.get()) == sdlId) return window.get();
  }
  return nullptr;
}

// Ends the game if the display its window is on has been lost.
void CheckDisplay() {
  if (!State().Windows.empty()) EndIfDisplayLost(State().Windows.front()->Sdl.get());
}

void Post(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  State().Queue.push_back(MSG{window, message, wParam, lParam});
}

LPARAM PointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) & 0xFFFF) << 16);
}

WPARAM VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<WPARAM>(key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return 0x20;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    default: return 0;
  }
}

void TranslateKey(const SDL_KeyboardEvent& key) {
  const HWND window = FindWindow(key.windowID);
  const WPARAM vk = VirtualKey(key.keysym.sym);
  if (!window || vk == 0) return;
  LPARAM flags = 0;
  if (key.keysym.mod & KMOD_ALT) flags |= KEY_ALT;
  if (key.keysym.mod & KMOD_SHIFT) flags |= KEY_SHIFT;
  if (key.keysym.mod & KMOD_CTRL) flags |= KEY_CONTROL;
  if (key.repeat) flags |= KEY_REPEAT;
  if (key.type == SDL_KEYUP) {
    Post(window, WM_KEYUP, vk, flags);
    return;
  }
  // As on Windows, a key pressed with Alt (and F10) is a system key.
  const bool system = (flags & KEY_ALT) || vk == VK_F1 + 9;
  Post(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, flags);
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  MessageState& state = State();
  const HWND window = FindWindow(event.windowID);
  if (!window) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Post(window, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED: {
      // One pending WM_PAINT per window, as the system keeps a single update region.
      const bool pending = std::any_of(state.Queue.begin(), state.Queue.end(), [window](const MSG& m) {
        return m.hwnd == window && m.message == WM_PAINT;
      });
      if (!pending) Post(window, WM_PAINT, 0, 0);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      state.Foreground = window;
      Post(window, WM_ACTIVATEAPP, 1, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (state.Foreground == window) state.Foreground = nullptr;
      Post(window, WM_ACTIVATEAPP, 0, 0);
      break;
    default:
      break;
  }
}

void TranslateMouseButton(const SDL_MouseButtonEvent& event) {
  const HWND window = FindWindow(event.windowID);
  if (!window) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  unsigned message;
  switch (event.button) {
    case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    default: return;
  }
  Post(window, message, 0, PointParam(event.x, event.y));
}

void Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key);
      break;
    case SDL_MOUSEMOTION:
      if (const HWND window = FindWindow(event.motion.windowID)) {
        Post(window, WM_MOUSEMOVE, 0, PointParam(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateMouseButton(event.button);
      break;
    case SDL_QUIT:
      // Wayland's failed connection comes as a quit.
      CheckDisplay();
      // Closing the last window does not quit (see InitSdlVideo), so this comes from outside, an interrupt
      // or a termination signal: ask every window to close as its close box would.
      for (const auto& window : State().Windows) Post(window.get(), WM_CLOSE, 0, 0);
      if (State().Windows.empty()) PostQuitMessage(0);
      break;
    default:
      break;
  }
}

bool TakeMessage(MSG* msg) {
  MessageState& state = State();
  if (state.QuitPending) {
    state.QuitPending = false;
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(state.QuitCode), 0};
    return true;
  }
  if (state.Queue.empty()) return false;
  *msg = state.Queue.front();
  state.Queue.pop_front();
  return true;
}

bool VideoStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void SetIcon(SDL_Window* window, const std::string& path) {
  IconImage icon = ReadIconFile(path);
  if (icon.Pixels.empty()) return;
  std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(icon.Pixels.data(), icon.Width, icon.Height, 32, icon.Width * 4,
                                         SDL_PIXELFORMAT_ARGB8888));
  if (surface) SDL_SetWindowIcon(window, surface.get());
}

}  // namespace

bool InitSdlVideo() {
  // Another part of the program may have started video already; the attributes are ours to set all the same.
  static bool configured = false;
  if (configured && VideoStarted()) return true;
  // The shell decides when the game ends: closing the window goes through WM_CLOSE, never straight to a quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!VideoStarted()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL falls back on a driver that shows nothing when no display answers; a game nobody sees and nobody
    // can close is a failure, unless that driver was asked for (tests, the headless runner).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool askedFor = asked && std::string(asked).find(driver) != std::string::npos;
    if ((driver == "offscreen" || driver == "dummy") && !askedFor) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetError("no display found (DISPLAY and WAYLAND_DISPLAY name none that answers)");
      return false;
    }
    WatchDisplayConnection(driver.c_str());
    // The GL driver stays loaded for the run: SDL would unload it with the last window and load it again
    // for the next, and what the driver keeps would then look like leaks of an unknown library.
    SDL_GL_LoadLibrary(nullptr);
  }
  configured = true;
  // Windows are made for a GL 3.3 core context: 8-bit colour without destination alpha (the back buffer is
  // never blended against its own alpha, and an alpha channel would make the window translucent under some
  // compositors), a 16-bit depth buffer, double buffered.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  return true;
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  auto* table = new AcceleratorTable;
  if (entries && count > 0) table->Entries.assign(entries, entries + count);
  return table;
}

void DestroyAcceleratorTable(HACCEL table) { delete table; }

bool TranslateAccelerator(HWND window, HACCEL table, const MSG* msg) {
  if (!table || !msg || !IsWindow(window) || msg->hwnd != window) return false;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
  const LPARAM modifiers = msg->lParam & (KEY_ALT | KEY_SHIFT | KEY_CONTROL);
  for (const ACCEL& entry : table->Entries) {
    if (entry.key == msg->wParam && entry.modifiers == modifiers) {
      SendMessage(window, WM_COMMAND, entry.command, 0);
      return true;
    }
  }
  return false;
}

LRESULT DefWindowProc(HWND, unsigned message, WPARAM wParam, LPARAM) {
  if (State().DefaultProcedureHook) State().DefaultProcedureHook(message, wParam);
  return 0;
}

void SetDefaultProcedureHook(std::function<void(unsigned message, WPARAM wParam)> hook) {
  State().DefaultProcedureHook = std::move(hook);
}

HWND CreateGameWindow(const std::string& title, int x, int y, int clientWidth, int clientHeight,
                      const std::string& iconPath) {
  if (!InitSdlVideo()) return nullptr;
  std::unique_ptr<SDL_Window, SdlWindowDeleter> sdl(
      SDL_CreateWindow(title.c_str(), x, y, clientWidth, clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN));
  if (!sdl) return nullptr;
  SetIcon(sdl.get(), iconPath);
  auto window = std::make_unique<PlatformWindow>();
  window->Sdl = std::move(sdl);
  const HWND handle = window.get();
  State().Windows.push_back(std::move(window));
  State().Foreground = handle;
  return handle;
}

std::string GetLastErrorText() { return SDL_GetError(); }

void DestroyWindow(HWND window) {
  if (!IsWindow(window)) return;
  SendMessage(window, WM_DESTROY, 0, 0);
  MessageState& state = State();
  // The procedure may have destroyed the window already.
  const auto found = std::find_if(state.Windows.begin(), state.Windows.end(),
                                  [window](const auto& w) { return w.get() == window; });
  if (found == state.Windows.end()) return;
  std::erase_if(state.Queue, [window](const MSG& m) { return m.hwnd == window; });
  if (state.Foreground == window) state.Foreground = nullptr;
  state.Windows.erase(found);
}

bool IsWindow(HWND window) {
  if (!window) return false;
  const auto& windows = State().Windows;
  return std::any_of(windows.begin(), windows.end(), [window](const auto& w) { return w.get() == window; });
}

void SetWindowProc(HWND window, WNDPROC procedure) {
  if (IsWindow(window)) window->Procedure = std::move(procedure);
}

SDL_Window* GetSdlWindow(HWND window) { return IsWindow(window) ? window->Sdl.get() : nullptr; }

bool SetWindowMode(HWND window, bool fullScreen, int width, int height, int refreshRate) {
  SDL_Window* sdl = GetSdlWindow(window);
  if (!sdl) return false;
  if (!fullScreen) {
    if (SDL_SetWindowFullscreen(sdl, 0) != 0) return false;
    SDL_SetWindowSize(sdl, width, height);
    SDL_SetWindowPosition(sdl, 0, 0);
    SDL_ShowWindow(sdl);
    return true;
  }
  const int display = SDL_GetWindowDisplayIndex(sdl);
  if (display < 0) return false;
  SDL_DisplayMode wanted{};
  wanted.w = width;
  wanted.h = height;
  wanted.refresh_rate = refreshRate;
  SDL_DisplayMode closest{};
  if (!SDL_GetClosestDisplayMode(display, &wanted, &closest)) return false;
  if (SDL_SetWindowDisplayMode(sdl, &closest) != 0) return false;
  return SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) == 0;
}

void GetClientSize(HWND window, int* width, int* height) {
  int w = 0, h = 0;
  if (SDL_Window* sdl = GetSdlWindow(window)) SDL_GetWindowSize(sdl, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

HWND GetForegroundWindow() {
  const MessageState& state = State();
  if (state.ForegroundOverride) return state.ForegroundOverride();
  return state.Foreground;
}

void SetForegroundWindowOverride(std::function<HWND()> foreground) {
  State().ForegroundOverride = std::move(foreground);
}

bool PeekMessage(MSG* msg) {
  if (VideoStarted()) {
    // The connection may have failed outside SDL's own calls (in a present); pumping would then never return
    // on Wayland.
    CheckDisplay();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
  }
  return TakeMessage(msg);
}

bool GetMessage(MSG* msg) {
  SDL_Event event;
  while (!PeekMessage(msg)) {
    // Nothing can arrive without video, or when waiting fails: hand back an empty message rather than hang.
    if (!VideoStarted() || !SDL_WaitEvent(&event)) {
      *msg = MSG{};
      return true;
    }
    Translate(event);
  }
  return msg->message != WM_QUIT;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  // A copy: the procedure may replace itself or destroy the window while it runs.
  const WNDPROC procedure = window->Procedure;
  if (!procedure) return DefWindowProc(window, message, wParam, lParam);
  return procedure(window, message, wParam, lParam);
}

void PostMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  Post(window, message, wParam, lParam);
}

void PostQuitMessage(int code) {
  State().QuitPending = true;
  State().QuitCode = code;
}
