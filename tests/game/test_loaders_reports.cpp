// A resource that fails to load names itself on standard error, once, with its path as resolved and why;
// without an audio device one line says that sound and music are off, and no sound or track names itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/core/conversation_pictures.h"
#include "game/core/epilogue_pictures.h"
#include "game/core/stageselect_pictures.h"
#include "libgame/music.h"
#include "platform/files.h"
#include "test_brakel_fixture.h"
#include "tests/libutil/test_folder.h"

namespace {

struct ReportLog {
  ReportLog() {
    SetReportHook([this](const std::string& line) { Lines.push_back(line); });
  }
  ~ReportLog() { SetReportHook({}); }
  // The line naming this game path, or empty.
  std::string For(const std::string& path) const {
    for (const std::string& line : Lines) {
      if (line.find(": cannot load " + path + ": ") != std::string::npos) return line;
    }
    return {};
  }
  std::vector<std::string> Lines;
};

TEST(LoaderReports, EachFailedResourceIsNamedOnceWithItsReason) {
  TestFolder folder;
  const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'};
  folder.Write("files/DAT/TX_0000", garbage);
  // A sound that is a folder (an undecodable wave would do as well, but the mixer leaks on it).
  std::filesystem::create_directories(folder.Path + "files/SE/002.wav");
  ReportLog log;
  {
    CHeadlessRunner runner(folder.Path);
    const std::string& dir = folder.Path;
    EXPECT_NE(log.For(dir + "files/DAT/TX_0000").find("not a picture it can decode"), std::string::npos);
    EXPECT_NE(log.For(dir + "files/DAT/TX_9107").find("No such file or directory"), std::string::npos);
    EXPECT_NE(log.For(dir + "files/FONT/fontnumber24m.png").find("No such file"), std::string::npos);
    EXPECT_NE(log.For(dir + "files/SE/002.wav").find("it is a folder"), std::string::npos);
    EXPECT_NE(log.For(dir + "files/SE/148.wav").find("No such file"), std::string::npos);
    // Every picture (the stage select's, the conversations' and the epilogue's too), font and sound, each
    // once, named as this system names it.
    EXPECT_NE(log.For(dir + "files/DAT/stage_select_back").find("No such file"), std::string::npos);
    EXPECT_NE(log.For(dir + "files/DAT/conversation_faces").find("No such file"), std::string::npos);
    EXPECT_EQ(log.Lines.size(), PictureTable.size() + StageSelectPictureTable.size() +
                                    ConversationPictureTable.size() + EpiloguePictureTable.size() +
                                    FontTable.size() + SoundTable.size());
    EXPECT_EQ(std::set<std::string>(log.Lines.begin(), log.Lines.end()).size(), log.Lines.size());
    for (const std::string& line : log.Lines) EXPECT_EQ(line.find('\\'), std::string::npos) << line;

    // A track asked for again names itself only the first time, by the path the game asked for or by
    // another spelling of it.
    const std::string track = dir + "files/BGM/00_bgm.mp3";
    EXPECT_FALSE(Game->Music->Load(dir + "files\\BGM\\00_bgm.mp3"));
    EXPECT_FALSE(Game->Music->Load(track));
    EXPECT_EQ(std::count_if(log.Lines.begin(), log.Lines.end(),
                            [&](const std::string& line) { return line.find(track) != std::string::npos; }),
              1);
  }
  // The same files again in a second game: already named.
  const size_t before = log.Lines.size();
  { CHeadlessRunner again(folder.Path); }
  EXPECT_EQ(log.Lines.size(), before);
}

TEST(LoaderReports, WithoutAnAudioDeviceOneLineSaysSoundAndMusicAreOff) {
  TestFolder folder;
  ReportLog log;
  {
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
    CHeadlessRunner runner(folder.Path);
    EXPECT_FALSE(Game->Music->Load(folder.Path + "files\\BGM\\00_bgm.mp3"));
  }
  std::vector<std::string> audio;
  std::string all;
  for (const std::string& line : log.Lines) {
    all += line + "\n";
    if (line.find("audio") != std::string::npos || line.find("/SE/") != std::string::npos ||
        line.find("/BGM/") != std::string::npos) {
      audio.push_back(line);
    }
  }
  ASSERT_EQ(audio.size(), 1u) << all;
  EXPECT_NE(audio[0].find(": no audio device ("), std::string::npos) << audio[0];
  EXPECT_NE(audio[0].find("): sound and music are off"), std::string::npos) << audio[0];
  // Pictures still name themselves.
  EXPECT_FALSE(log.For(folder.Path + "files/DAT/TX_0000").empty());
}

}  // namespace
