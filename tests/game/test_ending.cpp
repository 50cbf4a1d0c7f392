// The ending's captions and skip, the total result's figures, rate, schedule and dimming, each made in a
// running headless game; the schedules are driven move by move, the pictures read from the quads queued.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/core/musiccontrol.h"
#include "game/core/savedata.h"
#include "game/core/system.h"
#include "game/flow/ending.h"
#include "test_brakel_fixture.h"
#include "test_draw_recorder.h"

namespace {

// The game after its first frame with the logo gone and the fader at full brightness.
struct SceneRun {
  explicit SceneRun(HeadlessGame::Resources resources = HeadlessGame::NoResources) : Run(resources) {
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
    *Game->Fader = CFader();
  }
  HeadlessGame Run;
};

// One frame of a scene as the game object runs it: the fader moves before the scene list.
bool Frame(CMover& scene) {
  Game->Fader->Update();
  return scene.Move();
}

void HoldBomb(bool held) { Game->GetPad()->Button[1] = held ? 1 : 0; }

// The quads of one Draw with their textures.
struct QUAD {
  IDirect3DTexture9* Texture;
  RECORDED_DRAW Draw;
};
std::vector<QUAD> DrawOf(CMover& scene) {
  std::vector<IDirect3DTexture9*> textures;
  DrawRecorder recorder;
  auto inner = GetD3DHooks().Quad;
  GetD3DHooks().Quad = [&textures, inner](const TLVERTEX* quad, IDirect3DTexture9* texture, DWORD blend) {
    inner(quad, texture, blend);
    textures.push_back(texture);
  };
  scene.Draw();
  std::vector<QUAD> quads;
  for (size_t i = 0; i < textures.size(); ++i) quads.push_back({textures[i], recorder.Draws[i]});
  return quads;
}

IDirect3DTexture9* TextureOf(CSpriteSheet* sheet) { return sheet->GetTexture()->GetTexture(); }

std::vector<RECORDED_DRAW> QuadsOf(const std::vector<QUAD>& quads, IDirect3DTexture9* texture) {
  std::vector<RECORDED_DRAW> found;
  for (const QUAD& q : quads) {
    if (q.Texture == texture) found.push_back(q.Draw);
  }
  return found;
}

TEST(Ending, PanelsStoredInScreenUnitsFreezeAndTrackTwelve) {
  SceneRun run;
  const struct {
    int32_t X, Y, SrcX, SrcY, Frames;
  } table[8] = {{105, 260, 0, 640, 180}, {25, 125, 0, 0, 90},    {475, 150, 0, 128, 90}, {62, 325, 0, 256, 90},
                {312, 275, 512, 128, 90}, {225, 412, 0, 512, 90}, {167, 260, 0, 768, 90}, {285, 490, 0, 896, 240}};
  auto* ending = new CEnding();
  EXPECT_TRUE(Game->IsFrozen());
  EXPECT_EQ(Game->MusicControl->GetMusicRequest(), 12);
  EXPECT_EQ(ending->PanelLength, 300);
  for (int i = 0; i < 8; ++i) {
    const PANEL_DATA& p = ending->Panels[i];
    EXPECT_EQ(p.X, table[i].X) << i;
    EXPECT_EQ(p.Y, table[i].Y) << i;
    EXPECT_EQ(p.SrcX, table[i].SrcX) << i;
    EXPECT_EQ(p.SrcY, table[i].SrcY) << i;
    EXPECT_EQ(p.Width, 512) << i;
    EXPECT_EQ(p.Height, 128) << i;
    EXPECT_EQ(p.Frames, table[i].Frames) << i;
  }
  EXPECT_EQ(ending->Panels[8].Frames, 0);
  // Design units are truncated, not rounded: 50 x 1.25 is 62.5.
  ending->SetPanel(9, -3, 1, 0, 0, 1, 1, 1);
  EXPECT_EQ(ending->Panels[9].X, -3);
  EXPECT_EQ(ending->Panels[9].Y, 1);
  Game->SceneList->DeleteAll();
  EXPECT_FALSE(Game->IsFrozen());
}

// What an ending run shows, move by move: the frame each panel begins, the frames a fade to black starts,
// the frame Alive is cleared and the first Move that returns false.
struct ENDING_TRACE {
  std::vector<int> PanelStarts;
  std::vector<int> Fades;
  int Cleared = 0;
  int Gone = 0;
  uint8_t Skipping = 0;
};

ENDING_TRACE RunEnding(int bombFrom) {
  ENDING_TRACE trace;
  CEnding& ending = *new CEnding();
  int panel = -1;
  int brightness = Game->Fader->GetBrightness();
  for (int frame = 1; frame < 3000; ++frame) {
    HoldBomb(bombFrom > 0 && frame >= bombFrom);
    if (!Frame(ending)) {
      trace.Gone = frame;
      break;
    }
    if (ending.PanelIndex != panel && ending.PanelIndex < ending.PanelCount) trace.PanelStarts.push_back(frame);
    panel = ending.PanelIndex;
    // The fader moves before the scenes: a fade started in a frame darkens the next.
    const int now = Game->Fader->GetBrightness();
    if (now < 255 && brightness == 255) trace.Fades.push_back(frame - 1);
    brightness = now;
    if (!ending.Alive && trace.Cleared == 0) trace.Cleared = frame;
  }
  trace.Skipping = ending.Skipping;
  HoldBomb(false);
  Game->SceneList->DeleteAll();
  return trace;
}

// Panel 0 for 300 frames, panels 1 to 6 for 211, panel 7 for 361 with its fade 60 frames before its end.
TEST(Ending, PanelsRunTheirLengthsAndTheLastFadesOut) {
  SceneRun run;
  const ENDING_TRACE trace = RunEnding(0);
  EXPECT_EQ(trace.PanelStarts, (std::vector<int>{1, 301, 512, 723, 934, 1145, 1356, 1567}));
  EXPECT_EQ(trace.Fades, (std::vector<int>{1567 + 300}));
  EXPECT_EQ(trace.Cleared, 1928);
  EXPECT_EQ(trace.Gone, 1929);
}

// Bomb held from a frame on: from the first frame the skip fades at 61 and ends at 122; a skip begun 100
// frames before the last panel fades but is cut short, and the last panel plays in full; on the last panel
// the bomb is not read.
TEST(Ending, BombHeldSkipsExceptOnTheLastPanel) {
  SceneRun run;
  const struct {
    int BombFrom;
    std::vector<int> Fades;
    int Cleared;
    uint8_t Skipping;
  } cases[] = {
      {1, {61}, 122, 1},
      {1467, {1527, 1867}, 1928, 1},
      {1567, {1867}, 1928, 0},
  };
  for (const auto& c : cases) {
    const ENDING_TRACE trace = RunEnding(c.BombFrom);
    EXPECT_EQ(trace.Fades, c.Fades) << c.BombFrom;
    EXPECT_EQ(trace.Cleared, c.Cleared) << c.BombFrom;
    EXPECT_EQ(trace.Gone, c.Cleared + 1) << c.BombFrom;
    EXPECT_EQ(trace.Skipping, c.Skipping) << c.BombFrom;
  }
}

// The caption slides 30 pixels right while it fades in over 60 frames and back while it fades out, over
// the still background; once the last panel has run out nothing is drawn.
TEST(Ending, CaptionSlidesAndFadesOverTheBackground) {
  SceneRun run(HeadlessGame::StandIns);
  auto* ending = new CEnding();
  const struct {
    int32_t Panel, PanelFrame;
    float X;
    uint32_t Alpha;
  } cases[] = {
      {0, 1, 65.5f, 4}, {0, 30, 80, 127}, {0, 60, 95, 255}, {0, 270, 80, 127}, {7, 300, 275, 255}, {7, 330, 260, 127},
  };
  for (const auto& c : cases) {
    ending->PanelIndex = c.Panel;
    ending->PanelLength = ending->Panels[c.Panel].Frames + 120;
    ending->PanelFrame = c.PanelFrame;
    const std::vector<QUAD> quads = DrawOf(*ending);
    ASSERT_EQ(quads.size(), 2u) << c.Panel << " " << c.PanelFrame;
    const RECORDED_DRAW& back = quads[0].Draw;
    EXPECT_EQ(quads[0].Texture, TextureOf(Game->TX_9004));
    EXPECT_EQ(back.SrcY, 1536);  // cell 6
    EXPECT_EQ(back.W, 1280);
    EXPECT_EQ(back.Colour, 0xFFFFFFFFu);
    const RECORDED_DRAW& caption = quads[1].Draw;
    EXPECT_EQ(quads[1].Texture, TextureOf(Game->TX_9103));
    EXPECT_FLOAT_EQ(caption.X, c.X) << c.Panel << " " << c.PanelFrame;
    EXPECT_FLOAT_EQ(caption.Y, float(ending->Panels[c.Panel].Y));
    EXPECT_EQ(caption.SrcY, float(ending->Panels[c.Panel].SrcY));
    EXPECT_EQ(caption.W, 512);
    EXPECT_EQ(caption.Colour, (c.Alpha << 24) | 0xFFFFFFu) << c.Panel << " " << c.PanelFrame;
  }
  ending->PanelIndex = 8;
  EXPECT_TRUE(DrawOf(*ending).empty());
}

// The rate counts the phases ended at level 2 and above against all of them but one; the final rate takes
// 5, 3 and 10 points per extra life, extra bomb and continue used, and stops at 0.
TEST(TotalResult, RateAndFinalRate) {
  const struct {
    int32_t Count[5];
    int32_t Lives, Bombs, Credits;
    int32_t Rate, Final;
  } cases[] = {
      {{1, 3, 4, 2, 0}, 3, 2, 3, 66, 66},   // 600 / 9, default options, no continue used
      {{0, 0, 9, 1, 0}, 3, 2, 3, 111, 111},  // past 100
      {{0, 0, 9, 1, 0}, 5, 5, 0, 111, 62},   // factors 2, 3 and 3: 49
      {{1, 3, 4, 2, 0}, 4, 2, 2, 66, 51},
      {{5, 0, 1, 0, 0}, 3, 2, 0, 20, 0},     // 20 less 30
      {{0, 0, 2, 0, 0}, 1, 0, 5, 200, 200},  // options below the defaults cost nothing
      {{0, 0, 0, 0, 0}, 3, 2, 3, 0, 0},      // no phase: divided by -1
      {{0, 0, 1, 0, 0}, 3, 2, 3, 0, 0},      // one phase: nothing to divide by
      {{1, 0, 0, 0, 0}, 3, 2, 3, 0, 0},
      {{0, 0, 0, 0, 7}, 3, 2, 3, 116, 116},  // 700 / 6
  };
  for (const auto& c : cases) {
    const int32_t rate = CTotalResult::RateOf(c.Count);
    EXPECT_EQ(rate, c.Rate) << c.Count[0] << c.Count[1] << c.Count[2] << c.Count[3] << c.Count[4];
    EXPECT_EQ(CTotalResult::FinalRateOf(rate, c.Lives, c.Bombs, c.Credits), c.Final)
        << c.Lives << " " << c.Bombs << " " << c.Credits;
  }
}

// Score and totals are read from the play state when the result is made; the play stays frozen until it
// has gone.
TEST(TotalResult, ReadsThePlayStateAndFreezesThePlay) {
  SceneRun run;
  CGameSystem& system = *Game->GameSystem;
  system.SetScore(1234567);
  const int32_t counts[5] = {1, 3, 4, 2, 0};
  for (int level = 0; level < 5; ++level) {
    for (int n = 0; n < counts[level]; ++n) system.CountClear(level);
  }
  system.AddLevelCounts();
  Game->RequestMusic(12);
  auto* result = new CTotalResult();
  EXPECT_TRUE(Game->IsFrozen());
  // Stopped on the next frame.
  EXPECT_TRUE(Game->MusicControl->IsMusicFading());
  EXPECT_EQ(Game->MusicControl->GetMusicFadeLength(), 0);
  EXPECT_EQ(result->Score, 1234567);
  for (int level = 0; level < 5; ++level) EXPECT_EQ(result->Count[level], counts[level]) << level;
  EXPECT_EQ(result->Rate, 66);
  Game->SceneList->DeleteAll();
  EXPECT_FALSE(Game->IsFrozen());
}

// Sound 32 at frame 20, sound 29 every 20 frames from 40 to 260 but at 240, the fade at 440, and the end
// at 501 with the music stopped again; the trace of the runner shows each frame.
TEST(TotalResult, SoundsFadeAndEndOnSchedule) {
  SceneRun run;
  CTaskWatch watch(new CTotalResult());
  std::map<int, std::string> sounds;
  int fade = 0;
  for (int frame = 1; frame <= 502; ++frame) {
    if (frame == 450) Game->RequestMusic(5);
    run.Run.Runner.Step();
    const std::string line = run.Run.Runner.GetTraceLine();
    const size_t at = line.find(" sounds ") + 8;
    const std::string started = line.substr(at, line.find(' ', at) - at);
    if (started != "-") sounds[frame] = started;
    if (fade == 0 && Game->Fader->GetBrightness() < 255) fade = frame - 1;
    if (frame == 501) {
      EXPECT_TRUE(watch.IsAlive());
      EXPECT_TRUE(Game->MusicControl->IsMusicFading());
      EXPECT_TRUE(Game->IsFrozen());
    }
  }
  std::map<int, std::string> expected = {{20, "32"}, {260, "29"}};
  for (int frame = 40; frame <= 220; frame += 20) expected[frame] = "29";
  EXPECT_EQ(sounds, expected);
  EXPECT_EQ(fade, 440);
  EXPECT_EQ(Game->MusicControl->GetMusicRequest(), 9999);
  EXPECT_FALSE(watch.IsAlive());
  EXPECT_FALSE(Game->IsFrozen());
}

// The figures' strings by their line on screen: glyphs of the fifth number font in a row at one height.
std::map<float, std::string> FigureLines(const std::vector<QUAD>& quads) {
  CBitmapFont* font = Game->NumberFont[4];
  std::map<float, std::string> lines;
  for (const RECORDED_DRAW& glyph : QuadsOf(quads, font->GetTexture()->GetTexture())) {
    lines[glyph.Y] += FontText({glyph}, font);
  }
  return lines;
}

// Each figure comes up in the frame after its threshold, at its design place times 1.25, in the digits of
// its counter; the weight labels come with the penalty lines.
TEST(TotalResult, FiguresComeUpInTurn) {
  SceneRun run(HeadlessGame::StandIns);
  CGameSystem& system = *Game->GameSystem;
  system.StartPlay();
  system.SetScore(1234567);
  const int32_t counts[5] = {1, 3, 4, 2, 0};
  for (int level = 0; level < 5; ++level) {
    for (int n = 0; n < counts[level]; ++n) system.CountClear(level);
  }
  system.AddLevelCounts();
  system.SaveData->Header.Lives = 5;
  system.SaveData->Header.Bombs = 3;
  system.UseCredit();
  auto* result = new CTotalResult();
  const struct {
    int32_t After;
    float DesignY;
    const char* Text;
  } figures[] = {
      {40, 173, "000001234567"}, {60, 213, "010"},  {80, 255, "x"},   {80, 253, "001"},  {100, 285, "x"},
      {100, 283, "003"},         {120, 313, "004"}, {140, 343, "002"}, {160, 373, "000"}, {180, 426, "%"},
      {180, 423, "066"},         {200, 223, "2"},   {220, 263, "1"},   {240, 303, "1"},   {280, 422, "043"},
      {280, 427, "%"},
  };
  for (const auto& f : figures) {
    const float y = f.DesignY * 1.25f;
    result->FrameCount = f.After;
    EXPECT_EQ(FigureLines(DrawOf(*result)).count(y), 0u) << f.After << " " << f.DesignY;
    result->FrameCount = f.After + 1;
    EXPECT_EQ(FigureLines(DrawOf(*result))[y], f.Text) << f.After << " " << f.DesignY;
  }
  // The score's first digit at (213, 173) in design units.
  result->FrameCount = 300;
  const std::vector<QUAD> quads = DrawOf(*result);
  const std::vector<RECORDED_DRAW> glyphs = QuadsOf(quads, Game->NumberFont[4]->GetTexture()->GetTexture());
  ASSERT_FALSE(glyphs.empty());
  EXPECT_FLOAT_EQ(glyphs[0].X, 266.25f);
  EXPECT_FLOAT_EQ(glyphs[0].Y, 216.25f);
  // Thirteen labels from the first frame, one weight label more with each penalty line.
  const IDirect3DTexture9* labels = TextureOf(Game->TX_9106);
  for (const auto& [frame, count] : std::map<int32_t, size_t>{{1, 13}, {200, 13}, {201, 14}, {241, 16}}) {
    result->FrameCount = frame;
    EXPECT_EQ(QuadsOf(DrawOf(*result), const_cast<IDirect3DTexture9*>(labels)).size(), count) << frame;
  }
}

// Everything dims to 30 % over the 60 frames after 380.
TEST(TotalResult, ScreenDimsAfterFrame380) {
  SceneRun run(HeadlessGame::StandIns);
  auto* result = new CTotalResult();
  for (const auto& [frame, grey] : std::map<int32_t, uint32_t>{{380, 255}, {410, 165}, {440, 76}, {500, 76}}) {
    result->FrameCount = frame;
    const std::vector<QUAD> quads = DrawOf(*result);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].Texture, TextureOf(Game->TX_9004));
    EXPECT_EQ(quads[0].Draw.SrcY, 512);  // cell 2
    for (const QUAD& q : quads) EXPECT_EQ(q.Draw.Colour, 0xFF000000u + grey * 0x010101u) << frame;
  }
}

}  // namespace
