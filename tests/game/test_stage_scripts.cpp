// The thirteen story stage scripts run block by block in a headless game: the test ends each cutscene and
// fight as soon as its block has made it, moves the ship between blocks, changes the level at chosen
// indices, and writes down what every index made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/core/system.h"
#include "game/flow/stage_scripts.h"
#include "game/objects/bgcontrol.h"
#include "game/objects/cutin.h"
#include "game/player/ship_normal.h"
#include "test_brakel_fixture.h"

namespace {

constexpr size_t PersonListIndex = 8;

// After the block of index i has run: the ship is put at (300, 300 + i), and the level changes as asked.
class StageScripts : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Game_ = new HeadlessGame();
    Game_->Runner.Step();
    Game->SceneList->DeleteAll();
  }
  static void TearDownTestSuite() {
    delete Game_;
    Game_ = nullptr;
  }

  // One line per index: what its block made, in the order cut-ins, music, background, director, fight,
  // positions, end.
  std::vector<std::string> Play(int32_t id, int32_t level, std::map<int32_t, int32_t> levelAfter = {}) {
    for (const auto& entry : CBrakel::TaskListTable) {
      CTaskList* list = (Game->*entry.List).get();
      if (list != Game->SystemList.get()) list->DeleteAll();
    }
    Game->Paused = Game->Frozen = 0;
    Game->GameSystem->SetLevel(level);
    // The player's own ship, which writes the player's entry while it moves.
    switch (PlayerEntry(id)) {
      case 0:
        new CNormalKay(160, 300, false);
        break;
      case 2:
        new CNormalChar(160, 300, false);
        break;
      default:
        new CNormalArc(160, 300, false);
        break;
    }
    if (Positions) {
      // No cutscene is made: each character stays where the test put it.
      while (new Probe<PersonListIndex>()) {
      }
      for (int i = 0; i < 10; ++i) Game->CharacterPosition[i] = {float(600 + i), float(50 + i)};
    }
    CScenarioControler* script = CreateScenario(id);
    EXPECT_NE(script, nullptr);
    if (!script) return {};
    TaskHandle<CScenarioControler> handle(script);
    std::vector<std::string> lines;
    int32_t lastIndex = -1;
    int32_t lastBranch = 0;
    int32_t lastBgm = 0;
    std::string lastBackground = "none";
    for (int frame = 0; frame < 100 && lastIndex < 100; ++frame) {
      Game_->Runner.Step();
      CScenarioControler* s = handle.Get();
      const int32_t index = s ? s->StepIndex : lastIndex + 1;
      if (index == lastIndex) continue;
      std::ostringstream out;
      out << index;
      CTaskIterator cutins(Game->CutinList.get());
      while (cutins.HasNext()) {
        CTask* cutin = cutins.Next();
        if (auto* title = dynamic_cast<CCutinStageTitle*>(cutin)) {
          // The cut-in keeps the subtitle's row on its strip, where subtitle 1 takes two rows.
          const int32_t subtitle = title->SubtitleRow > 1 ? title->SubtitleRow - 1 : title->SubtitleRow;
          out << " title " << title->StageRow << " " << subtitle << " " << title->SubtitleLines << " "
              << title->TitleRow;
        } else if (auto* bgm = dynamic_cast<CCutinBgm*>(cutin)) {
          out << " bgmtitle " << bgm->Track;
        }
      }
      Game->CutinList->DeleteAll();
      if (s && s->BGM != lastBgm) {
        out << " music " << s->BGM;
        lastBgm = s->BGM;
      }
      const std::string background = s && s->Background.Get() ? ClassOf(s->Background.Get()->Current.Get()) : "none";
      if (s && background != lastBackground) {
        out << " bg " << background;
        lastBackground = background;
      }
      if (s && s->Branch != lastBranch) {
        out << " branch " << s->Branch;
        lastBranch = s->Branch;
      }
      if (s && s->Talk.IsAlive()) out << " talk " << ClassOf(s->Talk.Get());
      if (s && s->Boss.IsAlive()) {
        const auto* fight = static_cast<const CMover*>(s->Boss.Get());
        out << " fight " << ClassOf(fight) << " " << fight->X << " " << fight->Y;
      }
      if (Positions) {
        const CHARACTER_POSITION player = Game->CharacterPosition[PlayerEntry(id)];
        out << " entry " << player.X << " " << player.Y;
        if (CMyShip* ship = Game->GetShip()) out << " ship " << ship->X << " " << ship->Y;
      }
      const bool ended = !s || !s->Alive;
      if (ended) out << " end";
      lines.push_back(out.str());
      if (ended) break;
      // Cutscenes and fights end at once.
      if (s->Talk.IsAlive()) Game->PersonList->DeleteAll();
      if (s->Boss.IsAlive()) Game->EnemyList->DeleteAll();
      if (Positions) {
        // The play stays frozen, so that the ship neither moves nor writes its entry before the next block:
        // the ship is left at (300, 300 + i) and the player's entry, as a cutscene would leave it, at
        // (400 + i, 100).
        Game->Freeze();
        if (CMyShip* ship = Game->GetShip()) ship->SetPos(300, float(300 + index));
        Game->CharacterPosition[PlayerEntry(id)] = {float(400 + index), 100};
      }
      if (levelAfter.count(index)) Game->GameSystem->SetLevel(levelAfter[index]);
      lastIndex = index;
    }
    return lines;
  }
  static int32_t PlayerEntry(int32_t id) { return id < 20 ? 0 : id < 30 ? 2 : 1; }

  bool Positions = false;

  static HeadlessGame* Game_;
};
HeadlessGame* StageScripts::Game_ = nullptr;

