// The system family: tasks of the game object's system list. CGameSystem is the play state as a task: it
// counts down once per frame with that list, so it stops while the play is frozen or paused.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/mover.h"
#include "game/core/playstate.h"

class CSystem : public CMover {
 public:
  // The game object's system list; every class of the family takes its slot there.
  static inline CTaskList* List = nullptr;
  TASK_FAMILY_ALLOCATION(List)

  CSystem() : CMover(List, 0, 0, 0) {}
};

class CGameSystem : public CSystem, public CPlayState {
 public:
  // `folder` is the program's folder, where the save file lives.
  CGameSystem(IPlayStateHost& host, const std::string& folder) : CPlayState(host, folder) {}

  // Lives as long as the game object.
  bool Move() override {
    Update();
    return true;
  }
  // The heads-up display, with the title of a boss phase.
  void Draw() override;

 private:
  void DrawBossTitle();
};

// The system list's slots: 284 bytes, grown to hold the play state on 64-bit.
constexpr uint32_t SYSTEM_SLOT_SIZE = static_cast<uint32_t>(std::max<std::size_t>(284, sizeof(CGameSystem)));
constexpr int32_t SYSTEM_SLOT_COUNT = 50;
static_assert(FitsSlot<CGameSystem, SYSTEM_SLOT_SIZE>);
