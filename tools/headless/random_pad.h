// A pad that plays by itself for soak runs: it holds random sets of keys for 10 to 60 frames at a time,
// taps bomb, special and pause now and then, and answers the menus it meets so that it goes through story
// mode, practice mode, the options and the ranking. Its random numbers are its own, from its seed, so the
// game's generator is left as it is and one seed plays the same game in every run of one build.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <random>
#include <set>

#include "libgame/task.h"

class CBrakel;

class CRandomPad {
 public:
  // `ship`: the ship the character select takes (0 Kay, 1 Char, 2 Arc); any other number takes one at random.
  CRandomPad(uint32_t seed, int ship);

  // The keys and controller buttons (of the first controller) to hold in the frame about to run, from what
  // the game shows after the last one.
  void Press(const CBrakel& game, std::set<SDL_Scancode>* keys, std::set<int>* buttons);

 private:
  // 0 to n - 1; the raw output taken modulo, so that no library's distribution changes a seed's game.
  uint32_t Below(uint32_t n) { return Rng() % n; }
  bool OneIn(uint32_t n) { return Below(n) == 0; }
  // One menu step: a press on every other frame, so that menus that wait for a release see one.
  void Tap(SDL_Scancode key, std::set<SDL_Scancode>* keys);
  // The title: walk the cursor to the goal taken when the title came, never to its quit line.
  void Title(const class CTitle& title, std::set<SDL_Scancode>* keys);
  void Select(const class CSelectCharacter& select, std::set<SDL_Scancode>* keys);
  // Random holds and taps while a ship plays.
  void Play(std::set<SDL_Scancode>* keys);
  // Random single presses in the pause menu and every screen without a ship or a rule of its own.
  void Menu(std::set<SDL_Scancode>* keys);

  std::mt19937 Rng;
  int Ship;
  // The scene the goals below were taken for.
  CTaskHandle Scene;
  int32_t TitleGoal = 0;  // 0 story, 1 practice, 2 options, 3 left idle until the ranking comes
  int32_t CharacterGoal = 0;
  int32_t ShotGoal = 0;
  bool SelectBack = false;  // bomb back to the title instead
  bool Released = true;
  std::set<SDL_Scancode> Held;
  int32_t HoldLeft = 0;
};
