#include <gtest/gtest.h>

#include <typeindex>
#include <utility>
#include <vector>

#include "test_background_fixture.h"

namespace {

using Classes = std::vector<std::type_index>;

class BackGroundControl : public testing::Test {
 protected:
  void SetUp() override {
    ClearStage(run.Runner);
    selector = new CBGControler();
    ASSERT_NE(selector, nullptr);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) run.Runner.Step();
  }
  // Moves the background list alone, as a frame would, without drawing.
  static void MoveList(int times = 1) {
    for (int i = 0; i < times; ++i) CBrakel::MoveAll(Game->BackGroundList.get());
  }
  // The layers of the list after the selector and the control, with their durations.
  static std::vector<std::pair<std::type_index, int>> Layers() {
    std::vector<std::pair<std::type_index, int>> layers;
    CTaskIterator it(Game->BackGroundList.get());
    while (it.HasNext()) {
      if (auto* layer = dynamic_cast<CBGLayer*>(it.Next())) layers.emplace_back(typeid(*layer), layer->Duration);
    }
    return layers;
  }
  HeadlessGame run;
  CBGControler* selector = nullptr;
};

template <class T>
std::pair<std::type_index, int> L(int duration) {
  return {typeid(T), duration};
}

struct BACKGROUND {
  int Number;
  std::type_index Control;
  std::vector<std::pair<std::type_index, int>> Layers;
};

// Each number builds its control and then its layers back to front; 4 and 5 give the same background.
TEST_F(BackGroundControl, ChangeBuildsEachBackgroundInDrawingOrder) {
  const BACKGROUND backgrounds[] = {
      {0, typeid(CBGControl01),
       {L<CBGLayer0100>(36000), L<CBGLayer0101>(36000), L<CBGLayer0102>(36000), L<CBGLayer0103>(36000)}},
      {1, typeid(CBGControl02), {L<CBGLayer0200>(1800)}},
      {2, typeid(CBGControl03), {L<CBGLayer0300>(1800)}},
      {3, typeid(CBGControl04), {L<CBGLayer0400>(36000)}},
      {4, typeid(CBGControl05), {L<CBGLayer0500>(7200)}},
      {5, typeid(CBGControl05), {L<CBGLayer0500>(7200)}},
      {6, typeid(CBGControl06), {L<CBGLayer0600>(36000), L<CBGLayer0601>(36000), L<CBGLayer0602>(36000)}},
      {7, typeid(CBGControl07),
       {L<CBGLayer0700>(36000), L<CBGLayer0701>(7200), L<CBGLayer0702>(36000), L<CBGLayer0703>(36000)}},
      {8, typeid(CBGControl08), {L<CBGLayer0801>(36000), L<CBGLayer0800>(36000), L<CBGLayer0802>(36000)}},
      {9, typeid(CBGControl09), {L<CBGLayer0900>(36000), L<CBGLayer0901>(36000)}},
      {10, typeid(CBGControl10), {L<CBGLayer1000>(36000), L<CBGLayer1001>(36000)}},
  };
  for (const BACKGROUND& b : backgrounds) {
    CBGControl* control = selector->Change(b.Number);
    ASSERT_NE(control, nullptr) << b.Number;
    EXPECT_EQ(selector->Current.Get(), control) << b.Number;
    Step();  // the previous background ends here
    Classes expected{typeid(CBGControler), b.Control};
    for (const auto& layer : b.Layers) expected.push_back(layer.first);
    EXPECT_EQ(BackGroundClasses(), expected) << b.Number;
    EXPECT_EQ(Layers(), b.Layers) << b.Number;
    EXPECT_EQ(control->Time, 2) << b.Number;
  }
}

TEST_F(BackGroundControl, NumbersOutsideTheTableOnlyClear) {
  for (int number : {11, -1, 1000}) {
    selector->Change(6);
    Step();
    EXPECT_EQ(selector->Change(number), nullptr) << number;
    EXPECT_FALSE(selector->Current.IsAlive());
    Step();
    EXPECT_EQ(BackGroundClasses(), Classes{typeid(CBGControler)}) << number;
  }
}

// Two changes in one frame leave one control: the first new one ends with its layers at the next Move.
TEST_F(BackGroundControl, TwoChangesInOneFrameLeaveTheSecond) {
  CBGControl* first = selector->Change(6);
  CBGControl* second = selector->Change(7);
  EXPECT_EQ(first->Active, 0);
  EXPECT_EQ(Game->BackGroundList->GetNumTask(), 1 + 4 + 5);
  Step();
  EXPECT_EQ(BackGroundClasses(), (Classes{typeid(CBGControler), typeid(CBGControl07), typeid(CBGLayer0700),
                                          typeid(CBGLayer0701), typeid(CBGLayer0702), typeid(CBGLayer0703)}));
  EXPECT_EQ(selector->Current.Get(), second);
}

// A background cleared during a pause stays on screen until the game resumes. Without pictures, the first
// layer of background 6 is a white quad over the screen.
TEST_F(BackGroundControl, ClearDuringAPauseKeepsTheLayersUntilTheGameResumes) {
  selector->Change(6);
  Step();
  Game->Pause();
  selector->Clear();
  Step(3);
  EXPECT_EQ(Game->BackGroundList->GetNumTask(), 1 + 4);
  EXPECT_EQ(ReadFrame().At(400, 300), 0xFFFFFFu);
  Game->Unpause();
  Step();
  EXPECT_EQ(BackGroundClasses(), Classes{typeid(CBGControler)});
  EXPECT_EQ(ReadFrame().At(400, 300), 0u);
}

