/*
 * Draws the scrolling background layers. Each CBGLayer subclass fixes its height, length and
 * duration in its constructor. The base Move advances Time by the time controller's speed, turns
 * Time over Duration into Progress capped at 1, and sets Scroll to that fraction of MaxScroll. It
 * then lets the subclass's IsRunning adjust these values before Draw reads them. Most Draws take
 * the fader's brightness through TakeBrightness and draw at 1.25 times the source size. A layer
 * lives while IsRunning and Active both hold.
 */
#include "game/objects/background.h"

#include <algorithm>
#include <cmath>

#include "libgame/texture.h"

namespace {

// At 1.25, a 640 by 480 source picture fills the 800 by 600 screen.
constexpr float Scale = 1.25f;

constexpr D3DCOLOR Argb(int a, int r, int g, int b) {
  return D3DCOLOR(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
}

constexpr D3DCOLOR OpaqueWhite = 0xFFFFFFFF;

// The texture "Rect" stretched over the whole screen.
void FillScreen(D3DCOLOR colour) { Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, colour); }

// A row of tiles of the same source rectangle at one height, at 1.25 times their size and place.
void DrawTileRow(CSpriteSheet* sheet, int count, float rate, int scroll, float y, float srcY, float srcW, float srcH,
                 D3DCOLOR colour) {
  // The offset that ForEachTile gives is multiplied by the same 1.25 as the tile's size.
  ForEachTile(int(srcW), count, rate, scroll, [&](int x) {
    sheet->DrawRectScaleXY(Scale * float(x), y, 0, srcY, srcW, srcH, Scale, Scale, 0, colour);
  });
}

}  // namespace

// Ramps up over the first in steps and down over the last out steps, and never goes below 0. For
// example, with in and out at 1800 and a duration of 10000, time 900 gives 0.5, time 9100 gives
// 0.5, and any time past 10000 gives 0.
float FadeInOut(int time, int duration, int in, int out) {
  float factor = 1;
  if (time < in) {
    factor = float(time) / float(in);
  } else if (duration - time < out) {
    factor = float(duration - time) / float(out);
  }
  return std::max(factor, 0.0f);
}

float FadeOut(int time, int duration, int out) {
  float factor = 1;
  if (duration - time < out) factor = float(duration - time) / float(out);
  return std::max(factor, 0.0f);
}

// Unlike Place, it also sets Scroll and OffsetY, from offsets scaled by 1.25. For example, length
// 19110 gives MaxScroll 18310; a length of 800 or less gives 0, so the layer never scrolls.
void CBGLayer::SetSize(int height, int length, int offsetX, int offsetY, int duration) {
  Height = height;
  Length = length;
  Scroll = int32_t(float(offsetX) * Scale);
  OffsetY = int32_t(float(offsetY) * Scale);
  Duration = duration;
  MaxScroll = std::max(length - 800, 0);
}

// Leaves Scroll and OffsetY as they are.
void CBGLayer::Place(int height, int length, int duration) {
  Height = height;
  Length = length;
  MaxScroll = std::max(length - 800, 0);
  Duration = duration;
}

// For example, Duration 3600 at Time 1800 gives Progress 0.5 and a Scroll of half of MaxScroll.
// Once Time reaches Duration, Progress stays 1; with a Duration of 0 and Time at 0 or more, the
// division is never reached.
bool CBGLayer::Move() {
  Time += Game->TimeControler->GetSpeed();
  Progress = 1;
  if (Time < Duration) Progress = float(Time) / float(Duration);
  Scroll = int32_t(float(MaxScroll) * Progress);
  // IsRunning may update the layer, so it runs whatever Active says.
  const bool running = IsRunning();
  return running && Active;
}

// Several Draws call it only to store the fader's brightness in Brightness, and ignore the colour
// it returns.
D3DCOLOR CBGLayer::TakeBrightness() {
  Brightness = Game->Fader->GetBrightness();
  return Grey(255);
}

CBGLayer0000::CBGLayer0000(int duration) { Place(800, 600, duration); }

// Not tinted: the backdrop stays black whatever the fader does.
void CBGLayer0000::Draw() { Game->RectTexture->DrawWhole(0, 0, 0xFF000000); }

// Length 778 is under 800, so MaxScroll is 0 and this layer stands still.
CBGLayer0100::CBGLayer0100(int duration) { Place(273, 778, duration); }

void CBGLayer0100::Draw() {
  Game->TX_8000->DrawRectScale(-float(Scroll), 0, 0, 0, 778, 273, Scale, 0, TakeBrightness());
}

// The long strips are one quad each, the texture repeating across it.
CBGLayer0101::CBGLayer0101(int duration) { Place(394, 20480, duration); }

