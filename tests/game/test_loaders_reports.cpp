// A resource that fails to load names itself on standard error, once, with the game's path and why.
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

namespace {

struct ReportLog {
  ReportLog() {
    SetLoadFailureHook([this](const std::string& line) { Lines.push_back(line); });
  }
  ~ReportLog() { SetLoadFailureHook({}); }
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
    EXPECT_NE(log.For(dir + "files\\DAT\\TX_0000").find("not a picture it can decode"), std::string::npos);
    EXPECT_NE(log.For(dir + "files\\DAT\\TX_9107").find("No such file or directory"), std::string::npos);
    EXPECT_NE(log.For(dir + "files\\FONT\\fontnumber24m.png").find("No such file"), std::string::npos);
    EXPECT_NE(log.For(dir + "files\\SE\\002.wav").find("it is a folder"), std::string::npos);
    EXPECT_NE(log.For(dir + "files\\SE\\148.wav").find("No such file"), std::string::npos);
    // Every picture (the stage select's, the conversations' and the epilogue's too), font and sound, each once.
    EXPECT_NE(log.For(dir + "files\\DAT\\stage_select_back").find("No such file"), std::string::npos);
    EXPECT_NE(log.For(dir + "files\\DAT\\conversation_faces").find("No such file"), std::string::npos);
    EXPECT_EQ(log.Lines.size(), PictureTable.size() + StageSelectPictureTable.size() +
                                    ConversationPictureTable.size() + EpiloguePictureTable.size() +
                                    FontTable.size() + SoundTable.size());
    EXPECT_EQ(std::set<std::string>(log.Lines.begin(), log.Lines.end()).size(), log.Lines.size());

    // A track asked for again names itself only the first time.
    const std::string track = dir + "files\\BGM\\00_bgm.mp3";
    EXPECT_FALSE(Game->Music->Load(track));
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

}  // namespace
