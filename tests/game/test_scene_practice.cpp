// Practice mode driven by pad scripts in a running headless game: the pattern select over a prepared save,
// and the practice stage's attempts, panel, retry and way back, with the save file read after each attempt.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/savedata.h"
#include "game/core/system.h"
#include "game/boss/boss.h"
#include "game/boss/bosspractice.h"
#include "game/flow/ingame_screens.h"
#include "game/flow/practice_groups.h"
#include "game/flow/practice_stage.h"
#include "game/flow/select.h"
#include "game/flow/select_pattern.h"
#include "game/objects/bgcontrol.h"
#include "game/player/ship_states.h"
#include "test_brakel_fixture.h"
#include "test_draw_recorder.h"

namespace {

template <class T>
T* Find(CTaskList* list) {
  CTaskIterator it(list);
  while (it.HasNext()) {
    if (auto* task = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) return task;
  }
  return nullptr;
}
template <class T>
T* FindScene() {
  return Find<T>(Game->SceneList.get());
}

std::vector<PAD_SCRIPT_LINE> Script(const std::string& text) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  EXPECT_TRUE(ParsePadScript(text, &lines, &error)) << error;
  return lines;
}

// The prepared records: met, captured at several levels, never met, and one capture short of the limit.
struct RECORD_FIXTURE {
  int Id;
  uint8_t State;
  int32_t Captures;
  int32_t Challenges;
  int32_t Best;
};
constexpr RECORD_FIXTURE kRecords[] = {
    {0, 1, 0, 2, 5000},     {3, 6, 4, 9, 7000},    {15, 2, 1, 1, 1000},      {32, 1, 0, 1, 1000},
    {55, 4, 2, 3, 1000},    {64, 1, 0, 3, 20000},  {65, 5, 998, 999, 1000},  {66, 3, 1, 2, 1000},
    {67, 0, 0, 0, 1000},    {230, 1, 0, 1, 1000},
};

void WriteSave(const std::string& folder) {
  CSaveData save(folder);
  for (const RECORD_FIXTURE& r : kRecords) {
    save.Records[r.Id].State = r.State;
    save.Records[r.Id].CaptureCount = r.Captures;
    save.Records[r.Id].ChallengeCount = r.Challenges;
    save.Records[r.Id].BestScore = r.Best;
  }
  ASSERT_TRUE(save.Save());
}

