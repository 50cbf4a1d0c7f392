// The menus and the overlays drawn from the stand-in pictures through the headless runner on real GL: the
// lit line outshines the others and the overlays darken the field under them. Each frame is also written
// to the test temp dir as scene_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/stageselect_pictures.h"
#include "game/flow/config.h"
#include "game/flow/ingame_screens.h"
#include "game/flow/ranking.h"
#include "game/flow/title.h"
#include "libgame/texture.h"
#include "test_brakel_fixture.h"

namespace {

int Red(uint32_t p) { return int(p >> 16 & 0xFF); }
int Green(uint32_t p) { return int(p >> 8 & 0xFF); }
int Blue(uint32_t p) { return int(p & 0xFF); }
int Least(uint32_t p) { return std::min({Red(p), Green(p), Blue(p)}); }
int Most(uint32_t p) { return std::max({Red(p), Green(p), Blue(p)}); }

// Gold and orange words and bars; the stand-in backdrops are blue or grey, or warm but dark.
bool Warm(uint32_t p) { return Red(p) > 140 && Red(p) - Blue(p) > 110; }
// White drawn at full strength; white at half strength over the backdrops stays below.
bool Bright(uint32_t p) { return Least(p) > 220; }
// White at half strength or more.
bool Whitish(uint32_t p) { return Least(p) > 110; }

struct BOX {
  int X, Y, W, H;
};

// A grey field under the overlays, drawn first.
class GreyGround : public Probe<7> {
 public:
  void Draw() override { Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, 0xFF808080); }
};

class SceneScreenTest : public testing::Test {
 protected:
  // Only the pictures and fonts these screens draw: loading them takes a moment, not seconds.
  static void SetUpTestSuite() {
    if (!HaveStandIns()) return;
    Folder = new TestFolder();
    for (std::string_view name :
         {"TX_9000", "TX_9002", "TX_9004", "TX_9006", "TX_9009", "TX_9100", "TX_9105", "Rect", "TX_8000", "TX_8001",
          "TX_8002", "TX_8003", "TX_8004", "TX_8005", "TX_8006"}) {
      EXPECT_TRUE(Folder->Link("files/DAT/" + std::string(name))) << name;
    }
    for (std::string_view name : StageSelectPictureTable) {
      EXPECT_TRUE(Folder->Link("files/DAT/" + std::string(name))) << name;
    }
    for (const char* font : {"fontnumber24.png", "fontnumber16m.png", "fontnumber24m.png"}) {
      EXPECT_TRUE(Folder->Link(std::string("files/FONT/") + font)) << font;
    }
  }
  static void TearDownTestSuite() {
    delete Folder;
    Folder = nullptr;
  }
  void SetUp() override {
    if (!Folder) GTEST_SKIP() << "no stand-in pictures";
  }

