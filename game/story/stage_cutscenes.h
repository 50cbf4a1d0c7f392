// The short cutscenes inside the stages of the three story routes: the player's character walks to its
// mark and the next boss character arrives, the player's character is surprised before a stage's extra
// fight, or it leaves the stage to the right (with a fade to black at the end of a route). Each is a
// director whose constructor only builds its steps from its row of the table in stage_cutscenes.cpp; the
// class name gives the player's character and the event.
#pragma once

#include "game/story/charactercontroler.h"

class CCharacterControlerKaCh : public CCharacterControler {
 public:
  CCharacterControlerKaCh();
};
class CCharacterControlerKaGa : public CCharacterControler {
 public:
  CCharacterControlerKaGa();
};
class CCharacterControlerKaAr : public CCharacterControler {
 public:
  CCharacterControlerKaAr();
};
class CCharacterControlerKaKe : public CCharacterControler {
 public:
  CCharacterControlerKaKe();
};
class CCharacterControlerKaHm : public CCharacterControler {
 public:
  CCharacterControlerKaHm();
};
class CCharacterControlerKaAu : public CCharacterControler {
 public:
  CCharacterControlerKaAu();
};
class CCharacterControlerKaCx : public CCharacterControler {
 public:
  CCharacterControlerKaCx();
};
class CCharacterControlerKaFe : public CCharacterControler {
 public:
  CCharacterControlerKaFe();
};
class CCharacterControlerKaEd : public CCharacterControler {
 public:
  CCharacterControlerKaEd();
};
class CCharacterControlerKaLs : public CCharacterControler {
 public:
  CCharacterControlerKaLs();
};
class CCharacterControlerChKa : public CCharacterControler {
 public:
  CCharacterControlerChKa();
};
class CCharacterControlerChGa : public CCharacterControler {
 public:
  CCharacterControlerChGa();
};
class CCharacterControlerChAr : public CCharacterControler {
 public:
  CCharacterControlerChAr();
};
class CCharacterControlerChKe : public CCharacterControler {
 public:
  CCharacterControlerChKe();
};
class CCharacterControlerChAu : public CCharacterControler {
 public:
  CCharacterControlerChAu();
};
class CCharacterControlerChFe : public CCharacterControler {
 public:
  CCharacterControlerChFe();
};
class CCharacterControlerChEd : public CCharacterControler {
 public:
  CCharacterControlerChEd();
};
class CCharacterControlerChLs : public CCharacterControler {
 public:
  CCharacterControlerChLs();
};
class CCharacterControlerChHm : public CCharacterControler {
 public:
  CCharacterControlerChHm();
};
class CCharacterControlerArKa : public CCharacterControler {
 public:
  CCharacterControlerArKa();
};
class CCharacterControlerArCh : public CCharacterControler {
 public:
  CCharacterControlerArCh();
};
class CCharacterControlerArGa : public CCharacterControler {
 public:
  CCharacterControlerArGa();
};
class CCharacterControlerArAr : public CCharacterControler {
 public:
  CCharacterControlerArAr();
};
class CCharacterControlerArKe : public CCharacterControler {
 public:
  CCharacterControlerArKe();
};
class CCharacterControlerArAu : public CCharacterControler {
 public:
  CCharacterControlerArAu();
};
class CCharacterControlerArCx : public CCharacterControler {
 public:
  CCharacterControlerArCx();
};
class CCharacterControlerArEd : public CCharacterControler {
 public:
  CCharacterControlerArEd();
};
class CCharacterControlerArLs : public CCharacterControler {
 public:
  CCharacterControlerArLs();
};
class CCharacterControlerArHm : public CCharacterControler {
 public:
  CCharacterControlerArHm();
};
class CCharacterControlerArFe : public CCharacterControler {
 public:
  CCharacterControlerArFe();
};

static_assert(FitsSlot<CCharacterControlerKaCh, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaGa, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaAr, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaKe, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaHm, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaAu, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaCx, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaFe, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaEd, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerKaLs, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChKa, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChGa, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChAr, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChKe, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChAu, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChFe, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChEd, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChLs, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerChHm, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArKa, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArCh, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArGa, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArAr, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArKe, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArAu, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArCx, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArEd, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArLs, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArHm, PersonSlotSize>);
static_assert(FitsSlot<CCharacterControlerArFe, PersonSlotSize>);
