// The conversation runtime: how a conversation advances on the pad, the band's heights, the page's strips,
// the portraits' greys, the factory's table, the pictures' loading, and the two persons nothing in the game
// makes. The pictures are the suite's own: each a coordinate picture, so a pixel tells which texel it shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/conversation_pictures.h"
#include "game/core/padmap.h"
#include "game/story/communication.h"
#include "game/story/communication_table.h"
#include "test_background_fixture.h"
#include "test_draw_recorder.h"
#include "test_story_fixture.h"

namespace {

struct ROW {
  int L, R, S, P, F, N, T;
};

class CTestTalk : public CCommunication {
 public:
  CTestTalk(std::initializer_list<ROW> rows) {
    for (const ROW& r : rows) AddMessage(r.L, r.R, r.S, r.P, r.F, r.N, r.T);
  }
};

// Only the blank message.
class CBlankTalk : public CCommunication {};

static_assert(FitsSlot<CTestTalk, PersonSlotSize>);
static_assert(FitsSlot<CBlankTalk, PersonSlotSize>);

CTestTalk* ThreeRows() {
  return new CTestTalk({{32, 5, 2, 2, 41, 1, 0}, {33, 4, 1, 2, 42, 2, 2}, {101, 5, 3, 2, 46, 3, 9}});
}

std::vector<RECORDED_DRAW> DrawsOf(CMover* mover) {
  DrawRecorder recorder;
  mover->Draw();
  return recorder.Draws;
}

}  // namespace

class CommunicationTest : public StoryTest {
 protected:
  static void SetUpTestSuite() {
    Folder = new TestFolder();
    for (const CONVERSATION_PICTURE& p : ConversationPictureTable) {
      Folder->Write("files/DAT/" + std::string(p.Name), CoordinatePicture(p.Width, p.Height));
    }
    Folder->Write("files/DAT/Rect", WhitePicture(8, 8));
    Run = new HeadlessGame(Folder->Path);
    Run->Runner.Step();
  }
  static void TearDownTestSuite() {
    StoryTest::TearDownTestSuite();
    delete Folder;
    Folder = nullptr;
  }

  // One frame of the person list with the shot and slow buttons as given.
  static void Tick(bool shot, bool slow) {
    uint8_t* pad = reinterpret_cast<uint8_t*>(&NextPad());
    pad[PAD_SHOT] = shot ? 0x80 : 0;
    pad[PAD_SLOW] = slow ? 0x80 : 0;
    CBrakel::MoveAll(Game->PersonList.get());
  }
  static CWindow* Band() {
    const std::vector<CWindow*> bands = All<CWindow>(Game->PersonList.get());
    return bands.empty() ? nullptr : bands[0];
  }

  static inline TestFolder* Folder = nullptr;
};

