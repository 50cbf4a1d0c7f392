#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/objects/bullets_straight.h"
#include "game/player/ship_normal.h"
#include "test_brakel_fixture.h"
#include "tools/headless/checks.h"
#include "tools/headless/random_pad.h"

namespace {

// Every tenth frame's hash of a game played by the random pad from the logo.
std::vector<std::string> PadHashes(uint32_t seed, int frames) {
  CGameFolder folder;
  CRandomPad pad(seed, -1);
  CHeadlessRunner runner(folder.GetPath(), {},
                         [&pad](const CBrakel& game, std::set<SDL_Scancode>* keys, std::set<int>* buttons) {
                           pad.Press(game, keys, buttons);
                         });
  std::vector<std::string> hashes;
  while (runner.GetFrame() < frames && runner.Step()) {
    if (runner.GetFrame() % 10 == 0) hashes.push_back(runner.GetFrameHash());
  }
  return hashes;
}

TEST(RandomPad, OneSeedPlaysTheSameFramesInEveryRun) {
  const std::vector<std::string> first = PadHashes(7, 900);
  EXPECT_EQ(first, PadHashes(7, 900));
  EXPECT_NE(first, PadHashes(8, 900));
}

TEST(FrameChecks, NameTheFirstBrokenInvariant) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* Name;
    std::function<void(CBrakel&)> Break;
    const char* Expected;
  } cases[] = {
      {"bullet speed", [](CBrakel&) { (new CDirBullet(0, 400, 300, 0, 1, 0, 0))->Velocity.x = inf; },
       "speed of CDirBullet in BulletList not finite (x 400, y 300)"},
      {"bullet position", [](CBrakel&) { (new CDirBullet(0, 400, 300, 0, 1, 0, 0))->Y = std::nanf(""); },
       "position of CDirBullet in BulletList not finite (x 400, y nan)"},
      {"ship outside", [](CBrakel& game) { game.GetShip()->X = 790; }, "ship CNormalKay at 790 300 outside the field"},
      // A dash leaves the ship where a cutscene put it until its jump.
      {"dash outside",
       [](CBrakel& game) {
         auto* kay = static_cast<CNormalKay*>(game.GetShip());
         kay->SpecialActive = 1;
         kay->X = 1600;
       },
       ""},
      // A stage script puts the ship at its published place, taken before the clamp: one step out at most.
      {"placed one step outside",
       [](CBrakel& game) {
         CMyShip* ship = game.GetShip();
         ship->MoveSpeed = 4.2f;  // 768 + 4.2f lies a rounding above one step out
         ship->X = 768 + ship->MoveSpeed;
         game.CharacterPosition[ship->PositionSlot] = {ship->X, ship->Y};
       },
       ""},
      {"placed two steps outside",
       [](CBrakel& game) {
         CMyShip* ship = game.GetShip();
         ship->X = 768 + 2 * ship->MoveSpeed;
         game.CharacterPosition[ship->PositionSlot] = {ship->X, ship->Y};
       },
       "ship CNormalKay at 777 300 outside the field"},
      {"lives", [](CBrakel& game) { game.GameSystem->SetLives(-1); }, "lives -1 outside 0 to 999"},
      {"score", [](CBrakel& game) { game.GameSystem->SetScore(-5); }, "score -5 outside 0 to 2000000000"},
      {"save", [](CBrakel& game) {
         // Lives the options screen cannot store load back as the default.
         game.GameSystem->SaveData->Header.Lives = 9;
         game.GameSystem->SaveData->Save();
       },
       "save option byte 1 loads back changed"},
      {"frame counter", nullptr, "frame counter went from 1 to 1"},
  };
  // A game of its own flow always has a scene.
  {
    HeadlessGame run;
    CFrameChecks checks(run.Runner, true);
    run.Runner.Step();
    EXPECT_EQ(checks.Check(), "");
    run.Runner.Step();
    run.Runner.GetGame().SceneList->DeleteAll();
    EXPECT_EQ(checks.Check(), "no scene alive");
  }
  for (const auto& c : cases) {
    HeadlessGame run;
    BOSS_RUN boss;
    boss.PhaseId = 0;
    boss.Invincible = true;
    ASSERT_TRUE(run.Runner.StartBossRun(boss));
    CFrameChecks checks(run.Runner, false);
    run.Runner.Step();
    EXPECT_EQ(checks.Check(), "") << c.Name;
    if (c.Break) {
      run.Runner.Step();
      c.Break(run.Runner.GetGame());
    }
    EXPECT_EQ(checks.Check(), c.Expected) << c.Name;
  }
}

}  // namespace
