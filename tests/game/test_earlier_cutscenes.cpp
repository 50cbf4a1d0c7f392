// The earlier cutscenes, each made by its name in the running game with the slow button held so that the
// conversations go on by themselves: its steps, its conversations, the places it leaves its characters at,
// the scroll byte, the step effects, and the scenes that bend the common shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/objects/effects_character.h"
#include "game/story/communication.h"
#include "game/story/communication_table.h"
#include "game/story/cutscene_directors.h"
#include "game/story/earlier_cutscenes.h"
#include "test_cutscene_fixture.h"
#include "tools/headless/headless.h"

namespace {

constexpr int Ka = 0, Ar = 1, Ch = 2, Ke = 3, Ga = 4, A1 = 6, A2 = 7, A3 = 8;

struct PLACE {
  int Who;
  float X, Y;
};

// What each scene does, read off its script: the number of steps, the conversations in the order they run,
// the places its characters are left at (a character whose last move may be cut short by a conversation is
// left out), whether the backgrounds still scroll at the end, and its step effects, each appearing on the
// frame after its delay.
struct FACTS {
  const char* Name;
  int Steps;
  std::vector<int> Talks;
  std::vector<PLACE> Places;
  int Scroll;
  std::vector<SPAWN> Spawns;
};

const FACTS Facts[] = {
    {"CCharacterControler011", 6, {111, 112}, {{Ka, 305, 225}, {Ke, 928, 150}}, 0, {}},
    {"CCharacterControler012", 5, {113, 114}, {{Ka, 305, 225}, {Ke, -150, 200}, {Ch, 500, 225}}, 0,
     {{3, 2, 2, 335, 215}}},
    {"CCharacterControler013", 5, {115}, {{Ka, 905, 225}, {Ke, 825, 200}, {Ch, 1100, 225}}, 0, {}},
    {"CCharacterControler021", 8, {121, 122, 123},
     {{Ka, 375, 225}, {Ke, -150, 700}, {Ch, -150, 225}, {Ga, 575, 439}}, 0, {{3, 3, 2, 405, 215}}},
    {"CCharacterControler022", 9, {124, 125, 126},
     {{Ka, 1050, 225}, {Ke, 1150, 200}, {Ch, 950, 225}, {Ga, 575, 439}}, 0, {}},
    {"CCharacterControler031", 9, {131, 132, 133, 134},
     {{Ka, 305, 225}, {Ke, -208, 200}, {Ch, -128, 225}, {Ar, 500, 210}}, 0, {{3, 4, 2, 335, 215}}},
    {"CCharacterControler032", 12, {135, 136, 137}, {{Ka, -300, 225}, {Ch, -150, 225}, {Ar, -128, 0}}, 0,
     {{3, 2, 2, 530, 210}}},
    {"CCharacterControler041", 8, {141, 142}, {{Ka, 305, 225}, {Ke, 500, 200}, {Ch, -128, 225}}, 0,
     {{3, 2, 2, 530, 215}, {1, 3, 10, 500, 185}}},
    {"CCharacterControler042", 6, {143, 144}, {{Ka, -150, 225}, {Ke, 1000, 200}}, 0, {}},
    {"CCharacterControler050", 4, {151}, {{Ka, 305, 225}, {Ch, -128, 225}, {Ar, 500, 210}}, 1,
     {{3, 2, 2, 335, 215}}},
    {"CCharacterControler051", 8, {152, 153, 154, 155}, {{Ka, 305, 225}, {Ch, 500, 225}, {Ar, 500, 600}}, 1,
     {{3, 4, 2, 335, 215}}},
    {"CCharacterControler052", 6, {156, 157}, {{Ka, 305, 825}, {Ch, 500, 225}}, 1, {}},
    {"CCharacterControler111", 6, {211}, {{Ch, 285, 225}, {Ka, 900, 225}}, 0, {}},
    {"CCharacterControler112", 4, {212, 213}, {{Ch, 285, 225}, {Ke, 500, 200}}, 0, {}},
    {"CCharacterControler113", 6, {214, 215}, {{Ch, 285, 225}, {Ke, 500, 200}}, 0, {}},
    {"CCharacterControler121", 6, {221, 222, 223}, {{Ch, 285, 225}, {Ka, 900, 225}, {Ga, 575, 439}}, 0, {}},
    {"CCharacterControler122", 5, {224, 225}, {{Ga, 575, 439}}, 0, {}},
    {"CCharacterControler131", 14, {231, 232, 233}, {{Ch, 285, 225}, {Ka, -200, 225}, {Ar, 500, 210}}, 0,
     {{3, 0, 60, 175, 215}, {1, 1, 10, 320, 185}, {2, 3, 13, 320, 185}}},
    {"CCharacterControler132", 6, {234, 235}, {{Ch, -240, 225}, {Ka, -240, 225}, {Ar, -240, -200}}, 0, {}},
    {"CCharacterControler141", 3, {241}, {{Ch, 285, 225}, {Ka, -200, 225}, {Ar, 500, 210}}, 1, {}},
    {"CCharacterControler142", 6, {242, 243, 244}, {{Ch, 285, 225}, {Ka, 500, 225}, {Ar, 500, 600}}, 1, {}},
    {"CCharacterControler143", 2, {}, {{Ch, 285, 225}, {Ka, 500, 600}}, 1, {}},
    {"CCharacterControler211", 5, {311, 312}, {{Ar, 305, 210}, {Ga, 475, 439}}, 0, {{3, 4, 2, 479, 422}}},
    {"CCharacterControler212", 3, {313}, {{Ar, 1000, 210}, {Ga, 575, 439}}, 0, {}},
    {"CCharacterControler221", 4, {321, 322}, {{Ar, 305, 210}, {Ka, 500, 225}, {Ch, 900, 225}}, 0, {}},
    {"CCharacterControler222", 12, {323, 324, 325}, {{Ar, 850, 110}, {Ka, 1100, 225}, {Ch, 1000, 225}}, 0,
     {{3, 2, 2, 335, 210}}},
    {"CCharacterControler231", 10, {331, 332, 333},
     {{Ar, 265, 210}, {A1, 500, 210}, {A2, -200, -200}, {A3, -200, 800}}, 0, {{3, 1, 2, 290, 215}}},
    {"CCharacterControler232", 2, {334}, {{Ar, 305, 210}}, 0, {}},
    {"CCharacterControler241", 3, {341}, {{Ar, 305, 210}}, 1, {}},
    {"CCharacterControler242", 4, {342}, {{Ar, 305, 210}, {Ka, 500, 225}, {Ch, 1100, 225}}, 1, {}},
    {"CCharacterControler243", 7, {343, 344, 345}, {{Ar, 305, 210}, {Ka, 500, 600}, {Ch, 500, 225}}, 1, {}},
    {"CCharacterControler244", 3, {}, {{Ar, 265, 210}, {Ch, 500, 600}, {Ga, 500, 225}}, 1, {}},
    {"CCharacterControler245", 1, {}, {{Ar, 305, 210}}, 1, {}},
};

}  // namespace

