// The pattern select of practice mode: the boss phases of the save data group by group, ten lines a page,
// with how far each has been met and captured, the difficulty level, and the practice stage started on a
// met phase.
#pragma once

#include <cstdint>

#include "game/flow/scene.h"

class CSelectPattern : public CSceneCommon {
 public:
  // Opens on the phase practised last (the play state's pattern) and asks for the title music.
  CSelectPattern();

  void Update() override;
  void Draw() override;

  // Cursor lines past the ten phase lines of a page.
  enum : int32_t { LINES_PER_PAGE = 10, LINE_LEVEL = 10, LINE_RETURN = 11 };
  // Selected while the cursor is on the level line or the return item.
  static constexpr int32_t SelectedLevel = 9999;
  static constexpr int32_t SelectedReturn = 99999;

  int32_t Page = 0;
  int32_t Selected = 0;
  int32_t GroupSize = 0;
  int32_t Group = 0;
  int32_t GroupCount = 0;
  int32_t GroupMet = 0;
  int32_t GroupCaptured = 0;
  int32_t GroupHigh = 0;
  int32_t SumCount = 0;
  int32_t SumMet = 0;
  int32_t SumCaptured = 0;
  int32_t SumHigh = 0;

 private:
  void Tally();
  void MoveCursor(bool left, bool right);
  void DrawStatistics(uint32_t bright);
};

static_assert(FitsSlot<CSelectPattern, SceneSlotSize>);
