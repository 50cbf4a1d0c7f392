/*
 * Tests CSceneCommon menu scenes and scene changes on a headless game. The tests cover fade-in and
 * fade-out timing, brightness following the shared fader, and the order of OnEnd and destruction
 * with and without a next scene or tunnel. They also cover ids without a scene, the quit id, and a
 * full scene list. TestScene appends construct, end and destroy events to a shared static log,
 * each with the current CCircleLogo count, so a test can tell whether the next scene existed yet.
 * SetUp runs one frame, removes the logo scene and resets the fader, so each test starts with an
 * empty scene list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/logo.h"
#include "game/flow/scene.h"
#include "test_brakel_fixture.h"

namespace {

// A function-local static outlives every scene. SetUp clears it.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

int CountLogos() {
  int n = 0;
  CTaskIterator it(Game->SceneList.get());
  while (it.HasNext()) n += dynamic_cast<CCircleLogo*>(it.Next()) != nullptr;
  return n;
}

// A menu scene that leaves in the frame it is told to, to the scene it is told; it logs what it sees.
class TestScene : public CSceneCommon {
 public:
  TestScene(int32_t leaveAfter, int32_t next, bool tunnel, bool setNext = true) noexcept
      : LeaveAfter(leaveAfter), Next(next), Tunnel(tunnel), SetNext(setNext) {
    Events().push_back("construct");
  }
  ~TestScene() override { Events().push_back("destroy, logos " + std::to_string(CountLogos())); }

  void Update() override {
    Updates += 1;
    // The scene leaves on its LeaveAfter-th update, so 1000 means it never leaves within these
    // tests.
    if (Updates == LeaveAfter) {
      StartFadeOut();
      // With SetNext false the fade-out starts but no next scene is named.
      if (SetNext && Tunnel) SetNextSceneViaTunnel(Next);
      if (SetNext && !Tunnel) SetNextScene(Next);
    }
  }
  void OnEnd() override { Events().push_back("end, logos " + std::to_string(CountLogos())); }

  int32_t LeaveAfter;
  int32_t Next;
  bool Tunnel;
  bool SetNext;
  int32_t Updates = 0;
};

// Fails at compile time if TestScene outgrows a scene-list slot.
static_assert(FitsSlot<TestScene, SceneSlotSize>);

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    Run = std::make_unique<HeadlessGame>();
    ASSERT_TRUE(Run->Runner.Step());
    Game->SceneList->DeleteAll();  // the logo, and its fade-in
    *Game->Fader = CFader();
    Events().clear();
  }
  // Steps until the scene list holds no TestScene; the frame it went in.
  int32_t RunUntilGone(TestScene* scene, int32_t limit = 400) {
    const CTaskHandle handle(scene);
    // Stops when the scene is gone, when the frame limit is reached, or when Step returns false
    // after a quit.
    while (handle.IsAlive() && Run->Runner.GetFrame() < limit && Run->Runner.Step()) {
    }
    return Run->Runner.GetFrame();
  }

  std::unique_ptr<HeadlessGame> Run;
};

// Fade-in in frames 1 to 61, Update from frame 62, a fade-out started in Update's frame k ends in k + 61.
TEST_F(SceneTest, FadesFrameTheUpdatesAndTheHandOver) {
  const int32_t start = Run->Runner.GetFrame();
  auto* scene = new TestScene(5, 0, false);
  std::vector<int32_t> updateFrames;
  CTaskHandle handle(scene);
  while (handle.IsAlive()) {
    const int32_t before = scene->Updates;
    ASSERT_TRUE(Run->Runner.Step());
    if (handle.IsAlive() && scene->Updates != before) updateFrames.push_back(Run->Runner.GetFrame() - start);
    if (handle.IsAlive()) {
      EXPECT_EQ(scene->Frame, Run->Runner.GetFrame() - start);
    }
  }
  // With LeaveAfter 5, updates run in relative frames 62 to 66. The fade-out started in 66 ends
  // the scene in 66 + 61 = 127.
  EXPECT_EQ(updateFrames, (std::vector<int32_t>{62, 63, 64, 65, 66}));
  EXPECT_EQ(Run->Runner.GetFrame() - start, 66 + 61);
}

TEST_F(SceneTest, BrightnessFollowsTheFaderAndTheFadeOutStartsTheFadersFadeOutIn) {
  auto* scene = new TestScene(1, 0, false);
  // Frame 62's first update starts the fade-out, yet brightness is still full at its end.
  for (int i = 0; i < 62; ++i) Run->Runner.Step();
  EXPECT_EQ(scene->Brightness, 255);
  Run->Runner.Step();
  // The fader went down by a step in this frame's update.
  EXPECT_EQ(scene->Brightness, Game->Fader->GetBrightness());
  EXPECT_LT(scene->Brightness, 255);
  const int32_t last = scene->Brightness;
  Run->Runner.Step();
  EXPECT_LT(scene->Brightness, last);
}

TEST_F(SceneTest, WithoutANextSceneOnlyOnEndRuns) {
  auto* scene = new TestScene(1, 0, false, false);
  RunUntilGone(scene);
  EXPECT_EQ(Events(), (std::vector<std::string>{"construct", "end, logos 0", "destroy, logos 0"}));
  EXPECT_EQ(Game->SceneList->GetNumTask(), 0);
}

TEST_F(SceneTest, KillingAMenuSceneDoesNotEndIt) {
  auto* scene = new TestScene(1000, 0, false);
  scene->Kill();
  for (int i = 0; i < 70; ++i) Run->Runner.Step();
  EXPECT_EQ(Game->SceneList->GetNumTask(), 1);
  // The killed scene is still listed and keeps updating: 70 frames minus 61 of fade-in leave 9
  // updates.
  EXPECT_EQ(scene->Updates, 70 - 61);
}

// Without the tunnel the next scene is made before the old one's OnEnd; through it, one frame after the
// old one has gone.
TEST_F(SceneTest, TheTunnelMakesTheNextSceneAfterTheOldOneHasGone) {
  auto* direct = new TestScene(1, SCENE_LOGO, false);
  RunUntilGone(direct);
  // Without the tunnel, the logo already exists by the old scene's OnEnd and destructor.
  EXPECT_EQ(Events(), (std::vector<std::string>{"construct", "end, logos 1", "destroy, logos 1"}));
  EXPECT_EQ(CountLogos(), 1);

  Game->SceneList->DeleteAll();
  Events().clear();
  auto* tunnelled = new TestScene(1, SCENE_LOGO, true);
  RunUntilGone(tunnelled);
  EXPECT_EQ(Events(), (std::vector<std::string>{"construct", "end, logos 0", "destroy, logos 0"}));
  EXPECT_EQ(CountLogos(), 0);
  // Once the old scene has gone, the tunnel is the only task left.
  EXPECT_EQ(Game->SceneList->GetNumTask(), 1);  // the tunnel
  Run->Runner.Step();
  EXPECT_EQ(CountLogos(), 1);
  // One frame later the logo has replaced the tunnel.
  EXPECT_EQ(Game->SceneList->GetNumTask(), 1);
}

TEST_F(SceneTest, IdsWithoutASceneMakeNothing) {
  // Includes -1 and ids between real scenes. None of them adds a task or quits the loop.
  for (int32_t id : {0, 2, 6, 9, 10, 12, 18, 20, -1}) {
    ChangeScene(id);
    EXPECT_EQ(Game->SceneList->GetNumTask(), 0) << id;
  }
  Run->Runner.Step();
  EXPECT_FALSE(Run->Runner.IsQuit());
}

TEST_F(SceneTest, TheQuitIdEndsTheLoop) {
  auto* scene = new TestScene(1, SCENE_QUIT, false);
  const int32_t end = RunUntilGone(scene);
  EXPECT_TRUE(Run->Runner.IsQuit());
  EXPECT_EQ(Game->SceneList->GetNumTask(), 0);
  // After the quit, Step returns false and the frame counter no longer advances.
  EXPECT_FALSE(Run->Runner.Step());
  EXPECT_EQ(Run->Runner.GetFrame(), end);
}

TEST_F(SceneTest, AFullSceneListMakesNoScene) {
  for (int i = 0; i < 10; ++i) ASSERT_NE(new TestScene(1000, 0, false), nullptr);
  Events().clear();
  // The eleventh allocation returns null and no constructor runs, so no event is logged.
  EXPECT_EQ(new TestScene(1000, 0, false), nullptr);
  ChangeScene(SCENE_LOGO);
  // ChangeScene on the full list makes no scene and disturbs none of the ten.
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Game->SceneList->GetNumTask(), 10);
}

}  // namespace
