#include "tools/headless/random_pad.h"

#include "game/core/brakel.h"
#include "game/flow/config.h"
#include "game/flow/select.h"
#include "game/flow/title.h"

namespace {

constexpr SDL_Scancode kUp = SDL_SCANCODE_UP;
constexpr SDL_Scancode kDown = SDL_SCANCODE_DOWN;
constexpr SDL_Scancode kLeft = SDL_SCANCODE_LEFT;
constexpr SDL_Scancode kRight = SDL_SCANCODE_RIGHT;
constexpr SDL_Scancode kShot = SDL_SCANCODE_Z;
constexpr SDL_Scancode kBomb = SDL_SCANCODE_X;
constexpr SDL_Scancode kSlow = SDL_SCANCODE_C;
constexpr SDL_Scancode kSpecial = SDL_SCANCODE_V;
constexpr SDL_Scancode kPause = SDL_SCANCODE_B;

// The character select's cursor of each ship (0 Kay, 1 Char, 2 Arc): it lists Char, Kay, Arc.
constexpr int32_t kSelectCursor[3] = {1, 0, 2};

}  // namespace

CRandomPad::CRandomPad(uint32_t seed, int ship) : Rng(seed), Ship(ship >= 0 && ship <= 2 ? ship : -1) {}

void CRandomPad::Tap(SDL_Scancode key, std::set<SDL_Scancode>* keys) {
  if (Released) keys->insert(key);
  Released = !Released;
}

void CRandomPad::Press(const CBrakel& game, std::set<SDL_Scancode>* keys, std::set<int>* buttons) {
  for (CTask* task = game.SceneList->GetActiveTask()->GetNextTask(); task != game.SceneList->GetActiveTask();
       task = task->GetNextTask()) {
    CMover* scene = static_cast<CMover*>(task);
    const auto* title = dynamic_cast<const CTitle*>(scene);
    const auto* select = dynamic_cast<const CSelectCharacter*>(scene);
    const auto* config = dynamic_cast<const CConfig*>(scene);
    if (!title && !select && !config) continue;
    const bool fresh = Scene.Get() != task;
    if (fresh) Scene = CTaskHandle(task);
    if (title) {
      if (fresh) {
        const uint32_t pick = Below(10);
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
    if (config->AssignIndex != CConfig::None) {
      // The buttons are assigned from the controller only.
      if (Released) buttons->insert(int(Below(16)));
      Released = !Released;
      return;
    }
  }
  if (game.ShipList->GetNumTask() > 0 && !game.IsPaused()) {
    Play(keys);
  } else {
    Menu(keys);
  }
}

void CRandomPad::Menu(std::set<SDL_Scancode>* keys) {
  HoldLeft = 0;
  constexpr SDL_Scancode kMenuKeys[12] = {kUp,   kUp,   kDown, kDown, kLeft, kRight,
                                          kShot, kShot, kShot, kShot, kSlow, kBomb};
  if (Released) keys->insert(kMenuKeys[Below(12)]);
  Released = !Released;
}

void CRandomPad::Title(const CTitle& title, std::set<SDL_Scancode>* keys) {
  if (TitleGoal == 3) return;
  if (title.Cursor < TitleGoal) {
    Tap(kDown, keys);
  } else if (title.Cursor > TitleGoal) {
    Tap(kUp, keys);
  } else if (title.Cursor < 3) {
    Tap(kShot, keys);
  }
}

void CRandomPad::Select(const CSelectCharacter& select, std::set<SDL_Scancode>* keys) {
  if (SelectBack) {
    Tap(kBomb, keys);
  } else if (select.State == CSelectCharacter::STATE_CHARACTER) {
    if (select.Cursor < CharacterGoal) {
      Tap(kRight, keys);
    } else if (select.Cursor > CharacterGoal) {
      Tap(kLeft, keys);
    } else {
      Tap(kShot, keys);
    }
  } else if (select.State == CSelectCharacter::STATE_SHOT_TYPE) {
    // Left steps the shot type up.
    if (select.ShotCursor != ShotGoal) {
      Tap(kLeft, keys);
    } else {
      Tap(kShot, keys);
    }
  } else {
    Tap(kShot, keys);
  }
}

void CRandomPad::Play(std::set<SDL_Scancode>* keys) {
  if (HoldLeft <= 0) {
    // A new set of keys: a direction or none, mostly firing, sometimes slow; drawn last to first.
    const bool slow = OneIn(4);
    const bool shot = !OneIn(5);
    const uint32_t direction = Below(9);
    HoldLeft = 10 + int32_t(Below(51));
    Held.clear();
    constexpr SDL_Scancode kDirections[8][2] = {{kUp, kUp},     {kDown, kDown},   {kLeft, kLeft},   {kRight, kRight},
                                                {kUp, kLeft},   {kUp, kRight},    {kDown, kLeft},   {kDown, kRight}};
    if (direction < 8) Held.insert(std::begin(kDirections[direction]), std::end(kDirections[direction]));
    if (shot) Held.insert(kShot);
    if (slow) Held.insert(kSlow);
  }
  HoldLeft -= 1;
  keys->insert(Held.begin(), Held.end());
  if (OneIn(1500)) keys->insert(kPause);
  if (OneIn(240)) keys->insert(kSpecial);
  if (OneIn(400)) keys->insert(kBomb);
}
