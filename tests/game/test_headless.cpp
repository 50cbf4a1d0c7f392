#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/scene.h"
#include "libgame/texture.h"
#include "test_brakel_fixture.h"

namespace {

TEST(HeadlessScript, ParsesFramesAndPadWords) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  // Comment-only and blank lines give no entry, so six text lines become four; a repeated frame
  // such as 200 is accepted because only a smaller frame counts as going back.
  ASSERT_TRUE(ParsePadScript("# warm up\n\n120 shot right\n  130   bomb  # and nothing else\n200\n200 pause up2\n",
                             &lines, &error))
      << error;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Frame, 120);
  EXPECT_EQ(lines[0].Keys, (std::set<SDL_Scancode>{SDL_SCANCODE_Z, SDL_SCANCODE_RIGHT}));
  EXPECT_EQ(lines[1].Keys, (std::set<SDL_Scancode>{SDL_SCANCODE_X}));
  // A frame with no pad words yields an empty key set, which releases every key from that frame
  // on.
  EXPECT_TRUE(lines[2].Keys.empty());
  EXPECT_EQ(lines[3].Keys, (std::set<SDL_Scancode>{SDL_SCANCODE_B, SDL_SCANCODE_E}));
}

TEST(HeadlessScript, RejectsWhatItDoesNotUnderstand) {
  const struct {
    const char* Text;
    const char* Error;
  } cases[] = {
      {"10 shot\n12 jump\n", "line 2: unknown pad word \"jump\""},
      {"shot 10\n", "line 1: \"shot\" is not a frame number"},
      {"0 shot\n", "line 1: \"0\" is not a frame number"},
      {"-3\n", "line 1: \"-3\" is not a frame number"},
      {"12x shot\n", "line 1: \"12x\" is not a frame number"},
      {"99999999999 shot\n", "line 1: \"99999999999\" is not a frame number"},
      {"20 shot\n10 bomb\n", "line 2: frame 10 goes back"},
  };
  for (const auto& c : cases) {
    std::vector<PAD_SCRIPT_LINE> lines;
    std::string error;
    EXPECT_FALSE(ParsePadScript(c.Text, &lines, &error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
    // On any error the output vector is left empty rather than holding the lines parsed before the
    // bad one.
    EXPECT_TRUE(lines.empty()) << c.Text;
  }
}

TEST(HeadlessRunner, ThePadScriptReachesTheGameFromItsFrameOn) {
  std::vector<PAD_SCRIPT_LINE> script;
  ASSERT_TRUE(ParsePadScript("3 shot right\n5\n", &script, nullptr));
  HeadlessGame run(HeadlessGame::NoResources, script);
  std::vector<int> shot, right;
  for (int frame = 1; frame <= 6; ++frame) {
    run.Runner.Step();
    shot.push_back(Game->GetPad()->Button[0]);
    right.push_back(Game->GetPad()->Right);
  }
  // The "3 shot right" line holds both keys on frames 3 and 4, and the bare "5" line releases
  // them, giving 0,0,1,1,0,0 over six steps.
  EXPECT_EQ(shot, (std::vector<int>{0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(right, shot);
}

TEST(HeadlessRunner, SummaryNamesTheScenesAndCountsTheTasks) {
  HeadlessGame run;
  run.Runner.RunTo(2);
  const std::string summary = run.Runner.GetSummary();
  for (const char* line : {"frame 2\n", "scenes CCircleLogo\n", "SceneList 1\n", "SystemList 1\n", "ShotList 0\n",
                           "random 0\n", "score 0\n", "lives 3\n", "bombs 2\n",
                           "scene CCircleLogo id 1\n", "continues 3\n"}) {
    EXPECT_NE(summary.find(line), std::string::npos) << line << " in\n" << summary;
  }
  // Brightness is checked against the fader's own value instead of a fixed number, since it
  // changes while the logo runs.
  EXPECT_NE(summary.find("brightness " + std::to_string(Game->Fader->GetBrightness()) + "\n"), std::string::npos);
}

// The save file goes into the run's own folder, never next to the program.
TEST(HeadlessRunner, TheRunsFolderLinksTheResourcesAndGoesAway) {
  // The path is copied out so it can be checked after the folder object is destroyed at the end of
  // the block.
  std::string path;
  {
    CGameFolder folder;
    path = folder.GetPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::is_symlink(path + "files"), HaveStandIns());
    std::ofstream(path + "vurna.dat") << "x";
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // Removing the run folder removes only the link, so the program's own resource folder must still
  // exist.
  EXPECT_TRUE(std::filesystem::exists(GetProgramFolder() + "files") || !HaveStandIns());
}

struct Rgba {
  int R, G, B, A;
};

struct Image {
  int Width = 0, Height = 0, Channels = 0;
  std::unique_ptr<uint8_t, void (*)(void*)> Pixels{nullptr, stbi_image_free};
  Rgba At(int x, int y) const {
    // Four bytes per pixel are always assumed, because Load asks stb_image for four channels
    // whatever the file holds; for x 2, y 1 and width 800 the offset is (800 + 2) * 4 = 3208.
    const uint8_t* p = Pixels.get() + (size_t(y) * size_t(Width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

Image Load(const std::string& path) {
  Image image;
  image.Pixels.reset(stbi_load(path.c_str(), &image.Width, &image.Height, &image.Channels, 4));
  return image;
}

// Draws a few cells of stand-in sheets and a tinted fill.
class SheetsScene : public CScene {
 public:
  void Draw() override {
    Game->TX_2003->DrawCell(100, 100, 10, 0, 0xFFFFFFFF);
    Game->TX_3000->DrawCell(300, 100, 5, 0, 0xFFFFFFFF);
    Game->TX_9000->DrawCell(100, 300, 3, 0, 0xFFFFFFFF);
    Game->RectTexture->Draw(500, 100, 64, 32, 0, 0, 0, 0, 0, 0xFF3366CC);
  }
};

// Each pixel of a drawn cell is its texel over black: colour times alpha, the key colour transparent.
void ExpectCell(const Image& shot, const Image& sheet, int rows, int columns, int cell, int x0, int y0) {
  // Cells are numbered row by row: in an 8 by 8 sheet, cell 10 is column 2 of row 1, so sx is 2 *
  // cw and sy is ch.
  const int cw = sheet.Width / columns, ch = sheet.Height / rows;
  const int sx = cell % columns * cw, sy = cell / columns * ch;
  int checked = 0;
  int lit = 0;
  // Sampling starts one texel in and steps about a seventh of the cell, at least 1, so a 64-pixel
  // cell gives seven samples per axis and 49 in all.
  for (int dy = 1; dy < ch; dy += std::max(1, ch / 7)) {
    for (int dx = 1; dx < cw; dx += std::max(1, cw / 7)) {
      Rgba t = sheet.At(sx + dx, sy + dy);
      if (t.A == 255 && t.R == 0x00 && t.G == 0xC8 && t.B == 0x72) t.A = 0;
      const Rgba s = shot.At(x0 + dx, y0 + dy);
      const std::string where = "cell " + std::to_string(cell) + " at " + std::to_string(dx) + "," + std::to_string(dy);
      // A texel drawn over black comes out as its colour scaled by its alpha; a difference of 2 is
      // allowed for rounding.
      EXPECT_NEAR(s.R, t.R * t.A / 255, 2) << where;
      EXPECT_NEAR(s.G, t.G * t.A / 255, 2) << where;
      EXPECT_NEAR(s.B, t.B * t.A / 255, 2) << where;
      ++checked;
      // Lit samples are counted so that a cell that is fully clear or black cannot pass the
      // comparison trivially.
      lit += t.A > 0 && t.R + t.G + t.B > 0;
    }
  }
  EXPECT_GE(checked, 36);
  EXPECT_GT(lit, 0) << "cell " << cell << " shows nothing to compare";
}

TEST(HeadlessRunner, AFrameOfStandInSheetsIsSavedAsThePictureDrawn) {
  ASSERT_TRUE(HaveStandIns());
  TestFolder folder;
  for (const char* name : {"TX_2003", "TX_3000", "TX_9000", "Rect"}) {
    ASSERT_TRUE(folder.Link(std::string("files/DAT/") + name));
  }
  CHeadlessRunner runner(folder.Path);
  runner.Step();
  // The first step runs the game's first frame; deleting every scene afterwards leaves only
  // SheetsScene to draw on the next step.
  Game->SceneList->DeleteAll();
  new SheetsScene();
  runner.Step();
  const std::string path = folder.Path + "sheets.png";
  ASSERT_TRUE(runner.SaveScreenshot(path));
  const Image shot = Load(path);
  ASSERT_EQ(shot.Width, 800);
  ASSERT_EQ(shot.Height, 600);
  const std::string dat = GetProgramFolder() + "files/DAT/";
  ExpectCell(shot, Load(dat + "TX_2003"), 8, 8, 10, 100, 100);
  ExpectCell(shot, Load(dat + "TX_3000"), 8, 8, 5, 300, 100);
  ExpectCell(shot, Load(dat + "TX_9000"), 16, 1, 3, 100, 300);
  const Image rect = Load(dat + "Rect");
  // Rect's own top-left texel scales the tint, so the expected fill is the tint times that texel
  // over 255.
  const Rgba white = rect.At(0, 0);
  const Rgba fill = shot.At(530, 115);
  EXPECT_NEAR(fill.R, 0x33 * white.R / 255, 2);
  EXPECT_NEAR(fill.G, 0x66 * white.G / 255, 2);
  EXPECT_NEAR(fill.B, 0xCC * white.B / 255, 2);
  // Columns 499 and 564 lie just outside the 64-pixel fill that starts at x 500, so black there
  // bounds its width.
  EXPECT_EQ(shot.At(499, 115).R, 0);
  EXPECT_EQ(shot.At(564, 115).R, 0);
}

// Runs a command line, collecting what it prints; the exit code, -1 when it did not exit.
int RunCommand(const std::string& line, std::string* out) {
  // Stderr is merged into the pipe so the usage text of a failed run is captured along with the
  // summaries.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((line + " 2>&1").c_str(), "r"), ::pclose);
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) *out += buffer;
  // The pointer is released before pclose so the deleter does not close the stream a second time
  // and the exit status is kept.
  const int status = ::pclose(pipe.release());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program: options, a pad script, screenshots and summaries at the frames asked for.
TEST(HeadlessProgram, RunsFramesAndWritesWhatWasAskedFor) {
  TestFolder folder;
  const std::string program = GetProgramFolder() + "vurna_headless";
  ASSERT_TRUE(std::filesystem::exists(program));
  std::ofstream(folder.Path + "pad.txt") << "# hold shot\n2 shot\n";
  const std::string command = program + " --frames 3 --input " + folder.Path + "pad.txt --state 2 --shot 3:" +
                              folder.Path + "three.png --save-dir " + folder.Path + "run";
  std::string out;
  EXPECT_EQ(RunCommand(command, &out), 0) << out;
  // Only frame 2 was asked for with --state, so its summary opens the output and no frame 3
  // summary appears.
  EXPECT_EQ(out.find("frame 2\n"), 0u) << out;
  EXPECT_NE(out.find("scenes CCircleLogo\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("frame 3"), std::string::npos) << out;
  EXPECT_EQ(Load(folder.Path + "three.png").Width, 800);
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path + "run"));

  for (const char* bad : {" --frames 0", " --frames 3 --shot 3", " --frames 3 --bogus 1", " --frames",
                          " --frames 3 --input /nonexistent/pad.txt", " --frames 3 --closing 6",
                          " --frames 3 --scene title", " --frames 3 --scene clear:0", " --frames 3 --scene clear:4"}) {
    std::string message;
    // Every malformed command line must exit with code 2 and print the usage text.
    EXPECT_EQ(RunCommand(program + bad, &message), 2) << bad;
    EXPECT_NE(message.find("usage:"), std::string::npos) << bad;
  }
}

// Frame 0 is the loading picture the game leaves as loading ends: its text and all six marks, on black.
// The stage select, which no scene opens, comes in place of the logo.
TEST(HeadlessProgram, ShowsTheLoadingScreenAndTheStageSelect) {
  ASSERT_TRUE(HaveStandIns());
  TestFolder folder;
  std::string out;
  ASSERT_EQ(RunCommand(GetProgramFolder() + "vurna_headless --frames 2 --scene stage-select --state 2 --shot 0:" +
                    folder.Path + "loading.png",
                &out),
            0)
      << out;
  EXPECT_NE(out.find("scenes CSelectStage\n"), std::string::npos) << out;
  const Image shot = Load(folder.Path + "loading.png");
  ASSERT_EQ(shot.Width, 800);
  int lit = 0, stray = 0;
  for (int y = 0; y < shot.Height; ++y) {
    for (int x = 0; x < shot.Width; ++x) {
      const Rgba p = shot.At(x, y);
      // Everything outside a box from (480, 555), 256 + 6 * 15 pixels wide and 64 tall, must stay
      // black.
      const bool inPicture = x >= 480 && y >= 555 && x < 480 + 256 + 6 * 15 && y < 555 + 64;
      (inPicture ? lit : stray) += p.R + p.G + p.B > 0;
    }
  }
  EXPECT_EQ(stray, 0);
  EXPECT_GT(lit, 500);
  // The sixth mark, drawn at 760 only with six.
  int mark = 0;
  for (int y = 555; y < shot.Height; ++y) {
    for (int x = 762; x < 778; ++x) mark += shot.At(x, y).B > 0;
  }
  EXPECT_GT(mark, 0);
}

}  // namespace
