// The window and its messages, on SDL2.
//
// SDL events become the window messages the application shell answers (WM_CLOSE, WM_PAINT, the mouse
// messages, WM_QUIT), and the four accelerator keys become WM_COMMAND through TranslateAccelerator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;

struct PlatformWindow;
using HWND = PlatformWindow*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_ACTIVATEAPP = 0x001C;
constexpr unsigned WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;

constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// Virtual keys carried by WM_KEYDOWN (wParam); modifiers in lParam bits below.
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_F1 = 0x70;
constexpr LPARAM KEY_ALT = 1 << 29;
constexpr LPARAM KEY_SHIFT = 1 << 28;
constexpr LPARAM KEY_CONTROL = 1 << 27;
constexpr LPARAM KEY_REPEAT = 1 << 30;  // the key was already down: an auto-repeat

struct MSG {
  HWND hwnd = nullptr;
  unsigned message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// An accelerator: a key with exactly these modifiers (KEY_ALT, KEY_SHIFT, KEY_CONTROL), sent as WM_COMMAND
// with the command id in wParam.
struct ACCEL {
  LPARAM modifiers;
  WPARAM key;
  uint16_t command;
};
struct AcceleratorTable;
using HACCEL = AcceleratorTable*;
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
void DestroyAcceleratorTable(HACCEL table);
// A key-down that matches an entry is turned into WM_COMMAND and dispatched; returns true then.
bool TranslateAccelerator(HWND window, HACCEL table, const MSG* msg);

using WNDPROC = std::function<LRESULT(HWND, unsigned, WPARAM, LPARAM)>;
LRESULT DefWindowProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
// Tests see which messages reach the system's default procedure; empty: none are observed.
void SetDefaultProcedureHook(std::function<void(unsigned message, WPARAM wParam)> hook);

// Initialises SDL video on first use; returns null when no window can be made. Video falls back on the
// offscreen or dummy driver only when SDL_VIDEODRIVER asks for it: without a display there is no window.
HWND CreateGameWindow(const std::string& title, int x, int y, int clientWidth, int clientHeight,
                      const std::string& iconPath);
void DestroyWindow(HWND window);  // sends WM_DESTROY to the procedure, then closes the window
// Why the last window or device call failed, as the system put it.
std::string GetLastErrorText();
bool IsWindow(HWND window);
void SetWindowProc(HWND window, WNDPROC procedure);  // empty: DefWindowProc
SDL_Window* GetSdlWindow(HWND window);
// Windowed: the given client size at (0, 0), shown. Full screen: the display mode nearest the size and
// refresh rate. Returns false when the system refused.
bool SetWindowMode(HWND window, bool fullScreen, int width, int height, int refreshRate);
void GetClientSize(HWND window, int* width, int* height);
// The window while it has the input focus; a window that never lost it counts as in front.
HWND GetForegroundWindow();
// Tests decide which window is in front; empty: the focus decides.
void SetForegroundWindowOverride(std::function<HWND()> foreground);

// Messages. Peek takes a waiting message without blocking; Get blocks until one arrives and returns false
// when it is WM_QUIT. After PostQuitMessage the next message taken is WM_QUIT (code in wParam).
bool PeekMessage(MSG* msg);
bool GetMessage(MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT SendMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void PostMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int code);
