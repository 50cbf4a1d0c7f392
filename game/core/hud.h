// What the player sees of the play state: the decimal counters the HUD and the screens print, the bands
// of a boss phase's title, and the frames at which that title's steps begin. The HUD itself is the play
// state's Draw (CGameSystem::Draw, in hud.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/system.h"

// A number shown as a fixed count of decimal digits: its last Digits characters printed zero-padded to 30.
class CDigitCounter {
 public:
  static constexpr int32_t MaxDigits = 30;

  // A count outside 1 to 30 is brought into that range.
  explicit CDigitCounter(int32_t digits);

  void Set(int32_t n) { Value = n; }
  int32_t Get() const { return Value; }
  void Add(int32_t n) { Value += n; }
  // Stops at 0.
  void Sub(int32_t n);
  // Exactly Digits characters, valid until the next GetText.
  std::string_view GetText();
  int32_t GetDigits() const { return Digits; }

 private:
  std::array<char, MaxDigits> Text{};
  std::array<char, MaxDigits + 1> Work{};
  int32_t Digits;
  int32_t Value = 0;
};

// One band of a boss phase's title: it slides left across the whole screen, fades in over a second,
// stays, fades out, and ends after four seconds.
class CSystemLyric : public CSystem {
 public:
  static constexpr int32_t Lifetime = 240;

  // Starts somewhere up to 1024 pixels left of the screen, at a random speed of 1 to 3 pixels a frame.
  explicit CSystemLyric(int32_t y);

  bool Move() override;
  void Draw() override;

  int32_t Count = 0;
  int32_t Alpha = 0;
  float Speed = 0;
  float Phase = 0;
};

static_assert(FitsSlot<CSystemLyric, SYSTEM_SLOT_SIZE>);

// Frames of a boss phase's title (the play state's PhaseFrames) at which its steps begin.
namespace BossTitle {
inline constexpr int32_t SlideFrame = 60;
inline constexpr int32_t ShowFrame = 90;
inline constexpr int32_t HoldFrame = 120;
inline constexpr int32_t BottomFrame = 240;
inline constexpr int32_t SettledFrame = 270;
inline constexpr int32_t BandCount = 15;
inline constexpr int32_t ParticleCount = 128;
}  // namespace BossTitle
