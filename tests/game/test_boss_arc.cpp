// Arc's family: her clamp and position entry, the chained handlers of one frame, the weapon poses with
// their cells and effects, the step back of kind 8, and her draw with the life gauge.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/boss/boss_arc.h"
#include "game/objects/effects_weapon.h"
#include "libgame/texture.h"
#include "test_boss_fixture.h"
#include "test_draw_recorder.h"

namespace {

// Frames of a phase made before a frame: the creation frame, then the title's 239 frames.
constexpr int TitleEnd = 240;

// An Arc phase with the groups a test registers and no attack of its own.
class CArcTestPhase : public CBossArc {
 public:
  CArcTestPhase(float x, float y, const std::function<void(CArcTestPhase*)>& setup)
      : CBossArc(x, y, TestPhaseId, DefaultTimeLimit, DefaultBonus) {
    HitPoints = MaxLife = 1000;
    GroupCount = 1;
    if (setup) setup(this);
  }
  bool Move() override {
    if (!Alive) return false;
    FamilyMove();
    return true;
  }
};

static_assert(FitsSlot<CArcTestPhase, EnemySlotSize>);

// The pictures Arc's draw and weapons read, linked into a folder of the suite's own.
class ArcTest : public BossTest {
 protected:
  static void SetUpTestSuite() {
    Folder = new TestFolder();
    for (const char* name : {"TX_0101", "TX_0102", "TX_2000", "TX_3002", "TX_3003"}) {
      Folder->Link(std::string("files/DAT/") + name);
    }
    Run = new HeadlessGame(Folder->Path);
    Run->Runner.Step();
  }
  static void TearDownTestSuite() {
    delete Run;
    Run = nullptr;
    delete Folder;
    Folder = nullptr;
  }

  template <class T>
  static std::vector<T*> Effects() {
    std::vector<T*> found;
    CTaskIterator it(Game->EffectList.get());
    while (it.HasNext()) {
      if (T* t = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) found.push_back(t);
    }
    return found;
  }

