/*
 * Runs the states that carry the ship between its normal states, one frame per Move call. Each
 * Move returns true to stay, or creates the next state and returns false once its time is up.
 * Appear and respawn hand over to a normal state; crash hands over to a respawn state or simply
 * ends. The shared helpers take each character's cell period and cell length. The crash state's
 * phase counter is first a flag for the fall and then the counter of the wait.
 */
#include "game/player/ship_states.h"

#include "game/player/ship_normal.h"
#include "libgame/texture.h"

namespace {

// Drawn without the spawn blink; the respawn state blinks by its own rule.
constexpr int32_t NoBlink = 1000;

// The entering and respawn states stand in for the ship from their first frame.
void StartFlyingIn(CMyShip& ship) {
  ship.SpawnTime = NoBlink;
  Game->SetShip(&ship);
}

// One entering frame: from the left edge at 5 pixels a frame until x 200 is passed. True once the
// arrival time is over.
bool EnterFrame(CMyShip& ship, int32_t cellPeriod, int32_t cellLength) {
  // X moves in steps of 5 only while below 200, so it can end a little past 200; from 197 it goes
  // to 202 and stops there.
  if (ship.X < 200) ship.X += 5;
  ship.StillCount += 1;
  // The cell cycles over cellPeriod frames, cellLength frames per cell: with 20 and 5, StillCount
  // 0 to 4 gives cell 0, 5 to 9 cell 1, and so on to cell 3, then back to 0.
  ship.Cell = (ship.StillCount % cellPeriod) / cellLength;
  ship.StateCount += 1;
  return ship.StateCount > CMyShip::ArrivalTime;
}

// One respawn frame: in at 5 pixels a frame, stopping at x 200.
bool RespawnFrame(CMyShip& ship, int32_t& counter, int32_t cellPeriod, int32_t cellLength) {
  // Unlike the entering frame, X is clamped, so the ship ends exactly at 200; from RespawnX -32
  // that takes 47 frames (-32 + 5 * 47 = 203, clamped to 200).
  ship.X += 5;
  if (ship.X > 200) ship.X = 200;
  ship.StillCount += 1;
  ship.Cell = (ship.StillCount % cellPeriod) / cellLength;
  counter += 1;
  return counter > CMyShip::ArrivalTime;
}

void StartRespawn(CMyShip& ship) {
  StartFlyingIn(ship);
  CGameSystem& system = *Game->GameSystem;
  // The bomb count goes back to the bombs of the save data's header before the new life starts.
  system.SetBombs(system.SaveData->Header.Bombs);
}

enum class CRASH_STEP { Falling, Waiting, Respawn, GameOver };

CRASH_STEP CrashFrame(CMyShip& ship, float gravity, int32_t& phase) {
  CGameSystem& system = *Game->GameSystem;
  // The game is marked as crashing on every frame of this state, the wait included.
  system.SetCrashing();
  ship.StateCount += 1;
  if (phase == 0) {
    // The fall grows with the square of the frame count and is capped at 10 pixels a frame; with
    // gravity 0.03 the cap is reached at frame 19 (361 * 0.03 = 10.83).
    float d = float(ship.StateCount * ship.StateCount) * gravity;
    if (d > 10) d = 10;
    ship.Y += d;
    if (ship.Y > 700) phase = 1;
    return CRASH_STEP::Falling;
  }
  // Lives are checked on the first frame after the fall, so a game over comes before any wait.
  if (system.IsOutOfLives()) return CRASH_STEP::GameOver;
  phase += 1;
  // Phase is 1 after the fall and becomes 2 on the first waiting frame, so the 100th waiting frame
  // is the one that returns Respawn.
  return phase > 100 ? CRASH_STEP::Respawn : CRASH_STEP::Waiting;
}

void DrawCrash(const CMyShip& ship, CSpriteSheet* sheet, int32_t cell) {
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  // Full alpha, with red, green and blue each set to the fader's brightness by the multiplication
  // by 0x010101.
  sheet->DrawCell(ship.X + ship.DrawOffset.DX, ship.Y + ship.DrawOffset.DY, cell, 0, 0xFF000000u + b * 0x010101u);
}

// Where the respawn state starts.
constexpr float RespawnX = -32;
constexpr float RespawnY = 200;

}  // namespace

