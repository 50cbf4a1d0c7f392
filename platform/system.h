// Message boxes, the clock, the mouse cursor and the shell, on SDL2 and POSIX.
// The answer of a message box, the clock and the shell can be scripted by tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window.h"

// Message boxes.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
int MessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned type);
// Tests answer message boxes themselves; the hook sees text and caption. Empty: a real box.
void SetMessageBoxHook(std::function<int(const std::string& text, const std::string& caption)> hook);

// The clock: a high-resolution counter, a millisecond tick and sleeping. Tests may script all three.
struct Clock {
  std::function<bool(int64_t*)> QueryPerformanceCounter;
  std::function<bool(int64_t*)> QueryPerformanceFrequency;
  std::function<uint32_t()> GetTickCount;
  std::function<void(uint32_t ms)> Sleep;
};
Clock& GetClock();  // the machine's clock unless a test replaced its members
void ResetClock();

int ShowCursor(bool show);

// Opens a document with the desktop's default handler, the path passed as one argument (no shell).
bool ShellExecuteOpen(const std::string& path);
// Tests observe the shell instead of spawning a program.
void SetShellHook(std::function<bool(const std::string& path)> hook);
