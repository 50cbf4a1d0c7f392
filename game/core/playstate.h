// What the game counts during play: score and rate, lives, bombs, continues, the difficulty level, the
// bonus and time limit of a boss phase, and the tallies of ended phases. It owns the save data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/savedata.h"

constexpr int32_t SCORE_CAP = 2000000000;
constexpr int NUM_LEVELS = 5;
constexpr int EXTRA_LIFE_SOUND = 14;
// Frames of a boss phase's title at which the HUD makes its bands and its burst of particles.
constexpr int32_t TITLE_BANDS_FRAME = 1;
constexpr int32_t TITLE_BURST_FRAME = 210;

// The few services of the game object the play state calls.
class IPlayStateHost {
 public:
  // The game step of this frame: 2, or 1 while time is slowed.
  virtual int GetGameStep() = 0;
  virtual void PlaySound(int number) = 0;
  // Dims the screen for the title of a boss phase.
  virtual void DimScreen(int length, int hold) = 0;

 protected:
  ~IPlayStateHost() = default;
};

class CPlayState {
 public:
  // `folder` is the program's folder; the save data is read from it at once.
  CPlayState(IPlayStateHost& host, const std::string& folder);

  // Once per frame while the play runs: combo timer, bonus drain, time limit, bomb timer, extra lives.
  void Update();

  void StartPlay();
  void ResetCounters();
  void ResetPhase();

  void AddScore(int32_t points);
  int32_t GetScore() const { return Score; }
  void SetScore(int32_t n);
  int32_t GetHiScore() const { return HiScore; }
  void SetHiScore(int32_t n) { HiScore = n; }
  void LoadHiScore(int route);
  void StoreHiScore(int route);
  void LoadBestScore(int phaseId);
  void StoreBestScore(int phaseId);
  int32_t GetRate() const { return Rate; }
  void AddRate(int32_t n);
  void HalveRate();
  int32_t GetCombo() const { return Combo; }
  void ClearCombo() { Combo = 0; }
  int32_t GetNextExtend() const { return NextExtend; }

  int32_t GetLives() const { return Lives; }
  void SetLives(int32_t n) { Lives = n; }
  void AddLives(int32_t n) { Lives += n; }
  bool IsOutOfLives() const { return Lives <= 0; }
  void LoseLife();
  int32_t GetBombs() const { return Bombs; }
  void SetBombs(int32_t n) { Bombs = n; }
  void AddBombs(int32_t n) { Bombs += n; }
  void ClearBombs() { Bombs = 0; }
  void UseBomb();
  void SetBombTime(int32_t frames) { BombTime = frames; }
  bool IsBombActive() const { return BombTimer > 0; }
  void ShortenBomb();
  int32_t GetCredits() const { return Credits; }
  void UseCredit();

  int32_t GetLevel() const { return Level; }
  void SetLevel(int32_t n) { Level = n; }
  void LevelUp();
  void LevelDown();
  void SetLevelLock() { LevelLock = 1; }
  void ClearLevelLock() { LevelLock = 0; }

  void StartBossPhase(int32_t timeLimit, int32_t bonus, int32_t phaseId);
  void SetBonus(int32_t base, int32_t frames);
  int32_t GetBonus() const { return Bonus; }
  void SetTimer(int32_t frames);
  int32_t GetTimer() const { return Timer; }
  bool HasTime() const { return TimerFrames > 0; }
  int32_t GetPhaseFrames() const { return PhaseFrames; }
  bool InBossTitle() const { return PhaseFrames > 0 && PhaseFrames < 240; }
  void ClearBossTitle() { PhaseFrames = 0; }
  int32_t GetPhaseId() const { return PhaseId; }
  // Raised when Update has just advanced PhaseFrames to the bands' or the burst's frame; the HUD's next
  // draw makes them and lowers it, so a paused or frozen title makes them only once.
  bool IsTitleEffectDue() const { return TitleEffectDue != 0; }
  void ClearTitleEffectDue() { TitleEffectDue = 0; }
  void EndBossPhase();
  void CashBonus();
  void ClearBonus() { Bonus = 0; }
  int GetPhaseResult() const;
  void CountClear(int level);

  void ClearTotalCounts();
  void ClearLevelCounts();
  void AddLevelCounts();
  // 0 for a level outside 0 to 4.
  int32_t GetTotalCount(int level) const { return level >= 0 && level < NUM_LEVELS ? TotalCount[level] : 0; }

  void SetPattern(int32_t n) { Pattern = n; }
  int32_t GetPattern() const { return Pattern; }
  void SetShotType(int32_t n) { ShotType = n; }
  int32_t GetShotType() const { return ShotType; }
  void SetShipAlive() { ShipAlive = 1; }
  void ClearShipAlive() { ShipAlive = 0; }
  bool IsShipAlive() const { return ShipAlive != 0; }
  void SetBossAlive() { BossAlive = 1; }
  void ClearBossAlive() { BossAlive = 0; }
  bool IsBossAlive() const { return BossAlive != 0; }
  void ShowHud() { ShowHudFlag = 1; }
  void HideHud() { ShowHudFlag = 0; }
  bool IsHudShown() const { return ShowHudFlag != 0; }
  void SetInputLock() { InputLock = 1; }
  void ClearInputLock() { InputLock = 0; }
  bool IsInputLocked() const { return InputLock != 0; }
  void SetCrashing() { Crashing = 1; }
  void ClearCrashing() { Crashing = 0; }
  bool IsCrashing() const { return Crashing != 0; }

  // Read and changed in place by the ship, the scenes and the boss fights.
  std::unique_ptr<CSaveData> SaveData;
  int32_t BombTimer = 0;
  int32_t BombTime = 0;
  int32_t Bombs = 0;

 private:
  IPlayStateHost& Host;
  int32_t Lives = 0;
  int32_t Pattern = 0;
  uint8_t ShipAlive = 0;
  uint8_t BossAlive = 0;
  int32_t Score = 0;
  int32_t HiScore = 0;
  int32_t NextExtend = 0;
  int32_t Rate = 0;
  int32_t Combo = 0;
  int32_t ComboTimer = 0;
  int32_t Credits = 0;
  int32_t Bonus = 0;
  int32_t BonusStep = 0;
  int32_t BonusFrames = 0;
  int32_t PhaseFrames = 0;
  int32_t PhaseId = 0;
  int32_t PhaseBombs = 0;
  uint8_t PhaseMiss = 0;
  int32_t Timer = 0;
  int32_t TimerFrames = 0;
  int32_t ShotType = 0;
  int32_t Level = 0;
  std::string Folder;
  uint8_t LevelLock = 0;
  int32_t ShowHudFlag = 0;
  int32_t TotalCount[NUM_LEVELS]{};
  int32_t LevelCount[NUM_LEVELS]{};
  uint8_t InputLock = 0;
  uint8_t Crashing = 0;
  uint8_t TitleEffectDue = 0;
};
