// The options screen: lives, bombs, the two volumes and the five buttons, restore defaults and leave. Every
// way out writes the save file.
#pragma once

#include <cstdint>

#include "game/flow/scene.h"

class CConfig : public CSceneCommon {
 public:
  CConfig();

  void Update() override;
  void Draw() override;

  enum : int32_t {
    LINE_OPTION0 = 0,
    LINE_LIVES = 1,
    LINE_BOMBS = 2,
    LINE_MUSIC = 3,
    LINE_SOUND = 4,
    LINE_BUTTONS = 5,
    LINE_DEFAULTS = 6,
    LINE_LEAVE = 7,
  };
  // AssignIndex and PressedButton while nothing is assigned or pressed.
  static constexpr int32_t None = 9999;

  int32_t PressedButton = None;
  // The game button the next press goes to, 0 to 4, while the buttons are assigned.
  int32_t AssignIndex = None;
  uint8_t NewButtons[5] = {255, 255, 255, 255, 0};

 private:
  void UpdateMenu();
  void UpdateAssignment();
};

static_assert(FitsSlot<CConfig, SceneSlotSize>);
