/*
 * The ship's Move gathers one frame of control from the pad, the game system and the time
 * controller: input lock, slow key, bomb, movement, clamp, item attraction, exhaust and the
 * direction history. The normal states wrap it in NormalFrame, which adds the animation cell, the
 * spawn counter, the hit test with its crash or automatic bomb, item marking and graze. Draw reads
 * the same shared fields: SpawnTime for the blink, SlowStarted and Trail for the afterimages, and
 * the time controller for the gauge. The order of calls inside NormalFrame matters, because the
 * cell rule reads the StillCount and history that Move has just updated.
 */
#include "game/player/myship.h"

#include <algorithm>
#include <cmath>

#include "game/core/item.h"
#include "game/core/padmap.h"
#include "game/objects/bgeffect.h"
#include "libgame/texture.h"

namespace {

// Each channel must stay within 0 to 255, or it spills into the next byte.
constexpr D3DCOLOR Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

constexpr int BombSound = 34;
constexpr int HitSound = 24;

}  // namespace

CMyShip::CMyShip(float x, float y, int32_t exhaustKind, int32_t clockKind)
    : CMover(Game->ShipList.get(), x, y, -400), ExhaustKind(exhaustKind), ClockKind(clockKind) {
  SetHitRect(-1, -1, 3, 3);
  // Seeding every record with the starting position keeps the first afterimages from drawing at
  // stale points.
  for (TRAIL_RECORD& record : Trail) record = {GetIntX(), GetIntY(), Cell};
}

CMyShip::~CMyShip() {
  // Only the ship registered as the current one hands its position back; Game is checked because
  // it can already be gone.
  if (Game && Game->GetShip() == this) Game->KeepShipPosition(X, Y);
}

CKay::CKay(float x, float y) : CMyShip(x, y, 2, 1) {
  Character = Kay;
  PositionSlot = 0;
  SetDrawOffset(-78, -63);
}

CChar::CChar(float x, float y) : CMyShip(x, y, 1, 5) {
  Character = Char;
  PositionSlot = 2;
  SetDrawOffset(-72, -72);
}

CArc::CArc(float x, float y) : CMyShip(x, y, 4, 7) {
  Character = Arc;
  PositionSlot = 1;
  SetDrawOffset(-66, -63);
}

CSpriteSheet* CMyShip::GetSheet() const {
  // Kay, and any other value, falls back to TX_0000.
  switch (Character) {
    case Char:
      return Game->TX_0201;
    case Arc:
      return Game->TX_0103;
    default:
      return Game->TX_0000;
  }
}

