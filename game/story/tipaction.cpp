/*
 * Runs the cutscene actors. Each Move advances an actor one frame along a straight line from its
 * start to its target, then hands over to its character's handler. The handler publishes the
 * place, carries the ship, picks the sprite cell, and spawns sounds, weapons and particles on set
 * frames of the action. Draw then picks the sheet and the anchor offset from the character, the
 * side and the action, and draws the handler's cell in the fader's grey. FrameCount is the
 * handlers' only clock, and they test it for exact frames such as 1, 54 or 60.
 */
#include "game/story/tipaction.h"

#include <algorithm>
#include <cmath>

#include "game/core/posecells.h"
#include "game/enemy/enemy.h"
#include "game/objects/effects_character.h"
#include "game/objects/effects_crash.h"
#include "game/objects/effects_particles.h"
#include "game/objects/effects_weapon.h"
#include "game/objects/syseffect.h"
#include "game/player/myship.h"
#include "libgame/texture.h"

namespace {

// Sounds of the actions.
constexpr int SoundWeapon = 17;
constexpr int SoundBlast = 25;
constexpr int SoundCharge = 43;
constexpr int SoundCharge2 = 44;

// Arc's boss-side action 1 is her wide swing.

// Cells of Arc's boss-side action 10, from frame 150: one every 8 frames, then back to action 0 at 190.
constexpr int32_t ArcThrowFirstCell = 19;
constexpr int32_t ArcThrowHold = 150;
constexpr int32_t ArcThrowEnd = 190;

// How far a growing spark burst has spread: the full half-width from frame 120 on.
float Spread(float halfWidth, int32_t frame) { return halfWidth * float(std::min(frame / 120, 1)); }

// Any id other than Arc and her copies does nothing here; Kay and Char publish through their own
// setters in their handlers.
void SetPositionOf(int32_t id, float x, float y) {
  switch (id) {
    case CHARACTER_ARC: Game->SetArcPosition(x, y); break;
    case CHARACTER_ARC_COPY1: Game->SetArcCopy1Position(x, y); break;
    case CHARACTER_ARC_COPY2: Game->SetArcCopy2Position(x, y); break;
    case CHARACTER_ARC_COPY3: Game->SetArcCopy3Position(x, y); break;
    default: break;
  }
}

}  // namespace

// Code 17 gives Kind 1 (Arc) and Action 1.
CTipAction::CTipAction(int32_t x, int32_t y, int32_t code, uint8_t bossSide)
    : CPerson(float(x), float(y)), BossSide(bossSide), Kind(code % 16), Action(code / 16) {}

CTipActionToHome::CTipActionToHome(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY, int32_t frames,
                                   int32_t code, uint8_t bossSide)
    : CTipAction(startX, startY, code, bossSide),
      TargetX(targetX),
      TargetY(targetY),
      StartX(startX),
      StartY(startY),
      Frames(frames) {}

bool CTipActionToHome::Move() {
  // A dead actor stops here without counting the frame.
  if (!Alive) return false;
  ++FrameCount;
  // With Frames 30 the actor stands on the target at frame 30 but reports arrival only from frame
  // 31.
  if (FrameCount > Frames) Arrived = 1;
  DeltaX = float(TargetX - StartX);
  DeltaY = float(TargetY - StartY);
  // Frames 0 gives 1 / 0, which is infinity, and the clamp turns it into 1: the actor jumps to the
  // target on its first Move.
  const float t = std::min(float(FrameCount) / float(Frames), 1.0f);
  X = float(StartX) + DeltaX * t;
  Y = float(StartY) + DeltaY * t;
  // Measures the whole path, not what is left of it, so only a path of one pixel or less makes the
  // handlers use their standing cells.
  Moving = std::sqrt(DeltaX * DeltaX + DeltaY * DeltaY) > 1.0f ? 1 : 0;
  // Every handler runs after the position update, so the place it publishes belongs to this frame.
  switch (Kind) {
    case CHARACTER_KAY: ActionKay(); break;
    case CHARACTER_ARC:
    case CHARACTER_ARC_COPY1:
    case CHARACTER_ARC_COPY2:
    case CHARACTER_ARC_COPY3: ActionArc(); break;
    case CHARACTER_CHAR: ActionChar(); break;
    case CHARACTER_KECHA: ActionKecha(); break;
    case CHARACTER_GASPER: ActionGasper(); break;
    case CHARACTER_SHEEP: ActionSheep(); break;
    case CHARACTER_FEL: ActionFel(); break;
    default: break;
  }
  return true;
}