void CBGLayer0101::Draw() {
  Game->TX_8000->DrawRectTiled(-float(Scroll), 86, 0, 274, 2048, 394, Scale, 1, 10, 1, 0, TakeBrightness());
}

CBGLayer0102::CBGLayer0102(int duration) { Place(404, 122880, duration); }

void CBGLayer0102::Draw() {
  Game->TX_8000->DrawRectTiled(-float(Scroll), 96, 0, 668, 2048, 394, Scale, 1, 60, 1, 1, TakeBrightness());
}

CBGLayer0103::CBGLayer0103(int duration) { Place(405, 204800, duration); }

bool CBGLayer0103::IsRunning() {
  // Rise reaches the full height once Progress passes a third. For example, Progress 0.1 gives
  // 121, and over the run the strip's top climbs from 620 to 215.
  Rise = int32_t(float(Height) * std::min(3 * Progress, 1.0f));
  return true;
}

void CBGLayer0103::Draw() {
  Game->TX_8000->DrawRectTiled(-float(Scroll), float(620 - Rise), 0, 1100, 2048, 394, Scale, 1, 100, 1, 1,
                               TakeBrightness());
}

CBGLayer0200::CBGLayer0200(int duration) {
  Place(200, 3200, duration);
  SetPos(42, 130);
}

// Straight on for 330 frames while the phase holds, then half a turn in 250 frames, and again.
bool CBGLayer0200::IsRunning() {
  PauseCount += 1;
  if (PauseCount > 330) {
    Phase += 2;
    // Phase moves by 2, so it stops at 875 and 375 only while it is odd. From 375 to 875 is 500,
    // which takes 250 steps.
    if (Phase == 875 || Phase == 375) PauseCount = 0;
  }
  if (Phase > 1000) Phase -= 1000;
  // A Phase of 1000 is one whole turn; the drift's direction follows Phase, and each step adds the
  // drift to X and Y.
  const float theta = 6.2831855f * float(Phase) / 1000.0f;
  DriftX = float(Radius) * std::cos(theta) * 0.5f;
  DriftY = float(Radius) * std::sin(theta) * 0.5f;
  X += DriftX;
  Y += DriftY;
  return true;
}

// The picture pans 18 and 20 times as far as the position drifts.
void CBGLayer0200::Draw() { Game->TX_8001->DrawCellScale(-18 * X, -20 * Y, 0, 6.25f, 0, TakeBrightness()); }

CBGLayer0300::CBGLayer0300(int duration) { Place(600, 800, duration); }

void CBGLayer0300::Draw() { Game->TX_9004->DrawCellScale(0, 0, 4, Scale, 0, TakeBrightness()); }

CBGLayer0400::CBGLayer0400(int duration) { Place(600, 204800, duration); }

void CBGLayer0400::Draw() {
  Game->TX_8000->DrawRectTiled(-float(Scroll), -1, 0, 1550, 2048, 240, 2.5f, 2.50125f, 200, 1, 0, TakeBrightness());
}

// A length of 600 gives MaxScroll 0.
CBGLayer0500::CBGLayer0500(int duration) { SetSize(800, 600, 0, 0, duration); }

// The picture brightens from half over its first 600 steps, shows untinted, and fades out over its last
// 1800 steps, leaving the white light.
void CBGLayer0500::Draw() {
  const int b = Game->Fader->GetBrightness();
  Brightness = b;
  // The white fill under the picture is what shows through as the picture's alpha falls.
  FillScreen(OpaqueWhite);
  D3DCOLOR colour = OpaqueWhite;
  if (Time < 600) {
    // For example, Time 300 gives 0.75 times the fader's brightness.
    Brightness = int32_t(float(b) * (0.5f + 0.5f * float(Time) / 600.0f));
    colour = Grey(255);
  } else if (Duration - Time < 1800) {
    const int alpha = int(255 * std::max(0.0f, float(Duration - Time) / 1800.0f));
    colour = Argb(alpha, b, b, b);
  }
  Game->TX_8005->DrawRectScale(-float(Scroll), 0, 0, 0, 640, 480, Scale, 0, colour);
}

CBGLayer0501::CBGLayer0501(int duration) { SetSize(800, 19110, 0, 0, duration); }

