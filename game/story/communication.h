// The conversations that a cutscene director's conversation step shows. A conversation has ended once its
// list has removed it.
#pragma once

#include "game/story/person.h"

class CCommunication : public CPerson {
 public:
  CCommunication() = default;
};

static_assert(FitsSlot<CCommunication, PersonSlotSize>);