using Lines = std::vector<std::string>;

// Kay's first stage: the same at every level.
TEST_F(StageScripts, KayStageOneAtEveryLevel) {
  const Lines expected = {
      "0 title 1 1 2 1 bg CBGControl10 talk CCharacterControlerKaCh",
      "1 bgmtitle 1 music 3 fight CBossControlerKN1a 928 200",
      "2 talk CCharacterControlerKaEd",
      "3",
      "4 end",
  };
  for (int32_t level = 0; level <= 4; ++level) EXPECT_EQ(Play(11, level), expected) << "level " << level;
}

// What every script makes, at levels 0-1 and 2-4, written from the stages' table: the opening, the fight
// (and on the last stages the second arrival and fight), then the normal end or the extra part.
struct ARRIVING {
  const char* Title;  // subtitle row, lines, title row
  const char* Music;  // music-title row, track
  const char* Entry;  // where the arrival cutscene has put the boss character when the fight is made
};
const std::map<std::string, ARRIVING> kArriving = {
    {"Kay", {"0 1 0", "bgmtitle 0 music 1", "928 200"}},    {"Char", {"1 2 1", "bgmtitle 1 music 3", "928 200"}},
    {"Arc", {"2 1 2", "bgmtitle 4 music 2", "928 200"}},    {"Copy", {"2 1 2", "bgmtitle 4 music 2", "928 200"}},
    {"Gasper", {"3 1 3", "bgmtitle 2 music 6", "928 680"}}, {"Kecha", {"4 1 4", "bgmtitle 3 music 5", "928 200"}},
    {"Sheep", {"5 1 5", "bgmtitle 6 music 15", "928 200"}}, {"CharEx", {"6 1 6", "bgmtitle 5 music 4", "928 200"}},
    {"Fel", {"7 1 7", "bgmtitle 7 music 16", "928 200"}},
};

struct SCRIPT_ROW {
  int32_t Id;
  int32_t StageRow;
  const char* Background;
  const char* Arrival;
  const char* Boss;
  const char* Fight;
  const char* Second;  // last stages: second arrival director, boss and fight
  const char* SecondBoss;
  const char* SecondFight;
  const char* Exit;
  const char* Surprise;  // stages with an extra part
  int32_t ExtraRow;
  const char* ExtraArrival;
  const char* ExtraBoss;
  const char* ExtraFight;
  const char* ExtraExit;
};

