// Practice mode played from the opening logo with a scripted pad over a prepared save: title, practice,
// Kay, shot type 0, five pages right to Char's group, her first phase, beaten, and back to the select,
// read from the runner's summary and trace and from the save file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/savedata.h"
#include "game/core/system.h"
#include "tools/headless/headless.h"

namespace {

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

TEST(LongPractice, CharsFirstPhaseFromTheLogoAndBack) {
  if (!std::filesystem::exists(GetProgramFolder() + "files/DAT/TX_9100")) GTEST_SKIP() << "no stand-ins";
  CGameFolder folder;
  {
    CSaveData save(folder.GetPath());
    save.MarkMet(64);
    save.MarkMet(65);
    save.MarkCaptured(66, 2);
    ASSERT_TRUE(save.Save());
  }
  // The title reads keys from frame 244; the character select from 374; the pattern select, made at 451,
  // from 513; the practice stage is made at 591 and its phase at 592.
  std::vector<PAD_SCRIPT_LINE> pad;
  std::string error;
  ASSERT_TRUE(ParsePadScript("250 down!\n252 shot!\n380 shot!\n390 shot!\n515 right!\n517 right!\n519 right!\n"
                             "521 right!\n523 right!\n530 shot!\n1000 shot!\n",
                             &pad, &error))
      << error;
  CHeadlessRunner runner(folder.GetPath(), std::move(pad));
  runner.GetGame().Invincible = 1;
  runner.SetKillFrames(300);

  runner.RunTo(529);
  std::string summary = runner.GetSummary();
  EXPECT_TRUE(Has(summary, "scene CSelectPattern id 5")) << summary;
  EXPECT_TRUE(Has(summary, "mode 1")) << summary;
  EXPECT_TRUE(Has(summary, "character 1")) << summary;

  runner.RunTo(700);
  summary = runner.GetSummary();
  EXPECT_TRUE(Has(summary, "scene CStageControler id 7")) << summary;
  EXPECT_TRUE(Has(summary, "organiser CBossPractice at 500 250")) << summary;
  EXPECT_NE(summary.find("phase CBoss201 id 64 "), std::string::npos) << summary;
  EXPECT_TRUE(Has(summary, "pattern 64")) << summary;
  EXPECT_TRUE(Has(summary, "level 1")) << summary;
  EXPECT_TRUE(Has(summary, "practice result 0 cursor 0")) << summary;
  EXPECT_NE(runner.GetTraceLine().find(" music 3 "), std::string::npos);

  // Beaten 300 frames after it was made; the panel is up a second later, back preselected.
  runner.RunTo(980);
  summary = runner.GetSummary();
  EXPECT_TRUE(Has(summary, "practice result 1 cursor 1")) << summary;
  EXPECT_NE(runner.GetTraceLine().find(" paused 1 "), std::string::npos);

  runner.RunTo(1070);
  summary = runner.GetSummary();
  EXPECT_TRUE(Has(summary, "scene CSelectPattern id 5")) << summary;
  EXPECT_FALSE(Has(summary, "scene CStageControler id 7")) << summary;
  EXPECT_TRUE(Has(summary, "pattern 64")) << summary;
  // Captured at the level the play state starts with, one more capture and one more challenge.
  CSaveData disk(folder.GetPath());
  EXPECT_EQ(disk.GetState(64), 3);
  EXPECT_EQ(disk.GetCaptureCount(64), 1);
  EXPECT_EQ(disk.GetChallengeCount(64), 1);
  EXPECT_GT(disk.GetBestScore(64), 1000);
  EXPECT_EQ(disk.GetState(66), 4);
  EXPECT_EQ(disk.GetState(67), 0);
}

}  // namespace
