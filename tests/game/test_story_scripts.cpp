// The thirty in-stage cutscenes, each created in the running game: its length, the places it leaves the
// player's and the arriving character at, the ship carried along, the surprise balloon and the fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/objects/effects_character.h"
#include "game/player/ship_normal.h"
#include "game/story/stage_cutscenes.h"
#include "test_story_fixture.h"

namespace {

// Each value indexes Length, so the enumerators must keep this order: PAUSE and EXIT run 276
// frames, NO_PAUSE 124, TOGETHER 62, SURPRISE 184 and LAST_EXIT 276.
enum PATTERN { PAUSE, NO_PAUSE, TOGETHER, SURPRISE, EXIT, LAST_EXIT };
// Frames from creation to the frame in which the director closes.
constexpr int Length[] = {276, 124, 62, 184, 276, 276};

// One row per cutscene, with what the test expects of it. StartX/StartY is where the arriving
// character must stand as soon as the director is created. PlaceX/PlaceY is where that character
// must stand at the end. These four values are zero and unchecked when Arriving is -1. A
// BalloonFrame of 0 means no balloon may appear on any frame.
struct SCRIPT {
  const char* Name;
  // Called once per loop pass, so each pass creates a fresh director.
  std::function<CCharacterControler*()> Make;
  PATTERN Pattern;
  int Player;  // character id
  // Ignored for EXIT and LAST_EXIT rows, which expect the player's character at 1600, 100 instead.
  float MarkX, MarkY;
  int Arriving;  // character id, -1 none
  float StartX, StartY, PlaceX, PlaceY;
  int BalloonFrame;  // first frame with the balloon, 0 none
  // Compared only with the first balloon seen, on the frame it first appears.
  float BalloonX, BalloonY;
};

// The lambda captures nothing and allocates with new. The test never deletes the result; it only
// watches it through a TaskHandle.
template <class T>
std::function<CCharacterControler*()> Make() {
  return [] { return new T(); };
}

// Thirty rows. Arrivals of character 4 start at 928, 680 and end at 500, 559, while the other
// arrivals go from 928, 200 to 500, 225. The Ar rows mark 225, 210, except ArHm and ArFe, which
// mark 225, 225.
const SCRIPT Scripts[] = {
    {"KaCh", Make<CCharacterControlerKaCh>(), PAUSE, 0, 305, 225, 2, 928, 200, 500, 225, 0, 0, 0},
    {"KaGa", Make<CCharacterControlerKaGa>(), PAUSE, 0, 305, 225, 4, 928, 680, 500, 559, 0, 0, 0},
    {"KaAr", Make<CCharacterControlerKaAr>(), PAUSE, 0, 305, 225, 1, 928, 200, 500, 225, 0, 0, 0},
    {"KaKe", Make<CCharacterControlerKaKe>(), PAUSE, 0, 305, 225, 3, 928, 200, 500, 225, 0, 0, 0},
    {"KaHm", Make<CCharacterControlerKaHm>(), SURPRISE, 0, 305, 225, -1, 0, 0, 0, 0, 64, 335, 215},
    {"KaAu", Make<CCharacterControlerKaAu>(), NO_PAUSE, 0, 305, 225, 5, 928, 200, 500, 225, 0, 0, 0},
    {"KaCx", Make<CCharacterControlerKaCx>(), PAUSE, 0, 305, 225, 2, 928, 200, 500, 225, 0, 0, 0},
    {"KaFe", Make<CCharacterControlerKaFe>(), NO_PAUSE, 0, 305, 225, 9, 928, 200, 500, 225, 0, 0, 0},
    {"KaEd", Make<CCharacterControlerKaEd>(), EXIT, 0, 305, 225, -1, 0, 0, 0, 0, 0, 0, 0},
    {"KaLs", Make<CCharacterControlerKaLs>(), LAST_EXIT, 0, 305, 225, -1, 0, 0, 0, 0, 0, 0, 0},
    {"ChKa", Make<CCharacterControlerChKa>(), PAUSE, 2, 225, 225, 0, 928, 200, 500, 225, 0, 0, 0},
    {"ChGa", Make<CCharacterControlerChGa>(), PAUSE, 2, 225, 225, 4, 928, 680, 500, 559, 0, 0, 0},
    {"ChAr", Make<CCharacterControlerChAr>(), PAUSE, 2, 225, 225, 1, 928, 200, 500, 225, 0, 0, 0},
    {"ChKe", Make<CCharacterControlerChKe>(), PAUSE, 2, 225, 225, 3, 928, 200, 500, 225, 0, 0, 0},
    {"ChAu", Make<CCharacterControlerChAu>(), NO_PAUSE, 2, 225, 225, 5, 928, 200, 500, 225, 0, 0, 0},
    {"ChFe", Make<CCharacterControlerChFe>(), NO_PAUSE, 2, 225, 225, 9, 928, 200, 500, 225, 0, 0, 0},
    {"ChEd", Make<CCharacterControlerChEd>(), EXIT, 2, 225, 225, -1, 0, 0, 0, 0, 0, 0, 0},
    {"ChLs", Make<CCharacterControlerChLs>(), LAST_EXIT, 2, 225, 225, -1, 0, 0, 0, 0, 0, 0, 0},
    {"ChHm", Make<CCharacterControlerChHm>(), SURPRISE, 2, 225, 225, -1, 0, 0, 0, 0, 122, 255, 186},
    {"ArKa", Make<CCharacterControlerArKa>(), PAUSE, 1, 225, 210, 0, 928, 200, 500, 225, 0, 0, 0},
    {"ArCh", Make<CCharacterControlerArCh>(), PAUSE, 1, 225, 210, 2, 928, 200, 500, 225, 0, 0, 0},
    {"ArGa", Make<CCharacterControlerArGa>(), PAUSE, 1, 225, 210, 4, 928, 680, 500, 559, 0, 0, 0},
    {"ArAr", Make<CCharacterControlerArAr>(), PAUSE, 1, 225, 210, 6, 928, 200, 500, 225, 0, 0, 0},
    {"ArKe", Make<CCharacterControlerArKe>(), PAUSE, 1, 225, 210, 3, 928, 200, 500, 225, 0, 0, 0},
    {"ArAu", Make<CCharacterControlerArAu>(), TOGETHER, 1, 225, 210, 5, 928, 200, 500, 225, 0, 0, 0},
    {"ArCx", Make<CCharacterControlerArCx>(), PAUSE, 1, 225, 210, 2, 928, 200, 500, 225, 0, 0, 0},
    {"ArEd", Make<CCharacterControlerArEd>(), EXIT, 1, 225, 210, -1, 0, 0, 0, 0, 0, 0, 0},
    {"ArLs", Make<CCharacterControlerArLs>(), LAST_EXIT, 1, 225, 210, -1, 0, 0, 0, 0, 0, 0, 0},
    {"ArHm", Make<CCharacterControlerArHm>(), SURPRISE, 1, 225, 225, -1, 0, 0, 0, 0, 64, 267, 202},
    {"ArFe", Make<CCharacterControlerArFe>(), NO_PAUSE, 1, 225, 225, 9, 928, 200, 500, 225, 0, 0, 0},
};

// The ship starts at the same 100, 300 the test writes into CharacterPosition, so the final check
// shows it moved with its character. Any id other than Kay or Char gets Arc's ship.
CMyShip* ShipOf(int player) {
  if (player == CHARACTER_KAY) return new CNormalKay(100, 300, false);
  if (player == CHARACTER_CHAR) return new CNormalChar(100, 300, false);
  return new CNormalArc(100, 300, false);
}

}  // namespace

