// The story cutscenes, each made by its name in the running game with the slow button held so that the
// conversations go on by themselves: its steps, its conversations, the places it leaves its characters at,
// the scroll byte, the step effects, and the scenes that bend the common shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/story/communication.h"
#include "game/story/cutscene_directors.h"
#include "game/story/story_cutscenes.h"
#include "test_cutscene_fixture.h"
#include "tools/headless/headless.h"

namespace {

constexpr int Ka = 0, Ar = 1, Ch = 2, Ke = 3, Ga = 4, A1 = 6, A2 = 7, A3 = 8;

struct PLACE {
  int Who;
  float X, Y;
};

// What each scene does, read off its script: the number of steps, the conversations in the order they run,
// the places its characters are left at (characters whose last move may be cut short by a conversation are
// left out) and whether the backgrounds still scroll at the end.
struct FACTS {
  const char* Name;
  int Steps;
  std::vector<int> Talks;
  std::vector<PLACE> Places;
  int Scroll;
};

const FACTS Facts[] = {
    {"CCharacterControler1011", 6, {1111, 1112}, {{Ka, 305, 225}, {Ke, 1030, 150}}, 0},
    {"CCharacterControler1012", 7, {1113, 1114, 1115}, {{Ka, 305, 225}, {Ke, -75, 200}, {Ch, 500, 225}}, 0},
    {"CCharacterControler1013", 6, {1116, 1117}, {{Ka, 950, 225}, {Ke, 1100, 200}, {Ch, 1100, 225}}, 0},
    {"CCharacterControler1021", 8, {1121, 1122, 1123},
     {{Ka, 375, 225}, {Ke, -150, 700}, {Ch, -150, 225}, {Ga, 575, 439}}, 0},
    {"CCharacterControler1022", 8, {1124, 1125, 1126}, {{Ga, 575, 439}}, 1},
    {"CCharacterControler1031", 13, {1131, 1132, 1134, 1133},
     {{Ka, 305, 225}, {Ke, -275, 200}, {Ch, -220, 225}, {Ar, 500, 210}}, 0},
    {"CCharacterControler1032", 13, {1134, 1135, 1136},
     {{Ka, -150, 225}, {Ch, -100, 225}, {Ar, -128, 0}, {Ke, -200, 225}}, 0},
    {"CCharacterControler1041", 8, {1141, 1142}, {{Ka, 305, 225}, {Ke, 500, 200}, {Ch, -128, 225}}, 0},
    {"CCharacterControler1042", 4, {1143}, {{Ka, -150, 225}, {Ch, -200, 225}, {Ke, 500, 600}}, 0},
    {"CCharacterControler1051", 6, {1151, 1152}, {{Ka, 305, 225}, {Ch, -128, 225}, {Ar, 500, 210}}, 1},
    {"CCharacterControler1052", 7, {1153, 1154, 1155}, {{Ka, 305, 225}, {Ch, 500, 225}, {Ar, 500, 600}}, 1},
    {"CCharacterControler1053", 10, {1156}, {{Ka, 305, 225}, {Ch, 500, 225}}, 1},
    {"CCharacterControler1111", 5, {1211}, {{Ch, 285, 225}, {Ka, 900, 225}, {Ke, 1000, 200}}, 0},
    {"CCharacterControler1112", 4, {1212, 1213}, {{Ch, 285, 225}, {Ke, 500, 200}}, 0},
    {"CCharacterControler1113", 6, {1214, 1215}, {{Ch, 285, 225}, {Ke, 500, 200}}, 0},
    {"CCharacterControler1121", 5, {1221, 1222}, {{Ch, 285, 225}, {Ka, 900, 225}, {Ga, 575, 439}}, 0},
    {"CCharacterControler1122", 5, {1223, 1224}, {{Ga, 575, 439}}, 1},
    {"CCharacterControler1131", 10, {1231}, {{Ch, 285, 225}, {Ka, -200, 225}, {Ar, 500, 210}}, 0},
    {"CCharacterControler1132", 6, {1232, 1233}, {{Ch, -240, 225}, {Ka, -240, 225}, {Ar, -240, -200}}, 0},
    {"CCharacterControler1141", 4, {1241, 1242}, {{Ch, 285, 225}, {Ka, -200, 225}, {Ar, 500, 210}}, 1},
    {"CCharacterControler1142", 7, {1243, 1244, 1245}, {{Ch, 285, 225}, {Ka, 500, 225}, {Ar, 500, 600}}, 1},
    {"CCharacterControler1143", 2, {}, {{Ch, 285, 225}, {Ka, 500, 225}, {Ar, 0, 600}}, 1},
    {"CCharacterControler1211", 5, {1311, 1312}, {{Ar, 305, 210}, {Ga, 475, 439}}, 0},
    {"CCharacterControler1212", 2, {1313}, {{Ar, 305, 210}, {Ga, 575, 439}}, 0},
    {"CCharacterControler1221", 4, {1321, 1322}, {{Ar, 305, 210}, {Ka, 500, 225}, {Ch, 1100, 225}}, 0},
    {"CCharacterControler1222", 12, {1323, 1324, 1325}, {{Ar, 850, 110}, {Ka, 1100, 225}, {Ch, 1000, 225}}, 0},
    {"CCharacterControler1231", 8, {1331, 1332},
     {{Ar, 265, 210}, {A1, 500, 210}, {A2, -200, -200}, {A3, -200, 800}}, 0},
    {"CCharacterControler1232", 2, {1333}, {{Ar, 305, 210}}, 0},
    {"CCharacterControler1241", 7, {1341, 1342}, {{Ar, 305, 210}, {Ka, -200, 225}, {Ke, 500, 200}}, 0},
    {"CCharacterControler1242", 4, {1343, 1344}, {{Ar, 305, 210}, {Ke, 500, 200}}, 0},
    {"CCharacterControler1251", 4, {1351}, {{Ar, 305, 210}, {A3, 400, 320}}, 1},
    {"CCharacterControler1252", 4, {1352}, {{Ar, 305, 210}, {Ka, 500, 225}, {Ch, 1100, 225}}, 1},
    {"CCharacterControler1253", 7, {1353, 1354, 1355}, {{Ar, 305, 210}, {Ka, 500, 600}, {Ch, 500, 225}}, 1},
    {"CCharacterControler1254", 3, {},
     {{Ar, 305, 210}, {Ch, 500, 600}, {Ga, 500, 225}, {Ke, 500, 1000}, {Ka, 275, 225}}, 1},
};

}  // namespace

