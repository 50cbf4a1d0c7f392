/*
 * Runs a game in one window. The constructor reads the size options, opens the window and the
 * graphics device, and exits with a message when either fails. Run then pumps window messages and,
 * between them, runs Move and DrawFrame at FrameRate by turning elapsed clock time into whole
 * frames owed. The window procedure finds its game through GameWindowMap and handles the mouse,
 * close confirmation, help and the full-screen toggle. DrawFrame and ApplyDisplayMode share the
 * device recovery through OnLostDevice and OnResetDevice.
 */
#include "libgame/game.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "libgame/graphic.h"
#include "libgame/input.h"
#include "platform/files.h"
#include "platform/system.h"

// The constructor fills this map and the destructor empties it; GameWindowProc routes only windows
// found here to their game.
std::map<HWND, CGame*> GameWindowMap;

namespace {

enum Command : uint16_t { kCommandClose = 0, kCommandFullScreen = 1, kCommandHelp = 2, kCommandShiftHelp = 3 };

constexpr const char* kFatalText =
    "このプログラムにはDirectX 9.0以上が必要です。\n"
    "DirectXの最新版、および最新のドライバが\n"
    "インストールされているかどうかご確認ください。\n";
constexpr const char* kFatalHint =
    "また、起動時のオプションで解像度を変更してみてください。\n"
    "\n"
    "ウィンドウ時640x480、フルスクリーン1024x768の場合：\n"
    "-w WINDOW_W_MAX -h WINDOW_H_MAX -fw 1024 -fh 768";
constexpr const char* kConfirmText = "終了してもよろしいですか？";
constexpr const char* kConfirmCaption = "終了確認";

// The leading decimal digits of an option's value; 0 when there are none.
int32_t ParseNumber(const std::string& text) {
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Stops before another digit could overflow: '99999999999' gives INT32_MAX, '12x' gives 12 and
    // '-5' gives 0.
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

LRESULT DefaultWindowProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT GameWindowProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  const auto found = GameWindowMap.find(window);
  if (found == GameWindowMap.end()) return DefWindowProc(window, message, wParam, lParam);
  return found->second->WndProc(message, wParam, lParam);
}

CGame::CGame(const std::string& title, bool hasMenu, bool suppressHint)
    : HasMenu(hasMenu ? 1 : 0), ExeDirectory(GetExeDirectory()), Title(title) {
  // Esc asks to close, Alt+Enter toggles full screen, F1 opens help and Shift+F1 is swallowed;
  // WndProc receives each as WM_COMMAND.
  const ACCEL accelerators[] = {
      {0, VK_ESCAPE, kCommandClose},
      {KEY_ALT, VK_RETURN, kCommandFullScreen},
      {0, VK_F1, kCommandHelp},
      {KEY_SHIFT, VK_F1, kCommandShiftHelp},
  };
  AccelTable.reset(CreateAcceleratorTable(accelerators, 4));

  // Must run before the window is created, because the window takes its size from the options.
  ReadCommandLine(GetCommandLineArguments());

  WindowHandle = CreateGameWindow(Title, 0, 0, WindowWidth, WindowHeight, ResolvePath(ExeDirectory + "vo.ico"));
  std::string failure;
  if (WindowHandle) {
    GameWindowMap[WindowHandle] = this;
    Graphic = std::make_unique<CGraphicDevice>(WindowHandle);
    if (!Graphic->GetD3D()) {
      failure = "cannot start the graphics system";
    } else if (!Graphic->GetDevice()) {
      failure = "cannot create the graphics device (OpenGL 3.3) for " + std::to_string(WindowWidth) + " x " +
                std::to_string(WindowHeight);
    }
  } else {
    failure = "cannot open the game window of " + std::to_string(WindowWidth) + " x " + std::to_string(WindowHeight);
  }
  if (!failure.empty()) {
    // The box may not show (no display), so the reason also goes where a terminal sees it.
    const std::string reason = GetLastErrorText();
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, failure.c_str(),
                 reason.empty() ? "no reason given" : reason.c_str());
    std::string text = kFatalText;
    if (!suppressHint) text += kFatalHint;
    MessageBox(WindowHandle, text, Title, MB_OK);
    std::exit(1);
  }

