// The short cutscenes inside the stages of the three story routes: the player's character walks to its
// mark and the next boss character arrives, the player's character is surprised before a stage's extra
// fight, or it leaves the stage to the right (with a fade to black at the end of a route). Each is a
// director whose constructor only builds its steps from its row of the table in stage_cutscenes.cpp; the
// class name gives the player's character and the event.
#pragma once

#include <cstdint>

#include "game/story/charactercontroler.h"

enum CUTSCENE_PATTERN : int32_t {
  // The player walks to its mark, waits, then stays while the arriving character comes in.
  CUT_ARRIVAL_WITH_PAUSE,
  // The player walks to its mark, then stays while the arriving character comes in.
  CUT_ARRIVAL,
  // Both walk in one step.
  CUT_ARRIVAL_TOGETHER,
  // The player walks to its mark and stands under a surprise balloon.
  CUT_SURPRISE,
  // The player walks to its mark, stands, and leaves far off the right edge.
  CUT_EXIT,
  // The same with a fade to black and back as it leaves.
  CUT_LAST_EXIT,
};

struct SPOT {
  int32_t X = 0;
  int32_t Y = 0;
};

// One cutscene; a field left out of a row keeps its default.
struct STAGE_CUTSCENE {
  CUTSCENE_PATTERN Pattern = CUT_ARRIVAL;
  // Actor code of the player's character: its id in action 0.
  int32_t Player = 0;
  SPOT Mark = {};
  // Actor code of the arriving character, -1 for none.
  int32_t Arriving = -1;
  // Where the arriving character is placed first, and where it arrives.
  SPOT Start = {};
  SPOT Place = {};
  // The surprise balloon.
  SPOT Effect = {};
  int32_t EffectDelay = 0;
};

// Fills a director's steps from its row.
void BuildStageCutscene(CCharacterControler& director, const STAGE_CUTSCENE& row);

// Binds a director class to its row NAME##Data of stage_cutscenes.cpp.
#define STAGE_CUTSCENE_SCRIPT(name)                   \
  extern const STAGE_CUTSCENE name##Data;             \
  class name : public CCharacterControler {           \
   public:                                            \
    name() { BuildStageCutscene(*this, name##Data); } \
  };                                                  \
  static_assert(FitsSlot<name, PersonSlotSize>);

STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaCh)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaGa)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaAr)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaKe)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaHm)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaAu)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaCx)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaFe)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaEd)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerKaLs)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChKa)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChGa)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChAr)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChKe)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChAu)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChFe)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChEd)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChLs)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerChHm)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArKa)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArCh)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArGa)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArAr)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArKe)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArAu)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArCx)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArEd)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArLs)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArHm)
STAGE_CUTSCENE_SCRIPT(CCharacterControlerArFe)

#undef STAGE_CUTSCENE_SCRIPT