void CBGLayer0501::Draw() {
  TakeBrightness();
  const float e = FadeInOut(Time, Duration, 1800, 1800);
  int alpha = 255;
  // Alpha drops only in the last 1800 steps and never before step 1800, so the fade-in shows as
  // rows rising at full alpha.
  if (Duration - Time < 1800 && Time >= 1800) alpha = int(e * 255);
  const D3DCOLOR colour = Grey(alpha);
  // Each row rises by its own scaled height: 143, 114 and 78 times 1.25 give 178.75, 142.5 and
  // 97.5. At full effect each row's bottom sits at 600; at 0 the row is below the screen.
  DrawTileRow(Game->TX_8005, 10, 0.6f, Scroll, 600 - 178.75f * e, 500, 1911, 143, colour);
  DrawTileRow(Game->TX_8005, 10, 1.0f, Scroll, 600 - 142.5f * e, 650, 1911, 114, colour);
  DrawTileRow(Game->TX_8005, 14, 1.4f, Scroll, 600 - 97.5f * e, 800, 1911, 78, colour);
}

CBGLayer0502::CBGLayer0502(int duration) { SetSize(800, 36810, 0, 0, duration); }

// The one row whose tiles are placed at their unscaled start.
void CBGLayer0502::Draw() {
  TakeBrightness();
  const float e = FadeInOut(Time, Duration, 1800, 1800);
  int alpha = 255;
  if (Duration - Time < 1800 && Time >= 1800) alpha = int(e * 255);
  const D3DCOLOR colour = Grey(alpha);
  // The rise is the unscaled 63, while the tile is drawn 78.75 high, so 15.75 pixels of it stay
  // below the screen.
  const float y = 600 - 63 * e;
  ForEachTile(1227, 30, 1.0f, Scroll, [&](int x) {
    Game->TX_8005->DrawRectScaleXY(float(x), y, 0, 900, 1227, 63, Scale, Scale, 0, colour);
  });
}

CBGLayer0503::CBGLayer0503(int duration) { SetSize(800, 64000, 0, 0, duration); }

void CBGLayer0503::Draw() {
  TakeBrightness();
  // The alpha peaks at 145.
  const int alpha = int(145.35f * FadeInOut(Time, Duration, 600, 600));
  DrawTileRow(Game->TX_8005, 50, 1.0f, Scroll, 350, 1000, 1280, 200, Grey(alpha));
}

CBGLayer0504::CBGLayer0504(int duration) { SetSize(800, 1342, 0, 0, duration); }

// Until the delay has run the clock is held at 0, so the scroll and the duration start only then.
void CBGLayer0504::Draw() {
  TakeBrightness();
  Delay += Game->TimeControler->GetSpeed();
  // Delay keeps counting on every Draw. Once it passes 2400, Time is no longer reset, so it starts
  // from 0.
  if (Delay <= 2400) {
    Time = 0;
    return;
  }
  const int alpha = int(255 * FadeOut(Time, Duration, 1800));
  // x starts at 800, just off the right edge, and with a MaxScroll of 542 it ends at 258.
  Game->TX_8005->DrawRectScaleXY(800 - float(Scroll), 0, 700, 0, 1342, 480, Scale, Scale, 0, Grey(alpha));
}

CBGLayer0505::CBGLayer0505(int duration) { SetSize(800, 4780, 0, 0, duration); }

void CBGLayer0505::Draw() {
  TakeBrightness();
  const int alpha = int(255 * FadeInOut(Time, Duration, 1800, 1800));
  DrawTileRow(Game->TX_8005, 50, 1.0f, Scroll, 0, 1200, 1280, 478, Grey(alpha));
}

CBGLayer0506::CBGLayer0506(int duration) { SetSize(800, 727, 0, 0, duration); }

bool CBGLayer0506::IsRunning() {
  // These values override the ones Move set. Scroll is held at -43 and OffsetY goes from -340 to
  // -20 over 1800 steps; for example, Time 900 gives -180.
  Progress = 1;
  OffsetY = -20;
  Scroll = -43;
  if (Time < 1800) {
    Progress = float(Time) / 1800.0f;
    OffsetY = int32_t(Progress * 320 - 340);
  }
  return true;
}

void CBGLayer0506::Draw() {
  FillScreen(TakeBrightness());
  const int alpha = int(255 * std::min(float(Time) / 1800.0f, 1.0f));
  Game->TX_8002->DrawRectScaleXY(float(Scroll), float(OffsetY), 0, 0, 800, 727, Scale, Scale, 0, Grey(alpha));
}

CBGLayer0600::CBGLayer0600(int duration) { Place(800, 600, duration); }

void CBGLayer0600::Draw() {
  Game->TX_8004->DrawRectScale(-float(Scroll), 0, 0, 0, 640, 480, Scale, 0, TakeBrightness());
}

CBGLayer0601::CBGLayer0601(int duration) { Place(372, 29440, duration); }

void CBGLayer0601::Draw() { DrawTileRow(Game->TX_8004, 20, 1.0f, Scroll, 135, 1024, 1472, 372, TakeBrightness()); }