class EarlierCutsceneTest : public CutsceneTest {};

// Every scene plays to its end: its steps, its conversations in order, the places it leaves, the scroll byte
// it leaves set, its step effects and the freeze lifted once it has been deleted. Between them the scenes run
// every series-0 conversation once, in increasing order, except the spare ones.
TEST_F(EarlierCutsceneTest, EachSceneRunsItsConversationsAndLeavesItsCharactersInPlace) {
  std::vector<int> talks;
  for (const FACTS& s : Facts) {
    SCOPED_TRACE(s.Name);
    Fresh();
    bool frozenThrough = true;
    const PLAYED played = Play(s.Name, [&](const FRAME& f) {
      if (f.Director) frozenThrough = frozenThrough && Game->IsFrozen();
    });
    ASSERT_TRUE(played.Ended);
    EXPECT_TRUE(frozenThrough);
    EXPECT_FALSE(Game->IsFrozen());
    EXPECT_EQ(played.Steps, s.Steps);
    EXPECT_EQ(played.Talks, s.Talks);
    for (const PLACE& p : s.Places) {
      EXPECT_EQ(Game->CharacterPosition[p.Who].X, p.X) << "character " << p.Who;
      EXPECT_EQ(Game->CharacterPosition[p.Who].Y, p.Y) << "character " << p.Who;
    }
    EXPECT_EQ(Game->KeepBGScroll, s.Scroll);
    EXPECT_EQ(played.Spawns, s.Spawns);
    EXPECT_EQ(ActorsAlive(), 0);
    EXPECT_EQ(Persons<CCommunication>(), 0);
    talks.insert(talks.end(), played.Talks.begin(), played.Talks.end());
  }
  EXPECT_TRUE(std::is_sorted(talks.begin(), talks.end()));
  std::vector<int> expected;
  for (const COMMUNICATION_ROW& row : CommunicationTable) {
    const bool spare = row.Id == 158 || row.Id == 245 || row.Id == 246 || (row.Id >= 346 && row.Id <= 349);
    if (row.Id < 1000 && !spare) expected.push_back(row.Id);
  }
  ASSERT_EQ(expected.front(), 111);
  ASSERT_EQ(expected.back(), 345);
  EXPECT_EQ(talks, expected);
}

