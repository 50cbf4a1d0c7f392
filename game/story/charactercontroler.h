// The cutscene director: a script fills its step table in its constructor, and the director plays the
// steps one after another while the play stays frozen. A step starts up to five actors, each taking one
// character from where it stands (CBrakel::CharacterPosition) to a target while it plays an action; it may
// also start a conversation, a fade to black and back, a music stop, a clear of the background effects,
// and set whether the backgrounds keep scrolling; one effect may be spawned during the step. The step ends
// when its wait is over, and the places where its actors stopped become the characters' places.
#pragma once

#include <cstdint>

#include "game/story/person.h"

class CCommunication;
class CTipActionToHome;

// A conversation made by its id, or null for an id that has none and when PersonList is full.
CCommunication* CreateCommunication(int id);

struct ACTOR_DATA {
  int32_t X = 0;  // target
  int32_t Y = 0;
  int32_t Frames = 0;
  int32_t Code = 0;  // action x 16 + character id
  uint8_t BossSide = 0;
};

struct STEP_DATA {
  // 0 a number of frames, 1 until every actor has arrived, 2 until the conversation has ended.
  static constexpr int32_t WaitFrameCount = 0;
  static constexpr int32_t WaitActors = 1;
  static constexpr int32_t WaitCommunication = 2;

  int32_t WaitMode = 0;
  int32_t WaitFrames = 0;
  int32_t CommunicationId = 0;
  int32_t ActorNum = 0;
  int32_t FadeFrames = 0;
  int32_t StopMusic = 0;
  ACTOR_DATA Actor[5];
  int32_t EffectX = 0;
  int32_t EffectY = 0;
  // 0 none, 1 explosion, 2 big explosion, 3 surprise balloon, 4 clock burst; cleared once spawned.
  int32_t EffectKind = 0;
  // Spawned on the first frame of the step whose StepFrame exceeds it.
  int32_t EffectDelay = 0;
  uint8_t ClearBGEffects = 0;
  uint8_t KeepBGScroll = 0;
};

class CCharacterControler : public CPerson {
 public:
  static constexpr int MaxSteps = 25;
  static constexpr int MaxActors = 5;

  // At (0, 0); the play freezes until the director is deleted.
  CCharacterControler();
  ~CCharacterControler() override;

  bool Move() override;
  void Draw() override {}

  // The builders, called by the script constructors: a step-starting builder for step n, then the others
  // for the same step. Nothing is checked: a script keeps within 25 steps and 5 actor rows a step and
  // begins its steps in the order 0, 1, 2 and so on.
  void StartStep(int n);
  void StartTimedStep(int n, int frames);
  void StartConversationStep(int n, int id);
  void AddActor(int n, int x, int y, int frames, int code, uint8_t bossSide);
  void SetStepEffect(int n, int x, int y, int kind, int delay);
  void SetStepFade(int n, int frames);
  void SetStepClearsBGEffects(int n);
  void SetStepKeepBGScroll(int n);
  void SetDefaultKeepBGScroll();

  // Frames since the current step started.
  int32_t StepFrame = 0;
  STEP_DATA Step[MaxSteps];
  int32_t StepIndex = 0;
  int32_t StepNum = 0;
  // 1: the step StepIndex starts at the next Move.
  uint8_t StepStart = 1;
  // The actors of the running step, by row; a row whose actor could not be made holds none.
  TaskHandle<CTipActionToHome> ActorTask[MaxActors];
  // The conversation of the running conversation step.
  CTaskHandle Communication;
  uint8_t DefaultKeepBGScroll = 0;

 private:
  void BeginStep(int n, int32_t waitMode);
  void StartCurrentStep();
  bool WaitOver() const;
  void EndCurrentStep();
  static void SpawnEffect(int32_t kind, float x, float y);
};

static_assert(FitsSlot<CCharacterControler, PersonSlotSize>);