CAppearKay::CAppearKay(float x, float y) : CKay(x, y) { StartFlyingIn(*this); }

bool CAppearKay::Move() {
  if (!EnterFrame(*this, 20, 5)) return true;
  new CNormalKay(X, Y, false);
  return false;
}

CAppearChar::CAppearChar(float x, float y) : CChar(x, y) { StartFlyingIn(*this); }

bool CAppearChar::Move() {
  if (!EnterFrame(*this, 8, 4)) return true;
  new CNormalChar(X, Y, false);
  return false;
}

CAppearArc::CAppearArc(float x, float y) : CArc(x, y) { StartFlyingIn(*this); }

bool CAppearArc::Move() {
  if (!EnterFrame(*this, 56, 8)) return true;
  new CNormalArc(X, Y, false);
  return false;
}

CCrashKay::CCrashKay(float x, float y) : CKay(x, y) { Game->BulletWipe->Start(); }

bool CCrashKay::Move() {
  switch (CrashFrame(*this, Gravity, CrashPhase)) {
    case CRASH_STEP::Respawn:
      new CReverceKay(RespawnX, RespawnY);
      return false;
    case CRASH_STEP::GameOver:
      // A game over ends this state without making another.
      return false;
    default:
      return true;
  }
}

void CCrashKay::Draw() { DrawCrash(*this, GetSheet(), 8); }

CCrashChar::CCrashChar(float x, float y) : CChar(x, y) { Game->BulletWipe->Start(); }

bool CCrashChar::Move() {
  switch (CrashFrame(*this, Gravity, CrashPhase)) {
    case CRASH_STEP::Respawn:
      new CReverceChar(RespawnX, RespawnY);
      return false;
    case CRASH_STEP::GameOver:
      return false;
    default:
      return true;
  }
}

void CCrashChar::Draw() { DrawCrash(*this, GetSheet(), 32); }

CCrashArc::CCrashArc(float x, float y) : CArc(x, y) { Game->BulletWipe->Start(); }

bool CCrashArc::Move() {
  switch (CrashFrame(*this, Gravity, CrashPhase)) {
    case CRASH_STEP::Respawn:
      new CReverceArc(RespawnX, RespawnY);
      return false;
    case CRASH_STEP::GameOver:
      return false;
    default:
      return true;
  }
}

void CCrashArc::Draw() { DrawCrash(*this, GetSheet(), 40); }

CReverceKay::CReverceKay(float x, float y) : CKay(x, y) { StartRespawn(*this); }

bool CReverceKay::Move() {
  // Kay counts its respawn frames in StateCount, Char and Arc in their own RespawnCount.
  if (!RespawnFrame(*this, StateCount, 20, 5)) return true;
  new CNormalKay(X, Y, true);
  return false;
}

void CReverceKay::Draw() {
  // Only frames whose StillCount modulo 10 is 6 to 9 are drawn, so the ship shows on 4 frames of
  // each 10.
  if (StillCount % 10 > 5) CMyShip::Draw();
}

CReverceChar::CReverceChar(float x, float y) : CChar(x, y) { StartRespawn(*this); }

bool CReverceChar::Move() {
  if (!RespawnFrame(*this, RespawnCount, 8, 4)) return true;
  new CNormalChar(X, Y, true);
  return false;
}

void CReverceChar::Draw() {
  if (StillCount % 10 > 5) CMyShip::Draw();
}

CReverceArc::CReverceArc(float x, float y) : CArc(x, y) { StartRespawn(*this); }

bool CReverceArc::Move() {
  if (!RespawnFrame(*this, RespawnCount, 28, 4)) return true;
  new CNormalArc(X, Y, true);
  return false;
}

void CReverceArc::Draw() {
  if (StillCount % 10 > 5) CMyShip::Draw();
}
