/*
 * Keeps the play counters and the timed rules over them. Update runs once per frame: it drains the
 * combo timer by the game step, drains the bonus, counts down the boss-phase timer and raises the
 * title-effect flag. It also counts down the bomb and grants extra lives. Losing a life, or using
 * a second bomb in a phase, lowers the level and leaves the marks that GetPhaseResult reads.
 * Scores are capped at SCORE_CAP, and loaded high scores are at least 1000.
 */
#include "game/core/playstate.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t FIRST_EXTEND = 500000;
constexpr int32_t LAST_EXTEND = 8000000;
constexpr int32_t LEAST_HI_SCORE = 1000;
constexpr int32_t COMBO_TIME = 120;
constexpr int32_t SHORT_BOMB = 30;

// The value is clamped before the conversion, so a bonus scaled past the int32 range is held at
// the limit.
int32_t ToInt32(double value) {
  const double least = std::numeric_limits<int32_t>::min();
  const double most = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, least, most));
}

int32_t ClampHiScore(int32_t n) { return std::clamp(n, LEAST_HI_SCORE, SCORE_CAP); }

}  // namespace

CPlayState::CPlayState(IPlayStateHost& host, const std::string& folder) : Host(host), Folder(folder) {
  SaveData = std::make_unique<CSaveData>(Folder);
  SetPattern(0);
  StartPlay();
  Level = 1;
  LevelLock = 0;
}

void CPlayState::Update() {
  ComboTimer -= Host.GetGameStep();
  if (ComboTimer < 0) {
    ComboTimer = 0;
    Combo = 0;
  }
  if (Bonus > 0) {
    // Half the bonus drains over the limit's frames. For example, 1,000,000 over 3600 frames steps
    // by 138 a frame and leaves 503,200. One frame after the limit runs out, the rest drops to 0.
    Bonus = std::max(Bonus - BonusStep, 0);
    BonusFrames -= 1;
    if (BonusFrames < 0) Bonus = 0;
  }
  if (TimerFrames > 0) {
    TimerFrames -= 1;
    Timer = TimerFrames;
    PhaseFrames += 1;
    // The tests are equalities, so each frame raises the flag only once per pass through the
    // title.
    if (PhaseFrames == TITLE_BANDS_FRAME || PhaseFrames == TITLE_BURST_FRAME) TitleEffectDue = 1;
  }
  if (BombTimer > 0) BombTimer -= 1;
  // NextExtend doubles with each extra life. Lives come past 500,000, 1,000,000, 2,000,000 and
  // 4,000,000. Once NextExtend is 8,000,000 the test fails, so there are four extra lives in all.
  if (Score > NextExtend && NextExtend < LAST_EXTEND) {
    NextExtend *= 2;
    AddLives(1);
    Host.PlaySound(EXTRA_LIFE_SOUND);
  }
}

void CPlayState::StartPlay() {
  ResetCounters();
  Lives = SaveData->Header.Lives;
  Bombs = SaveData->Header.Bombs;
  ComboTimer = 0;
  Credits = 3;
  NextExtend = FIRST_EXTEND;
  ClearTotalCounts();
}

void CPlayState::ResetCounters() {
  Score = 0;
  Combo = 0;
  Rate = 0;
  Bonus = 0;
  ResetPhase();
  ClearLevelCounts();
  TimerFrames = 0;
  BombTimer = 0;
  ShowHudFlag = 0;
}

void CPlayState::ResetPhase() {
  SetBonus(0, 0);
  SetTimer(0);
  PhaseFrames = 0;
  PhaseBombs = 0;
  PhaseMiss = 0;
}

// The rate factor is single precision, the product double: 10,000 points at rate 10 give 10,099. The sum
// is taken in 64 bits so that a large gain is capped instead of wrapping the score negative.
void CPlayState::AddScore(int32_t points) {
  const auto factor = static_cast<float>(1.0 + Rate / 1000.0);
  const auto gain = static_cast<int64_t>(static_cast<double>(points) * static_cast<double>(factor));
  const int64_t score = static_cast<int64_t>(Score) + gain;
  Score = static_cast<int32_t>(std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(), SCORE_CAP));
  if (Score > HiScore) HiScore = Score;
}

