// One pad script from the logo through the menus, read back from the runner's summary frame by frame: the
// title, the options and back, the ranking after the title was left alone, the title again, the character
// select and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_brakel_fixture.h"

namespace {

std::string SummaryLine(const std::string& summary, const std::string& name) {
  const size_t start = summary.find("\n" + name + " ");
  if (start == std::string::npos) return {};
  return summary.substr(start + 1, summary.find('\n', start + 1) - start - 1);
}

struct SCENE_CHANGE {
  int32_t Frame;
  std::string Scenes;
};

TEST(LongSceneRun, FromTheLogoThroughTheMenus) {
  // The title comes in frame 183 and reads keys from frame 244 on; each fade takes 61 frames.
  const char* script =
      "250 down!\n252 down!\n254 shot!\n"  // options
      "400 bomb!\n"                         // back to the title, which is then left alone
      "1860 shot!\n"                        // story
      "2000 bomb!\n";                       // back from the character select
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  ASSERT_TRUE(ParsePadScript(script, &lines, &error)) << error;
  HeadlessGame run(HeadlessGame::NoResources, lines);
  std::vector<SCENE_CHANGE> changes;
  while (run.Runner.GetFrame() < 2100 && run.Runner.Step()) {
    const std::string summary = run.Runner.GetSummary();
    const std::string scenes = SummaryLine(summary, "scenes");
    if (changes.empty() || changes.back().Scenes != scenes) changes.push_back({run.Runner.GetFrame(), scenes});
  }
  EXPECT_FALSE(run.Runner.IsQuit());

  const std::vector<std::string> expected = {
      "scenes CCircleLogo", "scenes CTitle", "scenes CConfig",          "scenes CTitle",
      "scenes CDisplayRanking", "scenes CTitle", "scenes CSelectCharacter", "scenes CTitle"};
  std::string seen;
  for (const SCENE_CHANGE& change : changes) seen += std::to_string(change.Frame) + ": " + change.Scenes + "\n";
  ASSERT_EQ(changes.size(), expected.size()) << seen;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(changes[i].Scenes, expected[i]) << seen;
  // Each press hands over after the 61 frames of its fade-out.
  const int32_t handOvers[] = {183, 254 + 61, 400 + 61, -1, -1, 1860 + 61, 2000 + 61};
  for (size_t i = 0; i < 7; ++i) {
    if (handOvers[i] > 0) {
      EXPECT_EQ(changes[i + 1].Frame, handOvers[i]) << seen;
    }
  }
  // Left alone, the title fades in, counts 720 Updates and fades out; the ranking, left alone too, brings
  // the title back in its 483rd frame.
  EXPECT_EQ(changes[4].Frame - changes[3].Frame, 61 + 720 + 61) << seen;
  EXPECT_EQ(changes[5].Frame - changes[4].Frame, 482) << seen;
}

}  // namespace
