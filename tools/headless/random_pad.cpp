/*
 * Chooses each frame's keys and controller buttons for a self-playing pad. Press looks through the
 * scene tasks for a title, character select or config screen and answers it; otherwise it uses
 * Play while a ship is up and unpaused, and Menu everywhere else. The goals for a screen are drawn
 * once, when a new scene task is first seen, and kept until another one appears. Released is
 * shared by Tap, Menu and the button assignment, so those presses come only on alternate frames.
 */
#include "tools/headless/random_pad.h"

#include "game/core/brakel.h"
#include "game/flow/config.h"
#include "game/flow/select.h"
#include "game/flow/title.h"
#include "tools/headless/pad_script.h"

namespace {

// The character select's cursor of each ship (0 Kay, 1 Char, 2 Arc): it lists Char, Kay, Arc.
constexpr int32_t kSelectCursor[3] = {1, 0, 2};

}  // namespace

// Any ship outside 0 to 2 is stored as -1, and Press then draws a ship at random each time a new
// select screen appears.
CRandomPad::CRandomPad(uint32_t seed, int ship) : Rng(seed), Ship(ship >= 0 && ship <= 2 ? ship : -1) {}

void CRandomPad::Tap(SDL_Scancode key, std::set<SDL_Scancode>* keys) {
  // Adds the key only when Released is true, then flips it: the first call presses, the second
  // adds nothing, the third presses again.
  if (Released) keys->insert(key);
  Released = !Released;
}

void CRandomPad::Press(const CBrakel& game, std::set<SDL_Scancode>* keys, std::set<int>* buttons) {
  // Walks from the task after the active one round until it comes back to the active task,
  // treating each task as a CMover.
  for (CTask* task = game.SceneList->GetActiveTask()->GetNextTask(); task != game.SceneList->GetActiveTask();
       task = task->GetNextTask()) {
    CMover* scene = static_cast<CMover*>(task);
    const auto* title = dynamic_cast<const CTitle*>(scene);
    const auto* select = dynamic_cast<const CSelectCharacter*>(scene);
    const auto* config = dynamic_cast<const CConfig*>(scene);
    if (!title && !select && !config) continue;
    // A task that differs from the one in Scene gets fresh goals, even if it is the same kind of
    // screen; the same task keeps its goals across frames.
    const bool fresh = Scene.Get() != task;
    if (fresh) Scene = CTaskHandle(task);
    if (title) {
      if (fresh) {
        const uint32_t pick = Below(10);
        // Ten equal picks split 4, 3, 2 and 1: 0 to 3 give story, 4 to 6 practice, 7 and 8
        // options, and 9 idle.
        TitleGoal = pick < 4 ? 0 : pick < 7 ? 1 : pick < 9 ? 2 : 3;
      }
      Title(*title, keys);
      return;
    }
    if (select) {
      if (fresh) {
        SelectBack = OneIn(10);
        ShotGoal = int32_t(Below(6));
        CharacterGoal = kSelectCursor[Ship >= 0 ? Ship : int(Below(3))];
      }
      Select(*select, keys);
      return;
    }
    // Config is non-null here because the continue above drops tasks that match none of the three
    // casts. While no assignment is waiting, the loop goes on to later tasks.
    if (config->AssignIndex != CConfig::None) {
      // The buttons are assigned from the controller only.
      if (Released) buttons->insert(int(Below(16)));
      Released = !Released;
      return;
    }
  }
  // Play runs only when at least one ship task exists and the game is not paused.
  if (game.ShipList->GetNumTask() > 0 && !game.IsPaused()) {
    Play(keys);
  } else {
    Menu(keys);
  }
}

void CRandomPad::Menu(std::set<SDL_Scancode>* keys) {
  // Clearing HoldLeft makes Play draw a new set of keys as soon as play resumes.
  HoldLeft = 0;
  constexpr SDL_Scancode kMenuKeys[12] = {PadKey::Up,   PadKey::Up,   PadKey::Down, PadKey::Down, PadKey::Left, PadKey::Right,
                                          PadKey::Shot, PadKey::Shot, PadKey::Shot, PadKey::Shot, PadKey::Slow, PadKey::Bomb};
  // Shot fills four of the twelve entries, so one press in three is Shot.
  if (Released) keys->insert(kMenuKeys[Below(12)]);
  Released = !Released;
}

void CRandomPad::Title(const CTitle& title, std::set<SDL_Scancode>* keys) {
  if (TitleGoal == 3) return;
  if (title.Cursor < TitleGoal) {
    Tap(PadKey::Down, keys);
  } else if (title.Cursor > TitleGoal) {
    Tap(PadKey::Up, keys);
  } else if (title.Cursor < 3) {
    Tap(PadKey::Shot, keys);
  }
}

void CRandomPad::Select(const CSelectCharacter& select, std::set<SDL_Scancode>* keys) {
  if (SelectBack) {
    Tap(PadKey::Bomb, keys);
  } else if (select.State == CSelectCharacter::STATE_CHARACTER) {
    if (select.Cursor < CharacterGoal) {
      Tap(PadKey::Right, keys);
    } else if (select.Cursor > CharacterGoal) {
      Tap(PadKey::Left, keys);
    } else {
      Tap(PadKey::Shot, keys);
    }
  } else if (select.State == CSelectCharacter::STATE_SHOT_TYPE) {
    // Left steps the shot type up.
    if (select.ShotCursor != ShotGoal) {
      Tap(PadKey::Left, keys);
    } else {
      Tap(PadKey::Shot, keys);
    }
  } else {
    // Any other state of the select screen is confirmed with Shot.
    Tap(PadKey::Shot, keys);
  }
}

void CRandomPad::Play(std::set<SDL_Scancode>* keys) {
  if (HoldLeft <= 0) {
    // A new set of keys: a direction or none, mostly firing, sometimes slow; drawn last to first.
    const bool slow = OneIn(4);
    const bool shot = !OneIn(5);
    const uint32_t direction = Below(9);
    // HoldLeft is 10 to 60 and drops once per Play call, so a draw of 10 keeps the same keys for
    // 10 frames.
    HoldLeft = 10 + int32_t(Below(51));
    Held.clear();
    // Single directions list their key twice so that every row has two entries; the set keeps one
    // copy. A direction of 8 (1 in 9) holds no direction.
    constexpr SDL_Scancode kDirections[8][2] = {{PadKey::Up, PadKey::Up},     {PadKey::Down, PadKey::Down},   {PadKey::Left, PadKey::Left},   {PadKey::Right, PadKey::Right},
                                                {PadKey::Up, PadKey::Left},   {PadKey::Up, PadKey::Right},    {PadKey::Down, PadKey::Left},   {PadKey::Down, PadKey::Right}};
    if (direction < 8) Held.insert(std::begin(kDirections[direction]), std::end(kDirections[direction]));
    if (shot) Held.insert(PadKey::Shot);
    if (slow) Held.insert(PadKey::Slow);
  }
  HoldLeft -= 1;
  keys->insert(Held.begin(), Held.end());
  // Pause, special and bomb are drawn on every Play frame on top of the held keys.
  if (OneIn(1500)) keys->insert(PadKey::Pause);
  if (OneIn(240)) keys->insert(PadKey::Special);
  if (OneIn(400)) keys->insert(PadKey::Bomb);
}