// For every script, creation alone must freeze the game. The director must then stay alive and
// frozen for exactly Length[pattern] frames, and be gone one frame later.
TEST_F(StoryTest, EachStageCutscenePlaysToItsEndAndLeavesEveryoneInPlace) {
  for (const SCRIPT& s : Scripts) {
    SCOPED_TRACE(s.Name);
    Clear();
    // Every slot is set to -1, -1 so that only the player's position and whatever the director
    // sets are meaningful.
    for (CHARACTER_POSITION& p : Game->CharacterPosition) p = {-1, -1};
    // Where the stage script has put the player's character.
    Game->CharacterPosition[s.Player] = {100, 300};
    CMyShip* ship = ShipOf(s.Player);
    // The cutscene acts on the game's current ship, so creating one must make it the current ship.
    ASSERT_EQ(Game->GetShip(), ship);
    CCharacterControler* d = s.Make();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Game->IsFrozen());
    if (s.Arriving >= 0) {
      EXPECT_EQ(Game->CharacterPosition[s.Arriving].X, s.StartX);
      EXPECT_EQ(Game->CharacterPosition[s.Arriving].Y, s.StartY);
    }
    // IsAlive reports whether the director is still in its list. Get is used only while it is.
    const TaskHandle<CCharacterControler> handle(d);
    // For example, KaAu is NO_PAUSE and so runs 124 frames, while ArAu is TOGETHER and runs 62.
    const int length = Length[s.Pattern];
    int balloon = 0;
    std::vector<int> brightness;
    // f starts at 1, so balloon holds a 1-based frame number. For example, KaHm's balloon must
    // first show in frame 64, at 335, 215.
    for (int f = 1; f <= length; ++f) {
      Frame();
      ASSERT_TRUE(handle.IsAlive()) << "frame " << f;
      ASSERT_TRUE(Game->IsFrozen()) << "frame " << f;
      EXPECT_EQ(Game->KeepBGScroll, 0);
      const std::vector<CEmotionSurpriseEffect*> balloons = Effects<CEmotionSurpriseEffect>();
      // Only the first frame with a balloon records the frame and checks the position. Later
      // frames only check that no second balloon exists.
      if (!balloons.empty() && balloon == 0) {
        balloon = f;
        EXPECT_EQ(balloons[0]->X, s.BalloonX);
        EXPECT_EQ(balloons[0]->Y, s.BalloonY);
      }
      EXPECT_LE(balloons.size(), 1u);
      // brightness[f - 1] holds the fader's brightness after frame f.
      brightness.push_back(Game->Fader->GetBrightness());
    }
    // On its last frame the director has already cleared Alive but is still listed. The extra
    // Frame removes it and lifts the freeze.
    EXPECT_EQ(handle.Get()->Alive, 0);
    Frame();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(Game->IsFrozen());
    EXPECT_EQ(ActorsAlive(), 0);
    EXPECT_EQ(balloon, s.BalloonFrame);

    // Exits send the player's character to 1600, 100 whatever the row's mark says.
    const bool exit = s.Pattern == EXIT || s.Pattern == LAST_EXIT;
    const CHARACTER_POSITION p = Game->CharacterPosition[s.Player];
    EXPECT_EQ(p.X, exit ? 1600.0f : s.MarkX);
    EXPECT_EQ(p.Y, exit ? 100.0f : s.MarkY);
    // The hidden ship went with its character.
    EXPECT_EQ(ship->X, p.X);
    EXPECT_EQ(ship->Y, p.Y);
    if (s.Arriving >= 0) {
      EXPECT_EQ(Game->CharacterPosition[s.Arriving].X, s.PlaceX);
      EXPECT_EQ(Game->CharacterPosition[s.Arriving].Y, s.PlaceY);
    }
    // The last-stage exits fade from the start of their last step (frame 185) and are black at the end.
    if (s.Pattern == LAST_EXIT) {
      // Indexes are frame minus one: frames 184 and 185 are still full, frame 186 is the first
      // dimmer one, and the last frame is below 8.
      EXPECT_EQ(brightness[184 - 1], 255);
      EXPECT_EQ(brightness[185 - 1], 255);
      EXPECT_LT(brightness[186 - 1], 255);
      EXPECT_LT(brightness.back(), 8);
    } else {
      // Every other pattern keeps full brightness on all of its frames.
      EXPECT_EQ(*std::min_element(brightness.begin(), brightness.end()), 255);
    }
  }
}