// Each pad pattern over 40 frames: the frames the conversation advanced on and the frame it was gone.
TEST_F(CommunicationTest, AdvancesOnAFreshShotOrAHeldSlowSixFramesApart) {
  const struct {
    const char* Name;
    bool (*Shot)(int f);
    bool (*Slow)(int f);
    std::vector<int> Advances;
    int Gone;  // 0: still there
  } cases[] = {
      {"no input", [](int) { return false; }, [](int) { return false; }, {6}, 0},
      {"shot held from the start", [](int) { return true; }, [](int) { return false; }, {6}, 0},
      {"release, press late", [](int f) { return f <= 8 || f >= 12; }, [](int) { return false; }, {6, 12}, 0},
      {"release, press early and hold", [](int f) { return f <= 8 || f >= 11; }, [](int) { return false; }, {6}, 0},
      {"shot every other frame", [](int f) { return f % 2 == 1; }, [](int) { return false; }, {6, 13, 19, 25}, 26},
      {"slow held", [](int) { return false; }, [](int) { return true; }, {6, 12, 18, 24}, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Clear();
    CTestTalk* talk = ThreeRows();
    ASSERT_NE(talk, nullptr);
    const TaskHandle<CTestTalk> handle(talk);
    std::vector<int> advances;
    int gone = 0;
    int index = 0;
    for (int f = 1; f <= 40; ++f) {
      Tick(c.Shot(f), c.Slow(f));
      if (!handle.IsAlive()) {
        if (!gone) gone = f;
        continue;
      }
      if (talk->MessageIndex != index) advances.push_back(f);
      index = talk->MessageIndex;
    }
    EXPECT_EQ(advances, c.Advances);
    EXPECT_EQ(gone, c.Gone);
  }
}

// The band opens in ten frames; after the last page it shrinks over eight Moves and goes at the ninth, while
// the conversation has gone one frame after its last page, taking portraits and page with it at once.
TEST_F(CommunicationTest, TheBandOpensAndClosesAroundTheConversation) {
  CTestTalk* talk = ThreeRows();
  const TaskHandle<CTestTalk> handle(talk);
  std::vector<int> heights;
  for (int f = 1; f <= 34; ++f) {
    Tick(false, true);
    heights.push_back(Band() ? Band()->Height : -1);
    if (f == 24) {
      // Closed on this frame: nothing but the band is drawn.
      DrawRecorder recorder;
      CBrakel::DrawAll(Game->PersonList.get());
      ASSERT_EQ(recorder.Draws.size(), 1u);
      EXPECT_EQ(recorder.Draws[0].Picture, "Rect");
      EXPECT_TRUE(handle.IsAlive());
    }
    if (f == 25) {
      EXPECT_FALSE(handle.IsAlive());
    }
  }
  // Closed in frame 24 by the conversation, which moves before it.
  const std::vector<int> expected = {16,  32,  48,  64,  80,  96,  112, 128, 144, 160, 160, 160,
                                     160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 128,
                                     112, 96,  80,  64,  48,  32,  16,  -1,  -1,  -1};
  EXPECT_EQ(heights, expected);

  // The band's quad: centred on y 360, half-transparent black.
  Clear();
  CWindow* band = new CWindow();
  for (int f = 0; f < 3; ++f) band->Move();
  const std::vector<RECORDED_DRAW> draws = DrawsOf(band);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Picture, "Rect");
  EXPECT_EQ(draws[0].X, 0);
  EXPECT_EQ(draws[0].Y, 280 + 56);
  EXPECT_EQ(draws[0].W, 800);
  EXPECT_EQ(draws[0].H, 48);
  EXPECT_EQ(draws[0].Colour, 0x80000000u);
}

// Closed on frame 6, before it is open, the band still grows to 144 and then shrinks from 128.
TEST_F(CommunicationTest, ABlankConversationClosesItsBandWhileItOpens) {
  const TaskHandle<CBlankTalk> handle(new CBlankTalk());
  ASSERT_TRUE(handle.IsAlive());
  std::vector<int> heights;
  for (int f = 1; f <= 19; ++f) {
    Tick(false, false);  // the blank message needs no press
    heights.push_back(Band() ? Band()->Height : -1);
    EXPECT_EQ(handle.IsAlive(), f < 7) << f;
  }
  const std::vector<int> expected = {16, 32, 48, 64, 80, 96, 112, 128, 144, 128, 112, 96, 80, 64, 48, 32, 16, -1, -1};
  EXPECT_EQ(heights, expected);
}

