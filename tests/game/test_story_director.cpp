// The cutscene director: the timing of its steps, the step effect, the fade, the background-effect clear,
// the scroll byte, the freeze, the places its actors start from and leave, and what it does without its
// actors or conversation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/effects_bursts.h"
#include "game/objects/effects_character.h"
#include "game/objects/effects_explosion.h"
#include "game/story/communication.h"
#include "game/story/conversations.h"
#include "test_story_fixture.h"

namespace {

// Runs the game until the director has gone (at most `limit` frames) and logs each frame after it ran.
struct FRAME_LOG {
  int Actors;
  int StepIndex;
  bool Frozen;
  bool Director;
};

}  // namespace

class DirectorTest : public StoryTest {
 protected:
  static std::vector<FRAME_LOG> RunToEnd(CCharacterControler* d, int limit = 2000) {
    std::vector<FRAME_LOG> log;
    TaskHandle<CCharacterControler> handle(d);
    for (int f = 0; f < limit && handle.IsAlive(); ++f) {
      Frame();
      CCharacterControler* now = handle.Get();
      log.push_back({ActorsAlive(), now ? now->StepIndex : -1, Game->IsFrozen(), now != nullptr});
    }
    return log;
  }
};

// A step lasts f + 2 frames for its slowest actor's f, with one frame without actors after it; a timed step
// of w frames lasts w + 1; a step without actor rows ends at once. The play stays frozen until the closed
// director has been deleted, a frame after its last step.
TEST_F(DirectorTest, StepsLastTheirWaitsAndTheFreezeHoldsUntilTheDirectorIsGone) {
  CCharacterControler* d = new CCharacterControler();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Game->IsFrozen());
  d->StartStep(0);
  d->AddActor(0, 100, 0, 10, CHARACTER_KECHA, 1);
  d->AddActor(0, 200, 0, 20, CHARACTER_FEL, 1);
  d->StartStep(1);
  d->AddActor(1, 300, 0, 5, CHARACTER_KECHA, 1);
  d->StartTimedStep(2, 30);
  d->StartStep(3);
  EXPECT_EQ(d->StepNum, 4);
  const std::vector<FRAME_LOG> log = RunToEnd(d);
  ASSERT_EQ(log.size(), 22u + 7u + 31u + 1u + 1u);
  for (size_t i = 0; i < log.size(); ++i) {
    const int f = int(i) + 1;
    SCOPED_TRACE("frame " + std::to_string(f));
    const int step = f <= 22 ? 0 : f <= 29 ? 1 : f <= 60 ? 2 : 3;
    const int actors = f <= 21 ? 2 : (f >= 23 && f <= 28) ? 1 : 0;
    EXPECT_EQ(log[i].Actors, actors);
    if (f <= 61) {
      EXPECT_TRUE(log[i].Director);
      // The step index moves on in the frame a step ends.
      EXPECT_EQ(log[i].StepIndex, f == 22 || f == 29 || f == 60 || f == 61 ? step + 1 : step);
      EXPECT_TRUE(log[i].Frozen);
    } else {
      EXPECT_FALSE(log[i].Director);
      EXPECT_FALSE(log[i].Frozen);
    }
  }
  // The actors' end places, written back at their step ends.
  EXPECT_EQ(Game->CharacterPosition[CHARACTER_KECHA].X, 300.0f);
  EXPECT_EQ(Game->CharacterPosition[CHARACTER_FEL].X, 200.0f);
}

// Actors start from their character's place truncated toward zero; the end place goes back unrounded.
TEST_F(DirectorTest, ActorsStartFromTruncatedPlacesAndLeaveExactOnes) {
  Game->SetKayPosition(304.7f, -128.5f);
  CCharacterControler* d = new CCharacterControler();
  d->StartTimedStep(0, 1);
  d->AddActor(0, 314, -128, 3, CHARACTER_KAY, 0);
  Frame();
  const std::vector<CTipActionToHome*> actors = All<CTipActionToHome>(Game->PersonList.get());
  ASSERT_EQ(actors.size(), 1u);
  EXPECT_EQ(actors[0]->StartX, 304);
  EXPECT_EQ(actors[0]->StartY, -128);
  Frame();
  // The director ends the step before the actor's second Move: it stood a third of the way.
  EXPECT_FLOAT_EQ(Game->GetKayPosition().X, 304.0f + 10.0f / 3.0f);
  EXPECT_EQ(ActorsAlive(), 0);
}