  // The window shows black before any switch to full screen and before the first frame.
  Graphic->Clear(0xFF000000);
  Graphic->Present();
  if (FullScreen) ApplyDisplayMode();

  // Input is made last, after any failure could have exited.
  Input = std::make_unique<CInput>(WindowHandle);
}

CGame::~CGame() {
  // Input and graphics are released before the window they were made for.
  Input.reset();
  Graphic.reset();
  const auto found = GameWindowMap.find(WindowHandle);
  // Removes the entry only when it still belongs to this game.
  if (found != GameWindowMap.end() && found->second == this) GameWindowMap.erase(found);
  if (WindowHandle && IsWindow(WindowHandle)) {
    // The window goes back to the default procedure before it is destroyed, so the messages sent
    // while it closes no longer reach this game.
    SetWindowProc(WindowHandle, DefaultWindowProc);
    DestroyWindow(WindowHandle);
  }
}

// Later options override earlier ones; an option at the end without its value is ignored. A size below 1
// (no digits read as 0) would make a window nothing can be seen in: that dimension takes its default.
void CGame::ReadCommandLine(const std::vector<std::string>& arguments) {
  struct SizeOption {
    const char* Name;
    int32_t* First;
    int32_t* Second;
    int32_t Default;
  };
  const SizeOption sizes[] = {
      {"-w", &WindowWidth, &FullScreenWidth, DefaultWidth},
      {"-h", &WindowHeight, &FullScreenHeight, DefaultHeight},
      {"-ww", &WindowWidth, nullptr, DefaultWidth},
      {"-wh", &WindowHeight, nullptr, DefaultHeight},
      {"-fw", &FullScreenWidth, nullptr, DefaultWidth},
      {"-fh", &FullScreenHeight, nullptr, DefaultHeight},
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string option = arguments[i];
    // An option in the last place has no value, so a trailing '-w' is skipped.
    const bool hasValue = i + 1 < arguments.size();
    if (hasValue) {
      for (const SizeOption& size : sizes) {
        if (option != size.Name) continue;
        // Consumes the value, so the loop resumes after it.
        const std::string& text = arguments[++i];
        int32_t value = ParseNumber(text);
        // '-w abc' reads as 0, and so does '-w 0'; both are reported and take the default.
        if (value < 1) {
          ReportLine(option + " " + text + ": a size must be 1 or more; the default " +
                     std::to_string(size.Default) + " is used");
          value = size.Default;
        }
        *size.First = value;
        // '-w' and '-h' set both the windowed size and the full-screen size.
        if (size.Second) *size.Second = value;
        break;
      }
    }
    if (option == "-r" && hasValue) RefreshRate = ParseNumber(arguments[i + 1]);
    if (option == "-f") FullScreen = 1;
    if (option == "-nce") ConfirmExit = 0;
  }
}