// The plate and lines unroll over ten frames, each strip over its shadow, the lines running on into the
// page's next column.
TEST_F(CommunicationTest, APageDrawsItsPlateAndLinesFromTheirStrips) {
  MESSAGE_DATA m{};
  m.Page = 1;
  m.FirstLine = 80;
  m.LineNum = 3;
  m.NamePlate = 5;
  CStory* page = new CStory(m);
  std::vector<float> scales;
  for (int f = 1; f <= 11; ++f) {
    page->Move();
    scales.push_back(page->Scale);
  }
  for (int f = 1; f <= 9; ++f) EXPECT_FLOAT_EQ(scales[size_t(f - 1)], float(f) / 10.0f) << f;
  EXPECT_EQ(scales[9], 1.0f);
  EXPECT_EQ(scales[10], 1.0f);

  page->Scale = 0.5f;
  const std::vector<RECORDED_DRAW> draws = DrawsOf(page);
  ASSERT_EQ(draws.size(), 8u);
  const struct {
    const char* Picture;
    float X, Y, SrcX, SrcY, SrcW, SrcH;
  } strips[] = {
      {"plates", 40, 293, 0, 123, 256, 24},
      {"page1", 56, 330, 0, 24 * 80 + 3, 512, 23},
      {"page1", 56, 357, 0, 24 * 81 + 3, 512, 23},
      {"page1", 56, 384, 512, 3, 512, 23},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("strip " + std::to_string(i));
    const RECORDED_DRAW& shadow = draws[2 * i];
    const RECORDED_DRAW& strip = draws[2 * i + 1];
    EXPECT_EQ(shadow.Picture, strips[i].Picture);
    EXPECT_EQ(strip.Picture, strips[i].Picture);
    EXPECT_EQ(shadow.Colour, 0xFF202020u);
    EXPECT_EQ(strip.Colour, 0xFFFFFFFFu);
    EXPECT_EQ(shadow.X, strips[i].X + 2);
    EXPECT_EQ(shadow.Y, strips[i].Y + 2);
    EXPECT_EQ(strip.X, strips[i].X);
    EXPECT_EQ(strip.Y, strips[i].Y);
    EXPECT_EQ(strip.W, strips[i].SrcW);
    EXPECT_FLOAT_EQ(strip.H, strips[i].SrcH * 0.5f);
    EXPECT_NEAR(strip.SrcX, strips[i].SrcX, 0.01);
    EXPECT_NEAR(strip.SrcY, strips[i].SrcY, 0.01);
    EXPECT_NEAR(strip.SrcW, strips[i].SrcW, 0.01);
    EXPECT_NEAR(strip.SrcH, strips[i].SrcH, 0.01);
  }

  // The blank page draws nothing; a page past the four draws its plate alone.
  m.Page = MESSAGE_NONE;
  EXPECT_TRUE(DrawsOf(new CStory(m)).empty());
  m.Page = 7;
  const std::vector<RECORDED_DRAW> plateOnly = DrawsOf(new CStory(m));
  ASSERT_EQ(plateOnly.size(), 2u);
  EXPECT_EQ(plateOnly[1].Picture, "plates");
}

// The speaking side bright, the other dimmed, both faces inside their frame pieces; a face of 101 takes its
// frame with it; a screen fade changes nothing.
TEST_F(CommunicationTest, PortraitsShowTheSpeakerBrightAndIgnoreTheFade) {
  Game->Fader->FadeOutIn(10);
  for (int i = 0; i < 8; ++i) Game->Fader->Update();
  ASSERT_LT(Game->Fader->GetBrightness(), 200);
  const struct {
    int Left, Right, Speaker;
    D3DCOLOR LeftColour, RightColour;  // 0: not drawn
  } cases[] = {
      {2, 129, 1, 0xFFFFFFFF, 0xFF808080}, {2, 129, 2, 0xFF808080, 0xFFFFFFFF}, {2, 129, 3, 0xFF808080, 0xFF808080},
      {2, 129, 4, 0xFFFFFFFF, 0xFFFFFFFF}, {101, 20, 2, 0, 0xFFFFFFFF},         {37, 101, 1, 0xFFFFFFFF, 0},
      {101, 101, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("faces " + std::to_string(c.Left) + ", " + std::to_string(c.Right) + " speaker " +
                 std::to_string(c.Speaker));
    Clear();
    Game->Fader->FadeOutIn(10);
    for (int i = 0; i < 8; ++i) Game->Fader->Update();
    CTestTalk* talk = new CTestTalk({{c.Left, c.Right, c.Speaker, 101, 0, 0, 0}});
    for (int f = 0; f < 6; ++f) Tick(false, false);
    ASSERT_EQ(talk->MessageIndex, 1);
    std::vector<RECORDED_DRAW> draws = DrawsOf(talk);
    size_t next = 0;
    if (c.LeftColour) {
      ASSERT_GE(draws.size(), next + 2);
      const RECORDED_DRAW& face = draws[next];
      const RECORDED_DRAW& frame = draws[next + 1];
      EXPECT_EQ(face.Picture, "faces");
      EXPECT_EQ(face.X, 32);
      EXPECT_EQ(face.Y, 96);
      EXPECT_EQ(face.SrcX, 128 * (c.Left % 16));
      EXPECT_EQ(face.SrcY, 128 * (c.Left / 16));
      EXPECT_EQ(frame.X, 24);
      EXPECT_EQ(frame.Y, 88);
      EXPECT_EQ(frame.SrcY, 1024);
      EXPECT_EQ(frame.W, 144);
      EXPECT_EQ(face.Colour, c.LeftColour);
      EXPECT_EQ(frame.Colour, c.LeftColour);
      next += 2;
    }
    if (c.RightColour) {
      ASSERT_GE(draws.size(), next + 2);
      const RECORDED_DRAW& face = draws[next];
      const RECORDED_DRAW& frame = draws[next + 1];
      EXPECT_EQ(face.X, 600);
      EXPECT_EQ(face.SrcX, 128 * ((c.Right + 8) % 16));
      EXPECT_EQ(face.SrcY, 128 * ((c.Right + 8) / 16));
      EXPECT_EQ(frame.X, 592);
      EXPECT_EQ(frame.Y, 88);
      EXPECT_EQ(frame.SrcX, 0);
      EXPECT_EQ(frame.SrcY, 1024);
      EXPECT_EQ(face.Colour, c.RightColour);
      EXPECT_EQ(frame.Colour, c.RightColour);
      next += 2;
    }
    EXPECT_EQ(draws.size(), next);
  }
  *Game->Fader = CFader();
}

// A full person list: the conversation goes on without the band or the pages it could not make.
TEST_F(CommunicationTest, AFullPersonListLeavesOutTheBandAndPages) {
  const struct {
    int Others;
    bool Band, FirstPage, PageOnFrame6, PageOnFrame12;
  } cases[] = {
      {29, false, false, false, false},
      // The page of frame 6 finds the list full (its predecessor leaves later in that frame); the next one
      // takes the slot left.
      {27, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Others) + " other persons");
    Clear();
    for (int i = 0; i < c.Others; ++i) ASSERT_NE(new CPerson(), nullptr);
    CTestTalk* talk = new CTestTalk({{1, 2, 1, 0, 5, 1, 0}, {1, 2, 2, 0, 6, 1, 0}});
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->Window.IsAlive(), c.Band);
    EXPECT_EQ(talk->Story.IsAlive(), c.FirstPage);
    const TaskHandle<CTestTalk> handle(talk);
    int gone = 0;
    for (int f = 1; f <= 30 && !gone; ++f) {
      Tick(false, true);
      if (f == 6) {
        EXPECT_EQ(talk->Story.IsAlive(), c.PageOnFrame6);
      }
      if (f == 12) {
        EXPECT_EQ(talk->Story.IsAlive(), c.PageOnFrame12);
      }
      if (!handle.IsAlive()) gone = f;
    }
    EXPECT_EQ(gone, 19);
  }
}

