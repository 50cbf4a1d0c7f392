// The headless runner as a test bench: taps and controller buttons in the pad script, the per-frame trace,
// the task dump, frame hashes, and the program's checks of what it is asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libgame/sound.h"
#include "test_brakel_fixture.h"

namespace {

TEST(HeadlessScript, TapsAndControllerButtons) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  ASSERT_TRUE(ParsePadScript("10 shot! right button0 button127!\n12 button5\n", &lines, &error)) << error;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Keys, (std::set<SDL_Scancode>{SDL_SCANCODE_RIGHT}));
  EXPECT_EQ(lines[0].TapKeys, (std::set<SDL_Scancode>{SDL_SCANCODE_Z}));
  EXPECT_EQ(lines[0].Buttons, (std::set<int>{0}));
  EXPECT_EQ(lines[0].TapButtons, (std::set<int>{127}));
  EXPECT_EQ(lines[1].Buttons, (std::set<int>{5}));

  for (const char* bad : {"1 button128\n", "1 button05\n", "1 button\n", "1 buttonx\n", "1 !\n", "1 jump!\n"}) {
    EXPECT_FALSE(ParsePadScript(bad, &lines, &error)) << bad;
    EXPECT_NE(error.find("unknown pad word"), std::string::npos) << bad;
  }
}

TEST(HeadlessRunner, TapsLastOneFrameAndControllerButtonsReachTheGame) {
  std::vector<PAD_SCRIPT_LINE> script;
  // Shot tapped on frame 2 and held from 4 on by the controller's button 0 (the default shot button);
  // bomb tapped on 5 while held from 3; right held from 2 to 5.
  ASSERT_TRUE(ParsePadScript("2 shot! right\n3 bomb right\n4 button0 bomb right\n5 bomb! button0\n6\n", &script,
                             nullptr));
  HeadlessGame run(HeadlessGame::NoResources, script);
  std::vector<int> shot, bomb, right;
  for (int frame = 1; frame <= 7; ++frame) {
    ASSERT_TRUE(run.Runner.Step());
    shot.push_back(Game->GetPad()->Button[0]);
    bomb.push_back(Game->GetPad()->Button[1]);
    right.push_back(Game->GetPad()->Right);
  }
  EXPECT_EQ(shot, (std::vector<int>{0, 1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(bomb, (std::vector<int>{0, 0, 1, 1, 1, 0, 0}));
  EXPECT_EQ(right, (std::vector<int>{0, 1, 1, 1, 0, 0, 0}));
}

// Runs the program and collects what it prints (standard output and error together); the exit code.
int RunProgram(const std::string& arguments, std::string* out) {
  const std::string line = GetProgramFolder() + "vurna_headless " + arguments + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(line.c_str(), "r"), ::pclose);
  char buffer[512];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) *out += buffer;
  const int status = ::pclose(pipe.release());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  }
  return lines;
}

// Two runs of the logo give the same trace and the same pictures; the pictures change while it fades in.
// The dump after the first frame lists the logo and the play state.
TEST(HeadlessProgram, TraceAndHashesRepeatFromRunToRunAndTheDumpListsTheTasks) {
  TestFolder folder;
  std::string first, second;
  const std::string options = "--frames 12 --trace 1:12 --hash 1:12 --save-dir " + folder.Path;
  ASSERT_EQ(RunProgram(options + "a --dump 1", &first), 0) << first;
  ASSERT_EQ(RunProgram(options + "b", &second), 0) << second;
  EXPECT_NE(first.find("\nSceneList CCircleLogo x 0 y 0 kind 0 hp 0\nSystemList CGameSystem x 0 y 0 kind 0 hp 0\n"
                       "frame 2 "),
            std::string::npos)
      << first;
  EXPECT_EQ(second.find("SceneList"), std::string::npos);
  const std::vector<std::string> trace = LinesStarting(first, "frame ");
  const std::vector<std::string> hashes = LinesStarting(first, "hash ");
  ASSERT_EQ(trace.size(), 12u) << first;
  ASSERT_EQ(hashes.size(), 12u) << first;
  EXPECT_EQ(trace, LinesStarting(second, "frame "));
  EXPECT_EQ(hashes, LinesStarting(second, "hash "));
  EXPECT_EQ(trace[0],
            "frame 1 step 2 paused 0 hidden 0 frozen 0 score 0 lives 3 bombs 2 level 1 music 9999 sounds - "
            "tasks 0 0 0 0 0 0 1 0 0 0 0 1 0 0");
  EXPECT_EQ(hashes[0].size(), std::string("hash 1 ").size() + 16) << hashes[0];
  EXPECT_NE(hashes[1].substr(7), hashes[11].substr(7));
}

TEST(HeadlessRunner, TraceListsTheSoundsStartedInItsFrame) {
  HeadlessGame run;
  ASSERT_TRUE(run.Runner.Step());
  Game->SoundPlayer->Play(*Game->Data[20].Sound);
  Game->SoundPlayer->Play(*Game->Data[14].Sound);
  EXPECT_NE(run.Runner.GetTraceLine().find(" sounds 20,14 "), std::string::npos) << run.Runner.GetTraceLine();
  ASSERT_TRUE(run.Runner.Step());
  EXPECT_NE(run.Runner.GetTraceLine().find(" sounds - "), std::string::npos) << run.Runner.GetTraceLine();
}

TEST(HeadlessProgram, WhatCannotBeWrittenIsAnError) {
  TestFolder folder;
  std::ofstream(folder.Path + "file") << "x";
  const struct {
    std::string Options;
    std::string Message;
  } cases[] = {
      {"--frames 3 --shot 4:" + folder.Path + "four.png", "frame 4 asked for past --frames 3"},
      {"--frames 3 --state 9", "frame 9 asked for past --frames 3"},
      {"--frames 3 --dump 4", "frame 4 asked for past --frames 3"},
      {"--frames 3 --trace 2:5", "frame 5 asked for past --frames 3"},
      {"--frames 3 --hash 1:4", "frame 4 asked for past --frames 3"},
      {"--frames 3 --trace 3:2", "bad trace range"},
      {"--frames 3 --save-dir " + folder.Path + "file/run", "cannot make the program folder"},
      // A boss run names the value that is out of range.
      {"--frames 3 --level 9 --phase 65", "level 9 is out of range (want 0 to 4)"},
      {"--frames 3 --phase 256", "phase 256 is out of range (want 0 to 255)"},
      {"--frames 3 --fight CBossControlerNone", "no fight controller named \"CBossControlerNone\""},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(RunProgram(c.Options, &out), 2) << c.Options;
    EXPECT_NE(out.find(c.Message), std::string::npos) << c.Options << "\n" << out;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path + "four.png"));
}

}  // namespace