CBGLayer0602::CBGLayer0602(int duration) { Place(200, 307200, duration); }

void CBGLayer0602::Draw() { DrawTileRow(Game->TX_8004, 240, 1.0f, Scroll, 348.75f, 1500, 1280, 200, TakeBrightness()); }

CBGLayer0700::CBGLayer0700(int duration) { Place(800, 600, duration); }

void CBGLayer0700::Draw() {
  Game->TX_8003->DrawRectScale(-float(Scroll), 0, 0, 0, 640, 480, Scale, 0, TakeBrightness());
}

// The strip is drawn 1.25 times as wide, and its scroll is measured on screen.
CBGLayer0701::CBGLayer0701(int duration) {
  Place(398, 2048, duration);
  // Place would give 2048 - 800 = 1248. The strip is drawn 2560 wide, and 2560 - 800 = 1760 lets
  // its right edge reach the screen's right edge.
  MaxScroll = 1760;
}

void CBGLayer0701::Draw() {
  Game->TX_8003->DrawRectScaleXY(-float(Scroll), 101.25f, 0, 500, 2048, 398, Scale, Scale, 0, TakeBrightness());
}

CBGLayer0702::CBGLayer0702(int duration) { Place(200, 122880, duration); }

void CBGLayer0702::Draw() { DrawTileRow(Game->TX_8003, 60, 1.0f, Scroll, 428.75f, 900, 2048, 137, TakeBrightness()); }

CBGLayer0703::CBGLayer0703(int duration) { Place(200, 204120, duration); }

void CBGLayer0703::Draw() { DrawTileRow(Game->TX_8003, 120, 1.0f, Scroll, 0, 1100, 1701, 480, TakeBrightness()); }

CBGLayer0800::CBGLayer0800(int duration) { Place(800, 600, duration); }

void CBGLayer0800::Draw() {
  Game->TX_8006->DrawRectScale(-float(Scroll), 157.5f, 0, 300, 640, 480, Scale, 0, TakeBrightness());
}

CBGLayer0801::CBGLayer0801(int duration) { Place(398, 2048, duration); }

// From x -1740 to -492.
void CBGLayer0801::Draw() {
  Game->TX_8006->DrawRectScaleXY(float(Scroll) - 1740, 0, 0, 0, 2048, 398, Scale, Scale, 0, TakeBrightness());
}

CBGLayer0802::CBGLayer0802(int duration) { Place(138, 81920, duration); }

void CBGLayer0802::Draw() { DrawTileRow(Game->TX_8006, 40, 1.0f, Scroll, 427.5f, 700, 2048, 137, TakeBrightness()); }

CBGLayer0900::CBGLayer0900(int duration) { SetSize(800, 727, 0, 0, duration); }

bool CBGLayer0900::IsRunning() {
  // Only Progress is pinned here; Move has already set Scroll, and this Draw does not read it.
  Progress = 1;
  return true;
}

void CBGLayer0900::Draw() {
  Game->TX_8002->DrawRectScaleXY(-53.75f, -25, 1024, 0, 800, 727, Scale, Scale, 0, TakeBrightness());
}

CBGLayer0901::CBGLayer0901(int duration) { SetSize(800, 64000, 0, 0, duration); }

// A red haze fading in over 720 steps to alpha 102.
void CBGLayer0901::Draw() {
  TakeBrightness();
  const int alpha = int(255 * 0.4f * float(std::min(Time, 720)) / 720);
  const int b = Brightness;
  // For example, brightness 200 gives the colour 200, 50, 50.
  DrawTileRow(Game->TX_8005, 50, 1.0f, Scroll, 0, 1200, 1280, 478, Argb(alpha, b, b / 4, b / 4));
}

CBGLayer1000::CBGLayer1000(int duration) { SetSize(800, 727, 0, 0, duration); }

bool CBGLayer1000::IsRunning() {
  Progress = 1;
  return true;
}

void CBGLayer1000::Draw() {
  // The same size and place as CBGLayer0900, but taken from source x 0 instead of 1024.
  Game->TX_8002->DrawRectScaleXY(-53.75f, -25, 0, 0, 800, 727, Scale, Scale, 0, TakeBrightness());
}

CBGLayer1001::CBGLayer1001(int duration) { SetSize(800, 64000, 0, 0, duration); }

void CBGLayer1001::Draw() {
  TakeBrightness();
  const int alpha = int(255 * 0.4f * float(std::min(Time, 720)) / 720);
  // Works like CBGLayer0901, but grey instead of red.
  DrawTileRow(Game->TX_8005, 50, 1.0f, Scroll, 0, 1200, 1280, 478, Grey(alpha));
}
