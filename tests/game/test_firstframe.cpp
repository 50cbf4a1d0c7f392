#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/core/brakel.h"
#include "game/core/padmap.h"
#include "libgame/music.h"
#include "libgame/sound.h"
#include "tests/game/test_brakel_fixture.h"

namespace {

// The game made in a folder of its own, where a test may first leave a save file.
class FirstFrameTest : public testing::Test {
 protected:
  void WriteSave(uint8_t musicVolume, uint8_t soundVolume, const uint8_t (&buttonMap)[NUM_GAME_BUTTONS]) {
    CSaveData save(Folder.Path);
    save.Header.Lives = 5;
    save.Header.MusicVolume = musicVolume;
    save.Header.SoundVolume = soundVolume;
    for (int b = 0; b < NUM_GAME_BUTTONS; ++b) save.Header.ButtonMap[b] = buttonMap[b];
    ASSERT_TRUE(save.Save());
  }
  void Start(const char* script = "") {
    std::vector<PAD_SCRIPT_LINE> lines;
    ASSERT_TRUE(ParsePadScript(script, &lines, nullptr));
    Runner = std::make_unique<CHeadlessRunner>(Folder.Path, lines);
  }
  CBrakel& GetGame() { return Runner->GetGame(); }

  TestFolder Folder;
  std::unique_ptr<CHeadlessRunner> Runner;
};

TEST_F(FirstFrameTest, ThePlayStateReadsTheSaveFileAndItsOptionsApplyAtOnce) {
  WriteSave(10, 10, {4, 1, 2, 3, 0});
  Start("1 pause");  // the B key: device button 4
  EXPECT_EQ(GetGame().GameSystem, nullptr);

  Runner->Step();
  ASSERT_NE(GetGame().GameSystem, nullptr);
  EXPECT_EQ(GetGame().GameSystem->GetLives(), 5);
  EXPECT_EQ(GetGame().SoundPlayer->GetVolume(), -602);
  // The first poll already maps through the options read in the same frame.
  EXPECT_TRUE(IsPadPressed(*GetGame().GetPad(), *GetGame().GetPrevPad(), PAD_SHOT));
  EXPECT_FALSE(IsPadHeld(*GetGame().GetPad(), PAD_PAUSE));

  // Nothing plays until a track is asked for; then it starts at the option's level.
  EXPECT_EQ(GetGame().MusicControl->GetMusicPlaying(), NO_MUSIC);
  GetGame().RequestMusic(0);
  Runner->Step();
  EXPECT_EQ(GetGame().MusicControl->GetMusicPlaying(), 0);
  EXPECT_FLOAT_EQ(GetGame().Music->GetVolume(), 0.5f);
  EXPECT_TRUE(IsPadHeld(*GetGame().GetPad(), PAD_SHOT));
  EXPECT_FALSE(IsPadPressed(*GetGame().GetPad(), *GetGame().GetPrevPad(), PAD_SHOT));
}

TEST_F(FirstFrameTest, WithoutASaveFileTheDefaultsApply) {
  Start("1 shot");
  Runner->Step();
  ASSERT_NE(GetGame().GameSystem, nullptr);
  EXPECT_EQ(GetGame().GameSystem->GetLives(), 3);
  EXPECT_EQ(GetGame().SoundPlayer->GetVolume(), 0);
  EXPECT_TRUE(IsPadHeld(*GetGame().GetPad(), PAD_SHOT));
  GetGame().RequestMusic(12);
  Runner->Step();
  EXPECT_FLOAT_EQ(GetGame().Music->GetVolume(), 1.0f);
}

TEST_F(FirstFrameTest, SilencedOptionsSilenceTheMusicAndTheEffects) {
  WriteSave(0, 0, {0, 1, 2, 3, 4});
  Start();
  Runner->Step();
  EXPECT_EQ(GetGame().SoundPlayer->GetVolume(), SoundVolumeToHundredths(0.0f));
  GetGame().RequestMusic(3);
  Runner->Step();
  EXPECT_EQ(MusicVolumeToHundredths(GetGame().Music->GetVolume()), -10000);
  // A fade works on the option's level, so it stays silent.
  GetGame().FadeOutMusic(2);
  Runner->Step();
  EXPECT_FLOAT_EQ(GetGame().Music->GetVolume(), 0.0f);
}

}  // namespace
