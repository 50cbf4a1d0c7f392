// The actors of the cutscenes: one character walking in a straight line from its start to its target in
// a number of frames while it plays an action of its player-side or boss-side set. The director makes one
// per actor row when a step starts and closes it when the step ends. The actors of Kay, Char and Arc (and
// Arc's copies) publish their place every frame, and the actor of the ship's own character carries the
// hidden ship along, so that the ship stands where its character stopped.
#pragma once

#include <cstdint>

#include "game/story/person.h"

// Character ids of the cutscenes: the index into CBrakel::CharacterPosition and the low four bits of an
// actor code (action x 16 + id).
enum CHARACTER_ID : int32_t {
  CHARACTER_KAY = 0,
  CHARACTER_ARC = 1,
  CHARACTER_CHAR = 2,
  CHARACTER_KECHA = 3,
  CHARACTER_GASPER = 4,
  CHARACTER_SHEEP = 5,
  CHARACTER_ARC_COPY1 = 6,
  CHARACTER_ARC_COPY2 = 7,
  CHARACTER_ARC_COPY3 = 8,
  CHARACTER_FEL = 9,
};
inline constexpr int32_t CharacterCount = 10;

class CTipAction : public CPerson {
 public:
  // At (x, y); the character id and the action come from the actor code.
  CTipAction(int32_t x, int32_t y, int32_t code, uint8_t bossSide);

  // Sprite cell to draw, written by the action handlers; some actions never write it.
  int32_t AnimCell = 0;
  // 1 the boss-side sprite set and actions, 0 the player side.
  uint8_t BossSide;
  // The character id (it hides the mover's hit kind, which no person uses).
  int32_t Kind;
  // The action played; a handler may turn it back to 0.
  int32_t Action;
  // Set from the first Move past the travel time.
  uint8_t Arrived = 0;
};

class CTipActionToHome : public CTipAction {
 public:
  CTipActionToHome(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY, int32_t frames, int32_t code,
                   uint8_t bossSide);

  bool Move() override;
  // The cell of the character's sheet for its side and action, in the fader's grey.
  void Draw() override;

  // The handlers of the characters, called by Move after the step along the path.
  virtual void ActionKay();
  virtual void ActionArc();  // Arc and her three copies
  virtual void ActionChar();
  virtual void ActionKecha();
  virtual void ActionGasper();
  virtual void ActionSheep();
  virtual void ActionFel();

  int32_t TargetX;
  int32_t TargetY;
  int32_t StartX;
  int32_t StartY;
  // 1 when the whole path is longer than one pixel (also after arrival).
  uint8_t Moving = 0;
  float DeltaX = 0;
  float DeltaY = 0;
  int32_t Frames;

 private:
  // The ship follows the character's place when the ship is that character (CMyShip numbering).
  void CarryShip(int32_t shipCharacter, int32_t id);
  // A feather of kind n under the actor; n is worked out by the caller before the x is drawn.
  void SpawnFeather(int32_t n);
  // n sparks of kind around the actor, spread by up to halfWidth on each side.
  void SpawnSparks(int32_t n, int32_t kind, float halfWidth, float speed, int32_t life);
  // A small enemy flying left from the right edge.
  void SpawnEnemyEffect();
};

static_assert(FitsSlot<CTipActionToHome, PersonSlotSize>);