  // The game after its first frame with the logo gone and the fader at full: a scene made now has its frame
  // n in runner frame n + 1, and a menu's first Update runs in runner frame 63.
  void Start(const std::string& script) {
    std::vector<PAD_SCRIPT_LINE> lines;
    std::string error;
    EXPECT_TRUE(ParsePadScript(script, &lines, &error)) << error;
    Runner = std::make_unique<CHeadlessRunner>(Folder->Path, std::move(lines));
    Runner->Step();
    Game->SceneList->DeleteAll();
    *Game->Fader = CFader();
  }
  void To(int32_t frame) { Runner->RunTo(frame); }
  std::vector<uint32_t> Shoot(const std::string& name) {
    EXPECT_TRUE(Runner->SaveScreenshot(testing::TempDir() + "scene_" + name + ".png"));
    int w = 0, h = 0;
    std::vector<uint32_t> frame = Game->Device->ReadBackBuffer(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    frame.resize(800 * 600);
    return frame;
  }
  // Pixels of the box that pass the test.
  template <class Test>
  static int Count(const std::vector<uint32_t>& frame, BOX b, Test test) {
    int n = 0;
    for (int y = b.Y; y < b.Y + b.H; ++y) {
      for (int x = b.X; x < b.X + b.W; ++x) n += test(frame[size_t(y) * 800 + size_t(x)]);
    }
    return n;
  }
  static uint32_t At(const std::vector<uint32_t>& frame, int x, int y) { return frame[size_t(y) * 800 + size_t(x)]; }

  static inline TestFolder* Folder = nullptr;
  std::unique_ptr<CHeadlessRunner> Runner;
};

// Cursor on "Options": its lit copy shows gold over the half-transparent menu, the other items stay white.
TEST_F(SceneScreenTest, TitleLightsTheChosenItem) {
  Start("63 down\n64\n65 down\n66\n");
  ChangeScene(SCENE_TITLE);
  To(100);  // the lit item has faded in 30 frames after the last move
  const std::vector<uint32_t> frame = Shoot("title");
  const BOX items[4] = {{160, 250, 200, 52}, {131, 317, 200, 52}, {155, 382, 200, 52}, {182, 440, 200, 52}};
  for (int k = 0; k < 4; ++k) {
    if (k == 2) {
      EXPECT_GT(Count(frame, items[k], Warm), 150) << k;
    } else {
      EXPECT_EQ(Count(frame, items[k], Warm), 0) << k;
      EXPECT_GT(Count(frame, items[k], Whitish), 30) << k;
    }
  }
}

// The three high scores over a stage background darkened to less than a quarter of its light.
TEST_F(SceneScreenTest, RankingOverItsDarkenedBackground) {
  Start("");
  ChangeScene(SCENE_RANKING);
  To(120);
  const std::vector<uint32_t> frame = Shoot("ranking");
  EXPECT_GT(Count(frame, {47, 65, 256, 64}, Warm), 100);  // the heading
  for (int k = 0; k < 3; ++k) {
    const int y = 130 + 100 * k;
    EXPECT_GT(Count(frame, {50, y, 128, 64}, Bright), 50) << k;              // the route
    EXPECT_GT(Count(frame, {210, y + 44, 12 * 24, 40}, Bright), 150) << k;  // 000000001000
  }
  // Right of the scores only the background shows: there, but dark.
  const BOX field{560, 60, 240, 540};
  EXPECT_EQ(Count(frame, field, [](uint32_t p) { return Most(p) > 64; }), 0);
  EXPECT_GT(Count(frame, field, [](uint32_t p) { return Most(p) > 8; }), field.W * field.H / 4);
}

// Two of the five buttons assigned: their new numbers show, the button being assigned is lit, the rest
// wait dim and without numbers.
TEST_F(SceneScreenTest, OptionsMidAssignment) {
  // Up three times from the top line wraps to the buttons line; V is device button 3 and X button 1.
  Start("65 up\n66\n67 up\n68\n69 up\n70\n71 shot\n72\n73 special\n74\n75 bomb\n76\n");
  ChangeScene(SCENE_CONFIG);
  To(80);
  auto* config = static_cast<CConfig*>(Game->SceneList->GetActiveTask()->GetNextTask());
  ASSERT_EQ(config->AssignIndex, 2);
  const std::vector<uint32_t> frame = Shoot("options_assigning");
  for (int k = 0; k < 5; ++k) {
    const int y = 350 + 75 * k / 2;
    const BOX label{227, y + 2, 100, 33};
    const BOX number{381, y + 6, 40, 32};
    EXPECT_EQ(Count(frame, label, Bright) > 20, k == 2) << k;
    EXPECT_GT(Count(frame, label, Whitish), 20) << k;
    EXPECT_EQ(Count(frame, number, Whitish) > 20, k < 2) << k;
  }
}

// Cursor on "Restart" after the 30 deaf frames: the field lies under two half-black veils and only the
// heading, the lit item and its caption are at full strength.
TEST_F(SceneScreenTest, PauseDarkensTheFieldAndLightsTheChoice) {
  Start("40 down\n41\n");
  new GreyGround();
  new CPause(0);
  To(45);
  const std::vector<uint32_t> frame = Shoot("pause");
  EXPECT_NEAR(Red(At(frame, 50, 50)), 32, 4);  // 128 x (128 / 255)^2
  EXPECT_GT(Count(frame, {400, 377, 128, 32}, Bright), 20);  // "Pause"
  EXPECT_GT(Count(frame, {450, 470, 90, 32}, Bright), 20);   // "Restart", lit
  EXPECT_GT(Count(frame, {456, 563, 180, 32}, Whitish), 20);  // its caption, pale blue
  for (BOX item : {BOX{450, 420, 160, 32}, BOX{450, 501, 256, 32}, BOX{450, 532, 150, 32}}) {
    EXPECT_EQ(Count(frame, item, Bright), 0) << item.Y;
    EXPECT_GT(Count(frame, item, Whitish), 20) << item.Y;
  }
}

// "No" chosen: it is lit over its half-strength copy, "Yes" stays at half; one mark per continue left.
TEST_F(SceneScreenTest, ContinueDarkensTheFieldAndCountsTheContinues) {
  Start("20 right\n21\n");
  new GreyGround();
  new CContinue();
  To(70);
  const std::vector<uint32_t> frame = Shoot("continue");
  EXPECT_NEAR(Red(At(frame, 50, 50)), 64, 4);  // 128 x (128 / 255)
  EXPECT_GT(Count(frame, {323, 266, 128, 28}, Bright), 20);  // the question
  EXPECT_GT(Count(frame, {472, 336, 128, 28}, Bright), 10);  // "No"
  EXPECT_EQ(Count(frame, {283, 336, 128, 28}, Bright), 0);   // "Yes"
  EXPECT_GT(Count(frame, {283, 336, 128, 28}, Whitish), 10);
  for (int i = 0; i < 4; ++i) {
    const BOX mark{int((i * 40 + 80) * 1.25f), 562, 30, 28};
    EXPECT_EQ(Count(frame, mark, Warm) > 20, i < 3) << i;
  }
}

// The words appear after 120 frames over the field, which stays as it was.
TEST_F(SceneScreenTest, GameOverShowsItsWordsLate) {
  Start("");
  new GreyGround();
  new CGameOver();
  const BOX words{325, 284, 148, 32};
  To(120);
  EXPECT_EQ(Count(Shoot("game_over_early"), words, Bright), 0);
  To(150);
  const std::vector<uint32_t> frame = Shoot("game_over");
  EXPECT_GT(Count(frame, words, Bright), 50);
  EXPECT_EQ(At(frame, 50, 50) & 0xFFFFFF, 0x808080u);
}

// The whole tally at frame 300: its backdrop covers the field, the five labels, the numbers and the gold
// rank mark of a total just over 6,000,000.
TEST_F(SceneScreenTest, ClearTallyCoversTheFieldWithItsRows) {
  Start("");
  Game->GameSystem->SetScore(6000000);
  new GreyGround();
  auto* clear = new CClear();
  ASSERT_EQ(clear->Total, clear->Lives * 100000 + 6000000 + clear->Rate * 1000);
  ASSERT_EQ(CClear::RankCell(clear->Total), 5);
  To(300);
  const std::vector<uint32_t> frame = Shoot("clear");
  // Above the rows the blue backdrop shows where the grey field was, around its heading at (60, 25) to
  // (740, 105).
  const auto blue = [](uint32_t p) { return Blue(p) > Red(p) + 30; };
  EXPECT_EQ(Count(frame, {0, 0, 800, 25}, blue), 800 * 25);
  EXPECT_EQ(Count(frame, {0, 105, 800, 15}, blue), 800 * 15);
  EXPECT_EQ(Count(frame, {0, 25, 60, 80}, blue) + Count(frame, {740, 25, 60, 80}, blue), 2 * 60 * 80);
  for (int k = 0; k < 5; ++k) {
    const int y = 134 + 80 * k;
    EXPECT_GT(Count(frame, {94, y, 200, 40}, Bright), 30) << k;  // the label
    if (k < 4) {
      EXPECT_GT(Count(frame, {312, y + 8, 288, 48}, Bright), 60) << k;  // the number
    }
  }
  // Rank "B" (cell 5).
  EXPECT_GT(Count(frame, {312, 453, 128, 64}, Warm), 100);
}

// Line 3 chosen: its lit picture, an orange bar, replaces its plain one; the other lines show plain.
TEST_F(SceneScreenTest, StageSelectShowsItsPicturesWithTheChosenLineLit) {
  Start("62 down\n63\n64 down\n65\n");
  ASSERT_NE(Game->StageSelectTexture[0], nullptr);
  new CSelectStage();
  To(70);
  const std::vector<uint32_t> frame = Shoot("stage_select");
  EXPECT_GT(Count(frame, {130, 24, 540, 60}, Warm), 200);  // the backdrop's heading
  for (int i = 0; i < 5; ++i) {
    const BOX line{130, 100 + 70 * i, 512, 64};
    if (i == 2) {
      EXPECT_GT(Count(frame, line, Warm), line.W * line.H / 2) << i;
    } else {
      EXPECT_EQ(Count(frame, line, Warm), 0) << i;
      EXPECT_GT(Count(frame, line, [](uint32_t p) { return Least(p) > 120; }), 100) << i;
    }
  }
}

}  // namespace
