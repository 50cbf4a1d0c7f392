/*
 * Makes the bursts and the reward label. The sparkle bursts scatter CSplite01 or CSplite02
 * particles and end by returning false. The label and the gauge count frames and draw themselves.
 * The label reads the ship's position on every Draw instead of its own, so it follows the ship.
 */
#include "game/objects/effects_bursts.h"

#include "game/objects/effects_particles.h"
#include "libgame/texture.h"

namespace {

constexpr D3DCOLOR Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Eight sparks spread over a quarter turn below `angle`; the draws go last argument first.
void Sparkle(int32_t kind, float x, float y, float angle) {
  // With angle 0.125, the sparks point from 0.125 down to -0.125 turns, which is 45 degrees either
  // side of the horizontal.
  for (int i = 0; i < 8; ++i) {
    const float lifeFactor = Game->Random();
    const float spread = Game->Random();
    new CSplite01(kind, x, y, 4.0f, angle - 0.25f * spread, 60, lifeFactor);
  }
}

}  // namespace

CShotEffect::CShotEffect(int32_t sparkKind, float x, float y) : CEffect(x, y), SparkKind(sparkKind) {
  Game->PlaySound(Sound);
}

bool CShotEffect::Move() {
  // Adding 40 selects the spark kinds of a hit. The whole burst is made at once, so Move ends the
  // effect right away.
  Sparkle(SparkKind + 40, X, Y, 0.125f);
  return false;
}

CGettingEffect::CGettingEffect(int32_t sparkKind, float x, float y) : CEffect(x, y), SparkKind(sparkKind) {}

bool CGettingEffect::Move() {
  Sparkle(SparkKind + 40, X, Y, 0.625f);
  return false;
}

bool CGettingEffectChar::Move() {
  Count += 1;
  return Count < 61;
}

// It rises 25 pixels over 20 frames; for example, Count 10 gives 12.
int32_t CGettingEffectChar::Rise() const { return Count < 20 ? 25 * Count / 20 : 25; }

uint32_t CGettingEffectChar::Alpha() const {
  // It is opaque up to frame 30, then falls linearly to 0 at frame 60; Count 45 gives 127.
  if (Count <= 30) return 255;
  return uint32_t(int32_t((1.0f - float(Count - 30) / 30.0f) * 255.0f));
}

void CGettingEffectChar::Draw() {
  // With no ship there is no place to draw, but Move still counts and the label ends on time.
  if (!Game->GetShip()) return;
  const float x = Game->GetShipX() - 50.0f;
  const float y = Game->GetShipY() - float(Rise() + 50);
  // Each label is a 30-pixel-high row, 32 pixels apart, starting at y 354 of TX_9000.
  Game->TX_9000->DrawRect(x, y, 0, float(354 + 32 * Label), 128, 30, 0, Alpha() << 24 | 0xFFFFFF);
}

CClockEffect::CClockEffect(int32_t sparkKind, float x, float y) : CEffect(x, y), SparkKind(sparkKind) {
  Game->PlaySound(Sound);
  for (int i = 0; i < 64; ++i) {
    const float spare = 0.8f + 0.2f * Game->Random();
    const float speed = 4.0f + Game->Random();
    const float angle = Game->Random();
    new CSplite02(SparkKind, X, Y, 15, angle, speed, spare);
  }
}

bool CGaugeEEffect::Move() {
  Count += 1;
  // It stays a bar for ten frames. On the 11th it bursts along the bar: x runs from X-56 to X-56
  // plus the bar's width, at the bar's y.
  if (Count < 11) return true;
  for (int i = 0; i < 64; ++i) {
    const float spare = 0.2f + 0.2f * Game->Random();
    const float speed = 4.0f * Game->Random();
    const float angle = Game->Random();
    const float x = X - 56.0f + Game->Random() * Ratio * 100.0f;
    new CSplite02(0, x, Y + 37.0f, 15, angle, speed, spare);
  }
  return false;
}

D3DCOLOR CGaugeEEffect::FaceColour() const {
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  // Yellow up to Count 5, red after that. Both dim with the fader, and the shadow uses half the
  // brightness.
  return Count <= 5 ? Argb(255, b, b, 0) : Argb(255, b, 0, 0);
}

D3DCOLOR CGaugeEEffect::ShadowColour() const {
  const uint32_t h = uint32_t(Game->Fader->GetBrightness()) / 2;
  return Count <= 5 ? Argb(255, h, h, 0) : Argb(255, h, 0, 0);
}

void CGaugeEEffect::Draw() {
  // Ratio 0.5 gives a bar 50 pixels wide: a 2-pixel face with a 1-pixel shadow just below it.
  const float w = Ratio * 100.0f;
  Game->RectTexture->Draw(X - 56.0f, Y + 37.0f, w, 2, 0, 0, 0, 0, 0, FaceColour());
  Game->RectTexture->Draw(X - 56.0f, Y + 39.0f, w, 1, 0, 0, 0, 0, 0, ShadowColour());
}