// A phase record as the save file on disk holds it.
struct DISK_RECORD {
  int State;
  int32_t Best, Captures, Challenges;
  bool operator==(const DISK_RECORD&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DISK_RECORD& r) {
  return out << "state " << r.State << " best " << r.Best << " captures " << r.Captures << " challenges "
             << r.Challenges;
}
DISK_RECORD ReadRecord(const std::string& folder, int id) {
  std::ifstream in(folder + "vurna.dat", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes.size(), SAVE_FILE_SIZE);
  if (bytes.size() != SAVE_FILE_SIZE) return {};
  const char* record = bytes.data() + sizeof(SAVE_HEADER) + size_t(id) * sizeof(PHASE_RECORD);
  int32_t best = 0, captures = 0, challenges = 0;
  std::memcpy(&best, record + 4, 4);
  std::memcpy(&captures, record + 12, 4);
  std::memcpy(&challenges, record + 16, 4);
  return {uint8_t(record[0]), best, captures, challenges};
}

// The game over the prepared save, after its first frame, with the logo taken away and the scene of the
// id made on the given pattern and level for Kay: the scene's first Update runs in runner frame 63.
struct PracticeRun {
  PracticeRun(int32_t scene, int32_t pattern, const std::string& script = "", int32_t level = 1,
              HeadlessGame::Resources resources = HeadlessGame::NoResources)
      : Run(resources, Script(script)) {
    WriteSave(Folder());
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
    Game->GameSystem->SetPattern(pattern);
    Game->GameSystem->SetLevel(level);
    Game->SetCharacter(1);
    ChangeScene(scene);
  }
  void To(int32_t frame) { Run.Runner.RunTo(frame); }
  std::string Folder() const { return Run.Folder.GetPath(); }
  // The sounds started in the frame last run.
  std::vector<int> Sounds() const {
    const std::string line = Run.Runner.GetTraceLine();
    std::istringstream in(line.substr(line.find(" sounds ") + 8));
    std::string word;
    in >> word;
    std::vector<int> sounds;
    std::istringstream list(word);
    for (std::string n; std::getline(list, n, ',');) {
      if (n != "-") sounds.push_back(std::stoi(n));
    }
    return sounds;
  }
  HeadlessGame Run;
};

constexpr int32_t kFirstUpdate = 63;
// The first Update waits for keys still down from the screen before.
constexpr int32_t kFirstInput = kFirstUpdate + 1;

// Each line's words tapped, held in that frame only.
std::string Taps(std::initializer_list<std::pair<int32_t, const char*>> taps) {
  std::string text;
  for (const auto& [frame, words] : taps) {
    text += std::to_string(frame);
    std::istringstream in(words);
    for (std::string word; in >> word;) text += " " + word + "!";
    text += "\n";
  }
  return text;
}

// ---------------------------------------------------------------------------------------------------------
// Pattern select

TEST(PatternSelect, OpensOnThePatternWithTheTallyAndTheTitleMusic) {
  struct Case {
    int32_t Pattern;
    int32_t Group, Page, Cursor, GroupSize;
    int32_t Met, Captured, High;
  };
  for (const Case& c : {Case{0, 0, 0, 0, 16, 3, 2, 1}, Case{65, 2, 0, 1, 4, 3, 2, 1},
                        Case{45, 1, 1, 3, 24, 2, 1, 0}, Case{233, 7, 0, 9, 10, 1, 0, 0}}) {
    SCOPED_TRACE(c.Pattern);
    PracticeRun run(SCENE_SELECT_PATTERN, c.Pattern);
    CSelectPattern* select = FindScene<CSelectPattern>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->Selected, c.Pattern);
    EXPECT_EQ(select->Group, c.Group);
    EXPECT_EQ(select->Page, c.Page);
    EXPECT_EQ(select->Cursor, c.Cursor);
    EXPECT_EQ(select->PrevCursor, c.Cursor);
    EXPECT_EQ(select->GroupSize, c.GroupSize);
    EXPECT_EQ(select->GroupCount, c.GroupSize);
    EXPECT_EQ(select->GroupMet, c.Met);
    EXPECT_EQ(select->GroupCaptured, c.Captured);
    EXPECT_EQ(select->GroupHigh, c.High);
    EXPECT_EQ(select->SumCount, 102);
    EXPECT_EQ(select->SumMet, 9);
    EXPECT_EQ(select->SumCaptured, 5);
    EXPECT_EQ(select->SumHigh, 2);
    EXPECT_EQ(Game->MusicControl->GetMusicRequest(), 0);
  }
}

