// Start-up: the command line, the mode the device starts in, and the one fatal path.
#include <cstdio>

#include "platform/files.h"
#include "test_game_fixture.h"

namespace {

using CommandLineTest = GameTest;

// Defaults of a game with no options. Field order matches the brace lists in the cases: window
// size, full-screen size, refresh, full screen, confirm exit.
struct Settings {
  int windowWidth = 800, windowHeight = 600;
  int fullWidth = 800, fullHeight = 600;
  int refresh = 60;
  int fullScreen = 0;
  int confirmExit = 1;
};

TEST_F(CommandLineTest, OptionsSetTheirFields) {
  struct Case {
    std::vector<std::string> args;
    Settings expected;
  };
  // -w and -h set both the window and the full-screen size, while -ww/-wh/-fw/-fh set one of them.
  // Applied in order, so -w after -ww overrides the window width, and -ww after -w overrides only
  // the window width.
  const Case cases[] = {
      {{}, {}},
      {{"-w", "640", "-h", "480"}, {640, 480, 640, 480, 60, 0, 1}},
      {{"-ww", "320", "-wh", "240", "-fw", "1024", "-fh", "768"}, {320, 240, 1024, 768, 60, 0, 1}},
      {{"-r", "75"}, {800, 600, 800, 600, 75, 0, 1}},
      {{"-nce"}, {800, 600, 800, 600, 60, 0, 0}},
      {{"-w"}, {}},                                     // no value: ignored
      {{"-h", "480", "-w"}, {800, 480, 800, 480, 60, 0, 1}},
      {{"-ww", "640", "-w", "1024"}, {1024, 600, 1024, 600, 60, 0, 1}},  // later options win
      {{"-w", "1024", "-ww", "640"}, {640, 600, 1024, 600, 60, 0, 1}},
      {{"-w", "640x480", "-h", "480abc"}, {640, 480, 640, 480, 60, 0, 1}},  // leading digits
      {{"-W", "640", "--nce"}, {}},                                         // exact matches only
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // The options are set before the game is built, which reads them as it starts.
    SetCommandLine(c.args);
    TestGame game;
    EXPECT_EQ(game.WindowWidth, c.expected.windowWidth);
    EXPECT_EQ(game.WindowHeight, c.expected.windowHeight);
    EXPECT_EQ(game.FullScreenWidth, c.expected.fullWidth);
    EXPECT_EQ(game.FullScreenHeight, c.expected.fullHeight);
    EXPECT_EQ(game.RefreshRate, c.expected.refresh);
    EXPECT_EQ(game.FullScreen, c.expected.fullScreen);
    EXPECT_EQ(game.ConfirmExit, c.expected.confirmExit);
  }
}

// A size below 1 (no leading digits read as 0) would open a window nothing shows in: that dimension takes
// its default, and standard error says so once per option.
TEST_F(CommandLineTest, SizesBelowOneTakeTheDefaultAndSaySo) {
  struct Case {
    std::vector<std::string> args;
    Settings expected;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"-w", "0"}, {}, {"-w 0: a size must be 1 or more; the default 800 is used"}},
      {{"-w", "-5", "-h", "abc"},
       {},
       {"-w -5: a size must be 1 or more; the default 800 is used",
        "-h abc: a size must be 1 or more; the default 600 is used"}},
      {{"-ww", "640", "-wh", "0", "-fh", "x"},
       {640, 600, 800, 600, 60, 0, 1},
       {"-wh 0: a size must be 1 or more; the default 600 is used",
        "-fh x: a size must be 1 or more; the default 600 is used"}},
      {{"-fw", "1024", "-w", "abc"}, {}, {"-w abc: a size must be 1 or more; the default 800 is used"}},
      // A value is taken even if it looks like an option.
      {{"extra", "-wh", "-nce"}, {}, {"-wh -nce: a size must be 1 or more; the default 600 is used"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    std::vector<std::string> lines;
    // Each report is collected instead of reaching standard error. The hook captures this
    // iteration's vector by reference.
    SetReportHook([&lines](const std::string& reported) { lines.push_back(reported); });
    SetCommandLine(c.args);
    TestGame game;
    // Cleared before the checks so no later game reports into a vector that goes out of scope at
    // the end of the iteration.
    SetReportHook({});
    EXPECT_EQ(game.WindowWidth, c.expected.windowWidth);
    EXPECT_EQ(game.WindowHeight, c.expected.windowHeight);
    EXPECT_EQ(game.FullScreenWidth, c.expected.fullWidth);
    EXPECT_EQ(game.FullScreenHeight, c.expected.fullHeight);
    // The device takes the width after the fallback, so a rejected size never reaches the
    // graphics.
    EXPECT_EQ(game.GetGraphic()->GetWidth(), c.expected.windowWidth);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      // Each report is prefixed with the program's short name and a colon.
      EXPECT_EQ(lines[i], std::string(program_invocation_short_name) + ": " + c.lines[i]);
    }
  }
}

