/*
 * Runs the game headless to check the play field. A scripted pad drives each of three ships
 * through entry, diagonal flight, a slow and a bomb. Text summaries are parsed by frame, and saved
 * screenshots are sampled for lit pixels and the gauge colour. The ships share one runner, so each
 * case clears ships, background effects and the time control before starting its play field at the
 * frame already reached. A second test runs the headless program through a shell pipe and checks
 * its summary output and its exit status on bad options.
 */
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "test_brakel_fixture.h"

namespace {

// "name value" lines of the summaries, by frame.
std::map<int, std::map<std::string, std::string>> ParseSummaries(const std::string& text) {
  // Lines without a space are skipped. A "frame" line switches the current frame and is stored
  // under it too. Lines before any frame line go under frame 0, and a name repeated within one
  // frame keeps its last value.
  std::map<int, std::map<std::string, std::string>> frames;
  std::istringstream in(text);
  std::string line;
  int frame = 0;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string name = line.substr(0, space), value = line.substr(space + 1);
    if (name == "frame") frame = std::stoi(value);
    frames[frame][name] = value;
  }
  return frames;
}

struct Shot {
  int Width = 0, Height = 0, Channels = 0;
  std::unique_ptr<uint8_t, void (*)(void*)> Pixels{nullptr, stbi_image_free};
  // Four bytes per pixel hold because stbi_load is asked for 4 channels whatever the file
  // contains. x and y must lie inside the image.
  const uint8_t* At(int x, int y) const { return Pixels.get() + (size_t(y) * size_t(Width) + size_t(x)) * 4; }
  int Lit(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      // A pixel counts as lit when red, green and blue sum above zero; alpha is ignored. The
      // ranges are half-open.
      for (int x = x0; x < x1; ++x) n += At(x, y)[0] + At(x, y)[1] + At(x, y)[2] > 0;
    }
    return n;
  }
};