  static inline TestFolder* Folder = nullptr;
};

TEST_F(ArcTest, ClampAfterThePositionIsPublished) {
  struct Case {
    float X, Y, ClampedX, ClampedY;
  };
  for (const Case& c : {Case{900, 700, 770, 580}, Case{781, 9, 770, 10}, Case{780, 580, 780, 580},
                        Case{-300, 0, -200, 10}, Case{-200, 10, -200, 10}}) {
    Clear();
    CArcTestPhase* phase = new CArcTestPhase(c.X, c.Y, nullptr);
    Step();
    EXPECT_EQ(phase->X, c.ClampedX) << c.X << " " << c.Y;
    EXPECT_EQ(phase->Y, c.ClampedY) << c.X << " " << c.Y;
    EXPECT_EQ(Game->GetArcPosition().X, c.X);
    EXPECT_EQ(Game->GetArcPosition().Y, c.Y);
  }
}

// Wait, move, weapon B, wait: each handler that ends hands over to the next kind of the test order in the
// same frame, the next entry's clock at 0; the final wait, tested before kind 9, starts a frame later.
TEST_F(ArcTest, ChainedFrameWithWeaponB) {
  CArcTestPhase* phase = new CArcTestPhase(300, 300, [](CArcTestPhase* p) {
    p->AddWait(0, 16);
    p->AddMove(0, 400, 200, 20);
    p->AddWeaponB(0, 4, 6);
    p->AddWait(0, 50);
  });
  Step(TitleEnd + 7);
  EXPECT_EQ(phase->ActionIndex, 0);
  EXPECT_EQ(phase->ActionClock, 16);
  Step();  // 18 > 16: the move starts
  EXPECT_EQ(phase->ActionIndex, 1);
  EXPECT_EQ(phase->ActionClock, 0);
  EXPECT_EQ(phase->ActionStarted, 1);
  Step(11);  // 22 > 20: on the waypoint, and kind 7 starts there with its weapon
  EXPECT_EQ(phase->ActionIndex, 2);
  EXPECT_EQ(phase->ActionClock, 0);
  EXPECT_EQ(phase->X, 500);
  EXPECT_EQ(phase->Y, 250);
  EXPECT_EQ(phase->Cell, 0);
  std::vector<CWeapon03*> weapons = Effects<CWeapon03>();
  ASSERT_EQ(weapons.size(), 1u);
  EXPECT_EQ(weapons[0]->X, 517);
  EXPECT_EQ(weapons[0]->Y, 234);
  Step(5);
  EXPECT_EQ(Effects<CWeapon03>().size(), 1u);
  Step(10);  // c 30: the first step of the swing skips cell 1
  EXPECT_EQ(phase->Cell, 2);
  Step(52);  // c 134: held at 18 until F + 136
  EXPECT_EQ(phase->Cell, 18);
  Step(2);
  EXPECT_EQ(phase->ActionIndex, 2);
  Step();  // c 140: kind 8 steps back and fires
  EXPECT_EQ(phase->ActionIndex, 3);
  EXPECT_EQ(phase->X, 560);
  EXPECT_EQ(phase->Firing, 1);
  EXPECT_EQ(phase->Cell, 19);
  EXPECT_EQ(phase->FadeTicks, 0);
  Step(3);
  EXPECT_EQ(phase->ActionIndex, 3);
  EXPECT_EQ(phase->FadeTicks, 6);
  EXPECT_EQ(phase->X, 560);
  Step();  // 8 > 6: kind 9
  EXPECT_EQ(phase->ActionIndex, 4);
  EXPECT_EQ(phase->Cell, 20);
  EXPECT_EQ(phase->Firing, 0);
  Step(12);
  EXPECT_EQ(phase->Cell, 24);
  Step(4);
  EXPECT_EQ(phase->Cell, 0);
  Step();  // c 34: the wait is queued but does not run in this frame
  EXPECT_EQ(phase->ActionIndex, 5);
  EXPECT_EQ(phase->Cell, 0);
  ASSERT_NE(phase->PhaseClock % 98 / 14, 0);
  Step();
  EXPECT_EQ(phase->ActionClock, 2);
  EXPECT_EQ(phase->Cell, phase->PhaseClock % 98 / 14);
  EXPECT_EQ(phase->X, 560);
}

// Past x 720 the step back leaves her beyond the edge for one frame; the next frame's clamp puts her at
// 770, not 780.
TEST_F(ArcTest, StepBackOfKind8AndTheClamp) {
  struct Case {
    float X, Stepped, Clamped;
  };
  for (const Case& c : {Case{730, 790, 770}, Case{720, 780, 780}, Case{300, 360, 360}}) {
    Clear();
    CArcTestPhase* phase = new CArcTestPhase(c.X, 300, [](CArcTestPhase* p) {
      // A hold of at least 2: the title's idle handler would end a shorter one on the creation frame's clock.
      p->AddWeaponB(0, 2, 10);
      p->AddWait(0, 100);
    });
    Step(TitleEnd + 68);  // kind 7 ends when its clock reaches 2 + 136
    EXPECT_EQ(phase->ActionIndex, 1) << c.X;
    EXPECT_EQ(phase->X, c.Stepped) << c.X;
    Step();
    EXPECT_EQ(phase->X, c.Clamped) << c.X;
    EXPECT_EQ(Game->GetArcPosition().X, c.Stepped);
    Step(10);
    EXPECT_EQ(phase->X, c.Clamped) << c.X;
  }
}

// Weapon A from a position between pixels: the effects stand at the truncated position plus their
// offsets; kind 5 makes its weapon once and ends on its own clock.
TEST_F(ArcTest, WeaponAPosesCellsAndEffects) {
  CArcTestPhase* phase = new CArcTestPhase(500.75f, 300.5f, [](CArcTestPhase* p) {
    p->AddWeaponA(0, 10, 20);
    p->AddWait(0, 100);
  });
  Step(TitleEnd + 1);  // c 4: the creation frame's step and this one's
  std::vector<CWeapon01*> drawn = Effects<CWeapon01>();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->X, 431);
  EXPECT_EQ(drawn[0]->Y, 277);
  struct Cell {
    int Clock, Cell;
  };
  int clock = 4;
  for (const Cell& c : {Cell{12, 8}, Cell{14, 9}, Cell{26, 11}, Cell{94, 17}, Cell{96, 18}, Cell{140, 18}}) {
    Step((c.Clock - clock) / 2);
    clock = c.Clock;
    EXPECT_EQ(phase->ActionClock, c.Clock);
    EXPECT_EQ(phase->Cell, c.Cell) << c.Clock;
  }
  EXPECT_EQ(phase->Firing, 0);
  Step();  // c 142 = F + 132: kind 4 follows at once and fires
  EXPECT_EQ(phase->ActionIndex, 1);
  EXPECT_EQ(phase->ActionClock, 0);
  EXPECT_EQ(phase->Cell, 18);
  EXPECT_EQ(phase->Firing, 1);
  Step(11);  // 22 > 20: kind 5 puts the weapon away
  EXPECT_EQ(phase->ActionIndex, 2);
  EXPECT_EQ(phase->Firing, 0);
  EXPECT_EQ(phase->Cell, 19);
  std::vector<CWeapon02*> away = Effects<CWeapon02>();
  ASSERT_EQ(away.size(), 1u);
  EXPECT_EQ(away[0]->X, 434);
  EXPECT_EQ(away[0]->Y, 283);
  Step(5);
  EXPECT_EQ(phase->Cell, 20);
  EXPECT_EQ(Effects<CWeapon02>().size(), 1u);
  Step(44);
  EXPECT_EQ(phase->Cell, 21);
  Step();  // c 100: over, cell 0, and the wait waits for the next frame
  EXPECT_EQ(phase->ActionIndex, 3);
  EXPECT_EQ(phase->Cell, 0);
}