bool CMyShip::Move() {
  PAD_STATE& pad = *Game->GetPad();
  const PAD_STATE& prevPad = *Game->GetPrevPad();
  CGameSystem& system = *Game->GameSystem;
  CTimeControler& time = *Game->TimeControler;

  // Cleared in the record itself, so that the shot controller later in the frame sees them up too.
  if (system.IsInputLocked()) {
    for (int i = GAME_SHOT; i <= GAME_SPECIAL; ++i) pad.Button[i] = 0;
  }

  // While a bomb runs the slow key keeps the 0 the game object gives it every frame.
  if (!system.IsBombActive()) {
    SlowStarted = 0;
    time.SetSlowKey(pad.Button[GAME_SLOW] != 0);
    // The clock and background effect fire only on the frame the slow key goes from released to
    // held while the gauge is full. SlowStarted stays set for that frame only.
    if (time.IsFull() && time.GetSlowKey() && LastSlowKey != 1) {
      NewClockEffect(ClockKind, X, Y);
      new CBGEffect02();
      SlowStarted = 1;
    }
  }
  LastSlowKey = time.GetSlowKey() ? 1 : 0;

  // A bomb needs a fresh press, no bomb already running and at least one bomb held.
  if (pad.Button[GAME_BOMB] && !prevPad.Button[GAME_BOMB] && !system.IsBombActive() && system.GetBombs() >= 1) {
    Game->PlaySound(BombSound);
    SlowStarted = 1;
    system.UseBomb();
    time.StartForcedSlow();
  }

  // The ship moves by frames: slowed time changes its speed, not its step.
  static const float Diagonal = 1.0f / std::sqrt(3.0f);
  // A game step of 1 is slowed time and uses SlowMoveSpeed. On a diagonal each axis is multiplied
  // by about 0.577, so Kay's 3.2 becomes about 1.85 per axis.
  const float speed = time.GetSpeed() == 1 ? SlowMoveSpeed : MoveSpeed;
  // Left wins over Right and Up wins over Down when both are held.
  float dx = pad.Left ? -speed : pad.Right ? speed : 0.0f;
  float dy = pad.Up ? -speed : pad.Down ? speed : 0.0f;
  if (dx != 0 && dy != 0) {
    dx *= Diagonal;
    dy *= Diagonal;
  }
  X += dx;
  Y += dy;

  // Published before the clamp.
  if (!Game->IsFrozen()) Game->CharacterPosition[PositionSlot] = {X, Y};
  // The clamp keeps a 32-pixel margin inside the 800 x 600 screen.
  X = std::clamp(X, 32.0f, 768.0f);
  Y = std::clamp(Y, 32.0f, 568.0f);

  if (!pad.Button[GAME_SHOT]) {
    CTaskIterator it(Game->ItemList.get());
    while (it.HasNext()) static_cast<CItem*>(it.Next())->SetAttract();
  }

  // The first random draw goes to Y and the second to X, jittering the exhaust up to 10 pixels
  // around the ship; keep this order to use the random sequence the same way.
  const float r2 = Game->Random();
  const float r1 = Game->Random();
  new CBGEffect01(X - 10 + 20 * r1, Y - 10 + 20 * r2, ExhaustKind);

  // HistoryIndex points at the previous frame's record, so StillCount counts the frames with
  // unchanged directions and restarts at 0 on any change. Only the four directions are stored in
  // the ten-record ring.
  const PAD_STATE& last = PadHistory[HistoryIndex];
  if (pad.Left == last.Left && pad.Right == last.Right && pad.Up == last.Up && pad.Down == last.Down) {
    StillCount += 1;
  } else {
    StillCount = 0;
  }
  HistoryIndex = (HistoryIndex + 1) % 10;
  PAD_STATE& next = PadHistory[HistoryIndex];
  next.Up = pad.Up;
  next.Down = pad.Down;
  next.Left = pad.Left;
  next.Right = pad.Right;
  return true;
}

void CMyShip::Draw() {
  const CGameSystem& system = *Game->GameSystem;
  const CTimeControler& time = *Game->TimeControler;
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  const D3DCOLOR grey = Argb(255, b, b, b);
  CSpriteSheet* sheet = GetSheet();

  // The background darkens over the first 30 frames of a bomb and lightens over its last 30.
  if (system.IsBombActive()) {
    const int32_t left = system.BombTimer;
    int32_t a = left < 30 ? left : 30;
    if (left >= system.BombTime - 30) a = system.BombTime - left;
    // With 10 frames counted in, a is 10 and the alpha is 65; at a = 30 it peaks at 196.
    const int32_t alpha = int32_t(float(a) / 30.0f * 196.0f);
    Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, Argb(uint32_t(alpha), 0, 0, 0));
  }

  // During protection, frames where SpawnTime % 10 is 6 to 9 skip everything after the dimming, so
  // 4 frames in every 10 show no ship.
  if (SpawnTime < ProtectTime && SpawnTime % 10 > 5) return;

  if ((time.IsFull() && SlowStarted) || system.IsInputLocked()) {
    // Resetting the trail at a slow start or during an input lock makes the afterimages begin at
    // the ship rather than at old positions.
    for (TRAIL_RECORD& record : Trail) record = {GetIntX(), GetIntY(), Cell};
  }
  // Afterimages while a player slow or a bomb slows time; a special's lock shows none.
  if (time.GetSpeed() == 1 && !time.IsLocked()) {
    for (int i = 29; i > 0; --i) Trail[i] = Trail[i - 1];
    Trail[0] = {GetIntX(), GetIntY(), Cell};
    // Red and green get 0.8 of the brightness and blue keeps all of it, giving a blue tint; at
    // brightness 255 this is 204.
    const uint32_t g = uint32_t(int32_t(double(b) * 0.8));
    static constexpr struct {
      int Record;
      uint32_t Alpha;
    } Images[] = {{9, 0xC0}, {18, 0x80}, {27, 0x40}};
    // The afterimages sit 9, 18 and 27 records back, each fainter than the one before.
    for (const auto& image : Images) {
      const TRAIL_RECORD& record = Trail[image.Record];
      sheet->DrawCell(float(record.X) + DrawOffset.DX, float(record.Y) + DrawOffset.DY, record.Cell, 0,
                      Argb(image.Alpha, g, g, b));
    }
  }

  sheet->DrawCell(X + DrawOffset.DX, Y + DrawOffset.DY, Cell, 0, grey);

  // The gauge is hidden when full and is ratio x 100 pixels wide. Red for unavailable is checked
  // after bomb green, so red overrides it.
  if (time.GetGauge() != time.GetGaugeMax()) {
    const float w = time.GetGaugeRatio() * 100.0f;
    D3DCOLOR fill = Argb(255, b, b, 0);
    D3DCOLOR shadow = Argb(255, b / 2, b / 2, 0);
    if (system.IsBombActive()) {
      fill = Argb(255, 0, 220, 120);
      shadow = Argb(255, 0, 120, 110);
    }
    if (!time.IsAvailable()) {
      fill = Argb(255, b, 0, 0);
      shadow = Argb(255, b / 2, 0, 0);
    }
    Game->RectTexture->Draw(X - 56, Y + 37, w, 2, 0, 0, 0, 0, 0, fill);
    Game->RectTexture->Draw(X - 56, Y + 39, w, 1, 0, 0, 0, 0, 0, shadow);
  }

  if (time.GetSlowKey()) Game->TX_9007->DrawCell(X - 5, Y - 5, 0, 0, grey);
}