// The same while a cutscene freezes the play: the list waits unless it is kept scrolling.
TEST_F(BackGroundControl, ClearDuringAFreezeWaitsUnlessTheBackgroundKeepsScrolling) {
  selector->Change(6);
  Step();
  Game->Freeze();
  selector->Clear();
  Step(2);
  EXPECT_EQ(Game->BackGroundList->GetNumTask(), 1 + 4);
  Game->KeepBGScroll = 1;
  Step();
  EXPECT_EQ(BackGroundClasses(), Classes{typeid(CBGControler)});
}

// A control ends by itself once its clock passes 200000 steps, with its layers; from then on the selector
// leaves alone whatever takes its slot.
TEST_F(BackGroundControl, ControlEndsAtItsStepLimitAndALaterClearDoesNothing) {
  CBGControl* control = selector->Change(6);
  const void* slot = control;
  control->Time = 199996;
  Step(2);
  EXPECT_EQ(control->Time, 200000);
  EXPECT_EQ(Game->BackGroundList->GetNumTask(), 1 + 4);
  Step();
  EXPECT_EQ(BackGroundClasses(), Classes{typeid(CBGControler)});
  EXPECT_FALSE(selector->Current.IsAlive());
  // The next objects take the freed slots, the control's among them.
  bool reused = false;
  for (int i = 0; i < 4; ++i) reused |= static_cast<const void*>(new CBGLayer0000(100000)) == slot;
  ASSERT_TRUE(reused);
  selector->Clear();
  selector->Change(-1);
  Step();
  EXPECT_EQ(CountOf<CBGLayer0000>(), 4);
}

// A full list: the control runs without the layers that found no slot, or is not made at all.
TEST_F(BackGroundControl, AFullListMakesWhatFits) {
  while (Game->BackGroundList->GetNumFreeTask() > 2) new CBGLayer0000(100000);
  CBGControl* control = selector->Change(7);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(Layers().back().first, std::type_index(typeid(CBGLayer0700)));
  Step();
  EXPECT_EQ(Game->BackGroundList->GetNumFreeTask(), 0);
  selector->Clear();
  Step();
  EXPECT_EQ(Game->BackGroundList->GetNumFreeTask(), 2);
  new CBGLayer0000(100000);
  new CBGLayer0000(100000);
  EXPECT_EQ(selector->Change(6), nullptr);
  EXPECT_FALSE(selector->Current.IsAlive());
  selector->Clear();
  Step();
  EXPECT_EQ(Game->BackGroundList->GetNumFreeTask(), 0);
}

// Background 5's timeline: its phases begin on the control's 121st, 2822nd, 3423rd and 4024th Move at
// normal speed.
TEST_F(BackGroundControl, BackgroundFiveBringsInAndTakesAwayLayersOnItsTimeline) {
  auto* control = static_cast<CBGControl05*>(selector->Change(5));
  using P = std::vector<std::pair<std::type_index, int>>;
  const P phase0{L<CBGLayer0500>(7200)};
  const P phase1{L<CBGLayer0500>(7200), L<CBGLayer0504>(4560), L<CBGLayer0501>(6840), L<CBGLayer0502>(6840),
                 L<CBGLayer0503>(6840)};
  P phase2 = phase1;
  phase2.push_back(L<CBGLayer0505>(2400));
  P phase3 = phase2;
  phase3.push_back(L<CBGLayer0505>(1800));
  const P phase4{L<CBGLayer0505>(2400), L<CBGLayer0505>(1800), L<CBGLayer0506>(14400)};
  const struct {
    int Moves, Phase;
    const P& Layers;
  } points[] = {{120, 0, phase0}, {121, 1, phase1}, {2821, 1, phase1}, {2822, 2, phase2}, {3422, 2, phase2},
                {3423, 3, phase3}, {4023, 3, phase3}, {4024, 4, phase4}, {20000, 4, phase4}};
  int moves = 0;
  for (const auto& p : points) {
    MoveList(p.Moves - moves);
    moves = p.Moves;
    EXPECT_EQ(control->Phase, p.Phase) << moves;
    EXPECT_EQ(Layers(), p.Layers) << moves;
  }
  EXPECT_EQ(control->NextStep, 360000);
  // At its step limit it ends the layers it still holds.
  control->Time = 199998;
  MoveList();
  EXPECT_EQ(Layers(), phase4);
  MoveList();
  EXPECT_EQ(BackGroundClasses(), Classes{typeid(CBGControler)});
}

TEST_F(BackGroundControl, BackgroundFiveTakesTwiceAsLongInSlowMotion) {
  SlowTime();
  auto* control = static_cast<CBGControl05*>(selector->Change(4));
  MoveList(240);
  EXPECT_EQ(control->Phase, 0);
  MoveList();
  EXPECT_EQ(control->Phase, 1);
  EXPECT_EQ(control->Time, 241);
  MoveList(5400);
  EXPECT_EQ(control->Phase, 1);
  MoveList();
  EXPECT_EQ(control->Phase, 2);
}

// Cleared in its second phase, background 5 ends every layer it has made so far.
TEST_F(BackGroundControl, BackgroundFiveClearedBeforeItsFourthPhaseEndsWhatItMade) {
  selector->Change(5);
  MoveList(2822);
  EXPECT_EQ(Layers().size(), 6u);
  selector->Clear();
  MoveList();
  EXPECT_EQ(BackGroundClasses(), Classes{typeid(CBGControler)});
}

}  // namespace
