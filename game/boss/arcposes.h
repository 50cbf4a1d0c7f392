// Arc's weapon poses and her sprite, written once for every body that plays them: her boss phases and
// the copies of her clone fights. M is the body: it has her action machine (CActionMachine) and a
// position.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/boss/boss_arc.h"
#include "game/core/posecells.h"
#include "game/objects/effects_weapon.h"
#include "libgame/texture.h"
#include "platform/d3d9.h"

namespace arcposes {

// The afterimage of the step back fades out over this many ticks.
inline constexpr int32_t FadeLength = 120;
inline constexpr float StepBack = 60;

inline constexpr POSE_CELL WeaponA1Cells[] = {{14, 8},  {20, 9},  {26, 10}, {38, 11}, {48, 12},
                                              {60, 13}, {74, 14}, {82, 15}, {88, 16}, {96, 17}};
inline constexpr POSE_CELL WeaponA3Cells[] = {{10, 19}, {20, 20}, {100, 21}};
inline constexpr POSE_CELL WeaponB3Cells[] = {{6, 20}, {14, 21}, {18, 22}, {22, 23}, {26, 24}};

}  // namespace arcposes

// The effects stand at whole pixels: the position truncated, then the offset.
template <class M>
void ArcWeaponA1(M& m) {
  const int32_t c = m.ActionClock;
  const int32_t end = m.CurrentAction().Frames + 132;
  if (!m.ActionStarted) {
    new CWeapon01(int32_t(m.X) - 69, int32_t(m.Y) - 23);
    m.ActionStarted = 1;
  }
  m.Cell = CellAt(arcposes::WeaponA1Cells, c, 18);
  if (c >= end) {
    m.Cell = 0;
    m.NextAction();
  }
}

template <class M>
void ArcWeaponA2(M& m) {
  if (!m.ActionStarted) {
    m.Firing = 1;
    m.ActionStarted = 1;
  }
  m.Cell = 18;
  if (m.ActionClock > m.CurrentAction().Frames) m.NextAction();
}

// The weapon put away is made once, as the other poses make theirs.
template <class M>
void ArcWeaponA3(M& m) {
  const int32_t c = m.ActionClock;
  if (!m.ActionStarted) {
    new CWeapon02(int32_t(m.X) - 66, int32_t(m.Y) - 17);
    m.ActionStarted = 1;
  }
  m.Cell = CellAt(arcposes::WeaponA3Cells, c, 0);
  if (c >= 100) m.NextAction();
}

template <class M>
void ArcWeaponB1(M& m) {
  const int32_t c = m.ActionClock;
  const int32_t end = m.CurrentAction().Frames + 136;
  if (!m.ActionStarted) {
    new CWeapon03(int32_t(m.X) + 17, int32_t(m.Y) - 16);
    m.ActionStarted = 1;
  }
  m.Cell = CellAt(ArcSwingCells, c, ArcSwingLastCell);
  if (c >= end) m.NextAction();
}

// The step back is not taken back: the next move starts from there, and the clamp of the next frame
// catches a step past the right edge.
template <class M>
void ArcWeaponB2(M& m) {
  if (!m.ActionStarted) {
    m.X += arcposes::StepBack;
    m.Firing = 1;
    m.ActionStarted = 1;
  }
  m.Cell = 19;
  m.FadeTicks = std::min(m.ActionClock, arcposes::FadeLength);
  if (m.ActionClock > m.CurrentAction().Frames) m.NextAction();
}

template <class M>
void ArcWeaponB3(M& m) {
  const int32_t c = m.ActionClock;
  m.Cell = CellAt(arcposes::WeaponB3Cells, c, 0);
  if (c >= 34) m.NextAction();
}

// Her sprite: the weapon sheet while a pose of weapon B runs, with the afterimage of the step back, else
// the standing sheet. A sheet the game could not load draws nothing.
template <class M>
void DrawArcPose(const M& m, CSpriteSheet* standing, CSpriteSheet* weapon) {
  constexpr D3DCOLOR White = 0xFFFFFFFF;
  if (m.ActionCount > 0 && m.CurrentKind() > 6) {
    if (!weapon) return;
    weapon->DrawCell(m.X - 175, m.Y - 59, m.Cell, 0, White);
    if (m.CurrentKind() == CBossArc::ActWeaponB2) {
      const float faded = 1 - float(m.FadeTicks) / float(arcposes::FadeLength);
      const uint32_t alpha = uint32_t(int(faded * 255));
      weapon->DrawCell(m.X - 225, m.Y - 59, m.Cell, 0, D3DCOLOR(alpha << 24 | 0xFFFFFFu));
    }
  } else if (standing) {
    standing->DrawCell(m.X - 73, m.Y - 59, m.Cell, 0, White);
  }
}