// One tap a row, six frames apart (a sound does not start again within 5), from a starting pattern: where
// the cursor lands and whether sound 14
// plays. Rows of one start run in order.
TEST(PatternSelect, CursorWrapsTurnsPagesAndGroupsAndSkipsMissingLines) {
  struct Step {
    const char* Tap;
    int32_t Group, Page, Cursor, Selected;
    bool Sound;
  };
  struct Case {
    int32_t Pattern;
    std::vector<Step> Steps;
  };
  const Case cases[] = {
      {0,
       {{"up", 0, 0, 11, 99999, true},
        {"down", 0, 0, 0, 0, true},
        {"left", 0, 0, 0, 0, false},  // the first page of group 0
        {"right", 0, 1, 0, 10, false},
        {"right", 1, 0, 0, 32, false},
        {"left", 0, 1, 0, 10, false},
        {"up", 0, 1, 11, 99999, true},
        {"up", 0, 1, 10, 9999, true}}},
      // Char's four phases: down from the last line skips to the level line and up comes back to it.
      {67,
       {{"down", 2, 0, 10, 9999, true},
        {"up", 2, 0, 3, 67, true},
        {"down", 2, 0, 10, 9999, true},
        {"down", 2, 0, 11, 99999, true},
        {"down", 2, 0, 0, 64, true}}},
      // Left from page 0 of group 1 opens the last page of group 0, which lacks line 7.
      {39, {{"left", 0, 1, 5, 15, true}, {"right", 1, 0, 5, 37, false}, {"left", 0, 1, 5, 15, false}}},
      // Group 1's last page has four lines.
      {51, {{"right", 1, 2, 3, 55, true}, {"left", 1, 1, 3, 45, false}}},
      // The last page of group 7 goes no further.
      {233, {{"right", 7, 0, 9, 233, false}, {"left", 6, 0, 9, 201, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Pattern);
    std::string text;
    for (size_t i = 0; i < c.Steps.size(); ++i) text += Taps({{kFirstInput + 6 * int32_t(i), c.Steps[i].Tap}});
    PracticeRun run(SCENE_SELECT_PATTERN, c.Pattern, text);
    CSelectPattern* select = FindScene<CSelectPattern>();
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      const Step& s = c.Steps[i];
      SCOPED_TRACE(i);
      run.To(kFirstInput + 6 * int32_t(i));
      EXPECT_EQ(select->Group, s.Group);
      EXPECT_EQ(select->Page, s.Page);
      EXPECT_EQ(select->Cursor, s.Cursor);
      EXPECT_EQ(select->Selected, s.Selected);
      EXPECT_EQ(run.Sounds() == std::vector<int>{14}, s.Sound);
      EXPECT_EQ(select->GroupSize, Game->GameSystem->SaveData->GetPatternCount(s.Group));
      EXPECT_FALSE(select->FadingOut);
    }
  }
}

// A held key acts once, and a key still down from the character select waits for its release.
TEST(PatternSelect, HeldKeysActOnce) {
  const int32_t f = kFirstInput;
  PracticeRun run(SCENE_SELECT_PATTERN, 0,
                  "1 down\n" + std::to_string(f + 1) + "\n" + std::to_string(f + 3) + " down\n" +
                      std::to_string(f + 10) + "\n" + std::to_string(f + 12) + " down\n");
  CSelectPattern* select = FindScene<CSelectPattern>();
  run.To(f + 2);
  EXPECT_EQ(select->Cursor, 0);
  run.To(f + 10);
  EXPECT_EQ(select->Cursor, 1);
  run.To(f + 12);
  EXPECT_EQ(select->Cursor, 2);
}

TEST(PatternSelect, LevelLineStepsWithinItsBounds) {
  const int32_t f = kFirstInput;
  std::string text = Taps({{f, "up"}, {f + 2, "up"}});
  const char* steps[] = {"right", "right", "right", "right", "left", "left", "left", "left", "left"};
  const int32_t levels[] = {2, 3, 4, 4, 3, 2, 1, 0, 0};
  for (int i = 0; i < 9; ++i) text += Taps({{f + 4 + 2 * i, steps[i]}});
  PracticeRun run(SCENE_SELECT_PATTERN, 0, text);
  CSelectPattern* select = FindScene<CSelectPattern>();
  run.To(f + 2);
  EXPECT_EQ(select->Selected, CSelectPattern::SelectedLevel);
  for (int i = 0; i < 9; ++i) {
    run.To(f + 4 + 2 * i);
    EXPECT_EQ(Game->GameSystem->GetLevel(), levels[i]) << i;
    EXPECT_TRUE(run.Sounds().empty()) << i;
  }
}

// What a decision key does on each kind of line: leave to the character select, start the practice stage,
// or nothing at all.
TEST(PatternSelect, DecisionsByLine) {
  struct Case {
    int32_t Pattern;
    const char* Moves;  // taps before the decision
    const char* Key;
    int32_t Next;  // 0: nothing happens
    int32_t Pattern2;  // the play state's pattern afterwards
  };
  const Case cases[] = {
      {64, "", "shot", SCENE_PRACTICE, 64},
      {66, "", "slow", SCENE_PRACTICE, 66},
      {67, "", "shot", 0, 67},           // never met
      {67, "", "slow", 0, 67},
      {64, "down", "shot", 0, 64},       // 65 is met: the cursor moved; shot on the level line below
      {0, "up", "shot", SCENE_SELECT_CHARACTER, 0},    // the return item
      {64, "", "bomb", SCENE_SELECT_CHARACTER, 64},
      {64, "", "shot bomb", SCENE_SELECT_CHARACTER, 64},  // bomb comes first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Pattern) + " " + c.Moves + " " + c.Key);
    const int32_t f = kFirstInput;
    std::string text;
    int32_t frame = f;
    if (*c.Moves) {
      text += Taps({{frame, c.Moves}});
      frame += 2;
    }
    if (std::string(c.Moves) == "down") {
      text += Taps({{frame, "down"}, {frame + 2, "down"}});  // 66, then the level line
      frame += 4;
    }
    text += std::to_string(frame) + " " + c.Key + "\n" + std::to_string(frame + 1) + "\n";
    PracticeRun run(SCENE_SELECT_PATTERN, c.Pattern, text);
    Game->GameSystem->SetPattern(c.Pattern);
    CSelectPattern* select = FindScene<CSelectPattern>();
    run.To(frame);
    EXPECT_EQ(bool(select->FadingOut), c.Next != 0);
    EXPECT_EQ(run.Sounds(), c.Next ? std::vector<int>{20} : std::vector<int>{});
    EXPECT_EQ(Game->GameSystem->GetPattern(), c.Pattern2);
    if (!c.Next) continue;
    EXPECT_EQ(select->NextScene, c.Next);
    run.To(frame + 61);
    EXPECT_EQ(FindScene<CSelectPattern>(), nullptr);
    EXPECT_EQ(FindScene<CSelectCharacter>() != nullptr, c.Next == SCENE_SELECT_CHARACTER);
    EXPECT_EQ(FindScene<CStageControler>() != nullptr, c.Next == SCENE_PRACTICE);
  }
}

// The drawn screen over the prepared save, on Char's page with the cursor on the level line at level 0.
TEST(PatternSelect, DrawsLinesLevelLineAndTruncatedPercentages) {
  if (!std::filesystem::exists(GetProgramFolder() + "files/DAT/TX_9100")) GTEST_SKIP() << "no stand-ins";
  const int32_t f = kFirstInput;
  PracticeRun run(SCENE_SELECT_PATTERN, 67, Taps({{f, "down"}}), 0, HeadlessGame::StandIns);
  run.To(f + 100);
  DrawRecorder recorder;
  run.To(f + 101);
  const std::vector<RECORDED_DRAW>& draws = recorder.Draws;
  const std::string text = FontText(Of(draws, "font3"), Game->NumberFont[3]);
  // 67 is never met: dashes, and its counts.
  EXPECT_NE(text.find("----------------000/000000000001000"), std::string::npos) << text;
  // Group 2: 3, 2 and 1 of 4; all groups 9, 5 and 2 of 102, truncated.
  for (const char* row : {"003/004075%", "002/004050%", "001/004025%", "009/102008%", "005/102004%",
                          "002/102001%"}) {
    EXPECT_NE(text.find(row), std::string::npos) << row << " in " << text;
  }
  EXPECT_NE(text.find("998/999"), std::string::npos) << text;  // 65's counts
  const uint32_t b = uint32_t(FindScene<CSelectPattern>()->Brightness);
  const uint32_t bright = b * 0x1000000u + b * 0x010101u;
  const uint32_t dim = b / 2 * 0x1000000u + b * 0x010101u;
  auto count = [&](const char* picture, float x, float y, uint32_t colour) {
    int n = 0;
    for (const RECORDED_DRAW& d : Of(draws, picture)) n += d.X == x && d.Y == y && d.Colour == colour;
    return n;
  };
  // Name plates of the three met phases, dim; none for 67; the cursor is not on a phase line.
  EXPECT_EQ(count("TX_9102", 100, 120, dim), 1);
  EXPECT_EQ(count("TX_9102", 100, 184, dim), 1);
  EXPECT_EQ(count("TX_9102", 100, 216, dim) + count("TX_9102", 100, 120, bright), 0);
  // The capture marks of 65 and 66, and their levels.
  EXPECT_EQ(count("TX_9009", 68, 149, dim) + count("TX_9009", 68, 181, dim), 2);
  EXPECT_EQ(count("TX_9009", 68, 117, dim), 0);
  EXPECT_EQ(count("TX_9100", 355, 154, bright) + count("TX_9100", 355, 186, bright), 2);
  // The group's title.
  EXPECT_EQ(count("TX_9102", 68, 80, bright), 1);
  // The level line lit, but not its left arrow at level 0.
  EXPECT_EQ(count("TX_9100", 50, 445, bright), 1);
  EXPECT_EQ(count("TX_9100", 136, 444, bright), 0);
  EXPECT_EQ(count("TX_9100", 136, 444, dim), 1);
  EXPECT_EQ(count("TX_9100", 266, 444, bright), 1);
  // Both page arrows lit between the first and the last group.
  EXPECT_EQ(count("TX_9100", 23, 250, bright) + count("TX_9100", 753, 250, bright), 2);
}

// ---------------------------------------------------------------------------------------------------------
// Practice stage

CBoss* Phase() { return Find<CBoss>(Game->EnemyList.get()); }

// Runs until the phase made by the runner has ended after losing its life.
void BeatPhase(PracticeRun& run) {
  CBoss* phase = Phase();
  ASSERT_NE(phase, nullptr);
  phase->HitPoints = 0;
  const int32_t limit = run.Run.Runner.GetFrame() + 600;
  while (Game->GameSystem->IsBossAlive() && run.Run.Runner.GetFrame() < limit) run.Run.Runner.Step();
  ASSERT_FALSE(Game->GameSystem->IsBossAlive());
}

TEST(PracticeStage, EachAttemptStartsAfreshOnThePatternsGroup) {
  PracticeRun run(SCENE_TITLE, 0);
  CGameSystem& system = *Game->GameSystem;
  // Each character's entering ship.
  struct Ship {
    int32_t Character;
    const std::type_info& Type;
  };
  for (const Ship& s : {Ship{0, typeid(CAppearChar)}, Ship{1, typeid(CAppearKay)}, Ship{2, typeid(CAppearArc)}}) {
    Game->SceneList->DeleteAll();
    Game->SetCharacter(s.Character);
    // What a story game leaves behind.
    system.SetScore(123456);
    system.SetLives(5);
    system.SetBombs(4);
    system.HideHud();
    system.SetPattern(65);
    ChangeScene(SCENE_PRACTICE);
    EXPECT_EQ(system.GetScore(), 0);
    EXPECT_EQ(system.GetLives(), 1);
    EXPECT_EQ(system.GetBombs(), 1);
    EXPECT_TRUE(system.IsHudShown());
    EXPECT_TRUE(system.IsShipAlive());
    EXPECT_TRUE(system.IsBossAlive());
    EXPECT_EQ(system.GetHiScore(), 1000);
    CMyShip* ship = Game->GetShip();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(typeid(*ship), s.Type);
    EXPECT_EQ(ship->X, -40);
    EXPECT_EQ(ship->Y, 250);
    const CBGControler* background = Find<CBGControler>(Game->BackGroundList.get());
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->Current.Get(), nullptr);
  }
  // The runner's place and the track of each group; the headless runner's phase runs stand in the same
  // place.
  const float places[8][2] = {{500, 250}, {500, 250}, {500, 250}, {500, 250},
                              {625, 698.75f}, {500, 250}, {500, 250}, {500, 250}};
  const int32_t tracks[8] = {1, 2, 3, 5, 6, 4, 15, 16};
  for (int32_t g = 0; g < 8; ++g) {
    SCOPED_TRACE(g);
    Game->SceneList->DeleteAll();
    system.SetPattern(g * 32 + 3);
    ChangeScene(SCENE_PRACTICE);
    const CBossPractice* runner = Find<CBossPractice>(Game->EnemyList.get());
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->X, places[g][0]);
    EXPECT_EQ(runner->Y, places[g][1]);
    EXPECT_EQ(runner->PhaseId, g * 32 + 3);
    EXPECT_EQ(FindScene<CStageControler>()->Track, tracks[g]);
    EXPECT_EQ(PracticeGroupOf(g * 32 + 31).Track, tracks[g]);
  }
  Game->SceneList->DeleteAll();
  BOSS_RUN boss;
  boss.PhaseId = 4 * 32 + 9;
  ASSERT_TRUE(run.Run.Runner.StartBossRun(boss));
  const CBossPractice* runner = Find<CBossPractice>(Game->EnemyList.get());
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->X, 625);
  EXPECT_EQ(runner->Y, 698.75f);
}