// Reads CharacterPosition rather than this actor's X and Y, so the ship takes whatever the game
// last recorded for that id.
void CTipActionToHome::CarryShip(int32_t shipCharacter, int32_t id) {
  CMyShip* ship = Game->GetShip();
  if (ship && ship->GetCharacter() == shipCharacter) {
    ship->SetPos(Game->CharacterPosition[id].X, Game->CharacterPosition[id].Y);
  }
}

// The x is spread over 80 pixels around the actor: a draw of 0.5 puts the feather exactly at X.
void CTipActionToHome::SpawnFeather(int32_t n) {
  const float r = Game->Random();
  new CFeatherE01(n, int32_t(X - 40 + 80 * r), int32_t(Y));
}

// Makes four random draws per spark in a fixed order; r4 sets x and r3 sets y. With halfWidth 30
// and r4 0.25, the spark starts at X − 15; halfWidth 0 puts every spark on the actor.
void CTipActionToHome::SpawnSparks(int32_t n, int32_t kind, float halfWidth, float speed, int32_t life) {
  const float s = halfWidth;
  for (int32_t i = 0; i < n; ++i) {
    const float r1 = Game->Random();
    const float r2 = Game->Random();
    const float r3 = Game->Random();
    const float r4 = Game->Random();
    new CSplite01(kind, X - s + 2 * s * r4, Y - s + 2 * s * r3, speed, r2, life, r1);
  }
}

// The draw order fixes which random value feeds which argument: r3 picks the kind and r2 the
// height from 100 up.
void CTipActionToHome::SpawnEnemyEffect() {
  const float r1 = Game->Random();
  const float r2 = Game->Random();
  const float r3 = Game->Random();
  new CEnemyEffect(int32_t(5 * r3), 800.0f, 100 + 320 * r2, 0.5f, 1.5f + 3 * r1);
}

void CTipActionToHome::ActionKay() {
  Game->SetKayPosition(X, Y);
  // Runs after the setter above, so the ship gets this frame's place, unlike Arc's one-frame lag.
  CarryShip(CMyShip::Kay, CHARACTER_KAY);
  const int32_t fc = FrameCount;
  switch (Action) {
    // Four cells of 8 frames each: frame 13 shows cell 1, and frame 32 wraps to cell 0.
    case 0: AnimCell = fc % 32 / 8; break;
    case 1:
      AnimCell = BossSide ? 4 : 8;
      // A feather every third frame; its kind is drawn before SpawnFeather draws its x.
      if (fc % 3 == 0) SpawnFeather(int32_t(2 * Game->Random() + 1));
      break;
    case 2:
      // Only the player side spawns the enemies, one every second frame.
      if (!BossSide && fc % 2 == 0) SpawnEnemyEffect();
      break;
    default: break;
  }
}