void CMyShip::StartNormal(float slowMoveSpeed, float moveSpeed, bool protect) {
  SlowMoveSpeed = slowMoveSpeed;
  MoveSpeed = moveSpeed;
  Game->SetShip(this);
  ShotController = TaskHandle<CMover>(NewShotController());
  Kind = KindShip;
  // A SpawnTime of 1000 is already past ProtectTime, so the ship neither blinks nor is shielded.
  SpawnTime = protect ? 0 : 1000;
}

bool CMyShip::NormalFrame(CELL_RULE cell, bool marksItems, void (*newCrash)(float x, float y)) {
  // The cell is chosen after Move so that it sees this frame's StillCount and history. On a crash
  // the function returns before the item marking and graze.
  CMyShip::Move();
  Cell = cell(*this, *Game->GetPad());
  SpawnTime += 1;
  if (TakeHit()) {
    newCrash(X, Y);
    Crash();
    return false;
  }
  if (marksItems) MarkNearItems();
  Graze();
  return true;
}

bool CMyShip::TakeHit() {
  CGameSystem& system = *Game->GameSystem;
  // No hit counts during a bomb, during protection or while the game is invincible.
  if (system.IsBombActive() || SpawnTime < ProtectTime || Game->Invincible) return false;
  if (!Game->HitBy(this, KindShip)) return false;
  Game->PlaySound(HitSound);
  // With 0 or 1 bomb a hit crashes the ship; the single bomb is not used.
  if (system.GetBombs() < 2) return true;
  // Two bombs or more: one goes off by itself and the others are lost with it.
  SlowStarted = 1;
  system.UseBomb();
  Game->TimeControler->StartForcedSlow();
  system.ClearBombs();
  return false;
}

void CMyShip::Crash() {
  CGameSystem& system = *Game->GameSystem;
  system.ShortenBomb();
  Game->TimeControler->Refill();
  system.LoseLife();
  system.HalveRate();
  // The shot controller is killed only if its handle still yields it.
  if (CMover* controller = ShotController.Get()) controller->Kill();
  system.ClearShipAlive();
}

void CMyShip::MarkNearItems() {
  CTaskIterator it(Game->ItemList.get());
  while (it.HasNext()) {
    CMover* item = static_cast<CMover*>(it.Next());
    // Any item overlapping the box around the ship is killed.
    if (item->HitsBox(this, -42, -43, 67, 63)) item->Kill();
  }
}

void CMyShip::Graze() {
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    const CMover* bullet = static_cast<const CMover*>(it.Next());
    // Every bullet inside the 16 x 16 box scores on every frame it stays there; bullets of
    // KindNeverHit never score.
    if (bullet->Kind != KindNeverHit && bullet->HitsBox(this, -8, -8, 16, 16)) Game->GameSystem->AddScore(100);
  }
}
