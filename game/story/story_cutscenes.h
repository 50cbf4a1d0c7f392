// The story cutscenes of the route variants: the player's character and its rivals walk in, talk, act out
// short fights and leave. Each is a director whose constructor only builds its steps from its row of the
// table in story_cutscene_table.cpp. After the leading 1, the class name gives the player's character (0 Kay,
// 1 Char, 2 Arc), the stage and the scene within it.
#pragma once

#include <cstdint>

#include "game/story/charactercontroler.h"
#include "game/story/stage_cutscenes.h"
#include "game/story/tipaction.h"

// One actor row of a step: the character walks from where it stands to To in Frames frames, playing
// Action of its player-side (BossSide 0) or boss-side set.
struct CUTSCENE_ACTOR {
  static constexpr int32_t NoOne = -1;

  int32_t Who = NoOne;  // character id; NoOne ends the step's rows
  int32_t Action = 0;
  uint8_t BossSide = 0;
  SPOT To = {};
  int32_t Frames = 0;
};

// A character placed before the steps.
struct CUTSCENE_PLACE {
  int32_t Who = CUTSCENE_ACTOR::NoOne;  // NoOne ends the list
  SPOT At = {};
};

enum CUTSCENE_WAIT : int32_t {
  CUT_NO_STEP,  // ends the steps
  CUT_ARRIVE,   // until every actor has arrived
  CUT_TIMED,    // Frames frames
  CUT_TALK,     // until conversation Conversation has ended
};

struct CUTSCENE_EFFECT {
  int32_t Kind = 0;  // 0 none, 1 explosion, 2 big explosion, 3 surprise balloon, 4 clock burst
  SPOT At = {};
  int32_t Delay = 0;
};

struct CUTSCENE_STEP {
  CUTSCENE_WAIT Wait = CUT_NO_STEP;
  int32_t Frames = 0;
  int32_t Conversation = 0;
  CUTSCENE_ACTOR Actors[CCharacterControler::MaxActors] = {};
  CUTSCENE_EFFECT Effect = {};
  int32_t Fade = 0;
  uint8_t ClearBGEffects = 0;
  uint8_t KeepBGScroll = 0;
};

// One cutscene; a field left out of a row keeps its default.
struct CUTSCENE_SCRIPT {
  // The backgrounds keep scrolling in every step.
  uint8_t KeepBGScroll = 0;
  CUTSCENE_PLACE Places[CharacterCount] = {};
  CUTSCENE_STEP Steps[CCharacterControler::MaxSteps] = {};
};

// Makes the builder calls of the row: the default scroll, the places in order, then each step begun and
// followed by its actor rows in order and its extras.
void BuildCutscene(CCharacterControler& director, const CUTSCENE_SCRIPT& row);

// Binds a director class to its row NAME##Data of the cutscene table.
#define CUTSCENE_SCRIPT_CLASS(name)              \
  extern const CUTSCENE_SCRIPT name##Data;       \
  class name : public CCharacterControler {      \
   public:                                       \
    name() { BuildCutscene(*this, name##Data); } \
  };                                             \
  static_assert(FitsSlot<name, PersonSlotSize>);

CUTSCENE_SCRIPT_CLASS(CCharacterControler1011)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1012)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1013)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1021)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1022)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1031)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1032)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1041)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1042)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1051)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1052)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1053)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1111)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1112)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1113)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1121)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1122)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1131)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1132)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1141)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1142)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1143)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1211)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1212)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1221)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1222)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1231)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1232)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1241)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1242)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1251)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1252)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1253)
CUTSCENE_SCRIPT_CLASS(CCharacterControler1254)