class StoryCutsceneTest : public CutsceneTest {};

// Every scene plays to its end: its steps, its conversations in order, the places it leaves, the scroll byte
// it leaves set and the freeze lifted once it has been deleted. Between them the scenes run each series-1
// conversation of their character once (1134 twice) and none of the spare ones.
TEST_F(StoryCutsceneTest, EachSceneRunsItsConversationsAndLeavesItsCharactersInPlace) {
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
    EXPECT_EQ(ActorsAlive(), 0);
    EXPECT_EQ(Persons<CCommunication>(), 0);
    talks.insert(talks.end(), played.Talks.begin(), played.Talks.end());
  }
  std::vector<int> expected;
  for (const auto& [from, to] : {std::pair{1111, 1117}, {1121, 1126}, {1131, 1136}, {1141, 1143}, {1151, 1156},
                                 {1211, 1215}, {1221, 1224}, {1231, 1233}, {1241, 1245}, {1311, 1313},
                                 {1321, 1325}, {1331, 1333}, {1341, 1344}, {1351, 1355}}) {
    for (int id = from; id <= to; ++id) expected.push_back(id);
  }
  expected.push_back(1134);
  std::sort(expected.begin(), expected.end());
  std::sort(talks.begin(), talks.end());
  EXPECT_EQ(talks, expected);
}