const SCRIPT_ROW kScripts[] = {
    {11, 1, "10", "KaCh", "Char", "KN1a", nullptr, nullptr, nullptr, "KaEd", nullptr, 0, nullptr, nullptr, nullptr, nullptr},
    {12, 2, "08", "KaGa", "Gasper", "KN2a", nullptr, nullptr, nullptr, "KaEd", nullptr, 0, nullptr, nullptr, nullptr, nullptr},
    {13, 3, "07", "KaAr", "Arc", "KN3a", nullptr, nullptr, nullptr, "KaEd", "KaHm", 7, "KaAu", "Sheep", "KE1a", "KaEd"},
    {14, 4, "06", "KaKe", "Kecha", "KN4a", nullptr, nullptr, nullptr, "KaEd", nullptr, 0, nullptr, nullptr, nullptr, nullptr},
    {15, 5, "09", "KaAr", "Arc", "KN5a", "KaCx", "CharEx", "KN5b", "KaLs", "KaHm", 8, "KaFe", "Fel", "KE2a", "KaLs"},
    {21, 1, "10", "ChKe", "Kecha", "CN1a", nullptr, nullptr, nullptr, "ChEd", nullptr, 0, nullptr, nullptr, nullptr, nullptr},
    {22, 2, "07", "ChGa", "Gasper", "CN2a", nullptr, nullptr, nullptr, "ChEd", nullptr, 0, nullptr, nullptr, nullptr, nullptr},
    {23, 3, "07", "ChAr", "Arc", "CN3a", nullptr, nullptr, nullptr, "ChEd", "ChHm", 7, "ChAu", "Sheep", "CE1a", "ChEd"},
    {24, 4, "09", "ChAr", "Arc", "CN4a", "ChKa", "Kay", "CN4b", "ChLs", "ChHm", 8, "ChFe", "Fel", "CE2a", "ChLs"},
    {31, 1, "08", "ArGa", "Gasper", "AN1a", nullptr, nullptr, nullptr, "ArEd", nullptr, 0, nullptr, nullptr, nullptr, nullptr},
    {32, 2, "07", "ArKa", "Kay", "AN2a", nullptr, nullptr, nullptr, "ArEd", "ArHm", 7, "ArAu", "Sheep", "AE1a", "ArEd"},
    {33, 3, "06", "ArAr", "Copy", "AN3a", nullptr, nullptr, nullptr, "ArEd", "ArHm", 8, "ArKe", "Kecha", "AE3a", "ArEd"},
    {34, 4, "09", "ArKa", "Kay", "AN4a", "ArCx", "CharEx", "AN4b", "ArEd", "ArHm", 9, "ArFe", "Fel", "AE2a", "ArLs"},
};

std::string At(int32_t index, const std::string& what) { return std::to_string(index) + what; }

// The arrival (with its title) at index i and its fight at i + 1.
void AddFight(Lines& lines, int32_t i, int32_t stageRow, const char* director, const char* boss, const char* fight,
              const std::string& background = "") {
  const ARRIVING& a = kArriving.at(boss);
  lines.push_back(At(i, " title " + std::to_string(stageRow) + " " + a.Title + background +
                            " talk CCharacterControler" + director));
  lines.push_back(At(i + 1, std::string(" ") + a.Music + " fight CBossControler" + fight + " " + a.Entry));
}

Lines Expected(const SCRIPT_ROW& row, bool extra) {
  Lines lines;
  AddFight(lines, 0, row.StageRow, row.Arrival, row.Boss, row.Fight, std::string(" bg CBGControl") + row.Background);
  int32_t i = 2;
  if (row.Second) {
    AddFight(lines, 2, 10, row.Second, row.SecondBoss, row.SecondFight);
    i = 4;
  }
  if (extra) {
    lines.push_back(At(i, std::string(" branch 2 talk CCharacterControler") + row.Surprise));
    lines.push_back(At(i + 1, ""));
    AddFight(lines, i + 2, row.ExtraRow, row.ExtraArrival, row.ExtraBoss, row.ExtraFight);
    i += 4;
  }
  lines.push_back(At(i, std::string(" talk CCharacterControler") + (extra ? row.ExtraExit : row.Exit)));
  lines.push_back(At(i + 1, ""));
  lines.push_back(At(i + 2, " end"));
  return lines;
}

TEST_F(StageScripts, EveryScriptAtLowAndHighLevels) {
  for (const SCRIPT_ROW& row : kScripts) {
    for (int32_t level : {0, 1, 2, 4}) {
      SCOPED_TRACE(testing::Message() << "CScenario0" << row.Id << " level " << level);
      EXPECT_EQ(Play(row.Id, level), Expected(row, level >= 2 && row.Surprise));
    }
  }
}

// The extra part, once its surprise has run, plays to its end though the level falls below 2.
TEST_F(StageScripts, LevelFallingDuringTheExtraFightKeepsTheExtraPart) {
  EXPECT_EQ(Play(13, 2, {{5, 1}}), Expected(kScripts[2], true));
  EXPECT_EQ(Play(15, 3, {{6, 0}, {7, 1}}), Expected(kScripts[4], true));
}

