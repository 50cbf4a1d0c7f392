#include <gtest/gtest.h>

#include <string>

#include "game/core/savedata.h"
#include "game/flow/logo.h"
#include "libgame/sound.h"
#include "test_brakel_fixture.h"

namespace {

// The first frame makes the play state, which reads the save file, applies its volumes, clears the
// freeze bytes and then starts the logo.
TEST(BrakelStart, FirstFrameReadsTheSaveAppliesItsVolumesAndStartsTheLogo) {
  TestFolder folder;
  {
    CSaveData save(folder.Path);
    save.Header.SoundVolume = 10;
    ASSERT_TRUE(save.Save());
  }
  CHeadlessRunner runner(folder.Path);
  EXPECT_EQ(Game->GameSystem, nullptr);
  EXPECT_EQ(Game->SceneList->GetNumTask(), 0);
  EXPECT_EQ(Game->ConfirmExit, 0);
  EXPECT_EQ(Game->HelpFile, folder.Path + "..\\Help\\index.html");
  Game->Pause();
  Game->Freeze();
  Game->Hidden = 1;

  ASSERT_TRUE(runner.Step());
  ASSERT_NE(Game->GameSystem, nullptr);
  EXPECT_EQ(Game->GameSystem->SaveData->Header.SoundVolume, 10);
  EXPECT_EQ(Game->SoundPlayer->GetVolume(), -602);
  EXPECT_FALSE(Game->IsPaused() || Game->IsFrozen() || Game->IsHidden());
  EXPECT_EQ(Game->StartPending, 0);
  ASSERT_EQ(Game->SceneList->GetNumTask(), 1);
  EXPECT_NE(dynamic_cast<CCircleLogo*>(Game->SceneList->GetActiveTask()->GetNextTask()), nullptr);
  // The play state is the first task of its list and counts with it.
  EXPECT_EQ(Game->SystemList->GetActiveTask()->GetNextTask(), static_cast<CTask*>(Game->GameSystem));

  ASSERT_TRUE(runner.Step());
  EXPECT_EQ(Game->SystemList->GetNumTask(), 1);
  EXPECT_EQ(Game->SceneList->GetNumTask(), 1);
}

}  // namespace