// The timed steps last their frames, counted from the step's own start; the two 240-frame pauses show no one,
// and 022's 60-frame step runs its fade.
TEST_F(EarlierCutsceneTest, TimedStepsLastTheirFrames) {
  struct CASE {
    const char* Name;
    int Step, Frames;
    bool Empty, Fades;
  };
  const CASE cases[] = {
      {"CCharacterControler011", 1, 240, true, false}, {"CCharacterControler111", 1, 240, true, false},
      {"CCharacterControler013", 3, 120, false, false}, {"CCharacterControler022", 4, 60, false, true},
      {"CCharacterControler042", 4, 120, false, false}, {"CCharacterControler050", 0, 120, false, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh();
    int frames = 0, actors = 0, darkest = 255;
    const PLAYED played = Play(c.Name, [&](const FRAME& f) {
      if (!f.Director || f.Director->StepIndex != c.Step || f.Director->StepFrame < 1) return;
      ++frames;
      actors += ActorsAlive();
      darkest = std::min(darkest, Game->Fader->GetBrightness());
    });
    ASSERT_TRUE(played.Ended);
    EXPECT_EQ(frames, c.Frames);
    EXPECT_EQ(actors == 0, c.Empty);
    EXPECT_EQ(darkest < 255, c.Fades);
  }
}

// 143 and 244 talk to no one and end on a step that begins a 120-frame fade.
TEST_F(EarlierCutsceneTest, ScenesWithoutConversationEndInAFade) {
  for (const char* name : {"CCharacterControler143", "CCharacterControler244"}) {
    SCOPED_TRACE(name);
    Fresh();
    int before = 255, secondFrame = 255, darkest = 255;
    const PLAYED played = Play(name, [&](const FRAME& f) {
      if (!f.Director) return;
      const int b = Game->Fader->GetBrightness();
      const int last = f.Director->StepNum - 1;
      if (f.Director->StepIndex < last) before = std::min(before, b);
      if (f.Director->StepIndex != last) return;
      if (f.Director->StepFrame == 2) secondFrame = b;
      darkest = std::min(darkest, b);
    });
    ASSERT_TRUE(played.Ended);
    EXPECT_TRUE(played.Talks.empty());
    EXPECT_EQ(before, 255);
    EXPECT_LT(secondFrame, 255);
    EXPECT_LT(darkest, 16);
  }
}

// 245's one step ends as soon as Arc has arrived, and the director closes itself with it.
TEST_F(EarlierCutsceneTest, SingleStepSceneClosesOnceArcHasArrived) {
  Game->CharacterPosition[Ar] = {0, 210};
  int lastArcFrame = 0;
  const PLAYED played = Play("CCharacterControler245", [&](const FRAME& f) {
    const CTipActionToHome* arc = ActorOf(Ar);
    if (!f.Director || !arc) return;
    lastArcFrame = f.Frame;
    EXPECT_LE(arc->X, 305);
  });
  ASSERT_TRUE(played.Ended);
  EXPECT_EQ(played.Steps, 1);
  EXPECT_GE(lastArcFrame, 60);
  EXPECT_LE(played.Frames, lastArcFrame + 2);
  EXPECT_EQ(Game->CharacterPosition[Ar].X, 305);
}

// 142 runs 0243 and then 0244 in two steps in a row, with Kay turned to the boss side for the second.
TEST_F(EarlierCutsceneTest, TwoConversationsInARowTurnKayForTheSecond) {
  std::vector<std::pair<int, int>> kay;  // step, side, once per step
  const PLAYED played = Play("CCharacterControler142", [&](const FRAME& f) {
    if (!f.Director || f.Director->StepFrame != 1 || f.Director->StepIndex < 4) return;
    const CTipActionToHome* ka = ActorOf(Ka);
    ASSERT_NE(ka, nullptr);
    kay.push_back({f.Director->StepIndex, ka->BossSide});
  });
  ASSERT_TRUE(played.Ended);
  EXPECT_EQ(played.Talks, (std::vector<int>{242, 243, 244}));
  EXPECT_EQ(kay, (std::vector<std::pair<int, int>>{{4, 0}, {5, 1}}));
}

// 113 step 3 clears the background effects and puts Char at x -200 at once, in the fade of step 2.
TEST_F(EarlierCutsceneTest, ClearingStepEmptiesTheBackgroundEffectsAndMovesCharAtOnce) {
  const CTask* exhaust = new Probe<12>();
  ASSERT_EQ(exhaust->GetTaskList(), Game->BGEffectList.get());
  // The list stands still in the freeze: the cleared effect is dead but not yet removed.
  const auto alive = [&] { return Count(Game->BGEffectList.get()) == 1 && static_cast<const CMover*>(exhaust)->Alive; };
  bool seen = false;
  const PLAYED played = Play("CCharacterControler113", [&](const FRAME& f) {
    if (!f.Director) return;
    if (f.Director->StepIndex < 3) {
      EXPECT_TRUE(alive());
    }
    if (f.Director->StepIndex != 3 || f.Director->StepFrame != 1) return;
    seen = true;
    EXPECT_FALSE(alive());
    EXPECT_LT(Game->Fader->GetBrightness(), 255);
    const CTipActionToHome* ch = ActorOf(Ch);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->X, -200);
    EXPECT_EQ(ch->Y, 225);
  });
  ASSERT_TRUE(played.Ended);
  EXPECT_TRUE(seen);
}