LRESULT CGame::WndProc(unsigned message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      // lParam packs the client coordinates: x in the low 16 bits and y in the high 16 bits.
      MouseX = static_cast<int32_t>(lParam & 0xFFFF);
      MouseY = static_cast<int32_t>((lParam >> 16) & 0xFFFF);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      MouseLeft = message == WM_LBUTTONDOWN;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      MouseMiddle = message == WM_MBUTTONDOWN;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      MouseRight = message == WM_RBUTTONDOWN;
      break;
    case WM_NCLBUTTONDBLCLK:
      // A double click on the title bar toggles full screen instead of the system's maximize.
      ToggleFullScreen();
      return 0;
    case WM_PAINT:
      DrawFrame();
      break;
    case WM_CLOSE:
      // ConfirmExit, cleared by -nce, skips the question; choosing Cancel keeps the window open.
      if (!ConfirmExit || MessageBox(WindowHandle, kConfirmText, kConfirmCaption, MB_OKCANCEL) == IDOK) {
        DestroyWindow(WindowHandle);
      }
      return 0;
    case WM_DESTROY:
      // The quit message ends Run's loop.
      PostQuitMessage(0);
      return 0;
    case WM_COMMAND:
      switch (wParam) {
        case kCommandClose:
          // Esc goes through WM_CLOSE, so it asks the same question as the close button.
          SendMessage(WindowHandle, WM_CLOSE, 0, 0);
          return 0;
        case kCommandFullScreen:
          ToggleFullScreen();
          return 0;
        case kCommandHelp:
          // A help file that is not there opens nothing; standard error says why.
          if (!HelpFile.empty()) {
            // An empty answer means the file can be read.
            const std::string why = DescribeUnreadable(HelpFile, "");
            if (why.empty()) {
              ShellExecuteOpen(ResolvePath(HelpFile));
            } else {
              ReportLoadFailure(HelpFile, why);
            }
          }
          return 0;
        case kCommandShiftHelp:
          return 0;
      }
      break;
    case WM_SYSCOMMAND:
      switch (wParam) {
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
          // Returning 0 keeps the screen saver and the monitor power-off from starting while the
          // game runs.
          return 0;
        case SC_MAXIMIZE:
          ToggleFullScreen();
          return 0;
        case SC_KEYMENU:
          // Shows the GDI surface before the default handling opens the window menu.
          Graphic->FlipToGdiSurface();
          break;
      }
      break;
  }
  return DefWindowProc(WindowHandle, message, wParam, lParam);
}

void CGame::Dispatch(const MSG& msg) {
  if (msg.message == WM_QUIT) return;
  // A key from the accelerator table is turned into a WM_COMMAND for WndProc and is not dispatched
  // again.
  if (TranslateAccelerator(WindowHandle, AccelTable.get(), &msg)) return;
  DispatchMessage(&msg);
}

void CGame::Run() {
  // Makes the device resources before the window's messages are switched to this game.
  OnResetDevice();
  SetWindowProc(WindowHandle, GameWindowProc);
  MSG msg{};
  // Starts counting from here, so the time spent loading is not owed as frames.
  ResetTimer();
  while (msg.message != WM_QUIT) {
    if (PauseWhenInactive && GetForegroundWindow() != WindowHandle) {
      // Time spent in the background is never caught up.
      GetMessage(&msg);
      Dispatch(msg);
      ResetTimer();
    } else if (PeekMessage(&msg)) {
      Dispatch(msg);
    } else {
      if (Suspended || MenuOpen) continue;
      AdvanceClock();
      // On a display refreshing at the frame rate, presenting paces the loop.
      if (Graphic->GetRefreshRate() == FrameRate || FrameAccumulator >= 1.0) {
        if (CatchUp) {
          // Runs one Move per whole frame owed: 2.3 gives two Moves and keeps 0.3.
          while (FrameAccumulator >= 1.0) {
            Move();
            FrameAccumulator -= 1.0;
          }
        } else {
          // Without catch-up, any time owed beyond one frame is dropped, and a single Move runs.
          FrameAccumulator = 0.0;
          Move();
        }
        DrawFrame();
      } else {
        WaitForNextFrame();
      }
    }
  }
  // Hands the window back, so messages after the loop no longer reach the game.
  if (IsWindow(WindowHandle)) SetWindowProc(WindowHandle, DefaultWindowProc);
}

