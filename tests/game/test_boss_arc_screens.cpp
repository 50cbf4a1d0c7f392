// CBoss100 played alone through the headless runner under a free id, idle in its title and in the swing of
// weapon B. Written to the test temp dir as boss100_idle.png and boss100_weapon_b.png.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/boss/boss_arc.h"
#include "game/boss/bossphases.h"
#include "test_boss_fixture.h"

namespace {

struct SHOT {
  std::unique_ptr<unsigned char, void (*)(void*)> Pixels{nullptr, stbi_image_free};
  int Width = 0;
  int Height = 0;

  // Pixels of the box [left, right) x [top, bottom) that pass the test.
  template <class Test>
  int Count(int left, int top, int right, int bottom, Test test) const {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, Height); ++y) {
      for (int x = std::max(left, 0); x < std::min(right, Width); ++x) {
        const unsigned char* p = Pixels.get() + (size_t(y) * size_t(Width) + size_t(x)) * 3;
        n += test(p[0], p[1], p[2]);
      }
    }
    return n;
  }
  int Lit(int left, int top, int right, int bottom) const {
    return Count(left, top, right, bottom, [](int r, int g, int b) { return (r | g | b) != 0; });
  }
  // The gauge's stand-in runs from red to yellow; the HUD's pictures this folder lacks show grey or white.
  int Gauge() const {
    return Count(70, 20, 726, 41, [](int r, int g, int b) { return r > 200 && b < 100 && g < r; });
  }
};

SHOT Shoot(const CHeadlessRunner& runner, const std::string& name) {
  const std::string path = testing::TempDir() + name + ".png";
  SHOT shot;
  EXPECT_TRUE(runner.SaveScreenshot(path)) << path;
  int channels = 0;
  shot.Pixels.reset(stbi_load(path.c_str(), &shot.Width, &shot.Height, &channels, 3));
  EXPECT_NE(shot.Pixels, nullptr) << path;
  return shot;
}

// CBoss100 answers the first free id while it lives.
struct BOSS100_ROW {
  BOSS100_ROW() { BossPhaseTable[TestPhaseId] = BOSS_PHASE(CBoss100); }
  ~BOSS100_ROW() { BossPhaseTable[TestPhaseId] = Saved; }
  BOSS_PHASE_ROW Saved = BossPhaseTable[TestPhaseId];
};

const CBoss100* FindPhase() {
  CTaskIterator it(Game->EnemyList.get());
  while (it.HasNext()) {
    if (const CBoss100* p = dynamic_cast<const CBoss100*>(static_cast<CMover*>(it.Next()))) return p;
  }
  return nullptr;
}

TEST(BossArcScreens, Boss100IdleAndInWeaponB) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  TestFolder folder;
  for (const char* name : {"TX_0101", "TX_0102", "TX_2000", "TX_3002", "TX_3003", "Rect"}) {
    ASSERT_TRUE(folder.Link(std::string("files/DAT/") + name)) << name;
  }
  BOSS100_ROW row;
  HeadlessGame game(folder.Path);
  CHeadlessRunner& runner = game.Runner;
  BOSS_RUN run;
  run.PhaseId = TestPhaseId;
  run.Level = 4;
  run.Ship = 2;
  run.Invincible = true;
  ASSERT_TRUE(runner.StartBossRun(run));
  runner.RunTo(260);  // past the title, in the first group's wait
  const std::string summary = runner.GetSummary();
  EXPECT_NE(summary.find("phase CBoss100 id 16 at 500 250 life 1500/1500 queue 0/"), std::string::npos)
      << summary;
  const CBoss100* phase = FindPhase();
  ASSERT_NE(phase, nullptr);
  ASSERT_EQ(phase->CurrentKind(), CBoss::ActWait);
  SHOT idle = Shoot(runner, "boss100_idle");
  ASSERT_EQ(idle.Width, 800);
  ASSERT_EQ(idle.Height, 600);
  // Her normal pose around (500, 250), the full gauge along the top, and nothing far from both.
  EXPECT_GT(idle.Lit(427, 191, 555, 319), 500);
  EXPECT_GT(idle.Gauge(), 3000);
  EXPECT_EQ(idle.Lit(100, 350, 400, 540), 0);

  // The groups come at random; the run is the same every time.
  const auto swinging = [](const CBoss100* p) {
    return p->ActionCount > 0 && p->CurrentKind() == CBossArc::ActWeaponB2;
  };
  for (int frame = 0; frame < 3000 && phase && !swinging(phase); ++frame) {
    runner.Step();
    phase = FindPhase();
  }
  ASSERT_NE(phase, nullptr);
  ASSERT_EQ(phase->CurrentKind(), CBossArc::ActWeaponB2);
  SHOT swing = Shoot(runner, "boss100_weapon_b");
  const int x = int(phase->X), y = int(phase->Y);
  // The wide swing cell and its afterimage reach well left of the normal pose.
  EXPECT_GT(swing.Lit(x - 225, y - 59, x - 73, y + 69), 500);
  EXPECT_GT(swing.Gauge(), 3000);
}

}  // namespace
