/*
 * Both effects count plain frames in Move, not the game step, and draw straight to the device in
 * Draw. CSysEffect01 moves a particle by its random velocity and draws it additively, shrinking,
 * spinning and fading its blue channel. CSysWhiteOut covers the 800 x 600 screen with the fader's
 * grey, its opacity rising over the ramp.
 */
#include "game/objects/syseffect.h"

#include <algorithm>
#include <cmath>

#include "libgame/texture.h"

namespace {

constexpr int32_t ParticleCell = 8;
constexpr float ParticleHalfCell = 32;
constexpr int32_t SpinFrames = 120;

constexpr D3DCOLOR Argb(int32_t a, int32_t r, int32_t g, int32_t b) {
  return D3DCOLOR(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
}

}  // namespace

CSysEffect01::CSysEffect01(float x, float y, float spread) : CSysEffect(x, y) {
  const float speed = 1.5f * Game->Random();
  // The direction is in radians for cos and sin, while the draw angle below is in turns. The
  // spread scales only the horizontal speed.
  const float a = 6.2831855f * Game->Random();
  VelX = speed * std::cos(a) * spread;
  VelY = speed * std::sin(a);
}

bool CSysEffect01::Move() {
  Count += 1;
  X += VelX;
  Y += VelY;
  return Count <= Life;
}

void CSysEffect01::Draw() {
  const float f = 1.0f - float(Count) / float(Life);
  // Only blue falls, from 255 to 0, so the colour goes from white to yellow.
  const D3DCOLOR colour = Argb(255, 255, 255, int32_t(255.0f * f));
  const float s = 2.0f * f;
  // The scale runs from 2 down to 0. At Count 15, f is 0.5, s is 1, the offset is -32 and blue is
  // 127.
  SetDrawOffset(-ParticleHalfCell * s, -ParticleHalfCell * s);
  const float turns = float(Count % SpinFrames) / float(SpinFrames);
  Game->Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Game->TX_2103->DrawCellScale(X + DrawOffset.DX, Y + DrawOffset.DY, ParticleCell, s, turns, colour);
  Game->Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

CSysWhiteOut::CSysWhiteOut(float frames, int32_t ramp) : CSysEffect(0, 0), Life(int32_t(frames)), Ramp(ramp) {}

bool CSysWhiteOut::Move() {
  Frames += 1;
  return Frames < Life;
}

// Without a ramp (0, or a negative one) the screen is white from the first frame: the fraction would
// otherwise divide by zero or turn the opacity negative.
void CSysWhiteOut::Draw() {
  const int32_t b = Game->Fader->GetBrightness();
  // With ramp 30, frame 15 gives t = 0.5 and an alpha of 127; from frame 30 on, the alpha is 255.
  const float t = Ramp > 0 ? std::min(float(Frames) / float(Ramp), 1.0f) : 1.0f;
  Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, Argb(int32_t(255.0f * t), b, b, b));
}
