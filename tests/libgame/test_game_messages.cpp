// The game window's messages: closing with and without confirmation, the help file, full screen, mouse.
#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "test_game_fixture.h"

namespace {

using MessageTest = GameTest;

struct BoxLog {
  std::vector<std::pair<std::string, std::string>> Shown;
  void Answer(int answer) {
    SetMessageBoxHook([this, answer](const std::string& text, const std::string& caption) {
      Shown.emplace_back(text, caption);
      return answer;
    });
  }
};

// Runs the game, pressing a key in frame 1 and quitting by itself after frame 5 if still running.
void RunPressing(TestGame& game, WPARAM key, LPARAM modifiers = 0) {
  ScriptedClock clock;  // a frame due on every pass
  clock.Step = ScriptedClock::kFrame;
  clock.Install();
  game.CatchUp = 0;
  game.Moves = 0;
  game.OnMove = [&game, key, modifiers](int n) {
    if (n == 1) PostMessage(game.GetWindowHandle(), WM_KEYDOWN, key, modifiers);
    if (n == 5) PostQuitMessage(0);
  };
  game.Run();
  ResetClock();
}

TEST_F(MessageTest, EscapeAsksAndOkClosesTheWindow) {
  TestGame game;
  BoxLog boxes;
  boxes.Answer(IDOK);
  RunPressing(game, VK_ESCAPE);

  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].first, "終了してもよろしいですか？");
  EXPECT_EQ(boxes.Shown[0].second, "終了確認");
  EXPECT_FALSE(IsWindow(game.GetWindowHandle()));
  EXPECT_LT(game.Moves, 5);  // the loop ended on the quit message the window's destruction posted
}

TEST_F(MessageTest, CancelKeepsTheGameRunning) {
  TestGame game;
  BoxLog boxes;
  boxes.Answer(IDCANCEL);
  RunPressing(game, VK_ESCAPE);

  EXPECT_EQ(boxes.Shown.size(), 1u);
  EXPECT_TRUE(IsWindow(game.GetWindowHandle()));
  EXPECT_EQ(game.Moves, 5);
}

TEST_F(MessageTest, WithoutConfirmationEscapeClosesAtOnce) {
  TestGame game;
  game.ConfirmExit = 0;
  BoxLog boxes;
  boxes.Answer(IDCANCEL);
  RunPressing(game, VK_ESCAPE);

  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_FALSE(IsWindow(game.GetWindowHandle()));
  EXPECT_LT(game.Moves, 5);
}

TEST_F(MessageTest, F1OpensTheHelpFileOnlyWhenThereIsOne) {
  std::vector<std::string> opened;
  SetShellHook([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  {
    TestGame game;
    RunPressing(game, VK_F1);
    EXPECT_TRUE(opened.empty());
  }
  // The game names its help file with Windows separators, in a folder beside the program's.
  const std::string folder = testing::TempDir() + "vurna-help/";
  std::filesystem::create_directories(folder + "bin");
  std::filesystem::create_directories(folder + "Help");
  std::ofstream(folder + "Help/index.html") << "<html></html>";
  const std::string help = folder + "bin/..\\Help\\index.html";
  {
    TestGame game;
    game.HelpFile = help;
    RunPressing(game, VK_F1, KEY_SHIFT);  // Shift+F1 does nothing
    EXPECT_TRUE(opened.empty());
  }
  {
    TestGame game;
    game.HelpFile = help;
    RunPressing(game, VK_F1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], ResolvePath(help));
    EXPECT_EQ(opened[0].find('\\'), std::string::npos);
  }
  // A help file that is not there: nothing opens, and standard error says so once.
  std::vector<std::string> reports;
  SetReportHook([&](const std::string& line) { reports.push_back(line); });
  {
    TestGame game;
    game.HelpFile = folder + "bin/..\\Help\\missing.html";
    RunPressing(game, VK_F1);
    RunPressing(game, VK_F1);
  }
  SetReportHook({});
  std::filesystem::remove_all(folder);
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(": cannot load " + folder + "Help/missing.html: No such file"), std::string::npos)
      << reports[0];
}