void CPlayState::SetScore(int32_t n) {
  Score = std::min(n, SCORE_CAP);
  if (Score > HiScore) HiScore = Score;
}

void CPlayState::LoadHiScore(int route) {
  // A route outside the table gives the floor of 1000.
  const bool known = route >= 0 && route < NUM_ROUTES;
  HiScore = ClampHiScore(known ? SaveData->Header.HiScore[route] : LEAST_HI_SCORE);
}

void CPlayState::StoreHiScore(int route) {
  if (route >= 0 && route < NUM_ROUTES) SaveData->Header.HiScore[route] = HiScore;
}

void CPlayState::LoadBestScore(int phaseId) { HiScore = ClampHiScore(SaveData->GetBestScore(phaseId)); }

void CPlayState::StoreBestScore(int phaseId) { SaveData->SetBestScore(phaseId, HiScore); }

void CPlayState::AddRate(int32_t n) {
  Rate += n;
  // Only a running combo timer is refreshed to 120 frames.
  if (ComboTimer > 0) ComboTimer = COMBO_TIME;
}

void CPlayState::HalveRate() {
  Rate /= 2;
  if (ComboTimer > 0) ComboTimer = COMBO_TIME;
}

void CPlayState::LoseLife() {
  Lives -= 1;
  Bonus = 0;
  LevelDown();
  PhaseMiss = 1;
}

void CPlayState::UseBomb() {
  Bombs -= 1;
  Bonus = 0;
  BombTimer = BombTime;
  PhaseBombs += 1;
  // The test is an equality, so the second bomb of a phase lowers the level once and later bombs
  // do not.
  if (PhaseBombs == 2) LevelDown();
}

void CPlayState::ShortenBomb() {
  if (IsBombActive()) BombTimer = SHORT_BOMB;
}

void CPlayState::UseCredit() {
  if (Credits > 0) Credits -= 1;
}

void CPlayState::LevelUp() {
  if (Level < 4) Level += 1;
}

void CPlayState::LevelDown() {
  // LevelLock keeps the level through lost lives and bombs. The level never drops below 0.
  if (!LevelLock && Level > 0) Level -= 1;
}

void CPlayState::StartBossPhase(int32_t timeLimit, int32_t bonus, int32_t phaseId) {
  SetBonus(bonus, timeLimit);
  SetTimer(timeLimit);
  PhaseFrames = 0;
  PhaseId = phaseId;
  PhaseBombs = 0;
  PhaseMiss = 0;
  Host.DimScreen(60, 240);
}

void CPlayState::SetBonus(int32_t base, int32_t frames) {
  double factor = 1.0;
  switch (Level) {
    // Levels 1 and 4 keep a factor of 1. For example, a base of 50,000 at level 3 becomes 150,000.
    case 0: factor = 0.5; break;
    case 2: factor = 2.0; break;
    case 3: factor = 3.0; break;
    default: break;
  }
  Bonus = ToInt32(base * factor);
  // With frames at 0, the step and the frame count are kept from before.
  if (frames > 0) {
    BonusStep = Bonus / 2 / frames;
    BonusFrames = frames;
  }
}

void CPlayState::SetTimer(int32_t frames) {
  TimerFrames = frames;
  Timer = frames;
}

void CPlayState::EndBossPhase() {
  SetTimer(0);
  CashBonus();
}

void CPlayState::CashBonus() {
  AddScore(Bonus);
  Bonus = 0;
}

int CPlayState::GetPhaseResult() const {
  // A miss outranks bombs: the result is 0 for a clean phase, 1 for a phase with bombs, and 2 for
  // a phase with a miss.
  if (PhaseMiss) return 2;
  return PhaseBombs != 0 ? 1 : 0;
}

void CPlayState::CountClear(int level) {
  if (level >= 0 && level < NUM_LEVELS) LevelCount[level] += 1;
}

void CPlayState::ClearTotalCounts() { std::fill(std::begin(TotalCount), std::end(TotalCount), 0); }

void CPlayState::ClearLevelCounts() { std::fill(std::begin(LevelCount), std::end(LevelCount), 0); }

void CPlayState::AddLevelCounts() {
  for (int level = 0; level < NUM_LEVELS; ++level) TotalCount[level] += LevelCount[level];
}