// In the two-step arrivals the player stands while the other walks; in Arc's arrival of Sheep both walk in
// the one step, which ends when the later has arrived. The second form of Char arrives in action 5.
TEST_F(StoryTest, ArrivalsMoveTheRightCharacters) {
  // After 92 frames, the PersonList holds two CTipActionToHome actors in this order: Kay standing
  // still and Sheep walking from the boss side.
  Game->SetKayPosition(100, 300);
  new CCharacterControlerKaAu();
  for (int f = 0; f < 62 + 30; ++f) Frame();
  std::vector<CTipActionToHome*> actors = All<CTipActionToHome>(Game->PersonList.get());
  ASSERT_EQ(actors.size(), 2u);
  EXPECT_EQ(actors[0]->Kind, CHARACTER_KAY);
  EXPECT_EQ(actors[0]->Moving, 0);
  EXPECT_EQ(actors[1]->Kind, CHARACTER_SHEEP);
  EXPECT_EQ(actors[1]->BossSide, 1);
  EXPECT_EQ(actors[1]->Moving, 1);

  Clear();
  Game->SetArcPosition(100, 300);
  // One frame is enough here: the single step starts both walks together.
  new CCharacterControlerArAu();
  Frame();
  actors = All<CTipActionToHome>(Game->PersonList.get());
  ASSERT_EQ(actors.size(), 2u);
  EXPECT_EQ(actors[0]->Moving, 1);
  EXPECT_EQ(actors[1]->Moving, 1);

  Clear();
  Game->SetArcPosition(100, 300);
  new CCharacterControlerArCx();
  for (int f = 0; f < 62 + 152 + 1; ++f) Frame();
  actors = All<CTipActionToHome>(Game->PersonList.get());
  ASSERT_EQ(actors.size(), 2u);
  EXPECT_EQ(actors[1]->Kind, CHARACTER_CHAR);
  EXPECT_EQ(actors[1]->Action, 5);
  EXPECT_EQ(actors[1]->BossSide, 1);
}
