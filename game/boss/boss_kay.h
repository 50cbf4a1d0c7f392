// Kay's boss phases: the family base CBossKay (a wait and a move, her sprite and life gauge) and the phases
// CBoss000 to CBoss016 (ids 0 to 15 from CBoss001 on). Every phase fires before the family Move, with the
// step and the action kind the previous frame left, so it also fires in the frame that ends it.
// boss_kay.cpp holds the family and the streams, fans, circling points and sweeps; boss_kay_curtains.cpp the
// curtains, lanes, streaks and rings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/boss/boss.h"

class CBossKay : public CBoss {
 public:
  static constexpr int32_t Life = 1500;

  CBossKay(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);

  // The family Move alone; false at once for a phase that is no longer alive.
  bool Move() override;
  // The sprite, then the life gauge.
  void Draw() override;

  // Her cells: three, by the phase clock while waiting and by the action clock while moving.
  void DoWait() override;
  void DoMove() override;

 protected:
  void PublishPosition() override { Game->SetKayPosition(X, Y); }
  void Clamp() override { ClampPosition(780, 770, -200, 10, 580); }

  // n of the attacks: 1 to 5 for the levels 0 to 4, read afresh.
  static int LevelCount() { return CurrentLevel() + 1; }
  // The direction to the ship in turns.
  float Aim() const;
  // Group g: the move moves[g] (x, y, ticks), then a wait of `wait` ticks.
  template <size_t Groups>
  void AddMovesAndWaits(const float (&moves)[Groups][3], int32_t wait) {
    for (size_t g = 0; g < Groups; ++g) {
      AddMove(uint8_t(g), moves[g][0], moves[g][1], int32_t(moves[g][2]));
      AddWait(uint8_t(g), wait);
    }
  }
};

// A phase that notes the kind its attack saw, to find the start of a wait.
class CBossKayWaiting : public CBossKay {
 public:
  using CBossKay::CBossKay;

  // A wait that follows a move; a wait after a wait is none. The first frame's cleared entry is no start.
  bool WaitStart() const { return CurrentKind() == ActWait && PrevKind != ActWait; }

  int32_t PrevKind = 0;
};

// Five moves and no attack: nothing makes it.
class CBoss000 : public CBossKay {
 public:
  CBoss000(float x, float y, int32_t phaseId);
};

// A turning stream of reflecting bullets during waits, its sense and bullet changing from wait to wait.
class CBoss001 : public CBossKayWaiting {
 public:
  CBoss001(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Four-way reflecting volleys during waits, aimed fans while moving.
class CBoss002 : public CBossKay {
 public:
  CBoss002(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Aimed fans through runs of dashes, after 30 quiet ticks.
class CBoss003 : public CBossKay {
 public:
  CBoss003(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Volleys from a point circling the boss during waits: AttackTimer[2] holds the period in ticks, [1] the
// ticks since the wait began, and a volley comes each time [0] passes the period over the level's count.
class CBossKayCircling : public CBossKayWaiting {
 public:
  CBossKayCircling(float x, float y, int32_t phaseId, int32_t period, const int32_t (&counts)[5]);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;

  // Bullets of a volley at the current level (c).
  int32_t VolleyCount() const { return Counts[CurrentLevel()]; }
  // The volley threshold (int)(P / c).
  int32_t Threshold() const { return AttackTimer[2] / VolleyCount(); }
  // The share of a turn the point has gone round since the wait began.
  float Turn() const { return float(AttackTimer[1]) / float(AttackTimer[2]); }

 protected:
  virtual void StartWait() {}
  virtual void Volley() = 0;
  // c bullets at the point at angle s (turns) 100 pixels from the boss, flying at s + v / 4.
  void CircleVolley(float s, int32_t v, int32_t type, bool delayByTurn);

 private:
  const int32_t* Counts;
};

// One circle per wait, the four directions in turn, every bullet of a wait leaving together.
class CBoss004 : public CBossKayCircling {
 public:
  CBoss004(float x, float y, int32_t phaseId);

 protected:
  void StartWait() override;
  void Volley() override;
};

// As CBoss004 with a direction drawn at each wait and three circles a wait.
class CBoss005 : public CBossKayCircling {
 public:
  CBoss005(float x, float y, int32_t phaseId);

 protected:
  void StartWait() override;
  void Volley() override;
};

// Two points above and below the boss, bursting along their circles.
class CBoss006 : public CBossKayCircling {
 public:
  CBoss006(float x, float y, int32_t phaseId);

 protected:
  void StartWait() override;
  void Volley() override;
};

// Lines flying left from a point circling the boss.
class CBoss010 : public CBossKayCircling {
 public:
  CBoss010(float x, float y, int32_t phaseId);

 protected:
  void Volley() override;
};

// As CBoss010, turned toward where the ship was when the wait began.
class CBoss011 : public CBossKayCircling {
 public:
  CBoss011(float x, float y, int32_t phaseId);

  float WaitAim = 0;

 protected:
  void StartWait() override;
  void Volley() override;
};

// Lines of spread speeds sweeping 0.6 turn one way, then the other, in each wait.
class CBoss007 : public CBossKayWaiting {
 public:
  CBoss007(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Aimed fans of splitting reflectors, one volley a wait.
class CBoss008 : public CBossKayWaiting {
 public:
  CBoss008(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// The curtain at a wait start, then two straight lanes that follow every move.
class CBoss009 : public CBossKayWaiting {
 public:
  CBoss009(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
  // Half the corridor's width at the current level.
  static int32_t HalfWidth() { return 150 / LevelCount(); }
};

// Streaks from the right at random heights, whatever the boss does.
class CBoss012 : public CBossKay {
 public:
  CBoss012(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Two streams of diagonal streaks from the top, whatever the boss does.
class CBoss013 : public CBossKay {
 public:
  CBoss013(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// The four-way curtain at a wait start, then two lanes turning once around through the long wait.
class CBoss014 : public CBossKayWaiting {
 public:
  CBoss014(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
  static int32_t HalfWidth() { return 180 / LevelCount(); }
};

// Aimed rings at each wait start, each point a stack that splits into 2n + 4 copies.
class CBoss015 : public CBossKayWaiting {
 public:
  CBoss015(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
  // The rings of one wait start.
  void Burst();
};

// As CBoss015 with bullets that reflect once, splitting into n + 2 copies.
class CBoss016 : public CBossKayWaiting {
 public:
  CBoss016(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
  void Burst();
};

static_assert(FitsSlot<CBoss011, EnemySlotSize>);