// The factory: every id of its table once, in increasing order; null without a maker, for an unknown id and
// for a full person list; a director's conversation step ends once its conversation has gone.
TEST_F(CommunicationTest, TheFactoryMakesConversationsByTheirIds) {
  for (size_t i = 0; i < CommunicationTable.size(); ++i) {
    const COMMUNICATION_ROW& row = CommunicationTable[i];
    if (i > 0) {
      EXPECT_LT(CommunicationTable[i - 1].Id, row.Id);
    }
    char name[32];
    std::snprintf(name, sizeof name, "CCommunication%04d", row.Id);
    EXPECT_STREQ(row.Name, name);
  }
  EXPECT_EQ(CommunicationTable.front().Id, 111);
  EXPECT_EQ(CommunicationTable.back().Id, 1362);
  EXPECT_EQ(CreateCommunication(0), nullptr);
  EXPECT_EQ(CreateCommunication(1234), nullptr);
  EXPECT_EQ(FindCommunication(1234), nullptr);

  COMMUNICATION_ROW& row = CommunicationTable[5];
  const COMMUNICATION_ROW saved = row;
  row.Make = nullptr;
  EXPECT_EQ(CreateCommunication(row.Id), nullptr);
  row.Make = MakeCommunication<CBlankTalk>;
  CCommunication* made = CreateCommunication(row.Id);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<CBlankTalk*>(made), nullptr);
  Clear();

  // The director waits for the conversation, which ends on its own on frame 6 and is gone on frame 7.
  CCharacterControler* d = new CCharacterControler();
  d->StartConversationStep(0, row.Id);
  const TaskHandle<CCharacterControler> director(d);
  int conversationGone = 0, directorGone = 0;
  for (int f = 1; f <= 20; ++f) {
    Frame();
    const int talks = Persons<CBlankTalk>();
    if (f == 1) {
      EXPECT_EQ(talks, 1);
    }
    if (!conversationGone && talks == 0) conversationGone = f;
    if (!directorGone && !director.IsAlive()) directorGone = f;
  }
  EXPECT_EQ(conversationGone, 7);
  // It sees the end on frame 8, closes itself and goes at its next Move.
  EXPECT_EQ(directorGone, 9);

  Clear();
  for (int i = 0; i < 30; ++i) ASSERT_NE(new CPerson(), nullptr);
  EXPECT_EQ(CreateCommunication(row.Id), nullptr);
  row = saved;
}

