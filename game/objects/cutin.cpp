/*
 * Runs the life of each cut-in. Each Move adds one to Count and returns false once the cut-in's
 * span is over. Each Draw asks Opacity for an alpha that rises, holds and falls with Count. The
 * stage title and the music title draw rows of their strips picked by their row fields, so one
 * class serves any stage or track. The sliding picture also moves right a pixel on each Move.
 */
#include "game/objects/cutin.h"

#include <algorithm>

#include "libgame/texture.h"

namespace {

// White or black with the cut-in's opacity; the fader does not tint cut-ins.
D3DCOLOR White(int32_t a) { return uint32_t(a) << 24 | 0xFFFFFF; }
D3DCOLOR Black(int32_t a) { return uint32_t(a) << 24; }

// One picture of the stage title: its shadow first, then itself.
void DrawShadowed(float x, float y, float srcX, float srcY, float srcW, float srcH, int32_t a) {
  // The shadow is drawn before the picture so the picture covers it, leaving the shadow's
  // lower-right edge showing 4 pixels out.
  Game->TX_9003->DrawRect(x + 4, y + 4, srcX, srcY, srcW, srcH, 0, Black(a));
  Game->TX_9003->DrawRect(x, y, srcX, srcY, srcW, srcH, 0, White(a));
}

}  // namespace

CCutin::CCutin(float x, float y) : CMover(Game->CutinList.get(), x, y, -300) {}

// Delegates with a single subtitle line.
CCutinStageTitle::CCutinStageTitle(int32_t stageRow, int32_t unused, int32_t subtitleRow, int32_t titleRow)
    : CCutinStageTitle(stageRow, unused, subtitleRow, 1, titleRow) {}

// Subtitle rows 0 and 1 stay as they are, row 2 becomes 3 and row 3 becomes 4, because subtitle 1
// takes up rows 1 and 2.
CCutinStageTitle::CCutinStageTitle(int32_t stageRow, int32_t, int32_t subtitleRow, int32_t subtitleLines,
                                   int32_t titleRow)
    : CCutin(0, 0),
      StageRow(stageRow),
      SubtitleRow(subtitleRow > 1 ? subtitleRow + 1 : subtitleRow),
      SubtitleLines(subtitleLines),
      TitleRow(titleRow) {}

bool CCutinStageTitle::Move() {
  Count += 1;
  return Count < 300;
}

int32_t CCutinStageTitle::Opacity() const {
  // k counts from frame 60. For example, Count 90 gives k 30 and 255*30/60 = 127. Count 299, the
  // last one drawn before Move ends at 300, gives k 239 and alpha 4, so the fade never reaches 0
  // on screen.
  const int32_t k = std::max(Count - 60, 0);
  if (k < 60) return 255 * k / 60;
  if (k <= 180) return 255;
  return 255 * (240 - k) / 60;
}

void CCutinStageTitle::Draw() {
  const int32_t a = Opacity();
  // Each source y is a row times the row height: 32 for the stage label and subtitle, 44 for the
  // title. The subtitle's height grows by 30 per line.
  DrawShadowed(100, 170, 0, float(32 * StageRow), 150, 32, a);
  DrawShadowed(390, 410, 128, float(32 * SubtitleRow), 384, float(30 * SubtitleLines), a);
  DrawShadowed(280, 370, 512, float(44 * TitleRow), 512, 44, a);
}

CCutinBgm::CCutinBgm(int32_t track) : CCutin(0, 0), Track(track) {}

bool CCutinBgm::Move() {
  Count += 1;
  return Count < 600;
}

int32_t CCutinBgm::Opacity() const {
  // It fades in from Count 31 to 60, holds until Count 570, then fades out. Count 599 gives k 569
  // and alpha 255*1/30 = 8.
  const int32_t k = std::max(Count - 30, 0);
  if (k < 30) return 255 * k / 30;
  if (k <= 540) return 255;
  return 255 * (570 - k) / 30;
}

void CCutinBgm::Draw() { Game->TX_9109->DrawRect(5, 560, 512, float(32 * Track), 512, 32, 0, White(Opacity())); }

CCutinSpecial::CCutinSpecial(int32_t, int32_t) : CCutin(0, 0) {
  X = -130;
  Y = 0;
}

bool CCutinSpecial::Move() {
  Count += 1;
  // X goes from -130 to -80 over the 50 Moves.
  X += 1;
  return Count < 50;
}

int32_t CCutinSpecial::Opacity() const {
  // Frames counted from 30; five frames of fade on either side of the ten it shows whole.
  const int32_t f = Count - 30;
  // Count 31 gives f 1 and alpha 42, and Count 35 gives 212. Because of the divide by 6, the fade
  // never reaches 255. From f 16 to 19 it falls from 212 to 85 before Move ends the cut-in at
  // Count 50.
  if (f <= 0 || f > 20) return 0;
  if (f <= 5) return 255 * f / 6;
  if (f <= 15) return 255;
  return 255 * (21 - f) / 6;
}

void CCutinSpecial::Draw() { Game->TX_6001->DrawWhole(X, Y, White(Opacity())); }
