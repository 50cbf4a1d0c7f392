/*
 * Each particle builds a SPLITE_DRAW in its const Plan, and its Draw hands that plan to Issue,
 * which sets the draw offset, switches to additive blending when asked and draws a cell or a
 * source square. CSplite01 takes its sheet, picture and turning from the first SpliteKinds rule
 * whose range holds its kind, and fades in as it shrinks. CSplite02 and CEnergyEffect share
 * ShrinkingPlan on TX_2103 and differ only in the cell they pass. Plan reads Count and Life only,
 * so it can be called any time without changing the particle.
 */
#include "game/objects/effects_particles.h"

#include "libgame/texture.h"

namespace {

// The particle of the bursts: it shrinks from full size and fades out over its life, held centred.
SPLITE_DRAW ShrinkingPlan(const CEffect& e, int32_t life, int32_t cell) {
  SPLITE_DRAW d;
  // Drawn before its first Move with no life (a scene's particle), or at its last count, it shows nothing.
  if (life <= 0 || e.Count >= life) return d;
  // The scale falls linearly from 1 to 0 over the life. With life 20 and Count 5, s is 0.75, the
  // offset is -24 on each axis and the grey is 191.
  const float s = 1.0f - float(e.Count) / float(life);
  d.Sheet = Game->TX_2103;
  d.Kind = SPLITE_DRAW_KIND::Cell;
  d.Cell = cell;
  // Pulling the top-left back by 32 x s keeps a 64-pixel cell centred on (X, Y) while it scales.
  d.Offset = {-32.0f * s, -32.0f * s};
  d.X = e.X + d.Offset.DX;
  d.Y = e.Y + d.Offset.DY;
  d.Scale = s;
  d.Angle = e.Spin();
  d.Colour = CEffect::Grey(uint32_t(int32_t(s * 255.0f)));
  d.Additive = true;
  return d;
}

void Issue(CMover& mover, const SPLITE_DRAW& d) {
  // An empty plan returns before SetDrawOffset, so the offset of the last real draw stays on the
  // mover.
  if (!d.Sheet) return;
  mover.SetDrawOffset(d.Offset.DX, d.Offset.DY);
  IDirect3DDevice9* device = Game->Device;
  // Additive drawing sets the destination blend to ONE and then puts it back to INVSRCALPHA, which
  // it takes as the normal state.
  if (d.Additive) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  if (d.Kind == SPLITE_DRAW_KIND::Rect) {
    d.Sheet->DrawRectScale(d.X, d.Y, d.SrcX, d.SrcY, d.Size, d.Size, d.Scale, d.Angle, d.Colour);
  } else {
    d.Sheet->DrawCellScale(d.X, d.Y, d.Cell, d.Scale, d.Angle, d.Colour);
  }
  if (d.Additive) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

}  // namespace

const SPLITE_KIND* FindSpliteKind(int32_t kind) {
  // The rules are tried in table order and the first match wins; an unmatched kind gives null, and
  // Plan then draws nothing.
  for (const SPLITE_KIND& rule : SpliteKinds) {
    if (kind >= rule.First && kind <= rule.Last) return &rule;
  }
  return nullptr;
}

CSplite01::CSplite01(int32_t spriteKind, float x, float y, float speed, float angle, int32_t maxLife,
                     float lifeFactor)
    : CEffect(x, y),
      Velocity(AtAngle(speed, angle)),
      Life(int32_t(float(maxLife) * lifeFactor)),
      SpriteKind(spriteKind) {}

bool CSplite01::Move() {
  Count += Game->TimeControler->GetSpeed();
  X += Velocity.x;
  Y += Velocity.y;
  // The particle ends on the first Move whose Count reaches Life. With a game step of 2 it can
  // overshoot Life, and the test still ends it.
  return Count < Life;
}

SPLITE_DRAW CSplite01::Plan() const {
  SPLITE_DRAW d;
  const SPLITE_KIND* rule = FindSpliteKind(SpriteKind);
  // A spark made by a scene is drawn before its first Move: with no life it shows nothing.
  if (!rule || Life <= 0 || Count >= Life) return d;
  const float t = float(Count) / float(Life);
  const float f = 1.0f - t;
  // With kind 50 and rule Base 44 the cell is 6. With kind 42 and Base 40, SrcX is 0 + 2 x 32 =
  // 64.
  const int32_t index = SpriteKind - rule->Base;
  d.Sheet = Game->*rule->Sheet;
  d.Kind = rule->Kind;
  d.Cell = index;
  d.SrcX = rule->SrcX + float(index) * rule->SrcStep;
  d.SrcY = rule->SrcY;
  d.Size = rule->Size;
  d.Offset = {rule->Offset * f, rule->Offset * f};
  d.X = X + d.Offset.DX;
  d.Y = Y + d.Offset.DY;
  d.Scale = f;
  // With TurnOverLife the angle runs from 0 to 1 turn over the life; otherwise it takes the common
  // spin.
  d.Angle = rule->TurnOverLife ? t : Spin();
  // The grey rises with age, from 0 at birth to almost 255 at the end.
  d.Colour = Grey(uint32_t(int32_t(t * 255.0f)));
  d.Additive = rule->Additive;
  return d;
}

void CSplite01::Draw() { Issue(*this, Plan()); }

CSplite02::CSplite02(int32_t spriteKind, float x, float y, int32_t life, float angle, float speed, float)
    : CEffect(x, y), Velocity(AtAngle(speed, angle)), Life(life), SpriteKind(spriteKind) {}

bool CSplite02::Move() {
  Count += 1;
  X += Velocity.x;
  Y += Velocity.y;
  // Using <= allows one Move with Count equal to Life. ShrinkingPlan draws nothing at that count,
  // so the last frame is blank.
  return Count <= Life;
}

SPLITE_DRAW CSplite02::Plan() const { return ShrinkingPlan(*this, Life, SpriteKind + 4); }

void CSplite02::Draw() { Issue(*this, Plan()); }

CEnergyEffect::CEnergyEffect(int32_t spriteKind, float x, float y, int32_t life, float angle, float speed, float)
    : CEffect(x, y), Velocity(AtAngle(speed, angle)), Life(life), SpriteKind(spriteKind) {}

bool CEnergyEffect::Move() {
  Count += 1;
  X += Velocity.x;
  Y += Velocity.y;
  return Count <= Life;
}

SPLITE_DRAW CEnergyEffect::Plan() const { return ShrinkingPlan(*this, Life, SpriteKind); }

void CEnergyEffect::Draw() { Issue(*this, Plan()); }