void CTipActionToHome::ActionArc() {
  // The ship follows where Arc stood at the end of the previous frame.
  CarryShip(CMyShip::Arc, CHARACTER_ARC);
  SetPositionOf(Kind, X, Y);
  const int32_t fc = FrameCount;
  // Action 8 runs the same on either side; only the spark kind differs. Cells 0 to 6 each hold for
  // 7 frames.
  if (Action == 8) {
    AnimCell = fc % 49 / 7;
    // Each event fires on a fixed frame: the white-out at 60, the blast sound at 90, and sparks on
    // every frame until 119.
    if (fc == 60) new CSysWhiteOut(155.0f, 60);
    if (fc == 90) Game->PlaySound(SoundBlast);
    if (fc < 120) SpawnSparks(50, BossSide ? 81 : 85, Spread(80, fc), 3.0f, 120);
    return;
  }
  // The player side animates only its idle; its other actions keep the last cell.
  if (!BossSide) {
    if (Action == 0) AnimCell = fc % 49 / 7;
    return;
  }
  switch (Action) {
    // Seven cells of 6 frames each: frame 41 shows cell 6, and frame 42 wraps to 0.
    case 0: AnimCell = fc % 42 / 6; break;
    case 1: {
      AnimCell = CellAt(ArcSwingCells, fc, ArcSwingLastCell);
      // The weapon appears once, on the action's first frame, to the right of and above the actor.
      if (fc == 1) new CWeapon03(int32_t(X + 17), int32_t(Y - 16));
      break;
    }
    case 2: AnimCell = 18; break;
    case 3:
      AnimCell = 8;
      if (fc % 3 == 0) SpawnFeather(0);
      break;
    case 4: AnimCell = 24 + fc % 56 / 8; break;
    case 5:
    case 6:
    case 7:
      if (fc == 1) Game->PlaySound(SoundWeapon);
      SpawnSparks(10, Action == 5 ? 85 : Action == 6 ? 81 : 82, Spread(30, fc), 2.0f, 120);
      break;
    case 9:
      if (fc == 1) new CWeaponE01(int32_t(X - 82), int32_t(Y - 38));
      // Shows cell 28 for frames 1 to 7 and cell 29 for frames 8 to 15. At 16 the action turns
      // idle; Draw also sees this, so the sheet goes back to row 0, and the idle cells follow
      // FrameCount from there.
      if (fc < 16) {
        AnimCell = fc < 8 ? 28 : 29;
      } else {
        Action = 0;
        AnimCell = 0;
      }
      break;
    case 10:
      // Spawns 10 explosions per frame for frames 1 to 89, placed 200 pixels to the actor's left.
      if (fc == 2) Game->PlaySound(SoundBlast);
      if (fc < 90) {
        for (int i = 0; i < 10; ++i) {
          const float r1 = Game->Random();
          const float r2 = Game->Random();
          new CExploadCrash(4, X - 200, Y, r2, 1 + 12 * r1);
        }
      }
      if (fc < ArcThrowEnd) {
        // Cell 19 holds until frame 149, then each cell lasts 8 frames: 150 gives 20, 158 gives 21
        // and 189 gives 24. At 190 the action turns idle.
        AnimCell = fc < ArcThrowHold ? ArcThrowFirstCell : ArcThrowFirstCell + 1 + (fc - ArcThrowHold) / 8;
      } else {
        Action = 0;
        AnimCell = 0;
      }
      break;
    default: break;
  }
}