// The step effects appear once, at their place, on the frame after their delay in their step: the nine
// surprise balloons, the explosions of both kinds and the clock burst.
TEST_F(StoryCutsceneTest, StepEffectsAppearAtTheirStepsAndFrames) {
  struct CASE {
    const char* Name;
    std::vector<SPAWN> Spawns;  // Step and StepFrame of the frame each appears in
  };
  const CASE cases[] = {
      {"CCharacterControler1031",
       {{1, 4, 9, 380, 185}, {1, 5, 9, 380, 125}, {2, 6, 21, 50, 50}}},
      {"CCharacterControler1032", {{3, 2, 2, 530, 210}, {3, 10, 2, 305, 215}}},
      {"CCharacterControler1041", {{3, 2, 2, 530, 215}, {1, 3, 10, 500, 185}}},
      {"CCharacterControler1051", {{3, 2, 2, 335, 215}}},
      {"CCharacterControler1053", {{3, 1, 2, 335, 225}, {4, 2, 2, 305, 225}}},
      {"CCharacterControler1131", {{1, 1, 10, 320, 185}, {2, 3, 13, 320, 185}}},
      {"CCharacterControler1241", {{2, 0, 10, 500, 200}}},
      {"CCharacterControler1211", {{3, 4, 2, 479, 422}}},
      {"CCharacterControler1222", {{3, 2, 2, 335, 210}}},
      {"CCharacterControler1231", {{3, 1, 2, 290, 215}}},
      {"CCharacterControler1251", {{3, 2, 2, 335, 215}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh();
    const PLAYED played = Play(c.Name);
    ASSERT_TRUE(played.Ended);
    for (const SPAWN& want : c.Spawns) {
      int seen = 0;
      for (const SPAWN& s : played.Spawns) {
        const float near = want.Kind == 4 ? 10.0f : 0.0f;
        if (s.Kind == want.Kind && std::abs(s.X - want.X) <= near && std::abs(s.Y - want.Y) <= near) {
          ++seen;
          EXPECT_EQ(s.Step, want.Step) << "kind " << want.Kind;
          EXPECT_EQ(s.StepFrame, want.StepFrame) << "kind " << want.Kind;
        }
      }
      EXPECT_EQ(seen, 1) << "kind " << want.Kind << " at " << want.X << "," << want.Y;
    }
  }
}


// A 1-frame move puts its character at the target on the actor's first frame.
TEST_F(StoryCutsceneTest, OneFrameMovesAreAtTheirTargetsAtOnce) {
  struct CASE {
    const char* Name;
    int Step;
    std::vector<PLACE> Targets;
  };
  const CASE cases[] = {
      {"CCharacterControler1022", 5, {{Ka, -150, 225}, {Ke, -50, 200}, {Ch, -250, 225}}},
      {"CCharacterControler1131", 2, {{Ka, -120, 200}, {Ar, 920, 200}, {Ch, 145, 225}}},
      {"CCharacterControler1131", 5, {{Ka, 225, -120}, {Ar, 920, -120}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " step " + std::to_string(c.Step));
    Clear();
    int checked = 0;
    const PLAYED played = Play(c.Name, [&](const FRAME& f) {
      if (!f.Director || f.Director->StepIndex != c.Step || f.Director->StepFrame != 1) return;
      ++checked;
      for (const PLACE& p : c.Targets) {
        const CTipActionToHome* actor = ActorOf(p.Who);
        ASSERT_NE(actor, nullptr) << "character " << p.Who;
        EXPECT_EQ(actor->X, p.X) << "character " << p.Who;
        EXPECT_EQ(actor->Y, p.Y) << "character " << p.Who;
      }
    });
    EXPECT_TRUE(played.Ended);
    EXPECT_EQ(checked, 1);
  }
}

// 1241: step 3 waits its 180 frames from its own start, with no one on screen, while its fade runs; Kecha
// jumps away in one frame in action 3 in step 4 and comes back in action 0 over 240 frames in step 5.
TEST_F(StoryCutsceneTest, SceneOfKechaAndTheFadeKeepsItsOwnTimes) {
  int step3 = 0;
  int step3Actors = 0;
  int darkest = 255;
  int step5 = 0;
  float step5Start = 0;
  const PLAYED played = Play("CCharacterControler1241", [&](const FRAME& f) {
    if (!f.Director) return;
    // A step's number shows from the frame that ended the one before; its own frames count from 1.
    const int step = f.Director->StepFrame >= 1 ? f.Director->StepIndex : -1;
    const CTipActionToHome* kecha = ActorOf(Ke);
    if (step == 3) {
      ++step3;
      step3Actors += ActorsAlive();
      darkest = std::min(darkest, Game->Fader->GetBrightness());
      if (f.Director->StepFrame == 2) {
        EXPECT_LT(Game->Fader->GetBrightness(), 255);
      }
    }
    if (step == 4 && f.Director->StepFrame == 1) {
      ASSERT_NE(kecha, nullptr);
      EXPECT_EQ(kecha->X, 1000);
      EXPECT_EQ(kecha->Y, 300);
      EXPECT_EQ(kecha->BossSide, 1);
      EXPECT_EQ(kecha->Action, 3);
    }
    if (step == 5) {
      ASSERT_NE(kecha, nullptr);
      if (++step5 == 1) step5Start = kecha->X;
      EXPECT_EQ(kecha->Action, 0);
      EXPECT_EQ(kecha->BossSide, 1);
    }
  });
  ASSERT_TRUE(played.Ended);
  EXPECT_EQ(step3, 180);
  EXPECT_EQ(step3Actors, 0);
  EXPECT_LT(darkest, 16);
  // Kecha starts step 5 next to where step 4 left her and takes the whole 240 frames.
  EXPECT_GT(step5Start, 995);
  EXPECT_GE(step5, 240);
}

// 1022 step 7 gives its actors moves far longer than conversation 1126: the characters stop where the
// conversation's end left them, short of their targets.
TEST_F(StoryCutsceneTest, LongMovesStopWhereTheConversationLeftThem) {
  std::vector<PLACE> last;
  const PLAYED played = Play("CCharacterControler1022", [&](const FRAME& f) {
    if (!f.Director || f.Director->StepIndex != 7 || f.Director->StepFrame < 1) return;
    last.clear();
    for (int who : {Ka, Ke, Ch}) {
      const CTipActionToHome* actor = ActorOf(who);
      ASSERT_NE(actor, nullptr);
      last.push_back({who, actor->X, actor->Y});
    }
  });
  ASSERT_TRUE(played.Ended);
  ASSERT_EQ(last.size(), 3u);
  const float from[] = {575, 475, 275};
  const float to[] = {475, 225, -25};
  for (size_t i = 0; i < last.size(); ++i) {
    const CHARACTER_POSITION p = Game->CharacterPosition[last[i].Who];
    EXPECT_EQ(p.X, last[i].X) << "character " << last[i].Who;
    EXPECT_EQ(p.Y, last[i].Y) << "character " << last[i].Who;
    EXPECT_LT(p.X, from[i]);
    EXPECT_GT(p.X, to[i]);
  }
}

// 1113 step 3 clears the background effects and puts Char at x -200 at once, in the fade of step 2.
TEST_F(StoryCutsceneTest, ClearingStepEmptiesTheBackgroundEffectsAndMovesCharAtOnce) {
  const CTask* exhaust = new Probe<12>();
  ASSERT_EQ(exhaust->GetTaskList(), Game->BGEffectList.get());
  // The list stands still in the freeze: the cleared effect is dead but not yet removed.
  const auto alive = [&] { return Count(Game->BGEffectList.get()) == 1 && static_cast<const CMover*>(exhaust)->Alive; };
  bool seen = false;
  const PLAYED played = Play("CCharacterControler1113", [&](const FRAME& f) {
    if (!f.Director) return;
    const int step = f.Director->StepIndex;
    if (step < 3) {
      EXPECT_TRUE(alive());
    }
    if (step != 3 || f.Director->StepFrame != 1) return;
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

// 1143 and 1254 talk to no one and end on a step that begins a 120-frame fade.
TEST_F(StoryCutsceneTest, ScenesWithoutConversationEndInAFade) {
  for (const char* name : {"CCharacterControler1143", "CCharacterControler1254"}) {
    SCOPED_TRACE(name);
    Clear();
    int before = 255, secondFrame = 255, darkest = 255;
    const PLAYED played = Play(name, [&](const FRAME& f) {
      if (!f.Director) return;
      const int b = Game->Fader->GetBrightness();
      const int last = f.Director->StepNum - 1;
      if (f.Director->StepIndex < last) before = std::min(before, b);
      if (f.Director->StepIndex != last) return;
      // The fade begins with the step and darkens from its second frame.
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

// The runner makes any director by its class name, the in-stage ones too, and names the live one with its
// step in the summary; a name without a class makes nothing.
TEST_F(StoryCutsceneTest, TheRunnerMakesDirectorsByNameAndSummarisesThem) {
  EXPECT_FALSE(Run->Runner.StartCutscene("CCharacterControler9999"));
  EXPECT_FALSE(Run->Runner.StartCutscene("CCharacterControler"));
  Frame();
  EXPECT_EQ(DirectorsAlive(), 0);
  for (const char* name : {"CCharacterControlerKaCh", "CCharacterControlerArFe", "CCharacterControler1011",
                           "CCharacterControler1254"}) {
    Clear();
    ASSERT_TRUE(Run->Runner.StartCutscene(name)) << name;
    EXPECT_EQ(DirectorsAlive(), 1) << name;
    CTaskIterator it(Game->PersonList.get());
    ASSERT_TRUE(it.HasNext());
    EXPECT_NE(std::string(typeid(*it.Next()).name()).find(name), std::string::npos);
  }

  Clear();
  ASSERT_TRUE(Run->Runner.StartCutscene("CCharacterControler1231"));
  std::string summary;
  for (int f = 0; f < 2000 && summary.empty(); ++f) {
    Frame();
    const std::string now = Run->Runner.GetSummary();
    if (now.find("\nconversation CCommunication1332 ") != std::string::npos) summary = now;
  }
  EXPECT_NE(summary.find("\ncutscene CCharacterControler1231 step 6/8\n"), std::string::npos) << summary;
}