// The attempt's track every frame; the phase made once, counting a challenge; the level held.
TEST(PracticeStage, PlaysTheGroupsTrackAndHoldsTheLevel) {
  PracticeRun run(SCENE_PRACTICE, 64, "", 3);
  run.To(2);
  EXPECT_EQ(Game->GameSystem->SaveData->GetChallengeCount(64), 4);
  ASSERT_NE(Phase(), nullptr);
  run.To(kFirstUpdate);
  EXPECT_EQ(Game->MusicControl->GetMusicRequest(), 3);
  Game->RequestMusic(9);
  run.To(kFirstUpdate + 1);
  EXPECT_EQ(Game->MusicControl->GetMusicRequest(), 3);
  Game->GameSystem->LevelDown();
  EXPECT_EQ(Game->GameSystem->GetLevel(), 3);
}

// The attempt ends when the play state's flags say so: the ship lost, the phase over, or both in one frame.
// What the panel preselects, and what the record holds in memory and, after going back, on disk.
constexpr int32_t kEnd = kFirstUpdate + 11;  // the flags are cleared before this frame
constexpr int32_t kPanel = kEnd + 61;        // the first frame the panel reads keys

TEST(PracticeStage, AttemptEndsAndTheRecord) {
  struct Case {
    const char* Name;
    int32_t Pattern;
    int32_t Level;
    bool LoseShip, EndPhase;
    int32_t Cursor;
    DISK_RECORD After;  // best from a score of 30000
  };
  const Case cases[] = {
      {"lost", 64, 1, true, false, 0, {1, 30000, 0, 4}},
      {"captured", 64, 2, false, true, 1, {4, 30000, 1, 4}},
      {"a lower level keeps the mark, the count stops at 999", 65, 0, false, true, 1, {5, 30000, 999, 999}},
      {"both", 66, 1, true, true, 1, {3, 30000, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string toBack = c.Cursor == 0 ? Taps({{kPanel, "left"}, {kPanel + 2, "shot"}})
                                             : Taps({{kPanel + 2, "shot"}});
    PracticeRun run(SCENE_PRACTICE, c.Pattern, toBack, c.Level);
    CGameSystem& system = *Game->GameSystem;
    run.To(kEnd - 1);
    CStageControler* stage = FindScene<CStageControler>();
    system.SetScore(30000);
    if (c.LoseShip) system.ClearShipAlive();
    if (c.EndPhase) system.ClearBossAlive();
    EXPECT_EQ(stage->ResultShown, 0);
    run.To(kEnd);
    EXPECT_EQ(stage->ResultShown, 1);
    EXPECT_EQ(stage->Cursor, c.Cursor);
    EXPECT_EQ(system.SaveData->GetState(c.Pattern), c.After.State);
    EXPECT_EQ(system.SaveData->GetCaptureCount(c.Pattern), c.After.Captures);
    run.To(kPanel + 2);
    EXPECT_TRUE(stage->FadingOut);
    EXPECT_EQ(stage->NextScene, SCENE_SELECT_PATTERN);
    EXPECT_FALSE(Game->IsPaused());
    EXPECT_NE(ReadRecord(run.Folder(), c.Pattern), c.After);  // nothing written before the stage goes
    run.To(kPanel + 2 + 61);
    EXPECT_EQ(FindScene<CStageControler>(), nullptr);
    CSelectPattern* select = FindScene<CSelectPattern>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->Selected, c.Pattern);
    EXPECT_EQ(ReadRecord(run.Folder(), c.Pattern), c.After);
    EXPECT_EQ(system.GetScore(), 0);
    EXPECT_FALSE(system.IsHudShown());
    EXPECT_FALSE(system.IsShipAlive());
    EXPECT_FALSE(system.IsBossAlive());
    for (CTaskList* list : {Game->BackGroundList.get(), Game->EnemyList.get(), Game->EffectList.get(),
                            Game->BGEffectList.get(), Game->ShipList.get(), Game->ShotList.get(),
                            Game->BulletList.get(), Game->ItemList.get(), Game->CutinList.get()}) {
      EXPECT_EQ(list->GetNumTask(), 0);
    }
    // The level lock went with the stage.
    system.SetLevel(2);
    system.LevelDown();
    EXPECT_EQ(system.GetLevel(), 1);
  }
}

// A real phase beaten: the runner clears the flag and the stage captures it at the chosen level.
TEST(PracticeStage, BeatenPhaseIsCaptured) {
  PracticeRun run(SCENE_PRACTICE, 64, "", 3);
  Game->Invincible = 1;
  // The phase takes hits once its title is over.
  run.To(300);
  BeatPhase(run);
  // The runner moves before the scenes: the stage sees the end in the same frame.
  CStageControler* stage = FindScene<CStageControler>();
  EXPECT_EQ(stage->ResultShown, 1);
  EXPECT_EQ(stage->Cursor, CStageControler::CHOICE_BACK);
  EXPECT_EQ(Game->GameSystem->SaveData->GetState(64), 5);
  EXPECT_EQ(Game->GameSystem->SaveData->GetCaptureCount(64), 1);
}

// The panel reads nothing while it fades in or while one of its keys stays down from before; left and
// right both toggle, bomb and pause do nothing; retry goes through the tunnel to a fresh attempt on the same
// phase and level, made one frame after the old stage has gone and saved.
TEST(PracticeStage, PanelKeysAndRetry) {
  const int32_t p = kPanel;
  struct Tap {
    int32_t Frame;
    int32_t Cursor;  // afterwards
    int Sound;       // 0: none
  };
  const std::string script = Taps({{kEnd + 30, "right"}}) + std::to_string(p - 3) + " right\n" +
                             std::to_string(p + 10) + "\n" +
                             Taps({{p + 13, "bomb"}, {p + 15, "pause"}, {p + 16, "left"}, {p + 18, "left"},
                                   {p + 24, "right"}, {p + 30, "left right"}, {p + 36, "right"}, {p + 42, "slow"}});
  // A sound does not start again within 5 frames: the toggles lie 6 apart.
  const Tap taps[] = {{kEnd + 30, 0, 0}, {p - 1, 0, 0},  {p, 0, 0},       {p + 9, 0, 0},   {p + 11, 0, 0},
                      {p + 13, 0, 0},    {p + 16, 0, 0}, {p + 18, 1, 14}, {p + 24, 0, 14}, {p + 30, 1, 14},
                      {p + 36, 0, 14},   {p + 42, 0, 20}};
  PracticeRun run(SCENE_PRACTICE, 66, script, 2);
  CStageControler* stage = FindScene<CStageControler>();
  run.To(kEnd - 1);
  Game->GameSystem->SetScore(25000);
  Game->GameSystem->ClearShipAlive();
  for (const Tap& t : taps) {
    SCOPED_TRACE(t.Frame - p);
    run.To(t.Frame);
    EXPECT_EQ(stage->Cursor, t.Cursor);
    EXPECT_EQ(run.Sounds(), t.Sound ? std::vector<int>{t.Sound} : std::vector<int>{});
    EXPECT_EQ(Game->IsPaused(), t.Frame >= p && t.Frame < p + 42);
    EXPECT_EQ(Find<CPause>(Game->SceneList.get()), nullptr);
  }
  EXPECT_TRUE(stage->FadingOut);
  EXPECT_TRUE(stage->UseTunnel);
  const int32_t gone = p + 42 + 61;
  run.To(gone - 1);
  EXPECT_EQ(ReadRecord(run.Folder(), 66).Best, 1000);
  run.To(gone);
  EXPECT_EQ(FindScene<CStageControler>(), nullptr);
  EXPECT_NE(FindScene<CSceneTunnel>(), nullptr);
  EXPECT_EQ(ReadRecord(run.Folder(), 66), (DISK_RECORD{3, 25000, 1, 3}));
  EXPECT_EQ(Game->ShipList->GetNumTask() + Game->EnemyList->GetNumTask(), 0);
  run.To(gone + 1);
  ASSERT_NE(FindScene<CStageControler>(), nullptr);
  EXPECT_EQ(FindScene<CSceneTunnel>(), nullptr);
  CGameSystem& system = *Game->GameSystem;
  EXPECT_EQ(system.GetPattern(), 66);
  EXPECT_EQ(system.GetLevel(), 2);
  EXPECT_EQ(system.GetScore(), 0);
  EXPECT_EQ(system.GetLives(), 1);
  EXPECT_EQ(system.GetBombs(), 1);
  EXPECT_EQ(system.GetHiScore(), 25000);
  run.To(gone + 2);
  EXPECT_EQ(system.SaveData->GetChallengeCount(66), 4);
}

// The pause button opens the resume-only pause menu as it goes down, also under a held shot; not during
// the fade-in, and not again while the game is paused.
TEST(PracticeStage, PauseMenuResumesOnly) {
  const int32_t f = kFirstUpdate;
  PracticeRun run(SCENE_PRACTICE, 64,
                  Taps({{f - 10, "pause"}}) + std::to_string(f + 5) + " shot\n" + std::to_string(f + 10) +
                      " shot pause\n" + std::to_string(f + 11) + " shot\n" + Taps({{f + 50, "pause"}}));
  run.To(f - 10);
  EXPECT_FALSE(Game->IsPaused());
  run.To(f + 9);
  EXPECT_EQ(Find<CPause>(Game->SceneList.get()), nullptr);
  run.To(f + 10);
  CPause* pause = Find<CPause>(Game->SceneList.get());
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->ResumeOnly, 1);
  EXPECT_TRUE(Game->IsPaused());
  run.To(f + 50);
  EXPECT_EQ(Game->SceneList->GetNumTask(), 2);
  // The menu closes on its own: resume is its only choice.
  run.To(f + 50 + 31);
  EXPECT_EQ(Find<CPause>(Game->SceneList.get()), nullptr);
  EXPECT_FALSE(Game->IsPaused());
  EXPECT_EQ(FindScene<CStageControler>()->ResultShown, 0);
}

}  // namespace