// Drawn from a coordinate picture, a line's pixel shows its strip's texel; the rest of the frame is the band
// and the portraits. Written to the test temp dir as conversation_half_way.png.
TEST_F(CommunicationTest, AScreenshotHalfWayShowsBandPortraitsPlateAndLines) {
  new CTestTalk({{33, 4, 1, 3, 100, 3, 2}, {33, 4, 2, 3, 200, 1, 0}});
  // The first page unrolled.
  for (int f = 0; f < 16; ++f) Frame();
  ASSERT_TRUE(Run->Runner.SaveScreenshot(testing::TempDir() + "conversation_half_way.png"));
  const FRAME frame = ReadFrame();
  // Line 101 of page 3: the strip at (512, 24 x 19 + 3); its pixel (10, 5).
  const TEXEL line = TexelAt(frame, 56 + 10, 357 + 5);
  EXPECT_EQ(line.X, 512 + 10);
  EXPECT_EQ(line.Y, 24 * 19 + 3 + 5);
  // Plate 2, and the frame pieces over the faces (the suite's pictures are opaque): the left one lit, the
  // right one dimmed to half.
  const TEXEL plate = TexelAt(frame, 40 + 20, 293 + 4);
  EXPECT_EQ(plate.X, 20);
  EXPECT_EQ(plate.Y, 24 * 2 + 3 + 4);
  const TEXEL left = TexelAt(frame, 24 + 7, 88 + 9);
  EXPECT_EQ(left.X, 7);
  EXPECT_EQ(left.Y, 1024 + 9);
  EXPECT_NEAR(frame.Red(592 + 48, 88 + 11), 48 / 2, 1);
  EXPECT_NEAR(frame.Green(592 + 48, 88 + 11), 11 / 2, 1);
}

// The seven pictures load after the catalogue with their grids; without their files the slots stay null and
// a conversation draws nothing but its band.
TEST(CommunicationPictures, LoadAtStartUpOrStayNull) {
  {
    HeadlessGame run;
    run.Runner.Step();
    CBrakel& game = run.Runner.GetGame();
    for (CSpriteSheet* sheet : game.TextPageSheet) EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(game.NamePlateSheet, nullptr);
    EXPECT_EQ(game.FaceSheet, nullptr);
    EXPECT_EQ(game.LeftFaceSheet, nullptr);
    CTestTalk* talk = new CTestTalk({{1, 2, 4, 0, 5, 3, 0}});
    for (int f = 0; f < 8; ++f) CBrakel::MoveAll(game.PersonList.get());
    ASSERT_EQ(talk->MessageIndex, 1);
    DrawRecorder recorder;
    CBrakel::DrawAll(game.PersonList.get());
    // The band alone, untextured since "Rect" is missing too.
    ASSERT_EQ(recorder.Draws.size(), 1u);
    EXPECT_EQ(recorder.Draws[0].Picture, "none");
  }
  TestFolder folder;
  for (const CONVERSATION_PICTURE& p : ConversationPictureTable) {
    folder.Write("files/DAT/" + std::string(p.Name), WhitePicture(p.Width, p.Height));
  }
  HeadlessGame run(folder.Path);
  CBrakel& game = run.Runner.GetGame();
  CSpriteSheet* slots[] = {game.TextPageSheet[0], game.TextPageSheet[1], game.TextPageSheet[2],
                           game.TextPageSheet[3], game.NamePlateSheet,   game.FaceSheet,
                           game.LeftFaceSheet};
  for (size_t i = 0; i < ConversationPictureTable.size(); ++i) {
    const CONVERSATION_PICTURE& p = ConversationPictureTable[i];
    SCOPED_TRACE(std::string(p.Name));
    ASSERT_NE(slots[i], nullptr);
    EXPECT_EQ(slots[i]->GetTexture()->GetWidth(), p.Width);
    EXPECT_EQ(slots[i]->GetTexture()->GetHeight(), p.Height);
    EXPECT_EQ(slots[i]->GetRows(), p.Rows);
    EXPECT_EQ(slots[i]->GetColumns(), p.Columns);
  }
  EXPECT_EQ(game.FaceSheet->GetRows(), 3);
  EXPECT_EQ(game.FaceSheet->GetColumns(), 4);
}