// The level reaches 2 while the normal exit plays: the next index is the placing block and the one after
// the extra arrival, without the surprise; stage 3 marks the extra part there, CScenario032 does not.
TEST_F(StageScripts, LevelReachingTwoDuringTheNormalExit) {
  EXPECT_EQ(Play(13, 1, {{2, 2}}), (Lines{
                                       "0 title 3 2 1 2 bg CBGControl07 talk CCharacterControlerKaAr",
                                       "1 bgmtitle 4 music 2 fight CBossControlerKN3a 928 200",
                                       "2 talk CCharacterControlerKaEd",
                                       "3",
                                       "4 title 7 5 1 5 branch 2 talk CCharacterControlerKaAu",
                                       "5 bgmtitle 6 music 15 fight CBossControlerKE1a 928 200",
                                       "6 talk CCharacterControlerKaEd",
                                       "7",
                                       "8 end",
                                   }));
  // Without the mark, a level that falls below 2 in the extra fight ends the script at the next index,
  // with no exit cutscene.
  EXPECT_EQ(Play(32, 1, {{2, 2}, {5, 1}}), (Lines{
                                               "0 title 2 0 1 0 bg CBGControl07 talk CCharacterControlerArKa",
                                               "1 bgmtitle 0 music 1 fight CBossControlerAN2a 928 200",
                                               "2 talk CCharacterControlerArEd",
                                               "3",
                                               "4 title 7 5 1 5 talk CCharacterControlerArAu",
                                               "5 bgmtitle 6 music 15 fight CBossControlerAE1a 928 200",
                                               "6 end",
                                           }));
  // Stage 3 has marked its extra part: it plays to its end.
  const Lines stage3 = Play(13, 1, {{2, 2}, {5, 1}});
  EXPECT_EQ(stage3.back(), "8 end");
}

// The level reaches 2 only in the frame of the end block: that index runs the extra arrival instead. The
// last stages do the same two indices later.
TEST_F(StageScripts, LevelReachingTwoJustBeforeTheEnd) {
  const Lines stage3 = Play(13, 0, {{3, 2}});
  ASSERT_EQ(stage3.size(), 9u);
  EXPECT_EQ(stage3[4], "4 title 7 5 1 5 branch 2 talk CCharacterControlerKaAu");
  const Lines stage5 = Play(15, 1, {{4, 2}});
  ASSERT_EQ(stage5.size(), 11u);
  EXPECT_EQ(stage5[5], "5");
  EXPECT_EQ(stage5[6], "6 title 8 7 1 7 talk CCharacterControlerKaFe");
  EXPECT_EQ(stage5.back(), "10 end");
}

// Where the blocks put the player's entry, the ship and the fight, with no cutscene made (a full person
// list): characters stay at (600 + id, 50 + id) unless a block moves them; after block i the test leaves
// the ship at (300, 300 + i) and the player's entry at (400 + i, 100), as an exit cutscene would.
TEST_F(StageScripts, EntriesShipAndFightPlaces) {
  Positions = true;
  EXPECT_EQ(Play(11, 0), (Lines{
                             "0 title 1 1 2 1 bg CBGControl10 entry -128 200 ship 160 300",
                             "1 bgmtitle 1 music 3 fight CBossControlerKN1a 602 52 entry 400 100 ship 400 100",
                             "2 entry 300 301 ship 300 301",
                             "3 entry 402 100 ship 300 302",
                             "4 entry 403 100 ship 403 100 end",
                         }));
  // Char's stage 4 at level 2: her own entry (2) is the player's; the second fight is placed at Kay's,
  // the extra fight at Fel's; the placing block moves the ship.
  EXPECT_EQ(Play(24, 2), (Lines{
                             "0 title 4 2 1 2 bg CBGControl09 entry -128 200 ship 160 300",
                             "1 bgmtitle 4 music 2 fight CBossControlerCN4a 601 51 entry 400 100 ship 400 100",
                             "2 title 10 0 1 0 entry 401 100 ship 300 301",
                             "3 bgmtitle 0 music 1 fight CBossControlerCN4b 600 50 entry 402 100 ship 402 100",
                             "4 branch 2 entry 403 100 ship 300 303",
                             "5 entry 404 100 ship 404 100",
                             "6 title 8 7 1 7 entry 405 100 ship 300 305",
                             "7 bgmtitle 7 music 16 fight CBossControlerCE2a 609 59 entry 406 100 ship 406 100",
                             "8 entry 300 307 ship 300 307",
                             "9 entry 408 100 ship 300 308",
                             "10 entry 409 100 ship 409 100 end",
                         }));
}

}  // namespace