void CTipActionToHome::ActionChar() {
  Game->SetCharPosition(X, Y);
  CarryShip(CMyShip::Char, CHARACTER_CHAR);
  const int32_t fc = FrameCount;
  if (!BossSide) {
    switch (Action) {
      case 0:
        if (Moving) {
          AnimCell = CycleCell(fc, 2, 4);
        } else {
          const int32_t c = CycleCell(fc, 10, 4);
          // Standing cells run backwards within each half: c 0 gives 47 and c 7 gives 40; c 8
          // gives 55 and c 15 gives 48.
          AnimCell = 40 + (c < 8 ? 7 - c : 23 - c);
        }
        break;
      case 2:
        if (fc % 2 == 0) SpawnEnemyEffect();
        break;
      case 6:
        // Starts once, on frame 2; the boss side's action 6 starts CHomingEEffectRev from x 690
        // instead.
        if (fc == 2) new CHomingEEffect(-50.0f, 150.0f);
        break;
      default: break;
    }
    return;
  }
  switch (Action) {
    case 0: AnimCell = Moving ? 13 + CycleCell(fc, 2, 4) : CycleCell(fc, 10, 4); break;
    case 1: {
      AnimCell = fc % 60 / 10;
      const CHARACTER_POSITION kay = Game->GetKayPosition();
      // Fires seven homing bullets every frame, each aimed at Kay's published place at that
      // moment.
      for (int i = 0; i < 7; ++i) {
        const float r1 = Game->Random();
        const float r2 = Game->Random();
        new CHomingBulletEffect(1, X, Y, kay.X, kay.Y, r2, r1, 3.5f, 0.0f, 0);
      }
      break;
    }
    case 3:
      AnimCell = 12;
      if (fc % 3 == 0) SpawnFeather(int32_t(3 * Game->Random() + 3));
      break;
    case 4:
    case 7:
      // Action 4 cycles 10 cells of 4 frames and action 7 six cells of 10 frames; each plays its
      // charge sound once, on frame 1.
      AnimCell = Action == 4 ? fc % 40 / 4 : fc % 60 / 10;
      if (fc == 1) Game->PlaySound(Action == 4 ? SoundCharge : SoundCharge2);
      SpawnSparks(30, 85, Spread(60, fc), 2.0f, 120);
      break;
    case 5: AnimCell = fc % 60 / 10; break;
    case 6:
      if (fc == 2) new CHomingEEffectRev(690.0f, 150.0f);
      break;
    default: break;
  }
}

void CTipActionToHome::ActionKecha() {
  const int32_t fc = FrameCount;
  if (!BossSide) {
    // Kecha publishes no place. Walking alternates cells 10 and 11 every 4 frames, and standing
    // counts down from cell 6 to 0, 8 frames per cell.
    if (Action == 0) AnimCell = Moving ? 10 + fc % 8 / 4 : 6 - fc % 56 / 8;
    return;
  }
  switch (Action) {
    case 0: AnimCell = Moving ? 8 + fc % 8 / 4 : fc % 64 / 8; break;
    case 3:
      AnimCell = 40;
      if (fc % 3 == 0) SpawnFeather(int32_t(2 * Game->Random() + 1));
      break;
    case 4: {
      int32_t c = fc / 6;
      // Cells run from 0 to 34 over the first 210 frames, then loop over cells 0 to 6: c 35 gives
      // 1 and c 41 gives 0.
      if (c > 34) c = (c - 27) % 7;
      AnimCell = c;
      // The weapon comes out on frame 54, which is cell 9.
      if (fc == 54) new CWeaponE02(int32_t(X - 42), int32_t(Y + 12));
      break;
    }
    case 5: AnimCell = 27 + fc / 6 % 7; break;
    default: break;
  }
}

void CTipActionToHome::ActionGasper() {
  const int32_t fc = FrameCount;
  if (BossSide) {
    if (Action == 0) {
      AnimCell = Moving ? 8 + fc % 64 / 8 : 0;
      // DeltaX is the direction of the whole path, so a rightward mover keeps the cells 16 to 23
      // after arrival too.
      if (DeltaX > 0) AnimCell += 8;
    } else if (Action == 1) {
      AnimCell = 32 + fc % 36 / 6;
    }
    return;
  }
  switch (Action) {
    case 0:
      AnimCell = Moving ? 16 + fc % 64 / 8 : 0;
      // The player side mirrors the boss side: rightward walking takes cells 8 to 15 and leftward
      // walking takes 16 to 23.
      if (DeltaX > 0) AnimCell -= 8;
      break;
    case 1: AnimCell = 38 - fc % 36 / 6; break;
    case 9:
      for (int i = 0; i < 60; ++i) {
        const float r1 = Game->Random();
        const float r2 = Game->Random();
        const float r3 = Game->Random();
        const float r4 = Game->Random();
        // Spawns 60 particles per frame while action 9 lasts; Draw hides Gasper during it.
        new CSplite01(999999, X - 30 + 60 * r4, Y - 20 + 40 * r3, 2.0f, r2, 90, r1);
      }
      break;
    default: break;
  }
}