// The eye frame from FrameCount, the mouth from WaitCount while talking and for 72 frames.
TEST_F(CommunicationTest, PortraitCellsFollowTheirCodesAndCounters) {
  CPortrait& portrait = *new CPortrait(1, 10, 1);
  const struct {
    int Code, Frame, Wait;
    bool Talking;
    int Cell;
  } cases[] = {
      {1, 0, 0, true, 5},    {1, 4, 6, true, 10},   {1, 9, 12, true, 5},   {1, 12, 18, true, 0},
      {1, 150, 6, false, 4}, {1, 20, 72, true, 0},  {1, 20, 71, true, 0},  {1, 20, 60, true, 1},
      {4, 3, 8, true, 10},   {4, 5, 8, true, 6},    {4, 185, 0, true, 5},  {7, 77, 13, true, 9},
      {10, 0, 13, true, 9},  {10, 7, 12, true, 4},  {10, 12, 23, true, 9}, {10, 15, 20, true, 1},
      {10, 15, 20, false, 0}, {12, 2, 14, true, 5}, {12, 6, 14, true, 9},  {14, 99, 0, true, 4},
      {2, 0, 0, true, 0},    {0, 5, 5, true, 0},
  };
  for (const auto& c : cases) {
    portrait.FrameCount = c.Frame;
    portrait.WaitCount = c.Wait;
    EXPECT_EQ(portrait.GetCell(c.Code, c.Talking), c.Cell)
        << "code " << c.Code << " frame " << c.Frame << " wait " << c.Wait << " talking " << c.Talking;
  }

  // Drawn from both sheets: the left cell from the left-face sheet at (96, 96), the right from the atlas.
  CPortrait* drawn = new CPortrait(7, 14, 2);
  drawn->Move();
  const std::vector<RECORDED_DRAW> draws = DrawsOf(drawn);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].Picture, "leftfaces");
  EXPECT_EQ(draws[0].X, 96);
  EXPECT_EQ(draws[0].Colour, 0xFF808080u);
  EXPECT_EQ(draws[1].Picture, "faces");
  EXPECT_EQ(draws[1].X, 416);
  EXPECT_EQ(draws[1].Colour, 0xFFFFFFFFu);
}

// The picture slides 19 pixels in while it fades in, and once closed back out over 20 Moves.
TEST_F(CommunicationTest, APictureSlidesAndFades) {
  size_t rect = 0;
  while (PictureTable[rect].Name != std::string_view("Rect")) ++rect;
  CPicture* picture = new CPicture(1, 0, int32_t(rect));
  std::vector<int> levels;
  for (int f = 1; f <= 21; ++f) {
    ASSERT_TRUE(picture->Move());
    levels.push_back(picture->Level);
  }
  EXPECT_EQ(levels[0], 12);
  EXPECT_EQ(levels[1], 25);
  EXPECT_EQ(levels[18], 242);
  EXPECT_EQ(levels[19], 255);
  EXPECT_EQ(picture->Offset, 19);
  std::vector<RECORDED_DRAW> draws = DrawsOf(picture);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Picture, "Rect");
  EXPECT_EQ(draws[0].X, 800 - 19 - 8);
  EXPECT_EQ(draws[0].Colour, 0xFFFFFFFFu);
  picture->Close();
  int moves = 0;
  while (picture->Move()) {
    ++moves;
    ASSERT_LT(moves, 30);
  }
  EXPECT_EQ(moves, 19);
  EXPECT_EQ(picture->Level, -12);
  EXPECT_EQ(picture->Offset, 19 - 20);
  delete picture;

  // From the left edge; a slot outside the table or without a picture draws nothing.
  CPicture* left = new CPicture(0, 5, int32_t(rect));
  left->Level = 128;
  draws = DrawsOf(left);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].X, 5);
  EXPECT_EQ(draws[0].Colour, 0x80808080u);
  EXPECT_TRUE(DrawsOf(new CPicture(0, 0, -1)).empty());
  EXPECT_TRUE(DrawsOf(new CPicture(0, 0, int32_t(PictureTable.size()))).empty());
  EXPECT_TRUE(DrawsOf(new CPicture(0, 0, 0)).empty());
}
