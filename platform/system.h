// Message boxes, the clock, the mouse cursor and the shell, on SDL2 and POSIX.
// The answer of a message box, the clock and the shell can be scripted by tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

// The first thing the program does. A standard descriptor that was closed at start is opened on /dev/null,
// so that nothing opened later (the display's connection, a save file) takes its number and receives what
// is written to it. A write to a pipe whose reader has gone (a closed log, `| head`) fails instead of ending
// the game by SIGPIPE: a message that cannot be written is lost, not the game.
void ProtectStandardStreams();

// The program's arguments after its name, as the entry received them; the shell reads them at start-up.
void SetCommandLine(int argc, const char* const* argv);
void SetCommandLine(std::vector<std::string> arguments);
const std::vector<std::string>& GetCommandLineArguments();

// Message boxes. With no display to show one on, the answer is IDOK (also for OK/Cancel, so that a
// confirmed close still closes).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
int MessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned type);
// Tests answer message boxes themselves; the hook sees text and caption. Empty: a real box.
void SetMessageBoxHook(std::function<int(const std::string& text, const std::string& caption)> hook);

// The clock: a high-resolution counter, a millisecond tick, sleeping and idling. Tests may script all of
// them.
struct Clock {
  std::function<bool(int64_t*)> QueryPerformanceCounter;
  std::function<bool(int64_t*)> QueryPerformanceFrequency;
  std::function<uint32_t()> GetTickCount;
  std::function<void(uint32_t ms)> Sleep;
  // The main loop's wait for its next frame: gives the processor up for ms. Messages that arrive
  // meanwhile stay queued for the next pass, which comes before the frame.
  std::function<void(uint32_t ms)> Idle;
};
Clock& GetClock();  // the machine's clock unless a test replaced its members
void ResetClock();

// Win32 semantics: a display counter, the cursor shown while it is >= 0; returns the new count.
int ShowCursor(bool show);

// Opens a document with the desktop's default handler (xdg-open, the path passed as one argument, never
// through a shell). Does not wait for it; true when the handler was started.
bool ShellExecuteOpen(const std::string& path);
// Tests observe the shell instead of spawning a program.
void SetShellHook(std::function<bool(const std::string& path)> hook);