TEST_F(ArcTest, DrawsPoseAfterimageAndLifeGauge) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  CBoss100* phase = new CBoss100(500, 250, TestPhaseId);
  Step();
  ASSERT_GT(phase->ActionCount, 0);
  Game->Paused = 1;  // nothing moves: each frame draws the state set here
  const auto draw = [](const char* picture) {
    DrawRecorder recorder;
    Step();
    return Of(recorder.Draws, picture);
  };
  const auto cell = [](const CSpriteSheet* sheet, int n) {
    const float w = sheet->GetCellWidth(), h = sheet->GetCellHeight();
    return std::vector<float>{float(n % sheet->GetColumns()) * w, float(n / sheet->GetColumns()) * h, w, h};
  };
  const auto source = [](const RECORDED_DRAW& d) { return std::vector<float>{d.SrcX, d.SrcY, d.SrcW, d.SrcH}; };
  ASSERT_LT(Game->Fader->GetBrightness(), 255);  // the phase dims the screen, but not her

  phase->ActionQueue[phase->ActionIndex].Kind = CBoss::ActWait;
  phase->Cell = 3;
  phase->HitPoints = 750;
  std::vector<RECORDED_DRAW> body = draw("TX_0102");
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].X, 427);
  EXPECT_EQ(body[0].Y, 191);
  EXPECT_EQ(source(body[0]), cell(Game->TX_0102, 3));
  EXPECT_EQ(body[0].Colour, 0xFFFFFFFFu);
  std::vector<RECORDED_DRAW> gauge = draw("TX_2000");
  ASSERT_EQ(gauge.size(), 1u);
  EXPECT_EQ(gauge[0].X, 70);
  EXPECT_EQ(gauge[0].Y, 20);
  EXPECT_NEAR(gauge[0].W, 248.5f * 1.32f, 0.01);
  EXPECT_NEAR(gauge[0].H, 16 * 1.32f, 0.01);
  EXPECT_EQ(source(gauge[0]), (std::vector<float>{4, 130, 248.5f, 16}));
  EXPECT_EQ(gauge[0].Colour, 0xFFFFFFFFu);

  phase->ActionQueue[phase->ActionIndex].Kind = CBossArc::ActWeaponB1;
  phase->Cell = 9;
  body = draw("TX_0101");
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].X, 325);
  EXPECT_EQ(body[0].Y, 191);
  EXPECT_EQ(source(body[0]), cell(Game->TX_0101, 9));
  EXPECT_TRUE(draw("TX_0102").empty());

  // Kind 8: the afterimage 50 pixels further left, a quarter faded at 30 ticks.
  phase->ActionQueue[phase->ActionIndex].Kind = CBossArc::ActWeaponB2;
  phase->Cell = 19;
  phase->FadeTicks = 30;
  body = draw("TX_0101");
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0].X, 325);
  EXPECT_EQ(body[0].Colour, 0xFFFFFFFFu);
  EXPECT_EQ(body[1].X, 275);
  EXPECT_EQ(body[1].Colour, 0xBFFFFFFFu);
  EXPECT_EQ(source(body[1]), cell(Game->TX_0101, 19));

  // An empty queue shows the normal sheet whatever its stale entry holds; a life below 0 no gauge.
  phase->ActionCount = 0;
  phase->ActionIndex = 0;
  phase->ActionQueue[0].Kind = CBossArc::ActWeaponB2;
  phase->HitPoints = -5;
  EXPECT_EQ(draw("TX_0102").size(), 1u);
  EXPECT_TRUE(draw("TX_0101").empty());
  EXPECT_TRUE(draw("TX_2000").empty());
  phase->HitPoints = 0;
  EXPECT_EQ(draw("TX_2000").size(), 1u);
}

}  // namespace