// Each effect kind on the step's frame d + 1 and only once; a step that ends first never spawns it.
TEST_F(DirectorTest, TheStepEffectComesOnceAfterItsDelay) {
  const struct {
    int Kind, Delay, Frame;  // frame 0: never
  } rows[] = {{3, 0, 1}, {3, 1, 2}, {3, 9, 10}, {3, 10, 11}, {3, 11, 0}, {1, 4, 5}, {2, 4, 5}, {4, 4, 5}};
  for (const auto& r : rows) {
    SCOPED_TRACE("kind " + std::to_string(r.Kind) + " delay " + std::to_string(r.Delay));
    Clear();
    CCharacterControler* d = new CCharacterControler();
    d->StartTimedStep(0, 10);
    d->SetStepEffect(0, 123, 45, r.Kind, r.Delay);
    d->StartTimedStep(1, 10);
    for (int f = 1; f <= 22; ++f) {
      Frame();
      const int n = r.Kind == 1   ? int(Effects<CExploadEEffect>().size())
                    : r.Kind == 2 ? int(Effects<CBigExploadEffect>().size())
                    : r.Kind == 3 ? int(Effects<CEmotionSurpriseEffect>().size())
                                  : Count(Game->EffectList.get());
      if (r.Kind == 3) {
        for (const CEmotionSurpriseEffect* e : Effects<CEmotionSurpriseEffect>()) EXPECT_EQ(e->X, 123.0f);
      }
      EXPECT_EQ(n > 0, f == r.Frame) << "frame " << f;
      ClearEffects();
    }
  }
  // Any other kind spawns nothing and is spent all the same.
  CCharacterControler* d = new CCharacterControler();
  d->StartTimedStep(0, 5);
  d->SetStepEffect(0, 0, 0, 7, 0);
  Frame();
  EXPECT_EQ(Count(Game->EffectList.get()), 0);
  EXPECT_EQ(d->Step[0].EffectKind, 0);
}

// The fade, the background-effect clear and the scroll byte are done when their step starts; the byte
// keeps the last step's value after the director has gone.
TEST_F(DirectorTest, StepsFadeClearAndSetTheScrollByte) {
  Game->KeepBGScroll = 1;
  Probe<12>* exhaust = new Probe<12>();
  ASSERT_EQ(exhaust->GetTaskList(), Game->BGEffectList.get());
  const CTaskHandle exhaustHandle(exhaust);
  CCharacterControler* d = new CCharacterControler();
  d->StartTimedStep(0, 1);
  d->StartTimedStep(1, 1);
  d->SetStepKeepBGScroll(1);
  d->SetStepFade(1, 10);
  d->StartTimedStep(2, 1);
  d->SetStepClearsBGEffects(2);
  d->SetDefaultKeepBGScroll();  // for the steps begun from here on
  d->StartTimedStep(3, 1);
  d->StartConversationStep(4, 1234);
  // Two frames a step; the conversation step has no conversation and ends on its first frame.
  const std::vector<uint8_t> scroll = {0, 0, 1, 1, 0, 0, 1, 1, 1};
  TaskHandle<CCharacterControler> handle(d);
  std::vector<int> brightness;
  for (size_t f = 0; f < scroll.size(); ++f) {
    Frame();
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    EXPECT_EQ(Game->KeepBGScroll, scroll[f]);
    brightness.push_back(Game->Fader->GetBrightness());
    // The clear comes with step 2 on frame 5; the exhaust is gone at its next Move.
    EXPECT_EQ(exhaustHandle.IsAlive() && exhaust->Alive, f + 1 < 5);
    EXPECT_EQ(exhaustHandle.IsAlive(), f + 1 < 6);
  }
  EXPECT_EQ(brightness[2], 255);  // the fade starts on frame 3 and darkens from the next
  EXPECT_LT(brightness[3], 255);
  EXPECT_LT(brightness[4], brightness[3]);
  EXPECT_TRUE(handle.IsAlive());
  Frame();
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(Game->KeepBGScroll, 1);
}

// Without its actors, its conversation or its steps, a director still comes to its end.
TEST_F(DirectorTest, MissingActorsAndConversationsCountAsDoneAndNoStepsEndAtOnce) {
  EXPECT_EQ(CreateCommunication(0), nullptr);
  EXPECT_EQ(CreateCommunication(1234), nullptr);
  EXPECT_NE(dynamic_cast<CCommunication0111*>(CreateCommunication(111)), nullptr);
  Clear();

  CCharacterControler* empty = new CCharacterControler();
  EXPECT_EQ(RunToEnd(empty).size(), 2u);
  EXPECT_FALSE(Game->IsFrozen());

  // The director takes the last free slot: its actors cannot be made.
  for (int i = 0; i < 29; ++i) ASSERT_NE(new CPerson(), nullptr);
  CCharacterControler* d = new CCharacterControler();
  ASSERT_NE(d, nullptr);
  d->StartStep(0);
  d->AddActor(0, 500, 225, 60, CHARACTER_ARC, 1);
  d->StartConversationStep(1, 1111);
  Game->SetArcPosition(1, 2);
  const std::vector<FRAME_LOG> log = RunToEnd(d);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(Game->GetArcPosition().X, 1.0f);
}