TEST_F(MessageTest, AltEnterTogglesFullScreenBothWays) {
  TestGame game;
  game.FullScreenWidth = 640;
  game.FullScreenHeight = 480;
  game.WndProc(WM_COMMAND, 1, 0);
  EXPECT_EQ(game.FullScreen, 1);
  EXPECT_TRUE(game.GetGraphic()->IsFullScreen());
  EXPECT_EQ(game.GetGraphic()->GetWidth(), 640);
  EXPECT_EQ(game.GetGraphic()->GetHeight(), 480);
  RunPressing(game, VK_RETURN, KEY_ALT);
  EXPECT_EQ(game.FullScreen, 0);
  EXPECT_FALSE(game.GetGraphic()->IsFullScreen());
  EXPECT_EQ(game.GetGraphic()->GetWidth(), 800);
  EXPECT_EQ(game.GetGraphic()->GetHeight(), 600);
}

// A full-screen mode the system refuses leaves the device lost; the loop brings it back windowed, where
// device, window and back buffer agree, and the next Alt+Enter asks for full screen again.
TEST_F(MessageTest, RefusedFullScreenComesBackWindowedAndTheNextToggleTriesAgain) {
  TestGame game;
  game.FullScreenWidth = 1024;
  game.FullScreenHeight = 768;
  int resets = 0;
  GetD3DHooks().Reset = [&] { return ++resets == 1 ? D3DERR_NOTAVAILABLE : D3D_OK; };
  game.WndProc(WM_COMMAND, 1, 0);
  ASSERT_EQ(resets, 1);
  IDirect3DDevice9* device = game.GetGraphic()->GetDevice();
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(game.FullScreen, 0);
  EXPECT_FALSE(game.GetGraphic()->IsFullScreen());

  game.Log.clear();
  game.DrawFrame();  // the loop's device test: reset, nothing drawn
  game.DrawFrame();
  EXPECT_EQ(game.Log, (std::vector<std::string>{"lost", "reset", "draw"}));
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(game.GetGraphic()->GetWidth(), 800);
  EXPECT_EQ(game.GetGraphic()->GetHeight(), 600);
  D3DSURFACE_DESC backBuffer{};
  ASSERT_EQ(device->GetBackBufferDesc(&backBuffer), D3D_OK);
  EXPECT_EQ(backBuffer.Width, 800u);
  EXPECT_EQ(backBuffer.Height, 600u);
  int width = 0, height = 0;
  GetClientSize(game.GetWindowHandle(), &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(SDL_GetWindowFlags(GetSdlWindow(game.GetWindowHandle())) & SDL_WINDOW_FULLSCREEN, 0u);

  game.FullScreenWidth = 640;
  game.FullScreenHeight = 480;
  game.WndProc(WM_COMMAND, 1, 0);
  EXPECT_EQ(game.FullScreen, 1);
  EXPECT_TRUE(game.GetGraphic()->IsFullScreen());
  EXPECT_EQ(game.GetGraphic()->GetWidth(), 640);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(MessageTest, SystemCommandsThatWouldBlankTheScreenAreSwallowed) {
  TestGame game;
  std::vector<WPARAM> passedOn;
  SetDefaultProcedureHook([&](unsigned message, WPARAM wParam) {
    if (message == WM_SYSCOMMAND) passedOn.push_back(wParam);
  });
  game.WndProc(WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  game.WndProc(WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  EXPECT_TRUE(passedOn.empty());  // the system never hears of them, so it starts neither
  EXPECT_EQ(game.FullScreen, 0);
  game.WndProc(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(game.FullScreen, 1);
  EXPECT_TRUE(passedOn.empty());
  // The keyboard menu key goes on to the system after the device has flipped to the desktop surface.
  game.WndProc(WM_SYSCOMMAND, SC_KEYMENU, 0);
  EXPECT_EQ(passedOn, std::vector<WPARAM>{SC_KEYMENU});
}

}  // namespace