void CGame::AdvanceClock() {
  Clock& clock = GetClock();
  int64_t frequency = 0;
  if (clock.QueryPerformanceFrequency(&frequency)) {
    int64_t counter = 0;
    clock.QueryPerformanceCounter(&counter);
    // Frames owed grow by elapsed counts × FrameRate / frequency: 166,667 counts at 10,000,000 per
    // second and 60 fps add 1.0.
    FrameAccumulator += static_cast<double>(counter - LastCounter) * FrameRate / static_cast<double>(frequency);
    LastCounter = counter;
  } else {
    const uint32_t tick = clock.GetTickCount();
    // The unsigned subtraction survives the tick count wrapping: LastTick 0xFFFFFFFB and tick 5
    // give 10 ms, which is 0.6 of a frame at 60.
    FrameAccumulator += static_cast<double>(static_cast<uint32_t>(tick - LastTick)) * FrameRate / 1000.0;
    LastTick = tick;
  }
}

// Without a display that paces the presents the loop would poll the clock on a whole core. It idles
// instead until the frame is due, never past it, so the frames run on the same ticks.
void CGame::WaitForNextFrame() {
  if (FrameRate <= 0.0) return;
  // Accumulator 0.4 at 60 fps gives (1 − 0.4) × 1000 / 60 = 10 ms. The wait is truncated to whole
  // milliseconds and capped at one second, and a wait under 1 ms is not made.
  const double ms = (1.0 - FrameAccumulator) * 1000.0 / FrameRate;
  if (ms >= 1.0) GetClock().Idle(static_cast<uint32_t>(std::min(ms, 1000.0)));
}

void CGame::ResetTimer() {
  Clock& clock = GetClock();
  int64_t frequency = 0;
  // Chooses the clock source by the same test as AdvanceClock, so both read the same counter.
  if (clock.QueryPerformanceFrequency(&frequency)) {
    clock.QueryPerformanceCounter(&LastCounter);
  } else {
    LastTick = clock.GetTickCount();
  }
}

void CGame::DrawFrame() {
  IDirect3DDevice9* device = Graphic->GetDevice();
  // A missing device is treated as one awaiting reset, so recovery is tried.
  const HRESULT level = device ? device->TestCooperativeLevel() : D3DERR_DEVICENOTRESET;
  if (level == D3DERR_DEVICELOST) {
    // A device that is still lost cannot be reset yet, so the frame is skipped after a short
    // sleep.
    GetClock().Sleep(50);
  } else if (level == D3DERR_DEVICENOTRESET) {
    OnLostDevice();
    // A reset that fails is tried again on the next frame.
    if (Graphic->Reset()) OnResetDevice();
  } else {
    Graphic->BeginScene();
    Draw();
    Graphic->EndScene();
    Graphic->Present();
  }
}

void CGame::ApplyDisplayMode() {
  if (FullScreen) {
    Graphic->SetWidth(FullScreenWidth);
    Graphic->SetHeight(FullScreenHeight);
    // Full screen uses the -r refresh rate; windowed mode asks for 0.
    Graphic->SetRefreshRate(RefreshRate);
  } else {
    Graphic->SetWidth(WindowWidth);
    Graphic->SetHeight(WindowHeight);
    Graphic->SetRefreshRate(0);
  }
  Graphic->SetFullScreen(FullScreen != 0);
  // Resources tied to the device are released before the reset and rebuilt only when it succeeds.
  OnLostDevice();
  if (Graphic->Reset()) {
    OnResetDevice();
    return;
  }
  // The device is lost now, and the loop's recovery resets it with what is asked here: the windowed mode,
  // which the system takes, rather than the refused one again. The device, the window and the game's
  // viewport then agree, and the next toggle asks for full screen afresh.
  FullScreen = 0;
  Graphic->SetWidth(WindowWidth);
  Graphic->SetHeight(WindowHeight);
  Graphic->SetRefreshRate(0);
  Graphic->SetFullScreen(false);
}

void CGame::ToggleFullScreen() {
  // Reads the device's real state rather than FullScreen, which a refused switch has cleared.
  FullScreen = Graphic->IsFullScreen() ? 0 : 1;
  ApplyDisplayMode();
}