TEST_F(CommandLineTest, StartsWindowedAtTheRequestedClientSize) {
  SetCommandLine({"-ww", "640", "-wh", "480", "-r", "75"});
  TestGame game;
  EXPECT_FALSE(game.GetGraphic()->IsFullScreen());
  EXPECT_EQ(game.GetGraphic()->GetWidth(), 640);
  EXPECT_EQ(game.GetGraphic()->GetHeight(), 480);
  int width = 0, height = 0;
  // Checks the client area of the real window, not only the graphics object's idea of it.
  GetClientSize(game.GetWindowHandle(), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

// -f turns on full screen, and the device takes the -fw/-fh size rather than the window default.
TEST_F(CommandLineTest, FullScreenOptionSwitchesAfterTheFirstBlackFrame) {
  SetCommandLine({"-f", "-fw", "1024", "-fh", "768"});
  TestGame game;
  EXPECT_EQ(game.FullScreen, 1);
  EXPECT_TRUE(game.GetGraphic()->IsFullScreen());
  EXPECT_EQ(game.GetGraphic()->GetWidth(), 1024);
  EXPECT_EQ(game.GetGraphic()->GetHeight(), 768);
  EXPECT_NE(game.GetInput(), nullptr);
}

// The message box hook runs in the dying child: it reports what the box showed on stderr.
void ReportBoxes() {
  // Shows the box as one line "[caption|text]", newlines turned into '/', so the death-test
  // pattern can match it. Returns IDOK as if the box were dismissed.
  SetMessageBoxHook([](const std::string& text, const std::string& caption) {
    std::string shown = "[" + caption + "|" + text + "]";
    for (char& c : shown) {
      if (c == '\n') c = '/';
    }
    std::fprintf(stderr, "%s\n", shown.c_str());
    return IDOK;
  });
  // Device creation always fails, which drives start-up into its fatal path.
  GetD3DHooks().CreateDevice = [](D3DDEVTYPE, DWORD) { return D3DERR_NOTAVAILABLE; };
}

TEST_F(CommandLineTest, NoGraphicsDeviceShowsTheFatalMessageAndExitsWithOne) {
  // The threadsafe style runs the death test in a freshly started copy of the test binary rather
  // than a forked one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With the hint suppressed, the box holds only the first paragraph, ending at its closing
  // bracket.
  EXPECT_EXIT(
      {
        ReportBoxes();
        TestGame game(true);
      },
      ::testing::ExitedWithCode(1),
      "\\[test\\|このプログラムにはDirectX 9.0以上が必要です。/DirectXの最新版、および最新のドライバが/"
      "インストールされているかどうかご確認ください。/\\]");
  // Without suppression, a second paragraph naming the size options follows; the pattern checks
  // that tail.
  EXPECT_EXIT(
      {
        ReportBoxes();
        TestGame game(false);
      },
      ::testing::ExitedWithCode(1),
      "ご確認ください。/また、起動時のオプションで解像度を変更してみてください。//"
      "ウィンドウ時640x480、フルスクリーン1024x768の場合：/-w WINDOW_W_MAX -h WINDOW_H_MAX -fw 1024 -fh 768\\]");
}

// Whatever fails at start-up says so on standard error in one line, also where no box can show.
TEST_F(CommandLineTest, StartUpFailuresNameWhatFailedOnStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A width of 999999 makes the window fail to open; the line names the size and a reason after
  // the colon.
  EXPECT_EXIT(
      {
        SetMessageBoxHook([](const std::string&, const std::string&) { return IDOK; });
        SetCommandLine(std::vector<std::string>{"-w", "999999"});
        TestGame game;
      },
      ::testing::ExitedWithCode(1), ": cannot open the game window of 999999 x 600: [^\n]+\n");
  // Device creation fails after the window opens; the line names the OpenGL version and the window
  // size.
  EXPECT_EXIT(
      {
        SetMessageBoxHook([](const std::string&, const std::string&) { return IDOK; });
        GetD3DHooks().CreateDevice = [](D3DDEVTYPE, DWORD) { return D3DERR_NOTAVAILABLE; };
        TestGame game;
      },
      ::testing::ExitedWithCode(1), ": cannot create the graphics device \\(OpenGL 3.3\\) for 800 x 600: ");
  // No display and no driver asked for: SDL would fall back on drawing nowhere.
  EXPECT_EXIT(
      {
        SetMessageBoxHook([](const std::string&, const std::string&) { return IDOK; });
        for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
        TestGame game;
      },
      ::testing::ExitedWithCode(1), ": cannot open the game window of 800 x 600: no display found");
}

}  // namespace
