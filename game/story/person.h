// The person family: every object of the cutscenes and conversations (the cutscene director, its actors,
// the conversations) lives in the game object's PersonList, which moves also while the play is frozen.
// A person finishes in two phases: Close drops its alive flag at once, and the person leaves its list at
// the first Move that returns false, which a class with a closing animation may put off for some frames.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"

class CPerson : public CMover {
 public:
  // A free slot of PersonList, or null when it is full: the person is then not made.
  TASK_FAMILY_ALLOCATION(Game->PersonList.get())

  // At (0, 0, 0) in PersonList.
  CPerson();
  CPerson(float x, float y);

  // Finished: the alive flag drops now; CloseCount tells a closing animation how far it has gone.
  void Close() {
    ++CloseCount;
    Kill();
  }

  // Frames since creation, counted by the subclasses that use it.
  int32_t FrameCount = 0;
  // Frames since the last advance of a conversation.
  int32_t WaitCount = 0;
  // 0 while open.
  int32_t CloseCount = 0;
};

static_assert(FitsSlot<CPerson, PersonSlotSize>);