// 131 step 0 spawns its balloon on the step's frame 60 and ends on frame 62, so the balloon is still on
// screen when step 1 begins.
TEST_F(EarlierCutsceneTest, LateBalloonOutlivesItsStep) {
  int step0 = 0;
  int balloonAtStep1 = -1;
  const PLAYED played = Play(
      "CCharacterControler131",
      [&](const FRAME& f) {
        if (!f.Director) return;
        if (f.Director->StepIndex == 0 && f.Director->StepFrame >= 1) ++step0;
        if (f.Director->StepIndex == 1 && f.Director->StepFrame == 1) {
          balloonAtStep1 = int(Effects<CEmotionSurpriseEffect>().size());
        }
        if (f.Director->StepIndex == 0 && f.Director->StepFrame == 59) {
          EXPECT_TRUE(Effects<CEmotionSurpriseEffect>().empty());
        }
        if (f.Director->StepIndex == 0 && f.Director->StepFrame == 60) {
          EXPECT_EQ(Effects<CEmotionSurpriseEffect>().size(), 1u);
        }
      },
      true);
  ASSERT_TRUE(played.Ended);
  // Frame 62 is the one that ends the step, and it already shows step 1.
  EXPECT_EQ(step0, 61);
  EXPECT_EQ(balloonAtStep1, 1);
}

// 231's three copies play action 1 in step 7 and action 2 in step 8, on the boss side.
TEST_F(EarlierCutsceneTest, ArcsCopiesPlayActionsOneAndTwo) {
  int checked = 0;
  const PLAYED played = Play("CCharacterControler231", [&](const FRAME& f) {
    if (!f.Director || f.Director->StepFrame != 1) return;
    const int step = f.Director->StepIndex;
    if (step != 7 && step != 8) return;
    ++checked;
    for (int who : {A1, A2, A3}) {
      const CTipActionToHome* copy = ActorOf(who);
      ASSERT_NE(copy, nullptr) << "character " << who;
      EXPECT_EQ(copy->Action, step - 6) << "character " << who;
      EXPECT_EQ(copy->BossSide, 1) << "character " << who;
    }
  });
  ASSERT_TRUE(played.Ended);
  EXPECT_EQ(checked, 2);
}

// The runner makes the earlier directors by name and names the live one with its step and its conversation.
TEST_F(EarlierCutsceneTest, TheRunnerMakesEarlierDirectorsByName) {
  Fresh();
  ASSERT_TRUE(Run->Runner.StartCutscene("CCharacterControler231"));
  std::string summary;
  for (int f = 0; f < 3000 && summary.empty(); ++f) {
    Frame();
    const std::string now = Run->Runner.GetSummary();
    if (now.find("\nconversation CCommunication0332 ") != std::string::npos) summary = now;
  }
  EXPECT_NE(summary.find("\ncutscene CCharacterControler231 step 6/10\n"), std::string::npos) << summary;
}