// Each character enters, flies down and right, slows time and bombs on a play field of the runner; one
// game with the stand-ins serves the three, one after the other.
TEST(PlayField, EachCharacterEntersAndFlies) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-ins";
  struct Case {
    int Ship;
    const char* Normal;
    float EntryX;
    float Speed;
  };
  const Case cases[] = {{0, "CNormalKay", 203, 4.5f}, {1, "CNormalChar", 203, 4.2f}, {2, "CNormalArc", 200, 5.6f}};
  constexpr int Length = 160;
  std::string script;
  for (int k = 0; k < 3; ++k) {
    const int base = k * Length;
    // The frames are offset by 160 per ship, so 70 becomes 230 for the second. Each line's keys
    // hold until the next line, so the ship flies right and down for 20 frames, slows over 30 and
    // presses bomb for one frame.
    for (const auto& [frame, keys] : {std::pair{70, "right down"}, {90, ""}, {100, "slow"}, {130, ""},
                                      {140, "bomb"}, {141, ""}}) {
      script += std::to_string(base + frame) + " " + keys + "\n";
    }
  }
  std::vector<PAD_SCRIPT_LINE> lines;
  ASSERT_TRUE(ParsePadScript(script, &lines, nullptr));
  // Only the pictures the play field draws: loading every stand-in takes long in the sanitizer build.
  TestFolder folder;
  for (const char* name : {"TX_0000", "TX_0201", "TX_0103", "TX_2103", "TX_9007", "Rect"}) {
    ASSERT_TRUE(folder.Link(std::string("files/DAT/") + name));
  }
  CHeadlessRunner runner(folder.Path, lines);
  for (const Case& c : cases) {
    // Each case starts from the frame the runner has reached. That matches the script's base only
    // because every case runs to exactly base + 160.
    const int base = runner.GetFrame();
    Game->ShipList->DeleteAll();
    Game->BGEffectList->DeleteAll();
    *Game->TimeControler = CTimeControler();  // the last bomb's slow ends
    runner.StartPlayField(c.Ship);
    if (base == 0) runner.Step();  // the play field comes with the first frame
    EXPECT_EQ(Game->SceneList->GetNumTask(), 0);
    EXPECT_EQ(Game->GameSystem->GetBombs(), 2);

    runner.RunTo(base + 62);
    auto state = ParseSummaries(runner.GetSummary())[base + 62];
    EXPECT_EQ(state["ship"], c.Normal);
    EXPECT_EQ(state["ships"], c.Normal);
    EXPECT_EQ(std::stof(state["shipx"]), c.EntryX) << c.Normal;
    EXPECT_EQ(std::stof(state["shipy"]), 200.0f);
    EXPECT_EQ(state["brightness"], "255");

    runner.RunTo(base + 95);
    state = ParseSummaries(runner.GetSummary())[base + 95];
    // Holding right and down together moves the ship by speed / sqrt(3) on each axis per frame.
    // Over the 20 held frames, the first ship moves 20 × 4.5 / 1.732 ≈ 51.96 both ways.
    const float step = c.Speed / std::sqrt(3.0f);
    const float x = std::stof(state["shipx"]), y = std::stof(state["shipy"]);
    EXPECT_NEAR(x, c.EntryX + 20 * step, 1e-3) << c.Normal;
    EXPECT_NEAR(y, 200 + 20 * step, 1e-3) << c.Normal;

    for (const int when : {120, 160}) {
      runner.RunTo(base + when);
      // The process id keeps parallel runs from writing the same file.
      const std::string path = testing::TempDir() + "play-field-" + std::to_string(::getpid()) + ".png";
      ASSERT_TRUE(runner.SaveScreenshot(path));
      Shot shot;
      shot.Pixels.reset(stbi_load(path.c_str(), &shot.Width, &shot.Height, &shot.Channels, 4));
      std::remove(path.c_str());
      ASSERT_EQ(shot.Width, 800);
      // The position read at frame 95 still holds at 120 and 160, since no direction is held after
      // frame 90.
      const int ix = int(x), iy = int(y);
      EXPECT_GT(shot.Lit(ix - 50, iy - 50, ix + 50, iy + 30), 1000) << c.Normal << " " << when << ": the ship";
      EXPECT_GT(shot.Lit(ix - 160, iy - 120, ix - 60, iy + 20), 20) << c.Normal << " " << when << ": exhaust";
      // The gauge bar, draining: yellow in a slow, green-blue in a bomb.
      const uint8_t* bar = shot.At(int(std::lround(x - 56 + 10)), int(std::lround(y + 38)));
      const int want[2][3] = {{255, 255, 0}, {0, 220, 120}};
      for (int i = 0; i < 3; ++i) EXPECT_EQ(bar[i], want[when == 160][i]) << c.Normal << " " << when;
    }
    // The one bomb pressed leaves one of the two, and no life is lost.
    EXPECT_EQ(Game->GameSystem->GetBombs(), 1);
    EXPECT_EQ(Game->GameSystem->GetLives(), 3);
  }
}

// The program's options for it.
TEST(PlayField, RunnerOptions) {
  TestFolder folder;
  // The headless program is looked for in the same folder as the running test program.
  const std::string program = GetProgramFolder() + "vurna_headless";
  auto run = [](const std::string& line, std::string* out) {
    // Standard error is merged into the output so usage messages are captured. A pipe that fails
    // to open yields no output.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((line + " 2>&1").c_str(), "r"), ::pclose);
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) *out += buffer;
    // The pipe is released before pclose so the deleter does not close it again. An abnormal exit
    // is reported as -1.
    const int status = ::pclose(pipe.release());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // A resource folder of its own, empty: nothing to load.
  std::filesystem::create_directories(folder.Path + "run/files");
  std::string out;
  ASSERT_EQ(run(program + " --hitboxes --play arc --frames 2 --state 2 --save-dir " + folder.Path + "run", &out), 0)
      << out;
  auto state = ParseSummaries(out)[2];
  EXPECT_EQ(state["ship"], "CAppearArc") << out;
  // At frame 2 the arc ship is still entering, left of the field at x = -95.
  EXPECT_EQ(std::stof(state["shipx"]), -95.0f);
  EXPECT_EQ(state["scenes"], "");
  for (const char* bad : {" --frames 2 --play bob", " --frames 2 --play"}) {
    std::string message;
    // Both an unknown ship name and a missing value must exit with status 2 and print a usage
    // line.
    EXPECT_EQ(run(program + bad, &message), 2) << bad;
    EXPECT_NE(message.find("usage:"), std::string::npos) << bad;
  }
}

}  // namespace