void CTipActionToHome::ActionSheep() {
  if (Action == 0) AnimCell = CycleCell(FrameCount, 16, 7);
}

void CTipActionToHome::ActionFel() {
  if (Action == 0) AnimCell = CycleCell(FrameCount, 6, 14);
}

void CTipActionToHome::Draw() {
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  // Turns brightness b into an opaque grey: b 128 gives 0xFF808080, and b 255 gives opaque white.
  const D3DCOLOR colour = 0xFF000000u + b * 0x010101u;
  CSpriteSheet* sheet = nullptr;
  float dx = 0, dy = 0;
  bool scaled = false;
  switch (Kind) {
    case CHARACTER_KAY:
      sheet = BossSide ? Game->TX_0001 : Game->TX_0000;
      // dx and dy set the anchor inside the cell: the sprite is drawn with (X, Y) lying dx to the
      // right of and dy below its top-left corner.
      dx = BossSide ? 50 : 78;
      dy = BossSide ? 65 : 63;
      break;
    case CHARACTER_ARC:
    case CHARACTER_ARC_COPY1:
    case CHARACTER_ARC_COPY2:
    case CHARACTER_ARC_COPY3: {
      // Arc's sheets are row 0 of the table, her copies' rows 1 to 3.
      CSpriteSheet* const* row = Game->CharacterSheets[Kind == CHARACTER_ARC ? 0 : Kind - CHARACTER_ARC_COPY1 + 1];
      if (!BossSide) {
        // The player side uses one sheet for every action.
        sheet = row[3];
        dx = 66;
        dy = 63;
        break;
      }
      dx = 73;
      dy = 59;
      switch (Action) {
        case 0:
        case 3: sheet = row[0]; break;
        case 1:
        case 2:
        case 9:
        case 10:
          sheet = row[1];
          // These actions' sheet is anchored 175 pixels in rather than 73.
          dx = 175;
          break;
        case 5:
        case 6:
        // Actions 5 to 7 show only their sparks; the character itself is not drawn.
        case 7: return;
        default: sheet = row[2]; break;
      }
      break;
    }
    case CHARACTER_CHAR:
      scaled = true;
      if (!BossSide) {
        // Player-side action 2 shows only its enemy effects.
        if (Action == 2) return;
        sheet = Game->TX_0201;
        dx = 72;
        dy = 72;
      } else if (Action == 1 || Action == 5 || Action == 7) {
        sheet = Game->TX_0202;
        dx = 56;
        dy = 65;
      } else {
        sheet = Game->TX_0200;
        dx = 78;
        dy = 62;
      }
      break;
    case CHARACTER_KECHA:
      sheet = !BossSide ? Game->TX_0301 : (Action >= 3 && Action <= 5) ? Game->TX_0302 : Game->TX_0300;
      dx = 70;
      dy = 53;
      break;
    case CHARACTER_GASPER:
      if (!BossSide && Action == 9) return;
      sheet = BossSide ? Game->TX_0400 : Game->TX_0401;
      dx = 50;
      dy = 65;
      break;
    case CHARACTER_SHEEP:
      // Sheep draws a 64 × 80 rectangle straight from its sheet, one cell per 64 pixels across:
      // cell 3 starts at 192.
      if (Game->TX_0500) Game->TX_0500->DrawRect(X - 29, Y - 31, float(AnimCell * 64), 0, 64, 80, 0, colour);
      return;
    case CHARACTER_FEL:
      scaled = true;
      sheet = Game->TX_0600;
      dx = 79;
      dy = 58;
      break;
    default: return;
  }
  // A sheet that is not loaded draws nothing.
  if (!sheet) return;
  // Char and Fel go through the scaled call, at scale 1.
  if (scaled) {
    sheet->DrawCellScale(X - dx, Y - dy, AnimCell, 1.0f, 0, colour);
  } else {
    sheet->DrawCell(X - dx, Y - dy, AnimCell, 0, colour);
  }
}
