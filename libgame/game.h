// The application shell: the game window, its command line and messages, the graphics device and input
// objects, and the fixed-rate main loop with lost-device handling. A game derives from CGame and overrides
// Move and Draw.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class CGraphicDevice;
class CInput;

class CGame {
 public:
  // Reads the process command line (SetCommandLine). suppressHint leaves the resolution hint out of the
  // fatal message shown when no graphics device can be created.
  CGame(const std::string& title, bool hasMenu, bool suppressHint);
  virtual ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  void Run();
  virtual LRESULT WndProc(unsigned message, WPARAM wParam, LPARAM lParam);
  virtual void Move() {}
  virtual void Draw() {}
  virtual void OnLostDevice() {}
  virtual void OnResetDevice() {}

  void DrawFrame();
  void ResetTimer();
  void ApplyDisplayMode();
  void ToggleFullScreen();

  CGraphicDevice* GetGraphic() const { return Graphic.get(); }
  CInput* GetInput() const { return Input.get(); }
  HWND GetWindowHandle() const { return WindowHandle; }

  // Set by the derived game or the program entry before Run.
  uint8_t ConfirmExit = 1;
  std::string HelpFile;
  double FrameRate = 60.0;
  uint8_t CatchUp = 1;
  uint8_t PauseWhenInactive = 1;

 protected:
  struct AccelDeleter {
    void operator()(AcceleratorTable* table) const { DestroyAcceleratorTable(table); }
  };

  void ReadCommandLine(const std::vector<std::string>& arguments);
  void AdvanceClock();
  // Idles while the next frame is not yet due.
  void WaitForNextFrame();
  void Dispatch(const MSG& msg);

  std::unique_ptr<AcceleratorTable, AccelDeleter> AccelTable;
  HWND WindowHandle = nullptr;
  std::unique_ptr<CGraphicDevice> Graphic;
  std::unique_ptr<CInput> Input;
  int32_t MouseX = 0, MouseY = 0;
  uint8_t MouseLeft = 0, MouseMiddle = 0, MouseRight = 0;
  int64_t LastCounter = 0;
  uint32_t LastTick = 0;
  double FrameAccumulator = 0.0;
  uint8_t Suspended = 0;
  // This platform draws no menu bar, so the cursor is never in one.
  uint8_t MenuOpen = 0;
  uint8_t HasMenu = 0;
  static constexpr int32_t DefaultWidth = 800, DefaultHeight = 600;
  int32_t WindowWidth = DefaultWidth, WindowHeight = DefaultHeight;
  int32_t FullScreenWidth = DefaultWidth, FullScreenHeight = DefaultHeight;
  int32_t RefreshRate = 60;
  uint8_t FullScreen = 0;
  std::string ExeDirectory;
  std::string Title;
};

// Window handle to its game, for the window procedure that Run installs.
extern std::map<HWND, CGame*> GameWindowMap;

LRESULT DefaultWindowProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT GameWindowProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
